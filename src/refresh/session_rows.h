#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/session_history.h"
#include "refresh/vantor_texts.h"

/// Whose log is listed: this computer's own, still being written, or one saved to a file (maybe
/// of another computer, maybe years ago). A newest session without an end runs now only in the
/// first; in the second it was running when the log was saved.
enum class LogOrigin { Live, Saved };

/// The marker at the left of a row; the CSV and JSON reports print its number.
enum class SessionMarker {
    Normal = 0,    ///< green: ended cleanly or went to sleep or hibernation, or the newest session
    Abnormal = 1,  ///< orange: ended abnormally or lacks its boot
};

/// One account's signed-in time in a session.
struct AccountSeconds {
    std::string name;      ///< as SessionUser::name
    int64_t seconds = 0;   ///< SignedInSeconds
    bool unknown = false;  ///< it was signed in for longer (AccountSignIns::unknown)
};

/// One row of the session list: the marker and the texts of columns 1 to 5, code page 936, and
/// what the tooltips of its cells tell besides, as the record holds it.
struct SessionRow {
    SessionMarker marker = SessionMarker::Normal;
    std::string boot, shutdown, runTime, user, status;
    bool shutdownIsLastAlive = false;  ///< the shutdown shown is the last moment known to run
    /// The shutdown is earlier than the boot: the clock was set back in between, so the two
    /// cannot be paired into a span and the session has no run time.
    bool clockSetBack = false;
    std::optional<ShutdownDetail> detail;  ///< why the session ended
    std::optional<ClockChanges> clock;     ///< the changes of the clock among its records
    std::vector<SessionUser> users;        ///< every user, oldest first
    /// Each account of the record's SignIns, in its order: FillRefresh writes it, CompleteSession
    /// leaves it as it was.
    std::vector<AccountSeconds> signedIn;
    /// Seconds off since the session before it ended (OffSeconds); nothing where unknown.
    std::optional<int64_t> offSeconds;
};

/// The user column's width, carried across fills. At 0 it is hidden and cannot be dragged open;
/// shown, it can be dragged to any width.
struct UserColumnState {
    int width = kShownWidth;
    static constexpr int kShownWidth = 127;
};

/// What a row holds beyond the texts and fields RowTexts copies again from its completed record:
/// a list of a hundred thousand sessions keeps these and makes a row's texts when it is shown.
struct CompactRow {
    std::optional<int64_t> offSeconds;
    SessionMarker marker = SessionMarker::Normal;
    bool shutdownIsLastAlive = false;
    bool clockSetBack = false;
};

/// What one fill of the list produced.
struct SessionListFill {
    std::vector<SessionRow> rows;  ///< row i shows history record i
    /// Instead of rows, when the fill keeps them compact: row i of history record i.
    std::vector<CompactRow> compactRows;
    int64_t totalSeconds = 0;     ///< FTotalSeconds: 64 bits, so a long log cannot overflow it
    bool noUser = true;           ///< no listed record has a user name
    bool historyWasEmpty = true;  ///< the history held no record, not even one dropped
};

/// True for a record with both times whose shutdown is at least a second earlier than its boot,
/// by their UTC instants: the clock was set back between them, with no record of the change
/// among its own (whose stretches give its run time).
bool ClockSetBack(const TVantorData& record);

/// Completes one record as CompleteSessions completes each: its RunSeconds and Status, and its
/// row, every field of which is written. newest tells whether it is the first record; a newest
/// record without both times is the running session; its status is 正常,运行中... in a live log
/// and 保存日志时仍在运行 in a saved one, and its End becomes Running unless it has a shutdown
/// (its boot older than the log), whose End it keeps. A session with both times has its run
/// time, a last-alive end among them: the seconds of its SessionStretches where its clock was
/// changed, else from boot to shutdown unless its shutdown is earlier than its boot
/// (clockSetBack: RunSeconds 0 and an empty run time); its status tells how it ended (睡眠, 休眠,
/// 非正常关机 for an unexpected end, else 正常关机). older is the session before it in the log,
/// paired already, for the off time between them; null for the oldest.
void CompleteSession(TVantorData& record, const TVantorData* older, bool newest, LogOrigin origin,
                     const VantorTexts& texts, char timeSeparator, SessionRow& row);

/// Completes the history as the list needs it: drops a trailing record with neither time, writes
/// every record's RunSeconds and Status, and returns the rows and their total run time. compact:
/// compactRows instead of rows.
SessionListFill CompleteSessions(TSessionList& history, const VantorTexts& texts,
                                 char timeSeparator, LogOrigin origin = LogOrigin::Live,
                                 bool compact = false);

/// The row of record, which CompleteSession completed into a row that compact keeps: the same row
/// field for field. The texts and the fields taken from the record are written by the code that
/// CompleteSession writes them with.
void ExpandRow(const TVantorData& record, const CompactRow& compact, const VantorTexts& texts,
               char timeSeparator, SessionRow& row);

/// The user column after a fill: hidden (width 0) when records were listed and none has a user;
/// shown again at 127 when a user appears while hidden; otherwise unchanged.
UserColumnState NextUserColumnState(UserColumnState current, bool historyWasEmpty, bool noUser);
