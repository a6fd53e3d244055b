#pragma once

#include "qrcodes/qr_list_snapshot.h"
#include "storage/csv_codec.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The QR codes of one record, as the detail screen lists them: the register rows whose second
// cell is the owner UUID, in file order. A tick belongs to the code it was given to (its register
// cells), not to a row widget, so scrolling or reloading never moves it to another code; a code
// whose cells changed in a reload comes back unticked.
class QRRecycleView : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The detail screen owns its QR list.")
    Q_PROPERTY(QString owner_uuid READ owner_uuid WRITE setOwnerUuid NOTIFY owner_uuidChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        QrValueRole = Qt::UserRole + 1, // the code's UUID cell, trimmed ("" = no image)
        DetailLabelsRole,               // issue date, use date, status, ... as shown
        SelectedRole,                   // ticked
        WrappableLabelsRole,            // DetailLabelsRole, each wrappable only where it may break
    };
    Q_ENUM(Role)

    explicit QRRecycleView(const QString& owner_uuid = QString(), QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString owner_uuid() const { return m_owner_uuid; }
    // A null UUID lists nothing. A new owner's list starts empty, so that another record's codes
    // are never shown (or ticked for a certificate) under this one while a load is pending.
    void setOwnerUuid(const QString& owner_uuid);

    // Loads the register behind the busy overlay; a lock failure keeps the rows and opens the
    // retry dialog.
    Q_INVOKABLE void load_qr_data();
    // Takes a finished load (UI thread).
    void applySnapshot(const qrcodes::QrListSnapshot& snapshot);

    // A code created at the service whose row could not be appended yet: the next load appends it
    // first, so the code is never lost. `reported`: the user has been told that it is pending;
    // otherwise the first load that fails to append it for a reason other than the lock tells
    // them, once.
    void queueRegisterRow(const csv::Row& row, bool reported = false);
    const QList<csv::Row>& pendingRows() const { return m_pending; }

    // The retry dialog "Datei gesperrt" whose "Erneut versuchen" runs the named method.
    Q_INVOKABLE void show_retry_dialog(const QString& method_name);
    // "Erneut versuchen" of the retry dialog: runs the list's method of that name.
    Q_INVOKABLE void retry(const QString& method_name);

    Q_INVOKABLE bool is_selected(int row) const;
    Q_INVOKABLE void setSelected(int row, bool selected);
    // The code's UUID as the row shows it, "" when none of its labels is a UUID.
    Q_INVOKABLE QString get_uuid(int row) const;
    // get_uuid of every ticked row, in list order (the certificate's pages).
    QStringList selectedUuids() const;

    const csv::Row& headers() const { return m_headers; }
    const QList<csv::Row>& original_data() const { return m_original_data; }

signals:
    void owner_uuidChanged();
    void countChanged();
    void loaded();

private:
    void update_table(const QList<csv::Row>& rows);
    void takePendingOutcome(const qrcodes::QrListSnapshot& snapshot);

    QString m_owner_uuid;
    csv::Row m_headers;
    QList<csv::Row> m_original_data;
    QList<QStringList> m_labels; // per row: UUID label first, then the further labels
    QSet<csv::Row> m_ticked;
    QList<csv::Row> m_pending;
    QSet<QString> m_pendingReported; // UUIDs of queued codes the user knows to be pending
};
