#pragma once

#include "shell/screen.h"

// One factory per working screen; LoginApp::initialize_other_screens registers what they make.
namespace working_screens {
Screen* create_main_screen();
Screen* create_statistik_screen();
Screen* create_datensatz_screen();
} // namespace working_screens
