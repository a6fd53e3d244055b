#include "app/working_screens.h"

#include "qrcodes/core/service.h"
#include "qrcodes/datensatz_screen.h"
#include "qrcodes/statistik_screen.h"
#include "records/main_screen.h"

namespace workingScreens {

Screen* createMainScreen() {
    auto* screen = new MainScreen();
    // The overview's first entry starts the background synchronisation; the service makes sure
    // it runs once per process.
    QObject::connect(screen, &MainScreen::updateThreadRequested, screen,
                     [] { service::start_update_thread(); });
    return screen;
}

Screen* createStatistikScreen() {
    return new StatistikScreen();
}

Screen* createDatensatzScreen() {
    return new DatensatzScreen();
}

} // namespace workingScreens
