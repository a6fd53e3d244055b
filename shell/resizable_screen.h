#pragma once

#include "shell/screen.h"

// Base of the working screens: the first entry of any of them applies the configured window size
// once per run, when the start-up snapshot of config.ini says it has not been applied yet.
class ResizableScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Screens are created in C++ and registered in SharedScreenManager.")

public:
    using Screen::Screen;
    void on_enter() override;
};
