#pragma once
// A sink of the logging facility. Each sink has its own thread: it formats and writes the
// messages handed to it in order, so a log call never waits for a sink.
//
// A subclass writes lines in writeLine() and, in its own destructor, calls stopWorker() first:
// the thread then finishes the queue while the subclass is still whole. The end of the process
// stops every sink's thread the same way (Log::stopLoggers) before anything it uses is gone.

#include "services/log/LogFormatter.h"
#include "services/log/LogMessage.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class LogSink {
public:
    virtual ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

    // Replaces the formatter on the sink's thread, after the messages already queued, and
    // tells the old one it is detached and the new one it is attached. Returns once done.
    void setLogFormatter(std::shared_ptr<LogFormatter> formatter);
    std::shared_ptr<LogFormatter> logFormatter() const;

    // Queues a message for this sink; returns at once.
    void logMessage(std::shared_ptr<const LogMessage> message);

    // Waits, at most wallSeconds, until every message queued so far is written and the
    // output flushed. False when the time ran out.
    bool flush(double wallSeconds = 5.0);

    // True on this sink's own thread (where formatters are called).
    bool isOnLoggerThread() const { return std::this_thread::get_id() == m_threadId; }

    // Finishes the queue and ends the thread; a message that comes later is dropped. Idempotent.
    void stopWorker();

protected:
    LogSink();

    // On the sink's thread: writes one formatted line (as the formatter returned it).
    virtual void writeLine(const std::string& line, const LogMessage& message) = 0;
    // On the sink's thread: pushes buffered output out.
    virtual void flushOutput() { }

private:
    struct Item {
        std::shared_ptr<const LogMessage> message;
        std::function<void()> task;
    };

    void run();
    bool enqueue(Item item);
    void process(const Item& item);

    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<Item> m_queue;
    bool m_stopping { false };
    // Written only on the sink's thread, under m_mutex; read there without it.
    std::shared_ptr<LogFormatter> m_formatter;
    std::mutex m_joinMutex;
    std::thread m_thread;
    std::thread::id m_threadId;
};
