#pragma once
// Work done on the machine's second core while the caller goes on with its
// own: jobs handed over to one other thread, which does them in the order
// given, and taken back where the caller needs what they did. Taking a job
// waits for it, or does it on the spot when there is no other thread (the
// system gave none), and throws there what the job threw, wherever it ran:
// where doing the job at that moment would have thrown it. Stopping drops
// the jobs not begun and waits for the one under way.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace tt {

// Where a job runs: on the caller's side (the thread that takes it) or on
// the second core. A job that keeps something of its own per thread (a
// buffer, a cache) keeps one for each side.
enum class Core { Caller, Second };

class SecondCore {
public:
    using Job = std::function<void(Core)>;

    // Starts the other thread; when the system gives none, every job is
    // done by whoever takes it.
    SecondCore();
    // Jobs not begun are dropped; the one under way is waited for.
    ~SecondCore();
    SecondCore(const SecondCore&) = delete;
    SecondCore& operator=(const SecondCore&) = delete;

    // Whether the other thread does the jobs.
    bool running() const { return thread_.joinable(); }
    // Whether the SecondCore is being destroyed: a long job may end early.
    bool stopping();

    // Hands a job over; answers its number, 0 for the first and one more for
    // each after it. What the job uses must outlive it, or the SecondCore.
    std::size_t handOver(Job job);
    // Waits until job `n` is done, doing it here when no other thread does
    // the jobs, and throws what it threw. Once for each job; a job may take
    // only jobs handed over before it.
    void take(std::size_t n);
    // The same, doing here meanwhile the newest jobs not begun, while the
    // other thread does the oldest: for jobs that either side may do, in
    // any order, and a caller with nothing better to do than wait.
    void takeHelping(std::size_t n);

private:
    enum class State { Waiting, Running, Done, Failed };
    struct Slot {
        Job job;
        State state = State::Waiting;
        std::exception_ptr failure;
        bool taken = false;
    };

    void runJobs();
    // Runs the job of the slot, already marked Running; the lock is let go
    // meanwhile.
    void run(Slot& slot, Core core, std::unique_lock<std::mutex>& lock);
    Slot& slotOf(std::size_t n);
    Slot* newestWaiting();
    void takeWith(std::size_t n, bool helping);

    // A mutex and a condition variable, not C++20's atomic wait: in the
    // libstdc++ of MinGW-w64's GCC 12.2 that lost a wake under Wine 8.0.
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by the mutex: the jobs from number first_ on; those before it
    // are taken and forgotten.
    std::deque<Slot> slots_;
    std::size_t first_ = 0;
    std::size_t nextForSecond_ = 0;  // the oldest job the other thread may still begin
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

// For tests: while one lives, no SecondCore starts a thread, as when the
// system has none to give, and callers do every job themselves.
class NoSecondCore {
public:
    NoSecondCore();
    ~NoSecondCore();
    NoSecondCore(const NoSecondCore&) = delete;
    NoSecondCore& operator=(const NoSecondCore&) = delete;
};

}  // namespace tt
