#include "app/working_screens.h"

#include "qrcodes/datensatz_screen.h"
#include "qrcodes/statistik_screen.h"
#include "records/main_screen.h"

PlaceholderScreen::PlaceholderScreen(const QString& name, QString title, bool hasSidebar)
    : ResizableScreen(name, QUrl(QStringLiteral("qrc:/Dashboard/App/PlaceholderScreenView.qml")))
    , title_(std::move(title))
    , hasSidebar_(hasSidebar) {}

namespace working_screens {

Screen* create_main_screen() { return new MainScreen(); }

Screen* create_statistik_screen() {
    return new StatistikScreen();
}

Screen* create_datensatz_screen() {
    return new DatensatzScreen();
}

} // namespace working_screens
