#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "history/session_history.h"
#include "refresh/session_rows.h"
#include "report/session_stream.h"

/// Passes the sessions of a streamed Refresh to sink on a thread of its own, a batch at a time
/// and in their order, so that a format whose writing costs as much as the scan overlaps it
/// instead of following it. Two batches at most are held, so memory stays the same whatever
/// the log's size. What sink throws is thrown again by the next Add or by Finish, which ends
/// the scan there; sink is not called after it threw.
class SessionRelay {
  public:
    explicit SessionRelay(SessionSink sink);
    /// Stops the thread once it is done with the batch it has; the sessions not yet passed on
    /// are dropped.
    ~SessionRelay();
    SessionRelay(const SessionRelay&) = delete;
    SessionRelay& operator=(const SessionRelay&) = delete;

    /// Copies the session for sink.
    void Add(const TVantorData& record, const SessionRow& row);
    /// Returns once sink has had every session added.
    void Finish();

  private:
    struct Session {
        TVantorData record;
        SessionRow row;
    };
    static constexpr std::size_t kBatch = 512;

    void Hand();
    void Run();

    SessionSink sink_;
    std::vector<Session> filling_;  ///< the scan's, its first filled_ taken
    std::size_t filled_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Session> handed_;  ///< the thread's while handedCount_ > 0, its first that many
    std::size_t handedCount_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};
