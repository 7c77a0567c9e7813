/*
 * Runs tasks and timers on one thread. Timers sit in a map ordered by fire time, then id, with a
 * second map from id to key for cancelling. Other threads post into a mutex-guarded inbox, which
 * every step drains into timers due now. Time is either steady-clock seconds or a virtual clock
 * that only firing timers and advance move.
 */
#include "foundation/RunLoop.h"

RunLoop& RunLoop::main()
{
    // Never destroyed: a thread that has not been stopped yet (a line reader of the device's)
    // may still post while the process's statics are torn down; what it posts is never run.
    static auto* loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop()
    : m_mainThread(std::this_thread::get_id())
    , m_origin(std::chrono::steady_clock::now())
{
}

double RunLoop::now() const
{
    if (m_virtual)
        return m_virtualNow;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
}

void RunLoop::setVirtualClock(bool on)
{
    if (on == m_virtual)
        return;
    double current = now();
    m_virtual = on;
    // now() is read before the flip, so the clock stays continuous: turning virtual off rebases
    // m_origin so real time resumes from the virtual value.
    if (on)
        m_virtualNow = current;
    else
        m_origin = std::chrono::steady_clock::now() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(current));
}

RunLoop::TimerId RunLoop::insert(double fireTime, Entry entry)
{
    // Ids only increase, so timers with the same fire time run in the order they were inserted.
    TimerId id = m_nextSeq++;
    Key key { fireTime, id };
    m_timers.emplace(key, std::move(entry));
    m_keys.emplace(id, key);
    return id;
}

void RunLoop::async(Task task) { insert(now(), Entry { std::move(task) }); }

RunLoop::TimerId RunLoop::after(double seconds, Task task)
{
    return insert(now() + (seconds > 0 ? seconds : 0), Entry { std::move(task) });
}

RunLoop::TimerId RunLoop::schedule(double interval, bool repeats, Task task)
{
    double step = interval > 0 ? interval : 0;
    // A zero interval never repeats; re-arming at the same time would keep it always due and
    // runPending would never return.
    return insert(now() + step, Entry { std::move(task), step, repeats && step > 0 });
}

void RunLoop::cancel(TimerId id)
{
    auto it = m_keys.find(id);
    // Cancelling an unknown id, or a one-shot that has already fired, does nothing.
    if (it == m_keys.end())
        return;
    m_timers.erase(it->second);
    m_keys.erase(it);
}

bool RunLoop::isScheduled(TimerId id) const { return m_keys.count(id) != 0; }

void RunLoop::post(Task task)
{
    {
        std::lock_guard lock(m_inboxMutex);
        m_inbox.push_back(std::move(task));
    }
    m_inboxCondition.notify_all();
}

void RunLoop::drainInbox()
{
    std::vector<Task> tasks;
    {
        std::lock_guard lock(m_inboxMutex);
        // Swapping takes the whole batch at once, so tasks run without the lock held and may post
        // again.
        tasks.swap(m_inbox);
    }
    for (auto& task : tasks)
        async(std::move(task));
}

void RunLoop::runTask(const Task& task)
{
    auto start = std::chrono::steady_clock::now();
    task();
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++m_stats.taskCount;
    if (took > m_stats.longestTaskSeconds)
        m_stats.longestTaskSeconds = took;
}

bool RunLoop::runOneDue(double upTo)
{
    drainInbox();
    if (m_timers.empty() || m_timers.begin()->first.first > upTo)
        return false;
    auto node = m_timers.extract(m_timers.begin());
    TimerId id = node.key().second;
    Entry entry = std::move(node.mapped());
    m_keys.erase(id);
    // In virtual mode the clock jumps to the fired timer's time, so now() inside the task reads
    // its due time.
    if (m_virtual && node.key().first > m_virtualNow)
        m_virtualNow = node.key().first;
    if (entry.repeats) {
        // Re-arm before running, under the same id, so the task may cancel its own timer.
        Key key { node.key().first + entry.interval, id };
        // The next time is based on the due time, not now(): a timer due at 1.0 every 0.5 that
        // fires at 1.2 is next due at 1.5.
        m_timers.emplace(key, entry);
        m_keys.emplace(id, key);
    }
    runTask(entry.task);
    return true;
}

void RunLoop::runPending()
{
    while (runOneDue(now())) {
    }
}

void RunLoop::advance(double seconds)
{
    // On the real clock this simply runs the loop for that many wall seconds.
    if (!m_virtual) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        while (true) {
            runPending();
            if (std::chrono::steady_clock::now() >= deadline)
                return;
            waitForWork(deadline);
        }
    }
    // Fires each timer due up to the target in order, each moving the clock to its own time, then
    // sets the clock to the target. For example, from 0 with timers at 1 and 3, advance(2) runs
    // only the first.
    double target = m_virtualNow + (seconds > 0 ? seconds : 0);
    while (runOneDue(target)) {
    }
    m_virtualNow = target;
    runPending();
}

void RunLoop::waitForWork(std::chrono::steady_clock::time_point deadline)
{
    auto until = deadline;
    // Sleeps no later than the next real timer; on the virtual clock only the deadline, the inbox
    // or an ended outside work wake it.
    if (!m_virtual && !m_timers.empty()) {
        double dueIn = m_timers.begin()->first.first - now();
        auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(dueIn > 0 ? dueIn : 0));
        if (due < until)
            until = due;
    }
    std::unique_lock lock(m_inboxMutex);
    m_inboxCondition.wait_until(lock, until, [this] { return !m_inbox.empty() || m_outsideEndings != m_seenEndings; });
    m_seenEndings = m_outsideEndings;
}

void RunLoop::endOutsideWork()
{
    {
        // Counted under the lock, so that a wait begun after pending() cannot miss the end of
        // work that posted nothing.
        std::lock_guard lock(m_inboxMutex);
        m_outsideWork.fetch_sub(1);
        ++m_outsideEndings;
    }
    m_inboxCondition.notify_all();
}

RunLoop::Pending RunLoop::pending(double longestStep) const
{
    Pending pending;
    if (!m_timers.empty())
        pending.nextTimer = m_timers.begin()->first.first;
    for (auto& [key, entry] : m_timers) {
        // Picks the earliest timer that is a one-shot or repeats at most every longestStep
        // seconds; slower repeaters are passed over.
        if (!entry.repeats || entry.interval <= longestStep) {
            pending.nextTimerOfChange = key.first;
            break;
        }
    }
    std::lock_guard lock(m_inboxMutex);
    pending.outsideWork = m_outsideWork.load();
    m_seenEndings = m_outsideEndings;
    pending.runnable = !m_inbox.empty() || (pending.nextTimer && *pending.nextTimer <= now());
    return pending;
}

bool RunLoop::waitUntil(const std::function<bool()>& condition, double wallSeconds)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(wallSeconds));
    while (true) {
        runPending();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        waitForWork(deadline);
    }
}

void RunLoop::run()
{
    m_stopped = false;
    while (!m_stopped) {
        runPending();
        if (m_stopped)
            break;
        // The wait's predicate does not look at m_stopped, so this one-second cap bounds how long
        // a stop() from another thread can go unseen.
        waitForWork(std::chrono::steady_clock::now() + std::chrono::seconds(1));
    }
}

void RunLoop::stop()
{
    m_stopped = true;
    m_inboxCondition.notify_all();
}

void RunLoop::reset()
{
    // Drops all timers, posted tasks and statistics and restarts both clocks at zero; m_virtual
    // and the outside-work counts are kept.
    m_timers.clear();
    m_keys.clear();
    {
        std::lock_guard lock(m_inboxMutex);
        m_inbox.clear();
    }
    m_virtualNow = 0;
    m_origin = std::chrono::steady_clock::now();
    m_stopped = false;
    m_stats = {};
}
