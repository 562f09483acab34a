#include "platform/second_core.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace tt {

namespace {
// How many NoSecondCore live: a test seam, never set by the program.
std::atomic<int> threadsRefused{0};
}  // namespace

NoSecondCore::NoSecondCore()
{
    threadsRefused.fetch_add(1);
}

NoSecondCore::~NoSecondCore()
{
    threadsRefused.fetch_sub(1);
}

SecondCore::SecondCore()
{
    if (threadsRefused.load() > 0)
        return;
    try {
        thread_ = std::thread([this] { runJobs(); });
    } catch (const std::system_error&) {
        // No thread to be had: whoever takes a job does it.
    }
}

SecondCore::~SecondCore()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool SecondCore::stopping()
{
    const std::lock_guard lock(mutex_);
    return stopping_;
}

std::size_t SecondCore::handOver(Job job)
{
    std::size_t n = 0;
    {
        const std::lock_guard lock(mutex_);
        slots_.emplace_back().job = std::move(job);
        n = first_ + slots_.size() - 1;
    }
    changed_.notify_all();
    return n;
}

SecondCore::Slot& SecondCore::slotOf(std::size_t n)
{
    return slots_[n - first_];
}

SecondCore::Slot* SecondCore::newestWaiting()
{
    const auto found =
        std::find_if(slots_.rbegin(), slots_.rend(), [](const Slot& slot) { return slot.state == State::Waiting; });
    return found == slots_.rend() ? nullptr : &*found;
}

void SecondCore::run(Slot& slot, Core core, std::unique_lock<std::mutex>& lock)
{
    // The slot stays where it is meanwhile: a deque keeps its elements in
    // place as others are added, and only slots taken, and so done, go.
    lock.unlock();
    std::exception_ptr failure;
    try {
        slot.job(core);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    slot.job = nullptr;  // what the job held goes now, not when it is taken
    slot.failure = std::move(failure);
    slot.state = slot.failure ? State::Failed : State::Done;
    changed_.notify_all();
}

void SecondCore::runJobs()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            nextForSecond_ = std::max(nextForSecond_, first_);
            while (nextForSecond_ < first_ + slots_.size() && slotOf(nextForSecond_).state != State::Waiting)
                ++nextForSecond_;
            return stopping_ || nextForSecond_ < first_ + slots_.size();
        });
        if (stopping_)
            return;
        Slot& slot = slotOf(nextForSecond_++);
        slot.state = State::Running;
        run(slot, Core::Second, lock);
    }
}

void SecondCore::take(std::size_t n)
{
    takeWith(n, false);
}

void SecondCore::takeHelping(std::size_t n)
{
    takeWith(n, true);
}

void SecondCore::takeWith(std::size_t n, bool helping)
{
    std::unique_lock lock(mutex_);
    Slot& slot = slotOf(n);
    while (slot.state != State::Done && slot.state != State::Failed) {
        Slot* here = nullptr;
        if (slot.state == State::Waiting && !running())
            here = &slot;
        else if (helping)
            here = newestWaiting();
        if (here == nullptr) {
            changed_.wait(lock);
            continue;
        }
        here->state = State::Running;
        run(*here, Core::Caller, lock);
    }
    slot.taken = true;
    const std::exception_ptr failure = std::move(slot.failure);
    while (!slots_.empty() && slots_.front().taken) {
        slots_.pop_front();
        ++first_;
    }
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace tt
