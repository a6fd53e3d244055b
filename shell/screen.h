#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// One named screen of the window. The C++ object carries the screen's state and behaviour; the
// QML file at `viewSource` draws it and receives the object as `required property <Type> screen`.
// Screens are registered in SharedScreenManager, which owns them.
class Screen : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created in C++ and registered in SharedScreenManager.")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QUrl viewSource READ viewSource CONSTANT)

public:
    Screen(QString name, QUrl viewSource, QObject* parent = nullptr);

    QString name() const { return m_name; }
    QUrl viewSource() const { return m_viewSource; }

    // Runs each time the screen has become current, after its slide has finished. Overrides call
    // the base first.
    virtual void on_enter();

signals:
    // Emitted right after on_enter, so that the view can react (focus, scrolling).
    void entered();

private:
    QString m_name;
    QUrl m_viewSource;
};
