#include "shell/shared_screen_manager.h"

#include "platform/diagnostic_line.h"

#include <QJSEngine>
#include <QMetaMethod>

SharedScreenManager::SharedScreenManager() {
    windowSizeRule_.read_snapshot();
}

SharedScreenManager* SharedScreenManager::instance() {
    static SharedScreenManager* const manager =
        new SharedScreenManager(); // lives as long as the process
    return manager;
}

SharedScreenManager* SharedScreenManager::create(QQmlEngine*, QJSEngine*) {
    SharedScreenManager* manager = instance();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

bool SharedScreenManager::add_screen(Screen* screen) {
    if (!screen)
        return false;
    if (has_screen(screen->name())) {
        platform::print_diagnostic("Screen " + screen->name() + " ist bereits registriert.");
        delete screen;
        return false;
    }
    screen->setParent(this);
    QJSEngine::setObjectOwnership(screen, QJSEngine::CppOwnership);
    screens_.append(screen);
    if (current_.isEmpty()) {
        current_ = screen->name();
        emit currentChanged();
        enter(current_);
    }
    return true;
}

Screen* SharedScreenManager::get_screen(const QString& name) const {
    return screens_.find(name);
}

bool SharedScreenManager::has_screen(const QString& name) const {
    return screens_.find(name) != nullptr;
}

void SharedScreenManager::change_screen(const QString& name) {
    if (!has_screen(name)) {
        platform::print_diagnostic("Screen " + name + " nicht gefunden.");
        return;
    }
    setCurrent(name);
}

void SharedScreenManager::setCurrent(const QString& name) {
    if (name == current_)
        return;
    if (!has_screen(name)) {
        platform::print_diagnostic("Screen " + name + " nicht gefunden.");
        return;
    }
    const QString previous = current_;
    current_ = name;
    emit currentChanged();
    if (isSignalConnected(QMetaMethod::fromSignal(&SharedScreenManager::switched)))
        emit switched(previous, name, transition_);
    else
        enter(name);
}

void SharedScreenManager::screen_shown(const QString& name) {
    if (name == current_)
        enter(name);
}

void SharedScreenManager::enter(const QString& name) {
    if (Screen* screen = get_screen(name)) {
        screen->on_enter();
        emit screen->entered();
    }
}

void SharedScreenManager::setTransition(const QString& transition) {
    if (transition == transition_)
        return;
    transition_ = transition;
    emit transitionChanged();
}

void SharedScreenManager::setWindow(QWindow* window) {
    if (window == window_)
        return;
    window_ = window;
    emit windowChanged();
}

void SharedScreenManager::reset() {
    const QObjectList owned = children();
    screens_.clear();
    for (QObject* child : owned)
        if (qobject_cast<Screen*>(child))
            child->deleteLater(); // views may still hold it until their own deletion
    current_.clear();
    emit currentChanged();
    setTransition(QStringLiteral("left"));
    windowSizeRule_.read_snapshot();
}
