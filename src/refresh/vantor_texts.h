#pragma once

#include <string>

#include "history/time/durations.h"

/// The texts of the main window, code page 936, in the order the window assigns them.
struct VantorTexts {
    std::string FHomePageUrl;
    std::string FUpdateUrl;
    DurationSuffixes suffixes;  ///< of days, hours, minutes and seconds in run times and uptime
    std::string FRecordsLabel;
    std::string FDaysLabel;
    std::string FTotalLabel;
    std::string FHoursUnit;
    std::string FAverageLabel;
    std::string FAverageUnit;
    std::string FStatusRunning;
    std::string FStatusRunningWhenSaved;  ///< FStatusRunning's place in a saved log
    std::string FStatusNormal;
    std::string FStatusAbnormal;
    std::string FStatusNoBoot;
    std::string FStatusSleep;
    std::string FStatusHibernate;
    /// The tooltips of the list's cells: the shutdown cell of a last-alive time, and the
    /// captions of a shutdown's detail and of a user's terminal and host.
    std::string FLastAliveTip;
    std::string FDetailProcess;
    std::string FDetailUser;
    std::string FDetailType;
    std::string FDetailReason;
    std::string FDetailComment;
    std::string FUserTerminal;
    std::string FUserHost;
    /// The run-time cell's tooltip of a session whose shutdown is earlier than its boot.
    std::string FClockSetBackTip;
    /// The run-time cell's tooltip of a session whose clock was changed while it ran: set
    /// forward or back, the change as a duration, then that it was left out of the run time.
    std::string FClockForwardTip;
    std::string FClockBackTip;
    std::string FClockChangeLeftOut;
    /// Before the run-time cell's off time since the session before ended.
    std::string FOffTimeTip;
    /// The tips of the per-day chart's bars: a day with no known run time, and one with some
    /// known and some not.
    std::string FUnknownRunTime;
    std::string FPartlyUnknownRunTime;
    std::string FPartlyUnknownSignIn;  ///< after an account's known time in its bar's tip
    std::string FWeekFrom;             ///< after a week's Monday in its bar's tip
    /// The user cell's tooltip: before an account's signed-in time in the session, and after
    /// one it was signed in for longer.
    std::string FSignedInTip;
    std::string FAtLeast;
    /// The figures' tooltips: 总计 and 平均 with their exact values.
    std::string FTotalTip;
    std::string FAverageTip;
    std::string FFigureHourUnit;
    std::string FPerSessionUnit;
    /// The chooser of a computer among several logs: its caption, and each computer's figures
    /// after its name, %1 its sessions and %2 its total hours.
    std::string FComputerCaption;
    std::string FComputerFigures;
    /// The notice of several logs read: %1 the logs, %2 the computers, %3 the files skipped;
    /// and of files and folders that hold none.
    std::string FSeveralLogsRead;
    std::string FNoLogChosen;
};

/// The maker's site, the one place the addresses are kept.
inline constexpr char kHomePageUrl[] = "https://vantor.example.com";
inline constexpr char kMailAddress[] = "support@vantor.example.com";

/// The texts as the window holds them.
const VantorTexts& DefaultVantorTexts();
