#include "report/session_stream.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "refresh/off_time.h"

namespace {

/// Completes and hands on the sessions one after another, and keeps what the end needs: the
/// count, the total, whether any has a user, the dates the days figure spans and the off time.
/// A session waits for the one before it in the log, which its off time is measured from. The
/// row is used again and again, and so is its strings' room.
class SessionStream {
  public:
    SessionStream(const VantorTexts& texts, char timeSeparator, LogOrigin origin,
                  const SessionFilter& filter, const SessionSink& sink)
        : texts_(texts),
          timeSeparator_(timeSeparator),
          origin_(origin),
          filter_(filter),
          sink_(sink) {}

    /// Takes the next record, older than the one before, paired already.
    void List(TVantorData& record) {
        if (waiting_) Hand(*waiting_, &record);
        waiting_ = std::move(record);
    }

    /// Hands on the oldest record, which has none before it.
    void Close() {
        if (waiting_) Hand(*waiting_, nullptr);
        waiting_.reset();
    }

    void End(bool historyWasEmpty, RefreshEnd& end) const {
        end.userColumnVisible =
            NextUserColumnState(UserColumnState{}, historyWasEmpty, noUser_).width > 0;
        const auto records = static_cast<int32_t>(listed_);
        const int32_t days = listed_ == 0 ? 0 : DaysSpanned(newest_, oldest_);
        end.summary = ComputeSummary(records, days, totalSeconds_, offTime_, texts_);
        end.totalSeconds = totalSeconds_;
    }

  private:
    void Hand(TVantorData& record, const TVantorData* older) {
        // The newest of the log is the running one, whether the filter keeps it or not; only a
        // session kept is completed.
        const bool newest = seen_++ == 0;
        if (!filter_.InRange(SpanDate(record))) return;
        if (filter_.count && listed_ >= *filter_.count) return;
        CompleteSession(record, older, newest, origin_, texts_, timeSeparator_, row_);
        sink_(record, row_);
        if (listed_ == 0) newest_ = SpanDate(record);
        oldest_ = SpanDate(record);
        ++listed_;
        totalSeconds_ += record.RunSeconds;
        if (!record.UserName.empty()) noUser_ = false;
        offTime_.Add(record, row_.offSeconds);
    }

    const VantorTexts& texts_;
    char timeSeparator_;
    LogOrigin origin_;
    const SessionFilter& filter_;
    const SessionSink& sink_;
    SessionRow row_;
    std::optional<TVantorData> waiting_;  ///< the newest record not yet handed on
    std::size_t seen_ = 0;
    std::size_t listed_ = 0;
    int64_t totalSeconds_ = 0;
    bool noUser_ = true;
    TDateTime newest_ = 0, oldest_ = 0;  ///< the SpanDate of the first and the last listed
    OffTimeTally offTime_;
};

}  // namespace

RefreshEnd StreamRefresh(EventSource& source, LocalTimeRule localTime, const VantorTexts& texts,
                         char timeSeparator, LogOrigin origin, const SessionSink& sink,
                         const SessionFilter& filter) {
    SessionStream stream(texts, timeSeparator, origin, filter, sink);
    TSessionList history;
    history.retireOnAppend([&stream](TVantorData& record) { stream.List(record); });
    RefreshEnd end;
    end.scan = ScanEventLog(source, localTime, history);
    if (!end.scan.opened) return end;
    // Every record but the oldest has been listed; like the list, that one is dropped when it
    // has neither time. Records were appended exactly when the history is not empty now.
    if (!history.empty() && !HoldsNoTime(history.last())) stream.List(history.last());
    stream.Close();
    stream.End(history.empty(), end);
    return end;
}
