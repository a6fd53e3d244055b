#pragma once

#include "qrcodes/qr_recycle_view.h"
#include "records/core/record_database.h"
#include "shell/resizable_screen.h"

#include <QVariantList>
#include <optional>

namespace qrcodes {
struct CreationOutcome;
struct RefreshOutcome;
} // namespace qrcodes

// The record detail screen `datensatz_screen`: one record's fields (shown, or edited in place and
// saved into the record database) beside the list of its QR codes, which it creates at the REST
// service and refreshes from it. Every wait on the network or a shared file runs behind the busy
// overlay; alerts and the retry dialog open through the shell's Feedback.
class DatensatzScreen : public ResizableScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created after the login and registered in SharedScreenManager.")
    Q_PROPERTY(QRRecycleView* qr_rv READ qr_rv CONSTANT)
    Q_PROPERTY(
        QString selected_owner_uuid READ get_selected_owner_uuid NOTIFY selected_owner_uuidChanged)
    // The grid's rows: {caption, value, spoken (both as one line)}, the UUID left out.
    Q_PROPERTY(QVariantList detailsRows READ detailsRows NOTIFY gridRebuilt)
    Q_PROPERTY(bool edit_mode READ edit_mode NOTIFY gridRebuilt)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)

public:
    explicit DatensatzScreen(QObject* parent = nullptr);

    QRRecycleView* qr_rv() const { return m_qr_rv; }
    QString get_selected_owner_uuid() const { return m_selected_owner_uuid; }
    const std::optional<records::FieldList>& details_dict() const { return m_details_dict; }
    QVariantList detailsRows() const;
    bool edit_mode() const { return m_edit_mode; }
    QString title() const { return m_title; }

    void on_enter() override;

    // Shows a record (column name -> text, in the file's column order); a record without a UUID
    // (an empty mapping too) belongs to nobody.
    void update_details(const records::FieldList& details_dict);
    // The same for QML and for callers holding {name, value} maps or [name, value] pairs.
    Q_INVOKABLE void update_details(const QVariantList& details_dict);
    Q_INVOKABLE void update_details_grid(bool edit_mode = false);

    Q_INVOKABLE void go_back();
    Q_INVOKABLE void edit_data();
    Q_INVOKABLE void setEditText(int row, const QString& text);
    Q_INVOKABLE void cancel_edit();
    Q_INVOKABLE void save_details();
    Q_INVOKABLE void create_qr_code();
    Q_INVOKABLE void refresh_qr_status();
    Q_INVOKABLE void manual_update_qrcodes();
    // "PDF erstellen": hands the ticked codes, in list order, to the certificate builder.
    Q_INVOKABLE void generate_pdf();

    // The screen's alert, titled "Fehlende Daten" whatever the message.
    Q_INVOKABLE void show_alert_dialog(const QString& message);

signals:
    void selected_owner_uuidChanged();
    void gridRebuilt();
    void titleChanged();
    void pdfRequested(const QStringList& qrUuids);
    // The in-place edit has begun: the view puts the keyboard focus into its first field.
    void editStarted();
    // The in-place edit is over ("Abbrechen", or a save the file took): the view hands the
    // keyboard focus back to "Datensatz bearbeiten".
    void editEnded();

private:
    void takeEdits(const records::FieldList& edits);
    void endEdit(); // the grid back to showing, and the view told
    void finishCreation(const qrcodes::CreationOutcome& outcome);
    void finishRefresh(const qrcodes::RefreshOutcome& outcome);
    void setSelectedOwnerUuid(const QString& uuid);

    QString m_selected_owner_uuid; // before the list, which is built with it
    QRRecycleView* m_qr_rv;
    std::optional<records::FieldList> m_details_dict;
    QList<QPair<QString, QString>> m_grid; // caption, value
    QStringList m_editTexts;               // what the edit fields hold, per grid row
    bool m_edit_mode = false;
    QString m_title;
};
