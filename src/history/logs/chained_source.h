#pragma once

#include <memory>
#include <string>

#include "history/logs/event_source.h"

/// Two logs read as one: every record of newer, then those of older, as when a rotated wtmp
/// (wtmp.1) holds the month before the current file. older is opened when newer ends; a
/// failure of either stops reading with its reason.
class ChainedSource : public EventSource {
  public:
    ChainedSource(std::unique_ptr<EventSource> newer, std::unique_ptr<EventSource> older);

    bool Open() override;
    ReadStatus ReadOlder(LogEvent& event) override;
    /// The reason of the log read now; once the older is read to its end without a word,
    /// what the newer skipped.
    const ReadProblems& Problems() const override {
        const ReadProblems& problems = current_->Problems();
        return problems.empty() ? newerRemark_ : problems;
    }
    /// The newer log's kind.
    const char* Kind() const override { return newer_->Kind(); }

  private:
    std::unique_ptr<EventSource> newer_;
    std::unique_ptr<EventSource> older_;
    EventSource* current_;
    ReadProblems newerRemark_;
};
