#pragma once
// Error domains and codes of the HTTP client layer, with the platform's values so that a log
// reads as it would there.

#include "foundation/NSError.h"

#include <string>

inline const std::string NSURLErrorDomain = "NSURLErrorDomain";
// Reply validation: an unacceptable status or content type.
inline const std::string ResponseSerializationErrorDomain = "QvMerchant.error.serialization.response";
// Bodies that are not JSON, and parameters that cannot be written as JSON.
inline const std::string NSCocoaErrorDomain = "NSCocoaErrorDomain";

enum : long {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorHTTPTooManyRedirects = -1007,
    NSURLErrorBadServerResponse = -1011,
    NSURLErrorCannotDecodeRawData = -1015,
    NSURLErrorCannotDecodeContentData = -1016,
    NSURLErrorSecureConnectionFailed = -1200,
    NSPropertyListReadCorruptError = 3840,
    NSPropertyListWriteInvalidError = 3852,
};

// userInfo keys.
inline const char* const NSErrorFailingURLStringKey = "NSErrorFailingURLStringKey";
inline const char* const HTTPStatusCodeKey = "statusCode";
inline const char* const ContentTypeKey = "contentType";
inline const char* const NSUnderlyingErrorReasonKey = "reason";

inline NSErrorPtr makeURLError(const std::string& domain, long code, std::string description, nlohmann::json userInfo = nlohmann::json::object())
{
    return std::make_shared<NSError>(NSError { domain, code, std::move(description), std::move(userInfo) });
}
