#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "history/logs/event_source.h"
#include "history/scan/event_scan.h"
#include "history/session_history.h"
#include "history/time/local_time_rule.h"
#include "mainwindow/log_source_factory.h"
#include "refresh/refresh_pipeline.h"

class QThread;

/// One read of a log on a thread of its own, so that the window stays responsive however long
/// the log takes: a Refresh, into a session list of its own and its fill (FillRefresh), or any
/// other work over the log's source, such as an export. Its signals come on the thread that made
/// it; none comes after it is destroyed.
class BackgroundScan : public QObject {
    Q_OBJECT

  public:
    using SourceFactory = LogSourceFactory;

    /// What the reading thread does with the log: source is unopened, with its cancel and
    /// progress set; opened is to be called once it opens (as ScanEventLog takes it). Whatever
    /// the work makes it keeps itself, for the finished signal's receiver to take.
    using Work = std::function<void(EventSource& source, const std::function<void()>& opened)>;

    /// What the fill takes besides the sessions.
    struct FillTexts {
        VantorTexts texts;
        char timeSeparator = ':';
        LogOrigin origin = LogOrigin::Live;
    };

    /// Starts a Refresh at once: the source is made, opened and read on the reading thread, and
    /// the sessions read are filled there.
    BackgroundScan(SourceFactory openSource, LocalTimeRule localTime, FillTexts fillTexts,
                   QObject* parent = nullptr);
    /// Starts work at once on the reading thread, over a source made there; outcome(),
    /// sessions() and fill() stay empty.
    BackgroundScan(SourceFactory openSource, Work work, QObject* parent = nullptr);
    /// Cancels a read under way and waits for its thread, which stops at the next record (or
    /// the next chunk of a saved .evtx).
    ~BackgroundScan() override;

    /// Once a Refresh has finished: how the read ended, the sessions read (newest first,
    /// completed) and their fill, whose list's rows are compact (CompleteSessions) and were
    /// made with timeSeparator(). Memory running out on the reading thread, in any work, ends
    /// the read with outcome().outOfMemory and nothing read kept.
    const ScanOutcome& outcome() const { return outcome_; }
    TSessionList& sessions() { return sessions_; }
    RefreshFill& fill() { return fill_; }
    char timeSeparator() const { return timeSeparator_; }

  signals:
    /// The log opened; reading goes on.
    void opened();
    /// done of total (0 when not known), as the source counts.
    void progressed(quint64 done, quint64 total);
    void finished();

  private:
    void read(const SourceFactory& openSource, const Work& work);

    std::atomic<bool> cancel_{false};
    ScanOutcome outcome_;
    TSessionList sessions_;
    RefreshFill fill_;
    char timeSeparator_ = ':';
    QThread* thread_ = nullptr;
};
