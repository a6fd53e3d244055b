/*
 * Builds the overview screen around one RV list, loaded at construction; each entry requests the
 * synchronisation thread and reloads.
 */
#include "records/main_screen.h"

#include "platform/diagnostic_line.h"

#include <utility>

MainScreen::MainScreen(QObject* parent)
    : ResizableScreen(QStringLiteral("main_screen"),
                      QUrl(QStringLiteral("qrc:/Dashboard/Records/MainScreenView.qml")), parent)
    , m_rv(new RV(this)) {
    m_rv->load_csv_data();
}

void MainScreen::on_enter() {
    ResizableScreen::on_enter();
    platform::printDiagnostic(QStringLiteral("Entering MainScreen"));
    start_update_thread();
    // std::exchange clears the flag and yields its old value, so only the first entry skips the
    // reload.
    if (!std::exchange(m_entryServedByConstruction, false))
        lade_datenbank_daten();
}

void MainScreen::start_update_thread() {
    emit updateThreadRequested();
}

void MainScreen::lade_datenbank_daten() {
    m_rv->load_csv_data();
}
