#include "app/working_screens.h"

#include "qrcodes/core/service.h"
#include "qrcodes/datensatz_screen.h"
#include "qrcodes/statistik_screen.h"
#include "records/main_screen.h"

namespace working_screens {

Screen* create_main_screen() {
    auto* screen = new MainScreen();
    // The overview's first entry starts the background synchronisation; the service makes sure
    // it runs once per process.
    QObject::connect(screen, &MainScreen::updateThreadRequested, screen,
                     [] { service::start_update_thread(); });
    return screen;
}

Screen* create_statistik_screen() {
    return new StatistikScreen();
}

Screen* create_datensatz_screen() {
    return new DatensatzScreen();
}

} // namespace working_screens
