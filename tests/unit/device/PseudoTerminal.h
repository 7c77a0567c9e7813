#pragma once
// A person at a real terminal (a pseudo-terminal here): the line editor's side. The device gets
// deviceSide() as its input and output; the test types keys and waits, bounded in real time, for
// what the device writes.

#include "HangGuard.h"

#include <chrono>
#include <string>

#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

class Terminal {
public:
    Terminal()
    {
        openpty(&m_master, &m_slave, nullptr, nullptr, nullptr);
        setenv("TERM", "vt100", 1);
    }
    ~Terminal()
    {
        ::close(m_master);
        ::close(m_slave);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int deviceSide() const { return m_slave; }
    // Types the keys; what the device writes meanwhile is read, so that a long paste cannot
    // stall both sides.
    void type(const std::string& keys)
    {
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        for (size_t sent = 0; sent < keys.size() && std::chrono::steady_clock::now() < deadline;) {
            pollfd watched { m_master, POLLIN | POLLOUT, 0 };
            if (::poll(&watched, 1, 100) <= 0)
                continue;
            if (watched.revents & POLLIN)
                readSome();
            if (watched.revents & POLLOUT) {
                ssize_t count = ::write(m_master, keys.data() + sent, std::min<size_t>(keys.size() - sent, 256));
                if (count > 0)
                    sent += static_cast<size_t>(count);
            }
        }
    }
    // Reads what the device writes until `text` shows after `from` (bounded in real time).
    bool waitFor(const std::string& text, size_t from = 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + kHangGuard;
        while (m_seen.find(text, from) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            pollfd watched { m_master, POLLIN, 0 };
            if (::poll(&watched, 1, 100) > 0)
                readSome();
        }
        return true;
    }
    // Reads what the device writes for at most `milliseconds` (a step of a bounded wait).
    void readFor(int milliseconds)
    {
        pollfd watched { m_master, POLLIN, 0 };
        if (::poll(&watched, 1, milliseconds) > 0)
            readSome();
    }
    const std::string& seen() const { return m_seen; }

private:
    void readSome()
    {
        char bytes[4096];
        ssize_t count = ::read(m_master, bytes, sizeof bytes);
        if (count > 0)
            m_seen.append(bytes, static_cast<size_t>(count));
    }

    int m_master { -1 };
    int m_slave { -1 };
    std::string m_seen;
};
