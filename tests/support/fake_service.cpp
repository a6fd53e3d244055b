#include "fake_service.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUuid>

#include <httplib.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace fake {

namespace {

QByteArray toJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}

// application/x-www-form-urlencoded, "+" standing for a blank.
QHash<QString, QString> parseForm(const QByteArray& body) {
    QHash<QString, QString> fields;
    // Pairs without an '=' are dropped. A repeated key keeps only its last value, since insert
    // replaces it.
    for (const QByteArray& pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const auto decode = [](QByteArray text) {
            // Plus signs become blanks before percent decoding, so an encoded plus survives:
            // "a+b%2Bc" gives "a b+c".
            return QString::fromUtf8(QByteArray::fromPercentEncoding(text.replace('+', ' ')));
        };
        if (equals >= 0)
            fields.insert(decode(pair.left(equals)), decode(pair.mid(equals + 1)));
    }
    return fields;
}

// Connection details that cpp-httplib files among the headers.
bool isPseudoHeader(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

// A JSON string with every character outside printable ASCII, and "/", escaped.
QByteArray jsonAsciiString(const QString& text) {
    QByteArray out = "\"";
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == '"' || unit == '\\' || unit == '/')
            out += '\\' + QByteArray(1, char(unit));
        else if (unit < 0x20 || unit >= 0x7f)
            out += "\\u" + QByteArray::number(unit, 16).rightJustified(4, '0');
        else
            out += char(unit);
    }
    return out + '"';
}

} // namespace

// Builds a 400 validation error by hand that echoes the form's identifier and password in its
// details, escaped as above. A field missing from the form comes back as an empty string.
QByteArray echoFormAsJson(const QByteArray& formBody) {
    const QHash<QString, QString> form = parseForm(formBody);
    return "{\"data\":null,\"error\":{\"status\":400,\"name\":\"ValidationError\","
           "\"message\":\"Invalid identifier or password\",\"details\":{\"identifier\":" +
           jsonAsciiString(form.value("identifier")) +
           ",\"password\":" + jsonAsciiString(form.value("password")) + "}}}";
}

// Header names compare case-insensitively; the first matching header wins, and an absent one gives
// nullopt.
std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

// Each factory sets only its own fields on a default Override, so each result carries one kind of
// change, which handle reads in a fixed order.
Override Override::withStatus(int status, std::optional<QByteArray> body) {
    Override answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

Override Override::withBody(const QByteArray& body) {
    Override answer;
    answer.body = body;
    return answer;
}

Override Override::delayed(std::chrono::milliseconds delay) {
    Override answer;
    answer.delay = delay;
    return answer;
}

Override Override::broken() {
    Override answer;
    answer.brokenBody = true;
    return answer;
}

Override Override::before(std::function<void()> action) {
    Override answer;
    answer.beforeAnswer = std::move(action);
    return answer;
}

Override Override::slowBody(const Trickle& trickle) {
    Override answer;
    answer.trickle = trickle;
    return answer;
}

// The status is always set, and the function's result on the raw request body becomes the answer's
// body.
Override Override::echoing(int status, std::function<QByteArray(const QByteArray&)> echo) {
    Override answer;
    answer.status = status;
    answer.echo = std::move(echo);
    return answer;
}

// The body is set to an empty JSON object, so handle answers with this status and body rather than
// the normal handler, adding the Location header.
Override Override::redirect(int status, const QByteArray& location) {
    Override answer;
    answer.status = status;
    answer.body = QByteArray("{}");
    answer.location = location;
    return answer;
}

FakeService::FakeService(int port)
    : m_server(std::make_unique<httplib::Server>()) {
    // Immediate small writes and long-lived connections, as a real service behind a proxy.
    m_server->set_tcp_nodelay(true);
    // Keep-alive allows one second of idleness and up to a million requests per connection, so a
    // client can reuse one connection for nearly a whole test.
    m_server->set_keep_alive_max_count(1000000);
    m_server->set_keep_alive_timeout(1);
    route();
    // A positive port is bound exactly and becomes -1 if it is taken. Zero or less asks for any
    // free port, whose number bind_to_any_port returns.
    m_port = port > 0 ? (m_server->bind_to_port("127.0.0.1", port) ? port : -1)
                      : m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("fake service: cannot bind to 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Spins in 1 ms steps until the listener thread reports running, so the constructor returns
    // only with a server that is accepting.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
    {
        // The flag is set under the mutex, so a pause checking its predicate cannot miss the
        // notify that follows.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    // Pauses are woken before the server stops, so trickling providers see the flag and return
    // false instead of sleeping on.
    m_server->stop();
    m_thread.join();
}

QString FakeService::url() const {
    return QString("http://127.0.0.1:%1").arg(m_port);
}

void FakeService::addUser(const User& user) {
    std::lock_guard lock(m_mutex);
    m_users.append(user);
    // A user with a fixed token is accepted with it at once, without logging in first.
    if (!user.jwt.isEmpty())
        m_tokens.append(user.jwt);
}

void FakeService::addToken(const QString& token) {
    std::lock_guard lock(m_mutex);
    m_tokens.append(token);
}

void FakeService::setCode(const QString& uuid, const QrCode& code) {
    std::lock_guard lock(m_mutex);
    m_codes[uuid] = code;
}

std::optional<QrCode> FakeService::code(const QString& uuid) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_codes.find(uuid);
    return found == m_codes.end() ? std::nullopt : std::optional(found->second);
}

int FakeService::codeCount() const {
    std::lock_guard lock(m_mutex);
    return int(m_codes.size());
}

void FakeService::setLatestTag(const QString& tag) {
    std::lock_guard lock(m_mutex);
    m_latestTag = tag;
}

void FakeService::setArchive(const QByteArray& bytes, bool withContentLength) {
    std::lock_guard lock(m_mutex);
    m_archive = bytes;
    m_archiveLength = withContentLength;
}

void FakeService::overrideEndpoint(Endpoint endpoint, const Override& answer) {
    std::lock_guard lock(m_mutex);
    m_endpointOverrides[endpoint] = answer;
}

void FakeService::overridePath(const QByteArray& path, const Override& answer) {
    std::lock_guard lock(m_mutex);
    m_pathOverrides[path] = answer;
}

void FakeService::clearOverrides() {
    std::lock_guard lock(m_mutex);
    m_endpointOverrides.clear();
    m_pathOverrides.clear();
}

QList<RecordedRequest> FakeService::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<RecordedRequest> FakeService::requestsTo(const QByteArray& pathPrefix) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : requests()) {
        if (request.path.startsWith(pathPrefix))
            matching.append(request);
    }
    return matching;
}

void FakeService::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

QString FakeService::timestamp() {
    return QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
}

void FakeService::route() {
    using httplib::Request;
    using httplib::Response;
    m_server->Post("/api/auth/local", [this](const Request& request, Response& response) {
        handle(Endpoint::Login, request, response, [&] { return login(request); });
    });
    m_server->Post("/api/qr-codes", [this](const Request& request, Response& response) {
        handle(Endpoint::CreateQr, request, response, [&] { return createQr(request); });
    });
    m_server->Get(
        "/api/qr-codes/find-by-qrcode/(.*)", [this](const Request& request, Response& response) {
            const QString uuid = QString::fromStdString(request.matches[1].str());
            handle(Endpoint::FindQr, request, response, [&] { return findQr(request, uuid); });
        });
    m_server->Get("/api/v1/repos/Kerbo/zalvo_dashboard_release/releases/latest",
                  [this](const Request& request, Response& response) {
                      handle(Endpoint::LatestRelease, request, response,
                             [&] { return latestRelease(); });
                  });
    m_server->Get("/zalvo_dashboard_release/archive/master.zip",
                  [this](const Request& request, Response& response) {
                      handle(Endpoint::Archive, request, response, [&] { return archive(); });
                  });
    // Anything else is recorded too, then refused unless a path override answers.
    const auto unknown = [this](const Request& request, Response& response) {
        handle(Endpoint::Other, request, response,
               [] { return error(404, "NotFoundError", "Not Found"); });
    };
    m_server->Get(".*", unknown);
    m_server->Post(".*", unknown);
    m_server->Put(".*", unknown);
    m_server->Delete(".*", unknown);
}

void FakeService::record(const httplib::Request& request) {
    RecordedRequest recorded{
        bytes(request.method), bytes(request.path), {}, bytes(request.body), request.remote_port};
    for (const auto& [name, value] : request.headers) {
        // Connection details that cpp-httplib stores as headers are left out, so headers holds
        // only what the client sent.
        if (!isPseudoHeader(name))
            recorded.headers.append({bytes(name), bytes(value)});
    }
    std::lock_guard lock(m_mutex);
    m_requests.append(recorded);
}

void FakeService::handle(Endpoint endpoint, const httplib::Request& request,
                         httplib::Response& response, const std::function<Answer()>& normal) {
    // Recorded before any override applies, so even requests answered by a delay, a trickle or a
    // broken body appear in requests().
    record(request);
    std::optional<Override> change;
    {
        std::lock_guard lock(m_mutex);
        const QByteArray path = bytes(request.path);
        // An override for the exact path beats one for the endpoint. The chosen one is copied, so
        // the lock is released before any action or wait runs.
        if (const auto byPath = m_pathOverrides.find(path); byPath != m_pathOverrides.end())
            change = byPath->second;
        else if (const auto byEndpoint = m_endpointOverrides.find(endpoint);
                 byEndpoint != m_endpointOverrides.end())
            change = byEndpoint->second;
    }
    if (!change) {
        write(response, normal(), false);
        return;
    }
    // The order of effects is the action, then the delay, then either a trickle, which ignores
    // every other field, or an answer built from echo, from status and body, or from the normal
    // handler.
    if (change->beforeAnswer)
        change->beforeAnswer();
    pause(change->delay);
    if (change->trickle) {
        writeTrickle(response, *change->trickle);
        return;
    }
    if (change->location)
        response.set_header("Location", change->location->toStdString());
    Answer answer;
    if (change->echo) {
        answer.status = change->status.value_or(200);
        answer.body = change->echo(bytes(request.body));
    } else if (change->status || change->body) {
        answer.status = change->status.value_or(200);
        // A status without a body gets an error body carrying that status: withStatus(503) answers
        // 503 with an OverrideError JSON whose status field is 503.
        answer.body = change->body.value_or(
            error(answer.status, "OverrideError", "Answer set by the test").body);
    } else {
        // With no status, body or echo, as in a pure delay, broken or before override, the normal
        // answer is sent after the effects above.
        answer = normal();
    }
    write(response, answer, change->brokenBody);
}

bool FakeService::authorised(const httplib::Request& request) const {
    const QByteArray header = bytes(request.get_header_value("Authorization"));
    // "Bearer " is seven characters, so mid(7) is the token itself. Any other scheme, or no header
    // at all, is refused.
    if (!header.startsWith("Bearer "))
        return false;
    std::lock_guard lock(m_mutex);
    return m_tokens.contains(QString::fromUtf8(header.mid(7)));
}

FakeService::Answer FakeService::login(const httplib::Request& request) {
    const QHash<QString, QString> form = parseForm(bytes(request.body));
    std::lock_guard lock(m_mutex);
    for (const User& user : m_users) {
        if (user.identifier != form.value("identifier") || user.password != form.value("password"))
            continue;
        const QString token =
            user.jwt.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : user.jwt;
        m_tokens.append(token);
        QJsonObject answer{{"jwt", token}};
        if (user.withUserObject)
            answer.insert("user", QJsonObject{{"id", 1},
                                              {"username", user.identifier},
                                              {"firstname", user.firstname},
                                              {"lastname", user.lastname},
                                              {"telephone", user.telephone}});
        return {200, toJson(answer)};
    }
    return error(400, "ValidationError", "Invalid identifier or password");
}

FakeService::Answer FakeService::createQr(const httplib::Request& request) {
    if (!authorised(request))
        return error(401, "UnauthorizedError", "Missing or invalid credentials");
    // A body that is not JSON, or that lacks data, gives an empty object here, which ends in the
    // 400 below.
    const QJsonObject data =
        QJsonDocument::fromJson(bytes(request.body)).object().value("data").toObject();
    const QString uuid = data.value("QRCode").toString();
    if (uuid.isEmpty())
        return error(400, "ValidationError", "QRCode must be defined");
    const QString now = timestamp();
    const QrCode code{data.value("Status").toString(), now, now};
    std::lock_guard lock(m_mutex);
    // A second create with the same uuid replaces the stored code while m_nextId still increases,
    // so each create answers with a new id.
    m_codes[uuid] = code;
    const QJsonObject attributes{{"QRCode", uuid},
                                 {"Status", code.status},
                                 {"createdAt", now},
                                 {"updatedAt", now},
                                 {"publishedAt", now}};
    return {200, toJson({{"data", QJsonObject{{"id", m_nextId++}, {"attributes", attributes}}},
                         {"meta", QJsonObject{}}})};
}

FakeService::Answer FakeService::findQr(const httplib::Request& request, const QString& uuid) {
    if (!authorised(request))
        return error(401, "UnauthorizedError", "Missing or invalid credentials");
    const std::optional<QrCode> found = code(uuid);
    // Found codes always answer with id 1, whatever id their create returned.
    if (!found)
        return error(404, "NotFoundError", "Not Found");
    const QJsonObject attributes{{"QRCode", uuid},
                                 {"Status", found->status},
                                 {"createdAt", found->createdAt},
                                 {"updatedAt", found->updatedAt}};
    return {200, toJson({{"data", QJsonObject{{"id", 1}, {"attributes", attributes}}},
                         {"meta", QJsonObject{}}})};
}

FakeService::Answer FakeService::latestRelease() const {
    std::lock_guard lock(m_mutex);
    return {200, toJson({{"id", 1}, {"tag_name", m_latestTag}, {"name", m_latestTag}})};
}

FakeService::Answer FakeService::archive() const {
    std::lock_guard lock(m_mutex);
    return {200, m_archive, "application/zip", m_archiveLength};
}

void FakeService::writeTrickle(httplib::Response& response, const Trickle& trickle) {
    response.status = 200;
    const auto provide = [this, trickle](size_t offset, httplib::DataSink& sink) {
        // offset counts the bytes already sent, and a negative total means no end. With total 10
        // and pieceSize 4, the pieces are 4, 4 and 2, and at offset 10 the sink is closed.
        if (trickle.total >= 0 && qint64(offset) >= trickle.total) {
            sink.done();
            return true;
        }
        pause(trickle.every);
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return false;
        }
        qint64 size = trickle.pieceSize;
        if (trickle.total >= 0)
            size = std::min<qint64>(size, trickle.total - qint64(offset));
        const std::string piece(size_t(size), 'x');
        return sink.write(piece.data(), piece.size());
    };
    if (trickle.withLength) {
        // Without a total, 2^40 bytes are announced.
        const qint64 length = trickle.total >= 0 ? trickle.total : (qint64(1) << 40);
        response.set_content_provider(size_t(length), "application/octet-stream",
                                      [provide](size_t offset, size_t, httplib::DataSink& sink) {
                                          return provide(offset, sink);
                                      });
    } else {
        response.set_chunked_content_provider("application/octet-stream", provide);
    }
}

void FakeService::pause(std::chrono::milliseconds delay) {
    std::unique_lock lock(m_mutex);
    // Waits up to delay but returns at once when stopping is set. A zero delay checks the flag and
    // returns without waiting.
    m_stopped.wait_for(lock, delay, [this] { return m_stopping; });
}

FakeService::Answer FakeService::error(int status, const QString& name, const QString& message) {
    const QJsonObject error{
        {"status", status}, {"name", name}, {"message", message}, {"details", QJsonObject{}}};
    return {status, toJson({{"data", QJsonValue::Null}, {"error", error}})};
}

void FakeService::write(httplib::Response& response, const Answer& answer, bool broken) {
    response.status = answer.status;
    const std::string type = answer.contentType.toStdString();
    // The body is shared with the content providers, which run after this function has returned.
    const auto body = std::make_shared<std::string>(answer.body.toStdString());
    if (broken) {
        // Announces the whole body, sends half of it, then drops the connection.
        response.set_content_provider(body->size(), type,
                                      [body](size_t, size_t, httplib::DataSink& sink) {
                                          // A 10-byte body announces 10 bytes, sends 5 and returns
                                          // false, which aborts the connection.
                                          sink.write(body->data(), body->size() / 2);
                                          return false;
                                      });
    } else if (!answer.withLength) {
        response.set_chunked_content_provider(type, [body](size_t, httplib::DataSink& sink) {
            // Chunks are at most 4096 bytes: a 10000-byte body goes out as 4096, 4096 and 1808,
            // all in one provider call before done.
            for (size_t at = 0; at < body->size(); at += 4096)
                sink.write(body->data() + at, std::min<size_t>(4096, body->size() - at));
            sink.done();
            return true;
        });
    } else {
        response.set_content(*body, type);
    }
}

FakeProxy::FakeProxy(QString upstream)
    : m_server(std::make_unique<httplib::Server>())
    , m_upstream(std::move(upstream)) {
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // A client talking to a proxy sends the absolute URL as the target; a direct request falls
        // back to the path.
        const QByteArray target = bytes(request.target.empty() ? request.path : request.target);
        {
            std::lock_guard lock(m_mutex);
            m_targets.append(target);
        }
        const QUrl url(QString::fromUtf8(target));
        // A new client per request forwards only the target's path, without query or headers. An
        // unreachable upstream gives 502.
        httplib::Client upstream(m_upstream.toStdString());
        const httplib::Result answer = upstream.Get(url.path(QUrl::FullyEncoded).toStdString());
        if (!answer) {
            response.status = 502;
            return;
        }
        response.status = answer->status;
        response.set_content(answer->body, answer->get_header_value("Content-Type"));
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("fake proxy: cannot bind to 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeProxy::~FakeProxy() {
    m_server->stop();
    m_thread.join();
}

QString FakeProxy::url() const {
    return QString("http://127.0.0.1:%1").arg(m_port);
}

QList<QByteArray> FakeProxy::targets() const {
    std::lock_guard lock(m_mutex);
    return m_targets;
}

SilentServer::SilentServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // A zeroed address leaves the port at 0, so bind picks a free one and getsockname reads it
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error("silent server: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] {
        std::vector<int> accepted; // kept open, and silent, until the end
        while (!m_stopping) {
            pollfd waiting{m_listener, POLLIN, 0};
            // The 20 ms poll bounds how long the loop takes to notice m_stopping.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            if (const int connection = ::accept(m_listener, nullptr, nullptr); connection >= 0) {
                // Accepted connections are never read or written, so each client waits for an
                // answer that never comes. m_connections counts them.
                accepted.push_back(connection);
                ++m_connections;
            }
        }
        for (const int connection : accepted)
            ::close(connection);
    });
}

SilentServer::~SilentServer() {
    m_stopping = true;
    // The thread is joined before the listener is closed, so it never polls a closed descriptor.
    m_thread.join();
    ::close(m_listener);
}

} // namespace fake
