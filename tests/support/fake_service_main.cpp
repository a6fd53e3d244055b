// Stand-alone fake REST service and release server for the demo and manual tests.
//   fake_service [--port N] [--user name:password[:firstname:lastname:telephone]]...
//                [--tag TAG] [--archive FILE] [--register FILE]
//                [--slow-code UUID[:SECONDS]]... [--echo-login]
// Prints its base URL on the first line, then a line per request it is sent ("request POST
// /api/auth/local"), and serves until interrupted.
#include "fake_service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int) {
    g_stop = true;
}

fake::User parseUser(const QString& text) {
    const QStringList parts = text.split(':');
    fake::User user;
    user.identifier = parts.value(0);
    user.password = parts.value(1);
    user.firstname = parts.value(2);
    user.lastname = parts.value(3);
    user.telephone = parts.value(4);
    return user;
}

// Makes the codes of a plain register file (no quoted cells) known to the service, so the status
// queries of the demo's sample codes are answered.
bool seedCodes(fake::FakeService& service, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.readLine(); // header
    while (!file.atEnd()) {
        const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split(';');
        if (cells.size() < 5)
            continue;
        const bool used = cells[4].compare("verwendet", Qt::CaseInsensitive) == 0;
        service.setCode(cells[0], {cells[4], cells[2], used ? cells[3] : cells[2]});
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Fake REST service and release server");
    parser.addHelpOption();
    parser.addOption({"port", "Port on 127.0.0.1 (0: any free one).", "port", "0"});
    parser.addOption({"user", "name:password[:firstname:lastname:telephone]", "user"});
    parser.addOption({"tag", "Tag of the latest release.", "tag", "1.0.0"});
    parser.addOption({"archive", "File served as the release archive.", "file"});
    parser.addOption({"register", "QR register whose codes the service knows.", "file"});
    parser.addOption({"slow-code", "Answer the status query of this code late (default 60 s).",
                      "uuid[:seconds]"});
    parser.addOption({"echo-login", "Refuse every login with an answer that echoes its fields."});
    parser.process(app);

    fake::FakeService service(parser.value("port").toInt());
    for (const QString& user : parser.values("user"))
        service.addUser(parseUser(user));
    service.setLatestTag(parser.value("tag"));
    if (parser.isSet("archive")) {
        QFile archive(parser.value("archive"));
        if (!archive.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value("archive")));
            return 1;
        }
        service.setArchive(archive.readAll());
    }

    if (parser.isSet("register") && !seedCodes(service, parser.value("register"))) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(parser.value("register")));
        return 1;
    }

    for (const QString& slow : parser.values("slow-code")) {
        const QString seconds = slow.section(':', 1);
        service.overridePath("/api/qr-codes/find-by-qrcode/" + slow.section(':', 0, 0).toUtf8(),
                             fake::Override::delayed(
                                 std::chrono::seconds(seconds.isEmpty() ? 60 : seconds.toInt())));
    }
    if (parser.isSet("echo-login"))
        service.overrideEndpoint(fake::Endpoint::Login,
                                 fake::Override::echoing(400, fake::echoFormAsJson));

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("%s\n", qPrintable(service.url()));
    std::fflush(stdout);
    // Then one line per request it was sent, for counting them by hand.
    qsizetype reported = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const QList<fake::RecordedRequest> requests = service.requests();
        for (; reported < requests.size(); ++reported)
            std::printf("request %s %s\n", requests.at(reported).method.constData(),
                        requests.at(reported).path.constData());
        std::fflush(stdout);
    }
    return 0;
}
