#pragma once

#include "shell/screen.h"

// One factory per working screen; LoginApp::initialize_other_screens registers what they make.
namespace workingScreens {
Screen* createMainScreen();
Screen* createStatistikScreen();
Screen* createDatensatzScreen();
} // namespace workingScreens
