#pragma once
// The reply handed to a completion: HTTP status, header fields, the JSON body as it came, and
// the model built from it (`result`; absent when no class was named for the path).

#include "services/http/HTTPHeaderFields.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

class Model;

struct HttpResponse {
    std::string URL;
    long statusCode { 0 };
    HTTPHeaderFields allHeaderFields;
    nlohmann::json rawResult;
    std::shared_ptr<Model> result;

    // For the log: status, address and the JSON body, with secrets (tokens, passwords) masked.
    std::string description() const;
};
