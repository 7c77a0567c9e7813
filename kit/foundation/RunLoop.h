#pragma once
// The main run loop: the main queue, timers, and posts from other threads that wake it.
// Its clock is real in the application and virtual in tests: a test moves time forward with
// advance() and waits, bounded in wall time, for completions with waitUntil(). Nothing sleeps.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = std::uint64_t;

    static RunLoop& main();

    // --- main thread ---
    // Runs the task after the current turn, in the order of posting.
    void async(Task task);
    // Runs the task once the clock has moved on by `seconds`.
    TimerId after(double seconds, Task task);
    // A timer; a repeating one fires every `interval` seconds until cancelled.
    TimerId schedule(double interval, bool repeats, Task task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    // --- any thread ---
    // Hands a task to the main queue and wakes the loop.
    void post(Task task);
    bool isMainThread() const { return std::this_thread::get_id() == m_mainThread; }
    // Makes the calling thread the main thread (each test's thread, the application's).
    void adoptCurrentThread() { m_mainThread = std::this_thread::get_id(); }

    // --- clock ---
    // Seconds since the loop was created (or reset): monotonic real time, or virtual time.
    double now() const;
    void setVirtualClock(bool on);
    bool isVirtualClock() const { return m_virtual; }

    // --- driving the loop (main thread) ---
    // Runs every task that is due now, including those they post, and posts from other threads.
    void runPending();
    // Virtual clock: moves time forward, firing each due timer in time order at its own time.
    // Real clock: runs the loop for that long.
    void advance(double seconds);
    // Runs the loop until the condition holds or `wallSeconds` of real time pass; returns the
    // condition. With the virtual clock, timers only fire through advance().
    bool waitUntil(const std::function<bool()>& condition, double wallSeconds = 10.0);
    // Runs until stop() (the application's loop).
    void run();
    void stop();
    // Forgets every task and timer and restarts the clock at 0 (between tests).
    void reset();

    // --- what is still to come (the device settles on it) ---
    // Work handed to another thread that will post back here (an HTTP transfer): the thread
    // begins it when it takes the work and ends it once its post is made. Any thread.
    void beginOutsideWork() { m_outsideWork.fetch_add(1); }
    void endOutsideWork();
    struct Pending {
        int outsideWork { 0 };
        // Posts not yet run, or timers due now.
        bool runnable { false };
        // When the next timer is due, on this loop's clock.
        std::optional<double> nextTimer;
        // When the next timer is due that fires once or repeats at least this often (the steps
        // of something moving), leaving out a poll that comes back every few seconds.
        std::optional<double> nextTimerOfChange;
    };
    Pending pending(double longestStep = 0) const;
    // Waits until something is posted, outside work ends (since the last pending() or wait), a
    // timer is due (real clock), or the deadline passes.
    void waitForWork(std::chrono::steady_clock::time_point deadline);

    // How long main-queue tasks ran, for the benchmarks.
    struct Stats {
        std::uint64_t taskCount { 0 };
        double longestTaskSeconds { 0 };
    };
    Stats stats() const { return m_stats; }
    void resetStats() { m_stats = {}; }

private:
    RunLoop();
    struct Entry {
        Task task;
        double interval { 0 };
        bool repeats { false };
    };
    using Key = std::pair<double, std::uint64_t>;

    TimerId insert(double fireTime, Entry entry);
    void drainInbox();
    bool runOneDue(double upTo);
    void runTask(const Task& task);

    std::thread::id m_mainThread;
    bool m_virtual { false };
    double m_virtualNow { 0 };
    std::chrono::steady_clock::time_point m_origin;
    std::uint64_t m_nextSeq { 1 };
    std::map<Key, Entry> m_timers;
    std::unordered_map<TimerId, Key> m_keys;
    bool m_stopped { false };
    Stats m_stats;
    std::atomic<int> m_outsideWork { 0 };

    mutable std::mutex m_inboxMutex;
    std::condition_variable m_inboxCondition;
    std::vector<Task> m_inbox;
    // Outside work that ended, and how much of it the main thread has seen (under the mutex).
    std::uint64_t m_outsideEndings { 0 };
    mutable std::uint64_t m_seenEndings { 0 };
};

// The main queue in the platform's words.
inline void dispatch_async_main(RunLoop::Task task) { RunLoop::main().post(std::move(task)); }
inline RunLoop::TimerId dispatch_after_main(double seconds, RunLoop::Task task)
{
    return RunLoop::main().after(seconds, std::move(task));
}
