/*
 * Keeps the process-wide set of screens and the name of the current one. addScreen takes ownership
 * and makes the first screen current. setCurrent emits switched when something listens, leaving
 * the entry to screenShown; otherwise it enters the screen at once. reset schedules the screens
 * for deletion and rereads the window size snapshot.
 */
#include "shell/shared_screen_manager.h"

#include "shell/user_input.h"

#include "platform/diagnostic_line.h"

#include <QJSEngine>
#include <QMetaMethod>

SharedScreenManager::SharedScreenManager() {
    m_windowSizeRule.readSnapshot();
}

SharedScreenManager* SharedScreenManager::instance() {
    static SharedScreenManager* const manager =
        new SharedScreenManager(); // lives as long as the process
    return manager;
}

SharedScreenManager* SharedScreenManager::create(QQmlEngine*, QJSEngine*) {
    SharedScreenManager* manager = instance();
    // The QML singleton is the same object C++ uses, and C++ ownership keeps the engine from
    // deleting it.
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

bool SharedScreenManager::addScreen(Screen* screen) {
    if (!screen)
        return false;
    // A duplicate name is refused and the passed screen is deleted, so the caller must not use it
    // after false.
    if (hasScreen(screen->name())) {
        platform::printDiagnostic("Screen " + screen->name() + " ist bereits registriert.");
        delete screen;
        return false;
    }
    screen->setParent(this);
    QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
    m_screens.append(screen);
    // The first registered screen becomes current without a switch and is entered at once.
    if (m_current.isEmpty()) {
        m_current = screen->name();
        emit currentChanged();
        enter(m_current);
    }
    return true;
}

Screen* SharedScreenManager::getScreen(const QString& name) const {
    return m_screens.find(name);
}

bool SharedScreenManager::hasScreen(const QString& name) const {
    return m_screens.find(name) != nullptr;
}

void SharedScreenManager::change_screen(const QString& name) {
    if (!hasScreen(name)) {
        platform::printDiagnostic("Screen " + name + " nicht gefunden.");
        return;
    }
    setCurrent(name);
}

void SharedScreenManager::setCurrent(const QString& name) {
    if (name == m_current)
        return;
    if (!hasScreen(name)) {
        platform::printDiagnostic("Screen " + name + " nicht gefunden.");
        return;
    }
    const QString previous = m_current;
    m_current = name;
    UserInput::instance()->noteAction(); // a double click that switched screens ends with it
    emit currentChanged();
    // With nobody listening for switched, nothing would later call screenShown, so the screen is
    // entered here.
    if (isSignalConnected(QMetaMethod::fromSignal(&SharedScreenManager::switched)))
        emit switched(previous, name, m_transition);
    else
        enter(name);
}

void SharedScreenManager::screenShown(const QString& name) {
    // A slide that ends after the user has moved on to another screen enters nothing.
    if (name == m_current)
        enter(name);
}

void SharedScreenManager::enter(const QString& name) {
    if (Screen* screen = getScreen(name)) {
        screen->on_enter();
        emit screen->entered();
    }
}

void SharedScreenManager::setTransition(const QString& transition) {
    if (transition == m_transition)
        return;
    m_transition = transition;
    emit transitionChanged();
}

void SharedScreenManager::setWindow(QWindow* window) {
    if (window == m_window)
        return;
    m_window = window;
    emit windowChanged();
}

void SharedScreenManager::reset() {
    const QObjectList owned = children();
    // The list is cleared before the deferred deletion, so find cannot return a screen that is
    // about to be deleted.
    m_screens.clear();
    for (QObject* child : owned)
        if (qobject_cast<Screen*>(child))
            child->deleteLater(); // views may still hold it until their own deletion
    m_current.clear();
    emit currentChanged();
    setTransition(QStringLiteral("left"));
    m_windowSizeRule.readSnapshot();
}
