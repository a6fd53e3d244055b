#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

// Enter in the name field of Qt Quick's save-as dialog saves, as "Speichern" does (Qt 6.4's
// dialog only takes the name on Enter). While an instance exists, a focused name field of that
// dialog (objectName "fileNameTextField") accepts its dialog when the user presses Enter.
class SaveAsEnter : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SaveAsEnter(QObject* parent = nullptr);

private slots:
    void watch(QObject* focusObject);
    void acceptDialog();

private:
    QPointer<QQuickItem> m_field;
};
