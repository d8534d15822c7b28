#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "refresh/session_rows.h"

/// How a column's value is kept in a row, and so how each view turns it into text.
enum class ColumnText {
    Marker,    ///< the row's marker: a picture in the window, "!" in the table, its number in CSV
               ///< and JSON
    DateTime,  ///< digits and the time separator: the reports print it as it is
    Cp936,     ///< a text of the program, code page 936
    UserName,  ///< a user name as the log gave it (UserNameToUtf8)
};

/// One column of the session list, as the window and every report format show it.
struct SessionColumn {
    std::string_view caption;        ///< code page 936; the marker column's is empty
    std::string_view key;            ///< its name in the CSV header and the JSON sessions
    int width;                       ///< in the window, in pixels; 0 for the last, which fills
                                     ///< the rest of the list
    ColumnText text;                 ///< how the value is kept
    std::string SessionRow::*field;  ///< the row's text; none for the marker
};

/// The columns' places in kSessionColumns.
namespace session_column {
enum Index : int { Marker, Boot, Shutdown, RunTime, User, Status, Count };
}

/// The session list's columns in their order. The user column is the one the window and the
/// table report hide while no listed record has a user.
inline constexpr std::array<SessionColumn, session_column::Count> kSessionColumns = {{
    {"", "marker", 18, ColumnText::Marker, nullptr},
    {"\xBF\xAA\xBB\xFA\xCA\xB1\xBC\xE4", "boot", 150, ColumnText::DateTime,  // "开机时间"
     &SessionRow::boot},
    {"\xB9\xD8\xBB\xFA\xCA\xB1\xBC\xE4", "shutdown", 150, ColumnText::DateTime,  // "关机时间"
     &SessionRow::shutdown},
    {"\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xA4", "run_time", 100, ColumnText::Cp936,  // "运行时长"
     &SessionRow::runTime},
    {"\xB5\xC7\xC2\xBC\xD3\xC3\xBB\xA7", "user", UserColumnState::kShownWidth,  // "登录用户"
     ColumnText::UserName, &SessionRow::user},
    {"\xD0\xC5\xCF\xA2", "status", 0, ColumnText::Cp936, &SessionRow::status},  // "信息"
}};
static_assert(kSessionColumns[session_column::Marker].text == ColumnText::Marker);
static_assert(kSessionColumns[session_column::User].text == ColumnText::UserName);

/// The key of a session's run time in whole seconds, which CSV and JSON add after the columns.
inline constexpr std::string_view kRunSecondsKey = "run_seconds";

/// The keys both reports add after the run time: how the session ended and who used it
/// (docs/report-keys.md tells each value).
inline constexpr std::string_view kEndKindKey = "end_kind";
inline constexpr std::string_view kUsersKey = "users";
/// How far the clock was changed while the session ran, in whole seconds (forward positive),
/// time the run time leaves out; null in JSON and empty in CSV where it never was.
inline constexpr std::string_view kClockChangeKey = "clock_change_seconds";
/// Why it ended: one object in JSON, two fields in CSV.
inline constexpr std::string_view kShutdownDetailKey = "shutdown_detail";
inline constexpr std::string_view kShutdownByKey = "shutdown_by";
inline constexpr std::string_view kShutdownReasonKey = "shutdown_reason";
/// What joins the parts of one CSV field: the users, and the process and user of shutdown_by.
inline constexpr std::string_view kCsvListSeparator = "; ";

/// The key of each field of a JSON shutdown_detail.
inline constexpr std::array<std::pair<std::string_view, std::string ShutdownDetail::*>, 5>
    kShutdownDetailKeys = {{
        {"process", &ShutdownDetail::process},
        {"user", &ShutdownDetail::user},
        {"type", &ShutdownDetail::type},
        {"reason", &ShutdownDetail::reason},
        {"comment", &ShutdownDetail::comment},
    }};

/// The key the JSON adds to each entry of a session's users: the account's signed-in awake
/// seconds in that session, the known stretches alone.
inline constexpr std::string_view kSignedInSecondsKey = "seconds";
/// The keys of the JSON summary's user_time, each account's signed-in time, and of the days'
/// users, each account's that day.
inline constexpr std::string_view kUserTimeKey = "user_time";
inline constexpr std::string_view kDayUsersKey = "users";

/// The key of each field of an entry of the JSON users.
inline constexpr std::array<std::pair<std::string_view, std::string SessionUser::*>, 3>
    kSessionUserKeys = {{
        {"name", &SessionUser::name},
        {"terminal", &SessionUser::terminal},
        {"host", &SessionUser::host},
    }};

/// end_kind's value of each SessionEnd, in the enum's order.
inline constexpr std::array<std::string_view, 7> kSessionEndNames = {
    "unknown", "shutdown", "fast_startup", "hibernate", "sleep", "unexpected", "running"};
static_assert(kSessionEndNames.size() == static_cast<std::size_t>(SessionEnd::Running) + 1);

constexpr std::string_view SessionEndName(SessionEnd end) {
    return kSessionEndNames[static_cast<std::size_t>(end)];
}

/// The keys the JSON adds to each session after users: each time in ISO 8601 with the offset
/// applied to that record and in Unix seconds (null without a time), and the status as a stable
/// English key.
inline constexpr std::string_view kBootIsoKey = "boot_iso";
inline constexpr std::string_view kBootUtcKey = "boot_utc";
inline constexpr std::string_view kShutdownIsoKey = "shutdown_iso";
inline constexpr std::string_view kShutdownUtcKey = "shutdown_utc";
inline constexpr std::string_view kStatusKeyKey = "status_key";
/// The key the JSON adds last to each session: true when its shutdown is earlier than its boot
/// (the clock was set back), whose run_seconds is then null.
inline constexpr std::string_view kClockSetBackKey = "clock_set_back";

/// The key both reports add to each session last: the seconds the computer was off (or asleep)
/// since the session before it ended, null (empty in CSV) where either time is unknown.
inline constexpr std::string_view kOffSecondsKey = "off_seconds";
/// The keys of the summary's off time, the sum of the sessions' known off_seconds, and awake
/// share, their run time over the span from the first start to the last end (null for none).
inline constexpr std::string_view kSummaryOffSecondsKey = "off_seconds";
inline constexpr std::string_view kAwakeShareKey = "awake_share";

/// status_key's value of each status text.
inline constexpr std::array<std::pair<std::string VantorTexts::*, std::string_view>, 7>
    kStatusKeys = {{
        {&VantorTexts::FStatusRunning, "running"},
        {&VantorTexts::FStatusRunningWhenSaved, "running_when_saved"},
        {&VantorTexts::FStatusNormal, "clean"},
        {&VantorTexts::FStatusAbnormal, "abnormal"},
        {&VantorTexts::FStatusNoBoot, "no_boot"},
        {&VantorTexts::FStatusSleep, "sleep"},
        {&VantorTexts::FStatusHibernate, "hibernate"},
    }};

/// The keys of the JSON object besides the sessions' and the chart's, in their order.
inline constexpr std::string_view kFormatVersionKey = "format_version";
inline constexpr std::string_view kSourceKey = "source";
inline constexpr std::string_view kOffsetMinutesKey = "offset_minutes";
inline constexpr std::string_view kSessionsKey = "sessions";
inline constexpr std::string_view kChartKey = "chart";
inline constexpr std::string_view kDaysKey = "days";  ///< the awake time of each calendar day
inline constexpr std::string_view kCompleteKey = "complete";
inline constexpr std::string_view kProblemKey = "problem";  ///< why reading stopped, or null
inline constexpr std::string_view kUserColumnVisibleKey = "user_column_visible";
inline constexpr std::string_view kSummaryKey = "summary";
/// The computer of each session or summary line in a report of several computers: the first
/// column of the table and the CSV, a key of the JSON.
inline constexpr std::string_view kComputerKey = "computer";
inline constexpr char kComputerCaption[] = "\xBC\xC6\xCB\xE3\xBB\xFA";  // 计算机

/// The number of the JSON's layout, raised when a key changes its meaning or goes away (new keys
/// keep it).
inline constexpr int kJsonFormatVersion = 1;
