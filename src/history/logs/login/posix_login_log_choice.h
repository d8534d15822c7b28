#pragma once

#include <memory>
#include <string>
#include <vector>

#include "history/logs/event_source.h"

/// Which of Linux's login logs a computer keeps, and the files read for it, newest first.
struct LoginLogChoice {
    enum class Kind { Wtmpdb, Wtmp, Journal } kind = Kind::Wtmp;
    std::vector<std::string> files;
    /// The journal's folder whose sleeps split a wtmpdb's or wtmp's sessions; empty for none.
    std::string journal;
};

/// The best login log present under root ("/" for this computer): wtmpdb's database
/// var/lib/wtmpdb/wtmp.db when it exists, else var/log/wtmp followed by its rotated
/// var/log/wtmp.1 when that exists, else the systemd journal's folder var/log/journal or
/// run/log/journal. var/log/wtmp alone when none exists, so that the failure to open it names
/// the file looked for. A wtmpdb or wtmp is split by the sleeps of that journal where it exists.
LoginLogChoice ChooseLoginLog(const std::string& root);

/// A source reading the files of choice as one log, with the sleeps of its journal where it
/// names one (SleepSplitSource), not yet opened.
std::unique_ptr<EventSource> MakeLoginLog(const LoginLogChoice& choice);
