#include "services/log/LogSink.h"

#include <chrono>
#include <cstdio>
#include <future>

#include <pthread.h>

LogSink::LogSink()
{
    m_thread = std::thread([this] { run(); });
    m_threadId = m_thread.get_id();
    pthread_setname_np(m_thread.native_handle(), "LogWriter");
}

LogSink::~LogSink()
{
    stopWorker();
}

void LogSink::stopWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_condition.notify_all();
    // The end of the process and the last owner may both stop the sink.
    std::lock_guard joining(m_joinMutex);
    if (!m_thread.joinable())
        return;
    if (isOnLoggerThread()) {
        // The last owner let go inside one of this sink's own callbacks: the thread cannot
        // wait for itself.
        std::fputs("LogSink destroyed on its own thread\n", stderr);
        m_thread.detach();
        return;
    }
    m_thread.join();
}

bool LogSink::enqueue(Item item)
{
    bool wasEmpty;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return false;
        wasEmpty = m_queue.empty();
        m_queue.push_back(std::move(item));
    }
    // The thread only sleeps on an empty queue; waking it for every line would cost the
    // caller a system call each time.
    if (wasEmpty)
        m_condition.notify_one();
    return true;
}

void LogSink::logMessage(std::shared_ptr<const LogMessage> message)
{
    if (message)
        enqueue({ std::move(message), {} });
}

void LogSink::setLogFormatter(std::shared_ptr<LogFormatter> formatter)
{
    auto swap = [this, formatter]() mutable {
        if (formatter == m_formatter)
            return;
        auto old = m_formatter;
        {
            std::lock_guard lock(m_mutex);
            m_formatter = formatter;
        }
        if (old)
            old->willRemoveFromLogger(*this);
        if (formatter)
            formatter->didAddToLogger(*this);
    };

    if (isOnLoggerThread()) {
        try {
            swap();
        } catch (...) {
        }
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    bool queued = enqueue({ nullptr, [swap, done]() mutable {
                 // The caller waits for this: it must hear back even when a formatter throws.
                 try {
                     swap();
                 } catch (...) {
                     done->set_value();
                     throw;
                 }
                 done->set_value();
             } });
    if (queued) {
        future.wait();
        return;
    }
    // The thread has ended: nothing else formats for this sink any more.
    try {
        swap();
    } catch (...) {
    }
}

std::shared_ptr<LogFormatter> LogSink::logFormatter() const
{
    std::lock_guard lock(m_mutex);
    return m_formatter;
}

bool LogSink::flush(double wallSeconds)
{
    if (isOnLoggerThread()) {
        flushOutput();
        return true;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    bool queued = enqueue({ nullptr, [this, done] {
                               try {
                                   flushOutput();
                               } catch (...) {
                                   done->set_value();
                                   throw;
                               }
                               done->set_value();
                           } });
    if (!queued) {
        std::lock_guard lock(m_mutex);
        return m_queue.empty();
    }
    return future.wait_for(std::chrono::duration<double>(wallSeconds)) == std::future_status::ready;
}

void LogSink::run()
{
    std::deque<Item> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_condition.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, and everything queued is written
            // Everything queued at once: callers meet the lock once per batch, not per line.
            batch.swap(m_queue);
        }
        for (const Item& item : batch)
            process(item);
        batch.clear();
    }
}

void LogSink::process(const Item& item)
{
    // A faulty formatter or output loses its line, never the sink's thread.
    try {
        if (item.task) {
            item.task();
            return;
        }
        if (!m_formatter) {
            writeLine(item.message->message, *item.message);
            return;
        }
        if (auto line = m_formatter->formatLogMessage(*item.message))
            writeLine(*line, *item.message);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "log sink dropped a message: %s\n", e.what());
    } catch (...) {
        std::fputs("log sink dropped a message\n", stderr);
    }
}
