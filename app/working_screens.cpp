#include "app/working_screens.h"

#include "qrcodes/datensatz_screen.h"
#include "qrcodes/statistik_screen.h"
#include "records/main_screen.h"

namespace working_screens {

Screen* create_main_screen() {
    return new MainScreen();
}

Screen* create_statistik_screen() {
    return new StatistikScreen();
}

Screen* create_datensatz_screen() {
    return new DatensatzScreen();
}

} // namespace working_screens
