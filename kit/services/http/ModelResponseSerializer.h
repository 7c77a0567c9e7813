#pragma once
// Validates a reply and maps its JSON to the model class named for its path. Immutable once
// made, so the client's worker uses it without locks.

#include "foundation/NSError.h"
#include "services/http/HTTPReply.h"
#include "services/http/HTTPURL.h"
#include "services/http/HttpResponse.h"

#include <map>
#include <optional>
#include <string>

class ModelClass;

class ModelResponseSerializer {
public:
    using ModelClassTable = std::map<std::string, const ModelClass*>;

    ModelResponseSerializer(std::optional<HTTPURL> baseURL, ModelClassTable modelClasses, const ModelClass* errorModelClass);

    struct Outcome {
        std::optional<HttpResponse> response;
        NSErrorPtr error;
    };
    // Success: a 2xx status, a JSON content type and a JSON body give a response and no error.
    // Another status gives an error, and a response (with the error model) when the body is JSON.
    // Anything else gives an error alone.
    Outcome responseForReply(const HTTPReply& reply) const;

    // The class named for the reply's address, matched below the base address.
    const ModelClass* modelClassForURL(const std::string& URL) const;

    static bool isAcceptableContentType(const std::string& contentType);

private:
    std::optional<HTTPURL> m_baseURL;
    ModelClassTable m_modelClasses;
    const ModelClass* m_errorModelClass { nullptr };
};
