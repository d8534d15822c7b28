/*
 * Gathers report text in memory and passes it to the stream, turning a refused write or flush into
 * ReportWriteError. Clearing errno before each stream call keeps an older error from being
 * reported as the reason.
 */
#include "report/report_output.h"

#include <cerrno>

#include "report/standard_streams.h"

namespace {

[[noreturn]] void ThrowWriteError() {
    const WriteFailure failure = LastWriteFailure();
    throw ReportWriteError("cannot write the report: " + failure.reason, failure.brokenPipe);
}

}  // namespace

// The extra 4096 bytes take the text that runs past kFlushSize before FlushWhenFull is called.
ReportOutput::ReportOutput(std::ostream& out) : out_(out) { pending_.reserve(kFlushSize + 4096); }

void ReportOutput::Pass() {
    errno = 0;
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    if (!out_) ThrowWriteError();
    pending_.clear();
}

void ReportOutput::Flush() {
    Pass();
    FlushChecked(out_);
}

void FlushChecked(std::ostream& out) {
    errno = 0;
    out.flush();
    if (!out) ThrowWriteError();
}
