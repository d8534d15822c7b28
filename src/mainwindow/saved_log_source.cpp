#include "mainwindow/saved_log_source.h"

#include <memory>

#include "history/event_codes.h"
#include "history/logs/log_file.h"

namespace {

/// A saved log that can no longer be opened as one: it opens with the reason OpenLogFile gave.
class UnopenableLog : public EventSource {
  public:
    explicit UnopenableLog(ReadProblem problem) : problems_{std::move(problem)} {}
    bool Open() override { return false; }
    ReadStatus ReadOlder(LogRecord&) override { return ReadStatus::Failed; }
    std::string UserOfLastRecord() override { return kNoAccountName; }
    const ReadProblems& Problems() const override { return problems_; }
    const char* Kind() const override { return "file"; }

  private:
    ReadProblems problems_;
};

}  // namespace

TFormVantor::SourceFactory SavedLogSource(const std::string& path) {
    return [path]() -> std::unique_ptr<EventSource> {
        ReadProblem problem;
        std::unique_ptr<EventSource> source = OpenLogFile(path, problem);
        if (!source) return std::make_unique<UnopenableLog>(problem);
        return source;
    };
}

std::string SavedLogPath(const QString& path) { return path.toUtf8().toStdString(); }
