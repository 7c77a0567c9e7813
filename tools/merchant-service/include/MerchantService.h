#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

// The stand-in merchant service: the other side of the application's wire. It answers the
// twelve interfaces from fixture data over HTTP on 127.0.0.1 and lets tests inject faults.
// Every member may be called from any thread.
class MerchantService {
public:
    // What a test makes one path answer instead of (or before) the normal reply.
    struct Fault {
        enum class Kind {
            HeadStatus,       // 200 with an envelope whose head carries `status` and `message`
            HttpError,        // HTTP `status`; {"status_code", "message"} when `withBody`
            NotJson,          // 200, application/json, a body that is not JSON
            WrongContentType, // the normal reply sent as `contentType`
            Delay,            // the normal reply after `delayMs`
            Drop,             // the connection is closed without an answer
            Reply,            // 200, application/json, `reply` as the whole body
        };
        Kind kind { Kind::HeadStatus };
        int status { 0 };
        std::string message;
        bool withBody { true };
        std::string contentType { "text/html" };
        int delayMs { 0 }; // waited first, whatever the kind
        nlohmann::json reply;
        int times { 0 }; // how many requests it answers; 0 = until cleared

        static Fault headStatus(int status, std::string exception);
        static Fault httpError(int status, bool withBody = true);
        static Fault notJson();
        static Fault wrongContentType(std::string contentType = "text/html");
        static Fault delay(int milliseconds);
        static Fault drop();
        static Fault replyWith(nlohmann::json wholeReply);
    };

    // Loads the fixture file; a missing or malformed one leaves the service invalid.
    explicit MerchantService(const std::string& fixturePath = MERCHANT_SERVICE_FIXTURES);
    ~MerchantService();
    MerchantService(const MerchantService&) = delete;
    MerchantService& operator=(const MerchantService&) = delete;

    bool isValid() const;
    std::string loadError() const;

    // Binds 127.0.0.1:port (0 = any free port) and serves on a thread of its own.
    // Returns the bound port, or -1 when the service is invalid or the port can't be bound.
    int start(int port = 0);
    void stop();
    int port() const;
    std::string baseUrl() const; // "http://127.0.0.1:PORT/"

    // Paths as in the path table; a leading "/" is ignored.
    void setFault(const std::string& path, const Fault& fault);
    void clearFaults();
    // Faults, recorded requests and the orders go back to the fixture's state; sessions stay.
    void reset();
    // The update check offers this version from now on (a newer one than the application's makes
    // it offer the download), until a reset brings back the fixture's.
    void setOfferedVersion(const std::string& version);

    std::optional<nlohmann::json> lastRequest(const std::string& path) const;
    int requestCount(const std::string& path) const;
    // Waits, bounded in real time, until `count` requests have reached the path; answers whether they have.
    bool waitForRequests(const std::string& path, int count, double wallSeconds) const;

    // A session for a fixture operator without a sign-in request; empty when there is no such user.
    std::string openSession(const std::string& sysUserName);

    // A reply envelope as the service writes it, for tests that build their own replies.
    static nlohmann::json envelope(const std::string& interfaceName, int status,
        const std::string& exception, const nlohmann::json& body);
    // The password digest the application sends: MD5 as 32 upper-case hex digits.
    static std::string passwordDigest(const std::string& password);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
