/*
 * Applies the manager's window size rule to its window after the base entry step.
 */
#include "shell/resizable_screen.h"

#include "shell/shared_screen_manager.h"

void ResizableScreen::on_enter() {
    Screen::on_enter();
    SharedScreenManager* manager = SharedScreenManager::instance();
    manager->windowSizeRule().apply(manager->window());
}
