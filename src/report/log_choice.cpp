#include "report/log_choice.h"

#include "history/logs/local_system_log.h"
#include "history/logs/log_file.h"
#include "history/logs/login/journal_log.h"

namespace {

constexpr char kStandardInput[] = "-";

}  // namespace

LogOrigin LogChoice::Origin() const {
    return kind == LogKind::ThisComputer || kind == LogKind::Journal ? LogOrigin::Live
                                                                     : LogOrigin::Saved;
}

LogChoice ChooseLog(const LogArguments& arguments, StandardInputUse input) {
    if (arguments.journal) return {LogKind::Journal, {}};
    if (!arguments.journalFolder.empty()) return {LogKind::JournalFolder, arguments.journalFolder};
    const bool dash = input != StandardInputUse::None && arguments.file == kStandardInput;
    const bool pipe = input == StandardInputUse::DashOrPipe && arguments.file.empty();
    if (dash || pipe) return {LogKind::StandardInput, {}};
    if (arguments.file.empty()) return {LogKind::ThisComputer, {}};
    return {LogKind::File, arguments.file};
}

std::unique_ptr<EventSource> MakeChosenLog(const LogChoice& choice, ReadProblem& problem,
                                           const std::string& inputCopy) {
    std::unique_ptr<EventSource> source;
    switch (choice.kind) {
        case LogKind::ThisComputer:
            return MakeLocalSystemLog();
        case LogKind::File:
            return OpenLogFile(choice.path, problem);
        case LogKind::StandardInput:
            return OpenLogFile(inputCopy, problem);
        case LogKind::Journal:
        case LogKind::JournalFolder:
            source = MakeJournalLog(choice.path);
            if (!source) problem = {ProblemCode::NoJournalHere};
            return source;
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
