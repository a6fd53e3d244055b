// Draws the detail screen with a record and three QR codes, in view and in edit mode, and saves
// both as PNG files for a visual check:  xvfb-run -a detail_screenshots <folder>
// (under Xvfb the Material shadows are drawn; the offscreen platform drops them).
#include "app/import_qml_plugins.h"
#include "qrcodes/datensatz_screen.h"
#include "shell/busy.h"
#include "shell/shared_screen_manager.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

namespace {

void write(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(name));
    }
}

void settle() {
    QTest::qWait(50);
    while (Busy::instance()->active()) {
        QTest::qWait(20);
    }
    QTest::qWait(600); // slides and fades
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: detail_screenshots <output folder>");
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
          "[USER]\r\nremember = False\r\nusername = \r\nfirstname = \r\nlastname = \r\n"
          "telephone = \r\n");
    const QString owner = QStringLiteral("3f2c8a4e-7b1d-4e6a-9c0f-5d8e2b7a1c94");
    write("qrcodes.csv", "UUID;OwnerUUID;CreatedAt;UseDate;Status\r\n"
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
    SharedScreenManager::instance()->addScreen(screen);

    QQuickView view;
    view.engine()->addImportPath(QStringLiteral("qrc:/"));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setSource(QUrl(QStringLiteral("qrc:/Dashboard/Shell/AppShell.qml")));
    if (view.status() != QQuickView::Ready) {
        return 1;
    }
    view.resize(1600, 900);
    view.show();

    screen->update_details(records::FieldList{{"UUID", owner},
                                              {"Anrede", "Frau"},
                                              {"Vorname", "Johanna"},
                                              {"Nachname", "Schäfer-Lindqvist"},
                                              {"Strasse", "Am Königsweg"},
                                              {"Hausnummer", "17b"},
                                              {"Ort", "Mönchengladbach"},
                                              {"Postleitzahl", "41061"}});
    settle();
    screen->qr_rv()->setSelected(1, true);
    settle();
    view.grabWindow().save(output.filePath("detail_view_mode.png"));
    screen->edit_data();
    settle();
    view.grabWindow().save(output.filePath("detail_edit_mode.png"));
    return 0;
}
