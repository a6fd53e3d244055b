/*
 * Stores a screen's name and view source; the base entry step does nothing.
 */
#include "shell/screen.h"

Screen::Screen(QString name, QUrl viewSource, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_viewSource(std::move(viewSource)) {}

void Screen::on_enter() {}
