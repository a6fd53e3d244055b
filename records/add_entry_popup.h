#pragma once

#include "records/rv.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The add dialog's behaviour (AddEntryDialog.qml draws it): seven texts in column order, the
// check for blank fields, and the append of the new record with a fresh UUID.
class AddEntryPopup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RV* rv READ rv WRITE setRv NOTIFY rvChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)

public:
    explicit AddEntryPopup(QObject* parent = nullptr);

    RV* rv() const { return m_rv; }
    void setRv(RV* rv);
    QStringList texts() const { return m_texts; }
    Q_INVOKABLE void setText(int field, const QString& text);

    // True when no field is blank; otherwise the missing-field alert names the first blank one.
    Q_INVOKABLE bool validate_fields();
    // "Speichern": validates, then appends the UUID and the seven texts as they stand.
    Q_INVOKABLE void save_entry();

signals:
    void rvChanged();
    void textsChanged();
    // The record is stored: the dialog closes.
    void saved();

private:
    QPointer<RV> m_rv;
    QStringList m_texts;
};
