/*
 * Keeps the registry of sinks and their levels behind one mutex and dispatches each log call: the
 * message is built once, shared read-only, and queued on every sink whose level has the flag's
 * bit. Methods that flush take a snapshot of the sinks first and flush it outside the lock, under
 * one common deadline.
 */
#include "services/log/Log.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

struct Entry {
    std::shared_ptr<LogSink> logger;
    LogLevel level;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Registry& registry()
{
    // Never destroyed: a destructor of another static may still log while the process ends.
    static auto* instance = new Registry;
    return *instance;
}

bool flushAll(const std::vector<std::shared_ptr<LogSink>>& loggers, double wallSeconds)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole list: with 5 s, a first sink that takes 3 s leaves the second
    // at most 2, and any later one 0.
    auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wallSeconds));
    bool all = true;
    for (auto& logger : loggers) {
        double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        // The flush comes first in the expression so every sink is still asked after one has
        // failed.
        all = logger->flush(std::max(left, 0.0)) && all;
    }
    return all;
}

} // namespace

void Log::addLogger(const std::shared_ptr<LogSink>& logger, LogLevel level)
{
    if (!logger)
        return;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto found = std::find_if(r.entries.begin(), r.entries.end(), [&](const Entry& e) { return e.logger == logger; });
    // A second add of the same sink keeps its first level.
    if (found != r.entries.end())
        return;
    r.entries.push_back({ logger, level });
}

void Log::removeLogger(const std::shared_ptr<LogSink>& logger)
{
    auto& r = registry();
    {
        std::lock_guard lock(r.mutex);
        std::erase_if(r.entries, [&](const Entry& e) { return e.logger == logger; });
    }
    // Flushed after the lock is released, so other log calls are not held up.
    if (logger)
        logger->flush();
}

void Log::removeAllLoggers()
{
    // Taken before locking, since allLoggers locks the same non-recursive mutex.
    auto removed = allLoggers();
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        r.entries.clear();
    }
    flushAll(removed, 5.0);
}

std::vector<std::shared_ptr<LogSink>> Log::allLoggers()
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<LogSink>> loggers;
    for (auto& e : r.entries)
        loggers.push_back(e.logger);
    return loggers;
}

bool Log::flushLog(double wallSeconds)
{
    return flushAll(allLoggers(), wallSeconds);
}

void Log::stopLoggers(double wallSeconds)
{
    // The sinks stay registered (and alive): a late call finds them and is dropped by them.
    auto loggers = allLoggers();
    flushAll(loggers, wallSeconds);
    for (auto& logger : loggers)
        logger->stopWorker();
}

std::string Log::cutMessage(std::string message, std::size_t fullLength)
{
    // Room for the marker, so that a cut message is within the bound and is never cut again.
    constexpr std::size_t markerRoom = 40;
    // Keeps at most 65,536 − 40 = 65,496 bytes.
    std::size_t kept = std::min(message.size(), maximumMessageLength - markerRoom);
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls at a character's start;
    // a 70,000-byte message then reports 70,000 − kept bytes cut.
    while (kept > 0 && kept < message.size() && (static_cast<unsigned char>(message[kept]) & 0xC0) == 0x80)
        --kept;
    message.resize(kept);
    message += "\u2026 [" + std::to_string(fullLength - kept) + " bytes cut]";
    return message;
}

void Log::log(bool asynchronous, LogLevel level, LogFlag flag, int context, const char* file,
    const char* function, unsigned line, const char* tag, std::string message)
{
    if (!(level & flag))
        return;
    // The length is read before the move, so the marker can report it.
    if (const std::size_t length = message.size(); length > maximumMessageLength)
        message = cutMessage(std::move(message), length);
    auto logMessage = std::make_shared<LogMessage>();
    logMessage->message = std::move(message);
    logMessage->level = level;
    logMessage->flag = flag;
    logMessage->context = context;
    logMessage->file = file ? file : "";
    logMessage->function = function ? function : "";
    logMessage->line = line;
    if (tag)
        logMessage->tag = tag;
    logMessage->timestamp = std::chrono::system_clock::now();
    std::shared_ptr<const LogMessage> shared = std::move(logMessage);

    std::vector<std::shared_ptr<LogSink>> reached;
    {
        auto& r = registry();
        // Queuing under the registry lock means concurrent calls reach every sink in the same
        // order.
        std::lock_guard lock(r.mutex);
        for (auto& e : r.entries) {
            if (e.level & flag) {
                e.logger->logMessage(shared);
                if (!asynchronous)
                    reached.push_back(e.logger);
            }
        }
    }
    // Only a synchronous call waits, and only for the sinks it reached.
    if (!asynchronous)
        flushAll(reached, 5.0);
}
