#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "history/logs/event_source.h"

/// A login log (wtmp, wtmpdb) read with the sleeps of the systemd journal of the same computer,
/// which the login logs do not record: the journal's systemd-sleep messages (kSystemdSleepStart,
/// kSystemdSleepReturn) come among the login log's events by their times, so that each sleep
/// ends a session and each return starts one; those older than the login log's oldest event are
/// left out, since the journal may keep months that the login log no longer does. A user who logged
/// in during the boot before a sleep and whose terminal was not logged out after that login (by a
/// kLoginLogLogout up to the sleep's second) is still logged in after it: the pairing counts no
/// logout, so each return is followed by a login, at the return's time, of each such user (up to
/// kMaxCarriedUsers, the oldest kept).
class SleepSplitSource : public EventSource {
  public:
    static constexpr std::size_t kMaxCarriedUsers = 64;
    /// The most logged-in spans kept of one user in one stretch.
    static constexpr std::size_t kMaxSpansPerUser = 1024;
    /// How many terminals' logouts one stretch remembers while it is read ahead; a login on a
    /// terminal past them counts as not logged out.
    static constexpr std::size_t kMaxLoggedOutTerminals = 4096;

    /// log and ahead read the same login log: ahead finds the users logged in before each
    /// sleep, ahead of log. journal is read for its sleeps alone.
    SleepSplitSource(std::unique_ptr<EventSource> log, std::unique_ptr<EventSource> ahead,
                     std::unique_ptr<EventSource> journal);

    /// Opens the login log, false as it is, and reads the journal's sleeps whole; a journal that
    /// cannot be read, or not to its end, leaves the login log whole where its sleeps are
    /// missing, and says so at the end.
    bool Open() override;
    ReadStatus ReadOlder(LogEvent& event) override;
    /// The login log's; at its End, its remark followed by why the journal's sleeps are missing
    /// where they are (JournalSleepsUnread, then the journal's own reason).
    const ReadProblems& Problems() const override;
    /// The login log's kind.
    const char* Kind() const override { return log_->Kind(); }

  private:
    /// A sleep or a return of the journal, by its code.
    struct Sleep {
        uint16_t code;
        uint32_t time;
        std::optional<std::string> operation;  ///< kSleepOperation
    };
    /// A while a user was logged in: from a login up to the logout of its terminal, if any.
    struct Span {
        uint32_t login;
        std::optional<uint32_t> logout;
    };
    /// A user (by name, terminal and host) of a stretch: the oldest login, which names the
    /// user, and the spans of all of them, newest first, those that overlap joined.
    struct StretchUser {
        LogEvent login;
        std::vector<Span> spans;
    };
    /// The logins of one stretch of the login log, from its boot (or shutdown) at from up to
    /// the newest sleep it was read for.
    struct Stretch {
        std::optional<uint32_t> from;  ///< nothing: the log's oldest event was reached first
        /// By each user's oldest login read ahead, newest first.
        std::vector<StretchUser> users;
    };

    /// Reads the next event of log_ into head_.
    void Advance();
    /// Queues a login at the return's time for each user still logged in at sleepStart.
    void CarryUsers(uint32_t sleepStart, uint32_t returnTime);
    /// The stretch of the login log that holds sleepStart, read ahead of log_ where it is not
    /// read yet.
    const Stretch& StretchOf(uint32_t sleepStart);
    /// Adds a login read ahead to stretch_, with the first logout of its terminal after it.
    void AddLogin(const LogEvent& login, std::optional<uint32_t> logout);

    std::unique_ptr<EventSource> log_, ahead_, journal_;
    std::vector<Sleep> sleeps_;  ///< the journal's, newest first
    std::size_t nextSleep_ = 0;
    LogEvent head_;
    ReadStatus headStatus_ = ReadStatus::Failed;
    std::vector<LogEvent> carried_;  ///< logins still to give, the next at the back
    Stretch stretch_;
    bool stretchRead_ = false;
    LogEvent aheadEvent_;
    bool aheadReadable_ = false;
    ReadProblems journalRemark_;
    ReadProblems endRemark_;  ///< the login log's remark and the journal's, once at End
    bool ended_ = false;
};
