/*
 * Stops the kit's threads once, under a mutex, and records which thread runs the steps. A call
 * made from within a step then returns at once instead of blocking.
 */
#include "services/process/KitShutdown.h"

#include "services/http/CurlSession.h"
#include "services/image/ImageLoader.h"
#include "services/log/Log.h"
#include "services/scan/BarcodeReaderViewController.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::atomic<bool> s_begun { false };
// The thread running the steps, so that a step that ends the process again returns at once.
std::atomic<std::thread::id> s_runningOn {};

std::mutex& stepsMutex()
{
    // The mutex is allocated and never freed, so it stays usable while statics are being
    // destroyed.
    static auto* mutex = new std::mutex;
    return *mutex;
}

bool s_done { false };

}

namespace KitShutdown {

void stopThreads()
{
    // Checked before locking: std::mutex is not recursive, so a step that calls back in on this
    // thread would block on its own lock.
    if (s_runningOn.load() == std::this_thread::get_id())
        return;
    std::lock_guard lock(stepsMutex());
    if (s_done)
        return;
    s_runningOn.store(std::this_thread::get_id());
    s_begun.store(true);

    // Every stop request goes out before any join, so the threads wind down together.
    CurlSession::stopAllSessions();
    ImageLoader::stopDecodingThread();
    BarcodeReaderViewController::stopReadingFrames();

    CurlSession::joinAllSessions();
    ImageLoader::joinDecodingThread();
    BarcodeReaderViewController::joinFrameReadingThreads();
    Log::stopLoggers();

    s_done = true;
    s_runningOn.store(std::thread::id {});
}

bool hasBegun() { return s_begun.load(); }

}
