/*
 * Turns checked command-line arguments into a LogChoice, then that choice into an event source and
 * the path a report shows. ChooseLog only compares strings and touches no file; MakeChosenLog does
 * the opening later and depends on which fields ChooseLog filled for each kind. A null source
 * means failure with the problem set, except for Logs, which leaves the problem untouched.
 */
#include "report/log_choice.h"

#include <string_view>
#include <utility>

#include "history/logs/local_system_log.h"
#include "history/logs/log_file.h"
#include "history/logs/login/journal_log.h"
#include "history/logs/login/sleep_split_source.h"

namespace {

constexpr char kStandardInput[] = "-";

/// The log of the file at path, split by the sleeps of the journal of folder unless it is
/// empty; nothing, with problem set, as MakeChosenLog says.
std::unique_ptr<EventSource> OpenWithSleeps(const std::string& path, const std::string& folder,
                                            ReadProblem& problem) {
    // The log is opened before the journal is looked at, so a bad file is reported as such even
    // when the folder is unusable too.
    std::unique_ptr<EventSource> log = OpenLogFile(path, problem);
    if (!log || folder.empty()) return log;
    const std::string_view kind = log->Kind();
    if (kind != "wtmp" && kind != "wtmpdb") {
        problem = {ProblemCode::SleepsOfLoginLogsOnly};
        return nullptr;
    }
    std::unique_ptr<EventSource> journal = MakeJournalLog(folder);
    if (!journal) {
        problem = {ProblemCode::NoJournalHere};
        return nullptr;
    }
    // SleepSplitSource takes two independent readers of the same log, so the file is opened twice.
    // This needs a path that can be read again, which a pipe could not give; standard input
    // therefore arrives here as its copy.
    std::unique_ptr<EventSource> ahead = OpenLogFile(path, problem);
    if (!ahead) return nullptr;
    return std::make_unique<SleepSplitSource>(std::move(log), std::move(ahead), std::move(journal));
}

}  // namespace

LogOrigin LogChoice::Origin() const {
    return kind == LogKind::ThisComputer || kind == LogKind::Journal ? LogOrigin::Live
                                                                     : LogOrigin::Saved;
}

LogChoice ChooseLog(const LogArguments& arguments, StandardInputUse input) {
    // The order of these tests sets precedence: the journal flag wins over files, and several
    // files win over a journal folder.
    if (arguments.journal) return {LogKind::Journal, {}, {}, {}};
    const std::vector<std::string>& files = arguments.files;
    if (files.size() > 1) return {LogKind::Logs, {}, {}, files};
    const std::string file = files.empty() ? std::string() : files.front();
    // Tested before the pipe, so a journal folder given alone is read even when standard input
    // happens to be a pipe.
    if (file.empty() && !arguments.journalFolder.empty()) {
        return {LogKind::JournalFolder, arguments.journalFolder, {}, {}};
    }
    // With None, "-" falls through to File. With Dash, "-" is standard input but no name means
    // this computer; with DashOrPipe, both mean standard input.
    const bool dash = input != StandardInputUse::None && file == kStandardInput;
    const bool pipe = input == StandardInputUse::DashOrPipe && file.empty();
    if (dash || pipe) return {LogKind::StandardInput, {}, arguments.journalFolder, {}};
    if (file.empty()) return {LogKind::ThisComputer, {}, {}, {}};
    return {LogKind::File, file, arguments.journalFolder, {}};
}

std::unique_ptr<EventSource> MakeChosenLog(const LogChoice& choice, ReadProblem& problem,
                                           const std::string& inputCopy) {
    std::unique_ptr<EventSource> source;
    switch (choice.kind) {
        case LogKind::ThisComputer:
            return MakeLocalSystemLog();
        case LogKind::File:
        case LogKind::StandardInput:
            return OpenWithSleeps(choice.kind == LogKind::File ? choice.path : inputCopy,
                                  choice.journalFolder, problem);
        case LogKind::Journal:
        case LogKind::JournalFolder:
            // For Journal the path is empty, as ChooseLog leaves it; only JournalFolder passes a
            // folder.
            source = MakeJournalLog(choice.path);
            if (!source) problem = {ProblemCode::NoJournalHere};
            return source;
        case LogKind::Logs:
            break;
    }
    return nullptr;
}

std::string ChosenLogPath(const LogChoice& choice) {
    switch (choice.kind) {
        case LogKind::ThisComputer:
            return LocalSystemLogPath();
        case LogKind::StandardInput:
            return kStandardInput;
        default:
            return choice.path;
    }
}
