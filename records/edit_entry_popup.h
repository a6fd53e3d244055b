#pragma once

#include "records/rv.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The edit dialog's behaviour (EditEntryDialog.qml draws it): the record at `index` of the list's
// `original_data`, its seven texts, and the save that keeps the record's UUID.
class EditEntryPopup : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(RV* rv READ rv WRITE setRv NOTIFY rvChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(QString uuid READ uuid NOTIFY textsChanged)

public:
    explicit EditEntryPopup(QObject* parent = nullptr);

    RV* rv() const { return m_rv; }
    void setRv(RV* rv);
    int index() const { return m_index; }
    void setIndex(int index);
    QStringList texts() const { return m_texts; }
    QString uuid() const { return m_card_data.value(0); }
    Q_INVOKABLE void setText(int field, const QString& text);

    // "Speichern": the record with its own UUID and the seven texts as they stand replaces the
    // one in the list, then in the record database.
    Q_INVOKABLE void save_entry();

    void classBegin() override { m_complete = false; }
    void componentComplete() override;

signals:
    void rvChanged();
    void indexChanged();
    void textsChanged();
    void saved();

private:
    void takeRecord();

    QPointer<RV> m_rv;
    int m_index = -1;
    QStringList m_card_data;
    QStringList m_texts;
    bool m_complete = true; // false only while QML sets the properties
};
