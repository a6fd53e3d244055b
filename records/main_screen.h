#pragma once

#include "records/rv.h"
#include "shell/resizable_screen.h"

#include <QtQml/qqmlregistration.h>

// The overview (`main_screen`): sidebar, search bar and record list, drawn by
// MainScreenView.qml. The construction loads the record database and every later entry reloads
// it; the first entry also starts the background QR code synchronisation, once per process.
class MainScreen : public ResizableScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the login and registered in SharedScreenManager.")
    Q_PROPERTY(RV* rv READ rv CONSTANT)

public:
    explicit MainScreen(QObject* parent = nullptr);

    RV* rv() const { return m_rv; }

    void on_enter() override;
    // Asks for the background synchronisation thread. The program connects this to the service,
    // which starts the thread unless this process has started it already.
    void start_update_thread();
    Q_INVOKABLE void lade_datenbank_daten();

signals:
    void updateThreadRequested();

private:
    RV* m_rv;
    // The first entry follows the construction's load by a moment (the sign-in): that load serves
    // it, so a missing or locked database is reported once, not twice.
    bool m_entryServedByConstruction = true;
};
