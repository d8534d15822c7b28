#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A point in local time: whole days since 1899-12-30 plus the fraction of the day.
using TDateTime = double;

/// A time field is set when it is greater than 1.0; an unset time holds exactly 0.
inline bool IsTimeSet(TDateTime t) { return t > 1.0; }

/// How a session ended, as far as the log tells.
enum class SessionEnd {
    Unknown,      ///< the log says nothing of its end
    Shutdown,     ///< a clean shutdown (6006)
    FastStartup,  ///< a shutdown into hibernation, which is how Fast Startup shuts down
    Hibernate,    ///< hibernation the user or the system chose
    Sleep,        ///< sleep: the computer was not awake until it woke
    Unexpected,   ///< no clean end: the next boot says the shutdown was unexpected
    Running,      ///< the newest session, still running
};

/// What a User32 1074 says of a shutdown or restart, as the log writes it (UTF-8 from a saved
/// .evtx, the system's code page from the live log).
struct ShutdownDetail {
    std::string process, user, type, reason, comment;
};

/// A ShutdownDetail or none, read as std::optional reads, held apart from the record: few
/// sessions have one, and a history of a hundred thousand holds a pointer for each instead of
/// five empty texts. Copies copy the detail; a detail or an optional one converts to it
/// implicitly, as to std::optional, whose names it keeps.
class HeldDetail {
  public:
    HeldDetail() = default;
    HeldDetail(ShutdownDetail detail)
        : held_(std::make_unique<ShutdownDetail>(std::move(detail))) {}
    HeldDetail(const std::optional<ShutdownDetail>& detail)
        : held_(detail ? std::make_unique<ShutdownDetail>(*detail) : nullptr) {}
    HeldDetail(const HeldDetail& other)
        : held_(other.held_ ? std::make_unique<ShutdownDetail>(*other.held_) : nullptr) {}
    HeldDetail(HeldDetail&&) noexcept = default;
    HeldDetail& operator=(HeldDetail other) noexcept {
        held_ = std::move(other.held_);
        return *this;
    }
    ~HeldDetail() = default;

    bool has_value() const { return held_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const ShutdownDetail& operator*() const { return *held_; }
    const ShutdownDetail* operator->() const { return held_.get(); }
    /// The detail as a row holds it.
    std::optional<ShutdownDetail> Copy() const {
        return held_ ? std::optional<ShutdownDetail>(*held_) : std::nullopt;
    }

  private:
    std::unique_ptr<ShutdownDetail> held_;
};

/// One user seen in a session: the account, and for a Linux login its terminal and remote host.
struct SessionUser {
    std::string name, terminal, host;
};

/// A stretch of time, in UTC seconds (from <= to), that an account was signed in while its
/// session was awake.
struct SignedInStretch {
    uint32_t from = 0, to = 0;
};

/// One account's sign-ins within one session: the stretches it was signed in, merged so that two
/// sign-ins at once (two terminals, fast user switching) count once, oldest first, each within
/// the session's awake time. unknown when a sign-in of it in this session has no known start, or
/// no known end where the session's end is not known either: its time here is then more than
/// the stretches say.
struct AccountSignIns {
    std::string name;  ///< as the account rule names users (SessionUser::name)
    std::vector<SignedInStretch> stretches;
    bool unknown = false;

    /// The seconds of its stretches.
    int64_t Seconds() const {
        int64_t sum = 0;
        for (const SignedInStretch& s : stretches) sum += int64_t{s.to} - s.from;
        return sum;
    }
};

/// The changes of the system time among a session's records, kept as a few sums however many
/// there are. Times are ticks of 100 ns since 1970 UTC. The session was awake from its boot to
/// the oldest change's old time, between each change's new time and the next one's old time,
/// and from the newest change's new time to its end; a stretch that would run backwards counts
/// as none.
struct ClockChanges {
    uint64_t count = 0;
    int64_t oldestOld = 0, oldestNew = 0;  ///< the oldest change's old and new time
    int64_t newestNew = 0;                 ///< the newest change's new time
    int64_t between = 0;                   ///< ticks awake between the oldest change and the newest
    int64_t shift = 0;  ///< how far the changes moved the clock in all, forward positive
};

/// One session: a span from a boot to the clean shutdown that ends it.
struct TVantorData {
    /// Local time of the boot record, or 0: a 6005, or the boot of a Fast Startup or a resume
    /// from hibernation (event_rules.h).
    TDateTime BootTime = 0;
    /// Local time of the clean-shutdown record, or 0: a 6006, or a hibernation.
    TDateTime ShutdownTime = 0;
    /// Whole seconds from boot to shutdown, between the UTC instants of the two; 0 unless both
    /// are set. 64 bits: a session from 1970 to 2106 does not fit in 32.
    int64_t RunSeconds = 0;
    std::string Status;    ///< one of the four status texts, code page 936
    std::string UserName;  ///< account name as the lookup gave it; empty when none was seen
    /// Seconds added to each record's UTC stamp for its local time. Offsets differ across a
    /// change of daylight saving, so the run time is taken from the UTC instants; a history made
    /// of local times alone leaves them 0.
    int32_t BootOffsetSeconds = 0;
    int32_t ShutdownOffsetSeconds = 0;
    SessionEnd End = SessionEnd::Unknown;
    /// ShutdownTime is the last moment the system was known to run (an unexpected shutdown's
    /// 6008), not a record of the shutdown itself.
    bool ShutdownIsLastAlive = false;
    HeldDetail Detail;               ///< why it ended, where a 1074 says so
    std::vector<SessionUser> Users;  ///< every kept user, oldest first, without repeats
    /// The changes of the system time among its records (Kernel-General 1); nothing without.
    std::optional<ClockChanges> Clock;
    /// Each account's signed-in time in this session, in the order of Users' first entry of
    /// each; empty where the log tells of no sign-in.
    std::vector<AccountSignIns> SignIns;
    /// Which of the logs read as one gave its boot, or its end where it has no boot
    /// (LogEvent::log); 0 for a log read alone.
    std::size_t SourceLog = 0;
};

/// True for a record with neither time set: at most a user name, seen before the oldest boot.
/// Only the last record of a scanned history can be one, and the list drops it.
inline bool HoldsNoTime(const TVantorData& r) {
    return !IsTimeSet(r.BootTime) && !IsTimeSet(r.ShutdownTime);
}

/// The sessions, newest first, in the order the log was read; never sorted.
class TSessionList {
  public:
    TSessionList() = default;
    TSessionList(const TSessionList& other) : count_(other.count_), retire_(other.retire_) {
        chunks_.reserve(other.chunks_.size());
        for (const auto& chunk : other.chunks_) {
            chunks_.push_back(std::make_unique<TVantorData[]>(kChunk));
            std::copy_n(chunk.get(), kChunk, chunks_.back().get());
        }
    }
    /// Leaves other empty, as a moved vector is.
    TSessionList(TSessionList&& other) noexcept
        : chunks_(std::move(other.chunks_)),
          count_(std::exchange(other.count_, 0)),
          retire_(std::move(other.retire_)) {}
    TSessionList& operator=(TSessionList other) noexcept {
        chunks_ = std::move(other.chunks_);
        count_ = other.count_;
        retire_ = std::move(other.retire_);
        return *this;
    }
    ~TSessionList() = default;

    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    TVantorData& operator[](std::size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const TVantorData& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    TVantorData& last() { return (*this)[count_ - 1]; }
    const TVantorData& last() const { return (*this)[count_ - 1]; }

    void clear() {
        chunks_.clear();
        count_ = 0;
    }
    /// Appends a record with both times 0, RunSeconds 0 and empty strings; returns it.
    TVantorData& append() {
        if (retire_ && count_ > 0) {
            retire_(last());
            removeLast();
        }
        if (count_ == chunks_.size() * kChunk) {
            chunks_.push_back(std::make_unique<TVantorData[]>(kChunk));
        }
        return (*this)[count_++];
    }
    /// Makes the list hand each record to retire as the next is appended, and drop it, so that
    /// it never holds more than the last one: for a reader that writes each session out as soon
    /// as the pairing rules, which only ever change the last record, are done with it.
    void retireOnAppend(std::function<void(TVantorData&)> retire) { retire_ = std::move(retire); }
    void removeLast() { (*this)[--count_] = TVantorData{}; }
    /// Room for n records' places in the list of chunks.
    void reserve(std::size_t n) { chunks_.reserve(n / kChunk + 1); }

    /// Reads the records in order, for a range-for.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = TVantorData;
        using difference_type = std::ptrdiff_t;
        using pointer = const TVantorData*;
        using reference = const TVantorData&;

        Iterator(const TSessionList* list, std::size_t i) : list_(list), i_(i) {}
        reference operator*() const { return (*list_)[i_]; }
        pointer operator->() const { return &(*list_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        Iterator operator++(int) { return Iterator(list_, i_++); }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

      private:
        const TSessionList* list_;
        std::size_t i_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count_); }

  private:
    /// The records of a chunk: the list grows a chunk at a time and never moves what it holds,
    /// so a history of a hundred thousand sessions is neither copied as it grows nor held twice.
    static constexpr std::size_t kChunk = 256;

    /// Every record from count_ on is as append returns it.
    std::vector<std::unique_ptr<TVantorData[]>> chunks_;
    std::size_t count_ = 0;
    std::function<void(TVantorData&)> retire_;
};
