// Draws the detail screen with a record and three QR codes, in view and in edit mode, and saves
// both as PNG files for a visual check:  xvfb-run -a detail_screenshots <folder>
// (under Xvfb the Material shadows are drawn; the offscreen platform drops them).
#include "app/import_qml_plugins.h"
#include "qrcodes/datensatz_screen.h"
#include "shell/shared_screen_manager.h"
#include "support/screenshot_session.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ScreenshotSession session(argc, argv, "detail_screenshots");
    // Returns 2 when the session cannot be set up and 1 when the window cannot be shown, so a
    // caller can tell the two failures apart.
    if (!session.ready())
        return 2;
    const QString owner = QStringLiteral("3f2c8a4e-7b1d-4e6a-9c0f-5d8e2b7a1c94");
    // All three codes share one OwnerUUID that matches the UUID given to update_details below. One
    // code is used and has a use date; the other two are unused and hold the placeholder.
    ScreenshotSession::write("qrcodes.csv",
                             "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"
                             "9b1f0c2e-4a7d-4f3b-8e6c-2d5a9f1b7c30;" +
                                 owner.toUtf8() +
                                 ";2024-02-14T09:31:07.412Z;2024-05-02T16:45:12.908Z;verwendet\r\n"
                                 "c4e8a2d6-1f3b-4c7e-9a5d-8b2f6e0c4a17;" +
                                 owner.toUtf8() +
                                 ";2024-06-03T11:02:55.127Z;kein Aktualisierungsdatum;gültig\r\n"
                                 "e7a3c1f9-5b2d-4e8a-b6c4-0f9d3a7e2b58;" +
                                 owner.toUtf8() +
                                 ";2024-09-21T14:18:40.660Z;kein Aktualisierungsdatum;gültig\r\n");

    auto* screen = new DatensatzScreen();
    // The screen is registered with the shared manager before the session shows the window.
    SharedScreenManager::instance()->addScreen(screen);

    if (!session.show())
        return 1;

    screen->update_details(records::FieldList{{"UUID", owner},
                                              {"Anrede", "Frau"},
                                              {"Vorname", "Johanna"},
                                              {"Nachname", "Schäfer-Lindqvist"},
                                              {"Strasse", "Am Königsweg"},
                                              {"Hausnummer", "17b"},
                                              {"Ort", "Mönchengladbach"},
                                              {"Postleitzahl", "41061"}});
    // settle runs after each change so that change is drawn before the next step or save.
    ScreenshotSession::settle();
    // Row index 1, the second code, is selected so the view-mode image shows a selection.
    screen->qr_rv()->setSelected(1, true);
    ScreenshotSession::settle();
    session.save("detail_view_mode.png");
    // Switches the same screen, with the record still loaded, into edit mode for the second image.
    screen->edit_data();
    ScreenshotSession::settle();
    session.save("detail_edit_mode.png");
    return 0;
}
