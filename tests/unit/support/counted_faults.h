#pragma once
// Faults for the tests of the file-system seam (platform/system_call.h):
// the calls that match a rule fail with its error code, the first one only
// (a refusal that passes) or every one from it on (one that stays). Every
// call is counted, and the waits of the retries are added up instead of
// waited. Installed for the object's lifetime.
#include <algorithm>
#include <array>
#include <functional>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_call.h"

namespace tt::testing {

struct FaultRule {
    std::uint64_t nth = 0;  // from the Nth call of all (from 1) on
    // Which calls fail; none: every one. Called under the faults' lock.
    std::function<bool(FileCall, std::string_view path)> matches;
    std::uint64_t skip = 0;   // matching calls that go through before the first failure
    int code = 0;             // the system error to fail with; 0: none, only count
    bool persistent = false;  // every matching call from the first failure on
};

class CountedFaults : public FileFaults {
public:
    explicit CountedFaults(FaultRule rule = {}, std::optional<std::size_t> longestPath = std::nullopt)
        : rule_(std::move(rule)), longestPath_(longestPath), installed_(*this)
    {
    }

    int before(FileCall kind, std::string_view path) override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::uint64_t number = ++calls_;
        ++callsOf_[static_cast<std::size_t>(kind)];
        const bool matches = number >= rule_.nth && (!rule_.matches || rule_.matches(kind, path));
        if (rule_.code == 0 || !matches || (fired_ && !rule_.persistent))
            return 0;
        if (!fired_ && skipped_ < rule_.skip) {
            ++skipped_;
            return 0;
        }
        if (!fired_) {
            fired_ = true;
            firstFailed_ = {kind, std::string(path)};
        }
        ++failed_;
        return rule_.code;
    }

    void pause(std::chrono::milliseconds wait) override
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waited_ += wait;
        ++retries_;
        // The waits of one call's retries grow; a shorter one is another call's.
        sequence_ = wait <= lastWait_ ? wait : sequence_ + wait;
        lastWait_ = wait;
        longestRetry_ = std::max(longestRetry_, sequence_);
    }

    std::optional<std::size_t> longestPath() const override { return longestPath_; }

    std::uint64_t calls() const { return locked(calls_); }
    std::uint64_t callsOf(FileCall kind) const { return locked(callsOf_[static_cast<std::size_t>(kind)]); }
    bool fired() const { return locked(fired_); }
    std::uint64_t failed() const { return locked(failed_); }
    std::uint64_t retries() const { return locked(retries_); }
    std::chrono::milliseconds waited() const { return locked(waited_); }
    // The longest that the retries of one call waited in all.
    std::chrono::milliseconds longestRetry() const { return locked(longestRetry_); }
    // The kind and path of the first call made to fail.
    std::pair<FileCall, std::string> firstFailed() const { return locked(firstFailed_); }

private:
    template <class T>
    T locked(const T& value) const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return value;
    }

    FaultRule rule_;
    std::optional<std::size_t> longestPath_;
    mutable std::mutex mutex_;
    std::uint64_t calls_ = 0, failed_ = 0, retries_ = 0, skipped_ = 0;
    std::array<std::uint64_t, static_cast<std::size_t>(FileCall::Probe) + 1> callsOf_{};
    bool fired_ = false;
    std::pair<FileCall, std::string> firstFailed_{FileCall::Query, {}};
    std::chrono::milliseconds waited_{0}, sequence_{0}, lastWait_{0}, longestRetry_{0};
    FileFaultsInstalled installed_;
};

}  // namespace tt::testing
