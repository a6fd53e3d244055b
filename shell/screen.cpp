#include "shell/screen.h"

Screen::Screen(QString name, QUrl viewSource, QObject* parent)
    : QObject(parent)
    , name_(std::move(name))
    , viewSource_(std::move(viewSource)) {}

void Screen::on_enter() {}
