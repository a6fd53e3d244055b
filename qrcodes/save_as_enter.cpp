#include "qrcodes/save_as_enter.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace {

// The dialog (a popup of Qt Quick Templates) whose item holds `item`.
QObject* dialogOf(QQuickItem* item) {
    for (QQuickItem* it = item; it; it = it->parentItem()) {
        QObject* owner = it->parent();
        if (owner && owner->inherits("QQuickDialog"))
            return owner;
    }
    return nullptr;
}

} // namespace

SaveAsEnter::SaveAsEnter(QObject* parent)
    : QObject(parent) {
    connect(qGuiApp, &QGuiApplication::focusObjectChanged, this, &SaveAsEnter::watch);
}

void SaveAsEnter::watch(QObject* focusObject) {
    auto* item = qobject_cast<QQuickItem*>(focusObject);
    if (!item || item == m_field || item->objectName() != QLatin1String("fileNameTextField"))
        return;
    if (m_field)
        disconnect(m_field, nullptr, this, nullptr);
    m_field = item;
    // Queued: the dialog takes the typed name on the field's editingFinished, which follows.
    connect(item, SIGNAL(accepted()), this, SLOT(acceptDialog()), Qt::QueuedConnection);
}

void SaveAsEnter::acceptDialog() {
    // Without a name there is nothing to save ("Speichern" is disabled then too).
    if (!m_field || m_field->property("text").toString().trimmed().isEmpty())
        return;
    if (QObject* dialog = dialogOf(m_field))
        QMetaObject::invokeMethod(dialog, "accept");
}
