#include "services/http/HttpResponse.h"

#include "services/log/SecretMasking.h"

std::string HttpResponse::description() const
{
    return "<HttpResponse status=" + std::to_string(statusCode) + " URL=" + URL + ">\n"
        + jsonWithSecretsMasked(rawResult).dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}
