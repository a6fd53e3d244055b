// Draws the statistics screen and the detail screen's "PDF Optionen" dialog and saves them as PNG
// files for a look by eye:  xvfb-run -a certui_screenshots <folder>
// (under Xvfb the Material shadows are drawn; the offscreen platform drops them).
#include "app/import_qml_plugins.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/datensatz_screen.h"
#include "qrcodes/statistik_screen.h"
#include "shell/busy.h"
#include "shell/shared_screen_manager.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(name));
}

void settle() {
    QTest::qWait(50);
    while (Busy::instance()->active())
        QTest::qWait(20);
    QTest::qWait(600); // slides and fades
}

QByteArray registerRows(const QByteArray& owner) {
    QByteArray rows = "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n";
    const int usesPerMonth[12] = {4, 7, 12, 9, 15, 3, 0, 6, 11, 8, 2, 5};
    int serial = 0;
    for (int month = 1; month <= 12; ++month) {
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
    rows += "c4e8a2d6-1f3b-4c7e-9a5d-8b2f6e0c4a17;" + owner +
            ";2024-06-03T11:02:55.127Z;kein Aktualisierungsdatum;gültig\r\n";
    return rows;
}

// Closes the dialogs on the window's overlay (each popup is its visual item's QObject parent).
void closePopups(QQuickView& view) {
    for (QQuickItem* layer : view.contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* item : layer->childItems()) {
            if (item->parent() && item->parent()->inherits("QQuickPopup"))
                QMetaObject::invokeMethod(item->parent(), "close");
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: certui_screenshots <output folder>");
        return 2;
    }
    const QDir output(QDir(argv[1]).absolutePath());
    QDir().mkpath(output.path());
    QQuickStyle::setStyle(QStringLiteral("Material"));

    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    write("config.ini",
          "[API]\r\nurl = http://127.0.0.1:9\r\n\r\n[PROXY]\r\nhttp = \r\nhttps = \r\n\r\n"
          "[DATABASE]\r\npath_database = datenbank.csv\r\npath_qrcodes = qrcodes.csv\r\n\r\n"
          "[WINDOW]\r\nwidth = 1600\r\nheight = 900\r\nsize_set = True\r\n\r\n"
          "[USER]\r\nremember = False\r\nusername = \r\nfirstname = Erika\r\nlastname = "
          "Mustermann\r\ntelephone = \r\n");
    const QByteArray owner = "3f2c8a4e-7b1d-4e6a-9c0f-5d8e2b7a1c94";
    write("qrcodes.csv", registerRows(owner));

    auto* statistics = new StatistikScreen();
    auto* detail = new DatensatzScreen();
    SharedScreenManager::instance()->addScreen(statistics);
    SharedScreenManager::instance()->addScreen(detail);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/Dashboard/Shell/AppShell.qml")));
    if (view.status() != QQuickView::Ready)
        return 1;
    view.resize(1600, 900);
    view.show();
    settle();
    view.grabWindow().save(output.filePath("statistics.png"));
    view.resize(1280, 720);
    settle();
    view.grabWindow().save(output.filePath("statistics_small.png"));
    view.resize(1600, 900);

    detail->update_details(records::FieldList{{"UUID", QString::fromLatin1(owner)},
                                              {"Anrede", "Frau"},
                                              {"Vorname", "Johanna"},
                                              {"Nachname", "Schäfer"},
                                              {"Strasse", "Am Königsweg"},
                                              {"Hausnummer", "17b"},
                                              {"Ort", "Mönchengladbach"},
                                              {"Postleitzahl", "41061"}});
    SharedScreenManager::instance()->setCurrent(detail->name());
    settle();
    detail->generate_pdf(); // nothing ticked
    settle();
    view.grabWindow().save(output.filePath("pdf_no_selection.png"));
    closePopups(view);
    settle();
    PdfOptions* options = nullptr;
    QObject::connect(CertificateDialogs::instance(), &CertificateDialogs::optionsDialogRequested,
                     [&options](PdfOptions* opened) { options = opened; });
    detail->qr_rv()->setSelected(0, true);
    detail->generate_pdf();
    settle();
    view.grabWindow().save(output.filePath("pdf_options.png"));

    // A failed build (no templates in this folder) and its alert above the options.
    options->print_pdf();
    settle();
    view.grabWindow().save(output.filePath("pdf_failure.png"));
    closePopups(view);
    settle();

    // With the installation's templates: the save-as dialog.
    const QString source = qEnvironmentVariable("DZ_SOURCE_DIR");
    if (!source.isEmpty()) {
        QDir().mkpath("res/templates");
        for (const char* name : {"pdf_mit_kopfbogen.pdf", "pdf_ohne_kopfbogen.pdf"})
            QFile::copy(source + "/res/templates/" + name, QString("res/templates/") + name);
        detail->generate_pdf();
        settle();
        options->save_pdf();
        settle();
        view.grabWindow().save(output.filePath("pdf_save_as.png"));
    }
    return 0;
}
