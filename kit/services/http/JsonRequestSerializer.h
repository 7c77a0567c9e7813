#pragma once
// Turns parameters into a request: JSON body, "application/json" unless a Content-Type was set,
// and the default headers (accepted languages, user agent). Also holds the time-outs that
// requests are made with.

#include "foundation/NSError.h"
#include "services/http/HTTPRequest.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class JsonRequestSerializer {
public:
    static std::shared_ptr<JsonRequestSerializer> serializer() { return std::make_shared<JsonRequestSerializer>(); }
    JsonRequestSerializer();

    // Headers every request carries; an empty value removes the field.
    const HTTPHeaderFields& HTTPRequestHeaders() const { return m_headers; }
    void setValue(const std::string& value, const std::string& field);

    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }
    double connectTimeoutInterval() const { return m_connectTimeoutInterval; }
    void setConnectTimeoutInterval(double seconds) { m_connectTimeoutInterval = seconds; }

    // The body is written now, so later changes of the caller's data do not reach the request.
    // Absent, with `error` set, when the parameters cannot be written as JSON.
    std::optional<HTTPRequest> requestWithMethod(const std::string& method, const std::string& URLString,
        const nlohmann::json& parameters, NSErrorPtr* error) const;

private:
    HTTPHeaderFields m_headers;
    double m_timeoutInterval { 30 };
    double m_connectTimeoutInterval { 10 };
};
