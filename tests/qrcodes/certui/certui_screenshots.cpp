// Draws the statistics screen and the detail screen's "PDF Optionen" dialog and saves them as PNG
// files for a look by eye:  xvfb-run -a certui_screenshots <folder>
// (under Xvfb the Material shadows are drawn; the offscreen platform drops them).
#include "app/import_qml_plugins.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/datensatz_screen.h"
#include "qrcodes/statistik_screen.h"
#include "shell/shared_screen_manager.h"
#include "support/screenshot_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>

namespace {

// Builds a semicolon-separated register with CRLF line ends: a header, 82 used codes spread over
// 2024 by the table below, and one further code for the owner with a different status.
QByteArray registerRows(const QByteArray& owner) {
    QByteArray rows = "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n";
    // Uses per month, January first, adding up to 82; July has none, so that month's loop body
    // never runs.
    const int usesPerMonth[12] = {4, 7, 12, 9, 15, 3, 0, 6, 11, 8, 2, 5};
    int serial = 0;
    for (int month = 1; month <= 12; ++month) {
        // The serial keeps counting across months. With 4 uses in January, serial 5 is i = 1 in
        // February and gives "00000005-0000-4000-8000-000000000000" with a use date of 2024-02-02.
        for (int i = 0; i < usesPerMonth[month - 1]; ++i, ++serial) {
            rows += QStringLiteral("%1-0000-4000-8000-000000000000;%2;2024-01-02T08:00:00.000Z;"
                                   "2024-%3-%4T10:00:00.000Z;verwendet\r\n")
                        .arg(serial, 8, 10, QLatin1Char('0'))
                        .arg(QString::fromLatin1(owner))
                        .arg(month, 2, 10, QLatin1Char('0'))
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .toUtf8();
        }
    }
    // The last row carries text instead of an update date and a status other than "verwendet".
    rows += "c4e8a2d6-1f3b-4c7e-9a5d-8b2f6e0c4a17;" + owner +
            ";2024-06-03T11:02:55.127Z;kein Aktualisierungsdatum;gültig\r\n";
    return rows;
}

// Closes the dialogs on the window's overlay (each popup is its visual item's QObject parent).
void closePopups(QQuickView& view) {
    // Only overlay children of the content item are visited, and every popup found is asked to
    // close, whether visible or not.
    for (QQuickItem* layer : view.contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* item : layer->childItems()) {
            if (item->parent() && item->parent()->inherits("QQuickPopup"))
                QMetaObject::invokeMethod(item->parent(), "close");
        }
    }
}

// Once the save-as dialog is on the screen: saves the screen as `path` and closes the dialog.
void pictureOfSaveAsDialog(const QString& path) {
    // Polls every 50 ms from the event loop. The first visible QFileDialog stops the polling, and
    // 800 ms later the whole primary screen is grabbed and the dialog is rejected.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->deleteLater();
        // Using the dialog as context drops the delayed grab if the dialog is destroyed first.
        QTimer::singleShot(800, dialog, [dialog, path] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(path);
            dialog->reject();
        });
    });
    poll->start(50);
}

} // namespace

int main(int argc, char** argv) {
    // A widget application is needed because the save-as dialog is a widget QFileDialog.
    QApplication app(argc, argv);
    ScreenshotSession session(argc, argv, "certui_screenshots", QStringLiteral("Erika"),
                              QStringLiteral("Mustermann"));
    // Exit code 2 means the session could not be prepared, and 1 means the view could not be
    // shown.
    if (!session.ready())
        return 2;
    const QByteArray owner = "3f2c8a4e-7b1d-4e6a-9c0f-5d8e2b7a1c94";
    ScreenshotSession::write("qrcodes.csv", registerRows(owner));

    auto* statistics = new StatistikScreen();
    auto* detail = new DatensatzScreen();
    SharedScreenManager::instance()->addScreen(statistics);
    SharedScreenManager::instance()->addScreen(detail);

    if (!session.show())
        return 1;
    QQuickView& view = session.view();
    ScreenshotSession::settle();
    session.save("statistics.png");
    view.resize(1280, 720);
    ScreenshotSession::settle();
    // The statistics screen is saved at two sizes, and the detail pictures are then taken at
    // 1600x900.
    session.save("statistics_small.png");
    view.resize(1600, 900);

    // The record's UUID matches the owner column of the register rows written above.
    detail->update_details(records::FieldList{{"UUID", QString::fromLatin1(owner)},
                                              {"Anrede", "Frau"},
                                              {"Vorname", "Johanna"},
                                              {"Nachname", "Schäfer"},
                                              {"Strasse", "Am Königsweg"},
                                              {"Hausnummer", "17b"},
                                              {"Ort", "Mönchengladbach"},
                                              {"Postleitzahl", "41061"}});
    SharedScreenManager::instance()->setCurrent(detail->name());
    ScreenshotSession::settle();
    detail->generate_pdf(); // nothing ticked
    ScreenshotSession::settle();
    session.save("pdf_no_selection.png");
    closePopups(view);
    ScreenshotSession::settle();
    // The handler stores each options dialog that is requested. It is connected only after the
    // first generate_pdf, so only dialogs opened from then on are caught.
    PdfOptions* options = nullptr;
    QObject::connect(CertificateDialogs::instance(), &CertificateDialogs::optionsDialogRequested,
                     [&options](PdfOptions* opened) { options = opened; });
    // Ticks the first code, so this generate_pdf opens the options dialog.
    detail->qr_rv()->setSelected(0, true);
    detail->generate_pdf();
    ScreenshotSession::settle();
    session.save("pdf_options.png");

    // A failed build (no templates in this folder) and its alert above the options.
    options->print_pdf();
    ScreenshotSession::settle();
    session.save("pdf_failure.png");
    closePopups(view);
    ScreenshotSession::settle();

    // With the installation's templates: the save-as dialog.
    const QString source = qEnvironmentVariable("DZ_SOURCE_DIR");
    // Without DZ_SOURCE_DIR the save-as picture is skipped and the program still ends with 0.
    if (!source.isEmpty()) {
        QDir().mkpath("res/templates");
        // Only the two certificate templates are copied; an existing copy is left in place because
        // QFile::copy does not overwrite.
        for (const char* name : {"pdf_mit_kopfbogen.pdf", "pdf_ohne_kopfbogen.pdf"})
            QFile::copy(source + "/res/templates/" + name, QString("res/templates/") + name);
        detail->generate_pdf();
        ScreenshotSession::settle();
        // The poll is armed before save_pdf, so it is already running when the save-as dialog
        // appears.
        pictureOfSaveAsDialog(session.outputPath("pdf_save_as.png"));
        options->save_pdf();
        ScreenshotSession::settle();
    }
    return 0;
}
