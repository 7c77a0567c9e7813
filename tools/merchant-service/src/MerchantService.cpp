#include "MerchantService.h"

#include "ConnectionDrop.h"
#include "Digest.h"
#include "Envelope.h"
#include "IdleConnections.h"
#include "MerchantBook.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

using namespace merchant_service;
using nlohmann::json;

namespace {

const char* const jsonType = "application/json";
const char* const host = "127.0.0.1";
// Served with the JSON content type for the NotJson fault, so the client receives an HTML page
// where it expects JSON.
const char* const notJsonText = "<html><body><h1>502 Bad Gateway</h1></body></html>";

// Removes one leading slash so "/a/x.do" and "a/x.do" use the same key in faults, lastRequests,
// requestCounts and interfaces; "//x" becomes "/x".
std::string normalisedPath(const std::string& path)
{
    return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

void sendJson(httplib::Response& res, int status, const json& value)
{
    res.status = status;
    res.set_content(jsonText(value), jsonType);
}

// Returns nullopt with the reason in `error` for an unknown kind, an http status outside 300..599,
// a missing "reply", or a negative delayMs or times. json::value throws when a key is present with
// the wrong type, and the caller catches that.
std::optional<MerchantService::Fault> faultFromControl(const json& request, std::string& error)
{
    using Fault = MerchantService::Fault;
    std::string kind = request.value("kind", std::string());
    // The status becomes 0 when it is absent or not an integer.
    int status = request.contains("status") && request["status"].is_number_integer() ? request["status"].get<int>() : 0;
    // "exception" wins over "message"; with neither, the message is empty.
    std::string message = request.value("exception", request.value("message", std::string()));
    std::optional<Fault> fault;
    if (kind == "status") {
        fault = Fault::headStatus(status, message);
    } else if (kind == "http") {
        if (status < 300 || status > 599) {
            error = "\"status\" must be an HTTP error status";
            return std::nullopt;
        }
        // The error body is sent unless "body" is false.
        fault = Fault::httpError(status, request.value("body", true));
        fault->message = message;
    } else if (kind == "notJson") {
        fault = Fault::notJson();
    } else if (kind == "contentType") {
        fault = Fault::wrongContentType(request.value("contentType", std::string("text/html")));
    } else if (kind == "delay") {
        // Starts at 0 like every kind; the delay itself comes from "delayMs" below.
        fault = Fault::delay(0);
    } else if (kind == "drop") {
        fault = Fault::drop();
    } else if (kind == "reply") {
        if (!request.contains("reply")) {
            error = "\"reply\" is missing";
            return std::nullopt;
        }
        fault = Fault::replyWith(request["reply"]);
    } else {
        error = "\"kind\" must be one of status, http, notJson, contentType, delay, drop, reply";
        return std::nullopt;
    }
    // Applies to every kind, so any fault can also be delayed. With times 0 the fault stays until
    // cleared; with times 2 it fires on two requests and is then erased (see takeFault).
    fault->delayMs = request.value("delayMs", 0);
    fault->times = request.value("times", 0);
    if (fault->delayMs < 0 || fault->times < 0) {
        error = "\"delayMs\" and \"times\" must not be negative";
        return std::nullopt;
    }
    return fault;
}

} // namespace

// Each factory sets the kind and its own fields only; delayMs and times keep whatever defaults
// Fault declares.
MerchantService::Fault MerchantService::Fault::headStatus(int status, std::string exception)
{
    Fault fault;
    fault.kind = Kind::HeadStatus;
    fault.status = status;
    fault.message = std::move(exception);
    return fault;
}

MerchantService::Fault MerchantService::Fault::httpError(int status, bool withBody)
{
    Fault fault;
    fault.kind = Kind::HttpError;
    fault.status = status;
    fault.withBody = withBody;
    return fault;
}

MerchantService::Fault MerchantService::Fault::notJson()
{
    Fault fault;
    fault.kind = Kind::NotJson;
    return fault;
}

MerchantService::Fault MerchantService::Fault::wrongContentType(std::string contentType)
{
    Fault fault;
    fault.kind = Kind::WrongContentType;
    fault.contentType = std::move(contentType);
    return fault;
}

MerchantService::Fault MerchantService::Fault::delay(int milliseconds)
{
    Fault fault;
    fault.kind = Kind::Delay;
    fault.delayMs = milliseconds;
    return fault;
}

MerchantService::Fault MerchantService::Fault::drop()
{
    Fault fault;
    fault.kind = Kind::Drop;
    return fault;
}

MerchantService::Fault MerchantService::Fault::replyWith(nlohmann::json wholeReply)
{
    Fault fault;
    fault.kind = Kind::Reply;
    fault.reply = std::move(wholeReply);
    return fault;
}

// fixtureDirectory and interfaces are set once in the constructor and only read afterwards.
// Everything else shared by handler threads and the caller is read and changed under `mutex`.
struct MerchantService::State {
    std::string fixtureDirectory;
    std::string loadError;
    std::optional<MerchantBook> book;
    std::map<std::string, std::string> interfaces; // path -> interface name

    mutable std::mutex mutex;
    // Notified when stop begins, so pause returns early instead of holding a request for its full
    // delay.
    std::condition_variable stopping;
    // Mutable because waitForRequests, a const method, waits on it.
    mutable std::condition_variable requestArrived;
    bool isStopping { false };
    std::unique_ptr<httplib::Server> server;
    // Attached to the server in start; stop uses it to close pooled client connections.
    IdleConnections connections;
    std::thread thread;
    // -1 whenever no server is running.
    int port { -1 };
    std::string baseUrl;
    std::map<std::string, Fault> faults;
    std::map<std::string, json> lastRequests;
    std::map<std::string, int> requestCounts;

    void install(httplib::Server& server);
    void answerInterface(const httplib::Request& req, httplib::Response& res);
    void answerImage(const httplib::Request& req, httplib::Response& res) const;
    std::optional<Fault> takeFault(const std::string& path);
    bool pause(int milliseconds);
};

// For "data/fix.json" the directory is "data", and for "fix.json" it is ".". A load failure leaves
// book empty with the reason in loadError, but the interfaces map is filled either way.
MerchantService::MerchantService(const std::string& fixturePath)
    : m_state(std::make_unique<State>())
{
    auto slash = fixturePath.rfind('/');
    m_state->fixtureDirectory = slash == std::string::npos ? "." : fixturePath.substr(0, slash);
    m_state->book = MerchantBook::fromFile(fixturePath, m_state->loadError);
    for (const auto& path : MerchantBook::paths())
        m_state->interfaces[path] = MerchantBook::interfaceName(path);
}

MerchantService::~MerchantService()
{
    stop();
}

bool MerchantService::isValid() const
{
    return m_state->book.has_value();
}

std::string MerchantService::loadError() const
{
    return m_state->loadError;
}

// Returns -1 when the fixture did not load, the port is out of range, or binding fails. A call
// while already running returns the current port without binding again.
int MerchantService::start(int port)
{
    std::lock_guard lock(m_state->mutex);
    if (!m_state->book || port < 0 || port > 65535)
        return -1;
    if (m_state->server)
        return m_state->port;
    auto server = std::make_unique<httplib::Server>();
    // Small replies go out at once instead of waiting for the client's delayed acknowledgement.
    server->set_tcp_nodelay(true);
    m_state->install(*server);
    m_state->connections.attach(*server);
    // Port 0 lets the system pick any free port, and the chosen one is returned.
    int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
    if (bound < 0)
        return -1;
    m_state->isStopping = false;
    m_state->port = bound;
    m_state->baseUrl = "http://" + std::string(host) + ":" + std::to_string(bound) + "/";
    // The thread holds a raw pointer. The unique_ptr stays alive until stop has joined this
    // thread.
    m_state->thread = std::thread([raw = server.get()] { raw->listen_after_bind(); });
    // A stop issued before the accept loop runs would be lost, so start returns once it runs.
    for (int i = 0; i < 5000 && !server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_state->server = std::move(server);
    return bound;
}

void MerchantService::stop()
{
    // The server and thread are moved out under the lock, so a second or concurrent stop finds no
    // server and returns at once.
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->server)
            return;
        m_state->isStopping = true;
        server = std::move(m_state->server);
        thread = std::move(m_state->thread);
    }
    // Wakes any delayed request in pause; that request then drops its connection instead of
    // answering.
    m_state->stopping.notify_all();
    server->stop();
    // A client's pooled connections would otherwise hold the join below until they time out.
    m_state->connections.closeAll();
    if (thread.joinable())
        thread.join();
    // The port is reset only after the join. baseUrl keeps its last value.
    std::lock_guard lock(m_state->mutex);
    m_state->port = -1;
}

int MerchantService::port() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->port;
}

std::string MerchantService::baseUrl() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->baseUrl;
}

void MerchantService::setFault(const std::string& path, const Fault& fault)
{
    std::lock_guard lock(m_state->mutex);
    m_state->faults[normalisedPath(path)] = fault;
}

void MerchantService::clearFaults()
{
    std::lock_guard lock(m_state->mutex);
    m_state->faults.clear();
}

void MerchantService::setOfferedVersion(const std::string& version)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->book)
        m_state->book->setOfferedVersion(version);
}

void MerchantService::reset()
{
    std::lock_guard lock(m_state->mutex);
    m_state->faults.clear();
    m_state->lastRequests.clear();
    m_state->requestCounts.clear();
    if (m_state->book)
        m_state->book->restoreOrders();
}

std::optional<nlohmann::json> MerchantService::lastRequest(const std::string& path) const
{
    std::lock_guard lock(m_state->mutex);
    auto found = m_state->lastRequests.find(normalisedPath(path));
    if (found == m_state->lastRequests.end())
        return std::nullopt;
    return found->second;
}

int MerchantService::requestCount(const std::string& path) const
{
    std::lock_guard lock(m_state->mutex);
    auto found = m_state->requestCounts.find(normalisedPath(path));
    return found == m_state->requestCounts.end() ? 0 : found->second;
}

// Returns true once the count for the path reaches `count`, or false after `wallSeconds`. The
// predicate is checked first, so a count already reached returns at once. Counts run from the last
// reset.
bool MerchantService::waitForRequests(const std::string& path, int count, double wallSeconds) const
{
    std::unique_lock lock(m_state->mutex);
    const std::string key = normalisedPath(path);
    return m_state->requestArrived.wait_for(lock, std::chrono::duration<double>(wallSeconds), [&] {
        auto found = m_state->requestCounts.find(key);
        return found != m_state->requestCounts.end() && found->second >= count;
    });
}

std::string MerchantService::openSession(const std::string& sysUserName)
{
    std::lock_guard lock(m_state->mutex);
    return m_state->book ? m_state->book->openSession(sysUserName) : std::string();
}

// Uses the fixed version text "1.0.0" rather than the fixture's server version, with one timestamp
// for both times.
nlohmann::json MerchantService::envelope(const std::string& interfaceName, int status,
    const std::string& exception, const nlohmann::json& body)
{
    auto now = nowMs();
    return replyEnvelope(interfaceName, Reply { status, exception, body }, "1.0.0", now, now);
}

std::string MerchantService::passwordDigest(const std::string& password)
{
    return md5Hex(password);
}

namespace {

// A control request's body. One with neither a length nor chunks has none (curl -X POST sends
// such), where the server's own reading would wait for the connection to close and then refuse.
std::string controlBody(const httplib::Request& req, const httplib::ContentReader& reader)
{
    // When the body exceeds 1 MiB (1 << 20 = 1048576 bytes), the callback returns false and
    // reading stops. What was read so far is still returned.
    std::string body;
    if (req.has_header("Content-Length") || req.has_header("Transfer-Encoding")) {
        reader([&](const char* data, size_t length) {
            body.append(data, length);
            return body.size() <= (1 << 20);
        });
    }
    return body;
}

}

void MerchantService::State::install(httplib::Server& server)
{
    // Interface bodies are capped at 1 MiB, the same limit controlBody applies.
    server.set_payload_max_length(1 << 20);
    // Any exception from answering becomes a 500 JSON error carrying its message.
    server.Post("/merchant-service/interface/.*", [this](const httplib::Request& req, httplib::Response& res) {
        try {
            answerInterface(req, res);
        } catch (const std::exception& problem) {
            sendJson(res, 500, errorBody(500, problem.what()));
        }
    });
    server.Post("/__control/fault", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        // Parsing without exceptions yields a discarded value for bad JSON, and the is_object
        // check below rejects it.
        json request = json::parse(controlBody(req, reader), nullptr, false);
        std::string error;
        if (!request.is_object() || !request.contains("path") || !request["path"].is_string()) {
            sendJson(res, 400, errorBody(400, "a fault needs {\"path\": text, \"kind\": text}"));
            return;
        }
        std::optional<Fault> fault;
        try {
            fault = faultFromControl(request, error);
        } catch (const json::exception& problem) {
            error = problem.what();
        }
        if (!fault) {
            sendJson(res, 400, errorBody(400, error));
            return;
        }
        std::lock_guard lock(mutex);
        // A later fault for the same path replaces the earlier one.
        faults[normalisedPath(request["path"].get<std::string>())] = *fault;
        sendJson(res, 200, { { "ok", true } });
    });
    server.Post("/__control/reset", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        // The body is read and ignored so reset accepts requests with or without one.
        controlBody(req, reader);
        std::lock_guard lock(mutex);
        faults.clear();
        lastRequests.clear();
        requestCounts.clear();
        if (book)
            book->restoreOrders();
        sendJson(res, 200, { { "ok", true } });
    });
    server.Post("/__control/update", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        json request = json::parse(controlBody(req, reader), nullptr, false);
        if (!request.is_object() || !request.contains("versionNo") || !request["versionNo"].is_string()) {
            sendJson(res, 400, errorBody(400, "an update needs {\"versionNo\": text}"));
            return;
        }
        std::lock_guard lock(mutex);
        if (book)
            book->setOfferedVersion(request["versionNo"].get<std::string>());
        sendJson(res, 200, { { "ok", true } });
    });
    server.Get("/__control/last", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // A missing "path" parameter gives an empty string, which is looked up like any other key.
        auto found = lastRequests.find(normalisedPath(req.get_param_value("path")));
        if (found == lastRequests.end())
            sendJson(res, 404, errorBody(404, "no request has reached this path"));
        else
            sendJson(res, 200, found->second);
    });
    server.Get("/__control/count", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        auto found = requestCounts.find(normalisedPath(req.get_param_value("path")));
        sendJson(res, 200, { { "count", found == requestCounts.end() ? 0 : found->second } });
    });
    // The name may hold only letters, digits, '_' and '-' before a png, jpg or gif extension, so
    // it cannot contain '/' or "..".
    server.Get(R"(/images/([A-Za-z0-9_-]+\.(png|jpg|gif)))",
        [this](const httplib::Request& req, httplib::Response& res) { answerImage(req, res); });
    // httplib tries handlers in registration order, so these catch-alls answer only paths the
    // earlier patterns missed.
    server.Post(".*", [](const httplib::Request& req, httplib::Response& res) {
        sendJson(res, 404, errorBody(404, "no such interface: " + req.path));
    });
    server.Get(".*", [](const httplib::Request& req, httplib::Response& res) {
        sendJson(res, 404, errorBody(404, "not found: " + req.path));
    });
}

// The caller must hold the mutex. A copy is returned before the count drops: with times 1 the
// fault is returned once and erased, and with times 0 it is never erased.
std::optional<MerchantService::Fault> MerchantService::State::takeFault(const std::string& path)
{
    auto found = faults.find(path);
    if (found == faults.end())
        return std::nullopt;
    Fault fault = found->second;
    if (found->second.times > 0 && --found->second.times == 0)
        faults.erase(found);
    return fault;
}

// Returns true when the whole delay passed, or false when stop began; if stop has already begun,
// it returns false at once.
bool MerchantService::State::pause(int milliseconds)
{
    std::unique_lock lock(mutex);
    return !stopping.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return isStopping; });
}

void MerchantService::State::answerInterface(const httplib::Request& req, httplib::Response& res)
{
    const auto begin = nowMs();
    const std::string path = normalisedPath(req.path);
    auto known = interfaces.find(path);
    if (known == interfaces.end()) {
        sendJson(res, 404, errorBody(404, "no such interface: " + req.path));
        return;
    }
    const std::string& interfaceName = known->second;
    // The body is parsed before the lock is taken, so even a malformed body is recorded below.
    json envelope = json::parse(req.body, nullptr, false);
    std::optional<Fault> fault;
    {
        std::lock_guard lock(mutex);
        // A body that is not JSON is stored as a JSON string of its raw text.
        lastRequests[path] = envelope.is_discarded() ? json(req.body) : envelope;
        ++requestCounts[path];
        fault = takeFault(path);
    }
    // Notified after the lock is released, so woken waiters can take the mutex straight away.
    requestArrived.notify_all();

    if (fault && fault->delayMs > 0 && !pause(fault->delayMs)) {
        dropConnection(req.local_port, req.remote_port);
        return;
    }
    if (fault) {
        switch (fault->kind) {
        // These faults answer before the Content-Type and envelope checks, so a malformed request
        // still receives the injected answer.
        case Fault::Kind::HeadStatus:
            // HTTP 200, with the fault's status and message in the envelope head and an empty
            // body.
            sendJson(res, 200, replyEnvelope(interfaceName, Reply { fault->status, fault->message, json::object() },
                book->serverVersion(), begin, nowMs()));
            return;
        case Fault::Kind::HttpError:
            res.status = fault->status;
            // Without a body, the client gets only the status code.
            if (fault->withBody)
                res.set_content(jsonText(errorBody(fault->status,
                                    fault->message.empty() ? "service error" : fault->message)),
                    jsonType);
            return;
        case Fault::Kind::NotJson:
            res.status = 200;
            res.set_content(notJsonText, jsonType);
            return;
        case Fault::Kind::Drop:
            dropConnection(req.local_port, req.remote_port);
            return;
        case Fault::Kind::Reply:
            sendJson(res, 200, fault->reply);
            return;
        // Both go on to a normal answer: the delay has already been served, and the wrong content
        // type is applied at the end.
        case Fault::Kind::Delay:
        case Fault::Kind::WrongContentType:
            break;
        }
    }

    // Content-Type is checked before parsing, so a non-JSON body sent with the wrong type gets
    // 415, not 400.
    if (!isJsonMediaType(req.get_header_value("Content-Type"))) {
        sendJson(res, 415, errorBody(415, "the request must be sent as application/json"));
        return;
    }
    if (envelope.is_discarded()) {
        sendJson(res, 400, errorBody(400, "the request body is not JSON"));
        return;
    }
    if (std::string problem = envelopeProblem(envelope, interfaceName); !problem.empty()) {
        sendJson(res, 400, errorBody(400, problem));
        return;
    }
    json reply;
    {
        std::lock_guard lock(mutex);
        // book is present because start refuses to run without it. MerchantBook is not
        // thread-safe, so answer runs under the mutex.
        reply = replyEnvelope(interfaceName, book->answer(interfaceName, envelope["head"], envelope["body"]),
            book->serverVersion(), begin, nowMs());
        expandBase(reply, baseUrl);
    }
    res.status = 200;
    bool wrongType = fault && fault->kind == Fault::Kind::WrongContentType;
    res.set_content(jsonText(reply), wrongType ? fault->contentType.c_str() : jsonType);
}

void MerchantService::State::answerImage(const httplib::Request& req, httplib::Response& res) const
{
    // matches[1] is the file name and matches[2] its extension, from the route pattern in install.
    const std::string name = req.matches[1];
    std::ifstream file(fixtureDirectory + "/images/" + name, std::ios::binary);
    if (!file) {
        sendJson(res, 404, errorBody(404, "no such image: " + name));
        return;
    }
    std::ostringstream bytes;
    // The whole file is read into memory and sent as one response.
    bytes << file.rdbuf();
    res.status = 200;
    const std::string kind = req.matches[2];
    // The content type follows the extension: png and gif map to their own types, and jpg to
    // image/jpeg.
    res.set_content(bytes.str(), kind == "png" ? "image/png" : kind == "gif" ? "image/gif" : "image/jpeg");
}
