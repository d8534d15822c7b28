/*
 * Reads two logs through one cursor, current_, which Open sets to the newer log and ReadOlder
 * moves to the older at the newer's End.
 */
#include "history/logs/chained_source.h"

#include <utility>

ChainedSource::ChainedSource(std::unique_ptr<EventSource> newer, std::unique_ptr<EventSource> older)
    : newer_(std::move(newer)), older_(std::move(older)), current_(newer_.get()) {}

bool ChainedSource::Open() {
    current_ = newer_.get();
    newerRemark_.clear();
    return newer_->Open();
}

ReadStatus ChainedSource::ReadOlder(LogEvent& event) {
    const ReadStatus status = current_->ReadOlder(event);
    if (status != ReadStatus::End || current_ == older_.get()) return status;
    // Kept before current_ moves, as Problems() then asks the older log.
    newerRemark_ = newer_->Problems();
    current_ = older_.get();
    if (!older_->Open()) return ReadStatus::Failed;
    return older_->ReadOlder(event);
}
