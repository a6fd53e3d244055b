#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace fake {

// A user the login endpoint accepts.
struct User {
    QString identifier;
    QString password;
    QString jwt; // empty: a fresh random token per login
    QString firstname, lastname, telephone;
    bool withUserObject = true; // false: the answer has no "user" member
};

struct RecordedRequest {
    QByteArray method;
    QByteArray path; // without the query
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int remotePort = 0; // the client's port: equal ports mean a reused connection
    std::optional<QByteArray> header(const QByteArray& name) const; // case-insensitive
};

// A body sent slowly: `pieceSize` bytes of 'x' every `every`, `total` bytes in all (-1: without
// end). With `withLength` the answer announces `total` (or a huge length when endless) as its
// Content-Length. Ends early when the client goes away or the fake stops.
struct Trickle {
    qsizetype pieceSize = 1;
    std::chrono::milliseconds every{0};
    qint64 total = -1;
    bool withLength = true;
};

// How one endpoint (or one exact path) answers instead of its normal behaviour.
struct Override {
    std::optional<int> status;          // answer with this status
    std::optional<QByteArray> body;     // answer with this body (as application/json)
    std::chrono::milliseconds delay{0}; // wait before answering (cut short when the fake stops)
    bool brokenBody = false;            // announce the full length, send half, close the connection
    std::function<void()> beforeAnswer; // runs on the server thread before answering
    std::optional<Trickle> trickle;     // a slow or endless body instead of the answer's
    std::optional<QByteArray> location; // answer with a Location header (set a 3xx status)
    // Answer with a body made from the request's body (as application/json), for a service that
    // echoes what it was sent; the status is `status` or 200.
    std::function<QByteArray(const QByteArray& requestBody)> echo;

    static Override withStatus(int status, std::optional<QByteArray> body = std::nullopt);
    static Override withBody(const QByteArray& body); // status 200
    static Override delayed(std::chrono::milliseconds delay);
    static Override broken();
    static Override before(std::function<void()> action);
    static Override slowBody(const Trickle& trickle);
    static Override redirect(int status, const QByteArray& location);
    static Override echoing(int status, std::function<QByteArray(const QByteArray&)> echo);
};

// A Strapi-like refusal that echoes the fields of a login form, JSON-escaped to ASCII (as
// "\u00fc", "\/"): what a careless service may send back, password included.
QByteArray echoFormAsJson(const QByteArray& formBody);

enum class Endpoint { Login, CreateQr, FindQr, LatestRelease, Archive, Other };

struct QrCode {
    QString status;
    QString createdAt;
    QString updatedAt;
};

// An in-process stand-in for the REST service and the release server, on 127.0.0.1 with a free
// port, served from background threads until destroyed. Strapi-like JSON answers. Thread-safe.
// Destroy HTTP clients before the fake: a connection a client keeps open holds the fake's end
// for up to a second.
class FakeService {
public:
    explicit FakeService(int port = 0); // 0: any free port
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    int port() const { return m_port; }
    QString url() const; // "http://127.0.0.1:<port>", no trailing "/"

    void addUser(const User& user);
    void addToken(const QString& token); // accepted as Bearer token besides the issued ones
    void setCode(const QString& uuid, const QrCode& code);
    std::optional<QrCode> code(const QString& uuid) const;
    int codeCount() const;

    void setLatestTag(const QString& tag);
    void setArchive(const QByteArray& bytes, bool withContentLength = true);

    void overrideEndpoint(Endpoint endpoint, const Override& answer);
    void overridePath(const QByteArray& path, const Override& answer); // wins over the endpoint's
    void clearOverrides();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QByteArray& pathPrefix) const;
    void clearRequests();

    static QString timestamp(); // "YYYY-MM-DDTHH:MM:SS.mmmZ", now, UTC

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        bool withLength = true;
    };

    void route();
    void record(const httplib::Request& request);
    void handle(Endpoint endpoint, const httplib::Request& request, httplib::Response& response,
                const std::function<Answer()>& normal);
    bool authorised(const httplib::Request& request) const;
    Answer login(const httplib::Request& request);
    Answer createQr(const httplib::Request& request);
    Answer findQr(const httplib::Request& request, const QString& uuid);
    Answer latestRelease() const;
    Answer archive() const;
    void pause(std::chrono::milliseconds delay);
    static Answer error(int status, const QString& name, const QString& message);
    static void write(httplib::Response& response, const Answer& answer, bool broken);
    void writeTrickle(httplib::Response& response, const Trickle& trickle);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    QList<User> m_users;
    QList<QString> m_tokens;
    std::map<QString, QrCode> m_codes;
    int m_nextId = 1;
    QString m_latestTag = "1.0.0";
    QByteArray m_archive;
    bool m_archiveLength = true;
    std::map<Endpoint, Override> m_endpointOverrides;
    std::map<QByteArray, Override> m_pathOverrides;
    QList<RecordedRequest> m_requests;
};

// A plain HTTP forward proxy on 127.0.0.1: it records the target of every request it is asked to
// forward ("http://host:port/path") and passes GETs on to `upstream` (scheme, host and port), so
// that a test can name an unresolvable host and still get an answer, through the proxy only.
class FakeProxy {
public:
    explicit FakeProxy(QString upstream);
    ~FakeProxy();
    FakeProxy(const FakeProxy&) = delete;
    FakeProxy& operator=(const FakeProxy&) = delete;

    QString url() const; // "http://127.0.0.1:<port>"
    QList<QByteArray> targets() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    QString m_upstream;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_targets;
};

// A TCP listener on 127.0.0.1 that takes every connection and never says a word: a TLS
// handshake with it, or a request sent to it, waits until the client's bound ends. Counts the
// connections it was offered.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }
    int connections() const { return m_connections; }

private:
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

} // namespace fake
