/*
 * Makes factories that try to open the chosen log, saved file or computer's logs afresh on each
 * call. When that yields no source, they return one whose Open fails and whose Problems hold the
 * reason, so callers handle both cases alike and need no null check.
 */
#include "mainwindow/saved_log_source.h"

#include <memory>

namespace {

/// A log that cannot be had: it opens with the reason MakeChosenLog gave.
class UnopenableLog : public EventSource {
  public:
    explicit UnopenableLog(ReadProblem problem) : problems_{std::move(problem)} {}
    bool Open() override { return false; }
    ReadStatus ReadOlder(LogEvent&) override { return ReadStatus::Failed; }
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "file"; }

  private:
    ReadProblems problems_;
};

}  // namespace

LogSourceFactory ChosenLogSource(const LogChoice& choice) {
    // Captured by copy, because the factory can be called long after the caller's choice is gone.
    return [choice]() -> std::unique_ptr<EventSource> {
        ReadProblem problem;
        std::unique_ptr<EventSource> source = MakeChosenLog(choice, problem);
        if (!source) return std::make_unique<UnopenableLog>(problem);
        return source;
    };
}

LogSourceFactory SavedLogSource(const std::string& path) {
    return ChosenLogSource({LogKind::File, path, {}, {}});
}

LogSourceFactory ComputerLogSource(const ComputerLogs& logs) {
    // Holds its own copy of logs, for the same reason as in ChosenLogSource.
    return [logs]() -> std::unique_ptr<EventSource> {
        ReadProblem problem;
        std::unique_ptr<EventSource> source = MakeComputerLog(logs, problem, 0);
        if (!source) return std::make_unique<UnopenableLog>(problem);
        return source;
    };
}

std::string SavedLogPath(const QString& path) { return path.toUtf8().toStdString(); }
