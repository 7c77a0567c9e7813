#pragma once
// The HTTP client that maps JSON replies to models. A subclass names, per request path (relative
// to the base address), the model class of a successful reply, and the class of an error body.
// Requests run on a worker, replies are mapped there, and every completion runs exactly once on
// the main queue.
//
//   class QvNetworking : public ModelHttpClient {
//       friend class ModelHttpClient;      // lets create<> reach the constructor
//       explicit QvNetworking(std::string url) : ModelHttpClient(std::move(url)) { }
//   public:
//       ModelClassTable modelClassesByResourcePath() const override;
//       const ModelClass* errorModelClass() const override;
//   };
//   auto client = ModelHttpClient::create<QvNetworking>(url);

#include "foundation/NSError.h"
#include "foundation/NSObject.h"
#include "services/http/JsonRequestSerializer.h"
#include "services/http/HTTPRequest.h"
#include "services/http/HTTPURL.h"
#include "services/http/NSURLSessionDataTask.h"
#include "services/http/ModelResponseSerializer.h"
#include "services/http/HttpResponse.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CurlSession;

class ModelHttpClient : public NSObject {
public:
    using ModelClassTable = ModelResponseSerializer::ModelClassTable;
    using Completion = std::function<void(const std::optional<HttpResponse>& response, NSErrorPtr error)>;

    // Makes the client, then asks it once for its model classes.
    template<typename T, typename... Args>
    static std::shared_ptr<T> create(Args&&... args)
    {
        std::shared_ptr<T> client(new T(std::forward<Args>(args)...));
        client->loadModelClasses();
        return client;
    }
    // Completions still pending run with a cancellation error.
    ~ModelHttpClient() override;

    std::string className() const override { return "ModelHttpClient"; }

    // Absent when the text given at creation is not an absolute address; then only complete
    // addresses can be posted to.
    const std::optional<HTTPURL>& baseURL() const { return m_baseURL; }

    // What one reply may bring (counted as it arrives and once inflated), for the requests made
    // from now on; kMaximumReplyLength unless set.
    std::size_t maximumReplyLength() const { return m_maximumReplyLength; }
    void setMaximumReplyLength(std::size_t length) { m_maximumReplyLength = length; }

    const std::shared_ptr<JsonRequestSerializer>& requestSerializer() const { return m_requestSerializer; }
    void setRequestSerializer(std::shared_ptr<JsonRequestSerializer> serializer);

    // Posts `parameters` as JSON to `URLString` resolved against the base address. Returns the
    // running task, or nullptr when no request could be made (the completion then gets the error).
    // A post goes out at most once (HTTPRequest::sendAtMostOnce), on a connection of its own.
    std::shared_ptr<NSURLSessionDataTask> POST(const std::string& URLString, const nlohmann::json& parameters, Completion completion);

    // Asked once, at creation. Paths are relative to the base address.
    virtual ModelClassTable modelClassesByResourcePath() const { return {}; }
    virtual const ModelClass* errorModelClass() const { return nullptr; }

protected:
    explicit ModelHttpClient(const std::string& baseURLString);

private:
    struct Pending;
    void loadModelClasses();

    std::optional<HTTPURL> m_baseURL;
    std::shared_ptr<JsonRequestSerializer> m_requestSerializer;
    std::shared_ptr<const ModelResponseSerializer> m_responseSerializer;
    std::shared_ptr<Pending> m_pending;
    std::unique_ptr<CurlSession> m_session;
    std::size_t m_maximumReplyLength { kMaximumReplyLength };
};
