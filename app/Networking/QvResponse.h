#pragma once
// The reply object the HTTP client layer hands to completions and to the central error hook.

#include "foundation/NSError.h"
#include "services/http/HttpResponse.h"

using QvResponse = HttpResponse;

#include "Models/QvModelPkgBase.h"

// What every caller tests before it acts on a reply: no error, and a response head that the
// central error hook has not marked. A reply without a head counts as handled: the hook has
// already shown the no-service page for it, and there is nothing a caller could trust in it.
inline bool QvResponseIsUsable(const std::optional<QvResponse>& response, const NSErrorPtr& error)
{
    if (error || !response)
        return false;
    auto package = std::dynamic_pointer_cast<QvModelPkgBase>(response->result);
    return package && package->head() && !package->head()->commonErrorHasHandled();
}
