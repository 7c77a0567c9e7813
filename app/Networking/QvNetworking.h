#pragma once
// The one road to the merchant service. Every post sends the envelope {"head": the request
// head, "body": the caller's parameters}; every reply goes to AppDelegate's central error hook
// first and then to the caller's completion, mapped to the model class of its path.
//
//   QvNetworking::instance()->POST("merchant-service/interface/pickup/pickupByCode.do", body,
//       [](const std::optional<QvResponse>& response, NSErrorPtr error) {
//           if (!QvResponseIsUsable(response, error))
//               return;
//           ...
//       });

#include "Networking/QvResponse.h"

#include "services/http/ModelHttpClient.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using QvNetworkingCompletion = std::function<void(const std::optional<QvResponse>& response, NSErrorPtr error)>;

class QvNetworking : public ModelHttpClient {
    friend class ModelHttpClient;

public:
    // The process-wide client, created on the first call.
    static std::shared_ptr<QvNetworking> instance();
    // Lets the next instance() create a fresh client (tests: another base address, a clean
    // head). Replies still pending on the old client reach their completions with an error.
    static void resetForTesting();

    std::string className() const override { return "QvNetworking"; }

    // nullptr when the path is absent or empty: nothing is logged or sent, and the completion
    // never runs. Otherwise the completion runs once, on the main queue, after the error hook.
    std::shared_ptr<NSURLSessionDataTask> POST(const std::optional<std::string>& path, const nlohmann::json& parameters,
        QvNetworkingCompletion completion);

    // The head's "token" from now on; absent removes the member.
    void setToken(const std::optional<std::string>& token);

    ModelClassTable modelClassesByResourcePath() const override;
    const ModelClass* errorModelClass() const override;

    // Whether the replies of an interface are kept in the response cache. None are.
    static bool needCacheWithInterfaceName(const std::string& interfaceName);
    // Equal results apart from their head times (archives compared byte for byte).
    static bool isEqualResponse(const QvResponse& response, const QvResponse& cache);

    // The last path component less its ".do": the head's "id" and the cache file's name.
    static std::string interfaceName(const std::string& path);
    // A description for the log: each backslash-n becomes a line break, other backslashes go.
    static std::string cleanedDescription(const std::string& description);
    // The envelope as the log prints it, with its secrets masked as a reply's are (every key
    // holding "token" or "password", at any depth: see SecretMasking.h).
    static std::string printedEnvelope(const nlohmann::json& envelope);

    // The response cache: the folder "netCache" in the caches folder, one file per interface.
    static std::string cacheFolderPath();
    static std::optional<QvResponse> readCachedResponse(const std::string& interfaceName);
    static bool writeCachedResponse(const QvResponse& response, const std::string& interfaceName);

    const nlohmann::json& header() const { return m_header; }
    void setHeader(nlohmann::json header) { m_header = std::move(header); }
    // Never stored: setToken writes into the head.
    const std::optional<std::string>& token() const { return m_token; }
    const std::string& baseURLString() const { return m_baseURLString; }

protected:
    explicit QvNetworking(std::string baseURLString);

private:
    static std::shared_ptr<QvNetworking> create();
    void startReachabilityLogging();

    std::optional<std::string> m_token;
    // Null until creation makes it; then an object.
    nlohmann::json m_header;
    std::string m_baseURLString;
};
