#pragma once
// The handle of one request, returned by the client's POST. Its state changes on the main
// thread, when the completion runs.

#include "services/http/HTTPRequest.h"

#include <cstdint>

class NSURLSessionDataTask {
public:
    enum class State { Running, Completed };

    NSURLSessionDataTask(std::uint64_t identifier, HTTPRequest request)
        : m_identifier(identifier)
        , m_originalRequest(std::move(request))
    {
    }

    std::uint64_t taskIdentifier() const { return m_identifier; }
    const HTTPRequest& originalRequest() const { return m_originalRequest; }
    State state() const { return m_state; }
    void setState(State state) { m_state = state; }

private:
    std::uint64_t m_identifier;
    HTTPRequest m_originalRequest;
    State m_state { State::Running };
};
