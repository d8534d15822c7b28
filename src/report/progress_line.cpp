#include "report/progress_line.h"

#include <string>
#include <utility>

namespace {

constexpr char kEraseLine[] = "\r\x1b[K";  // back to the line's start, clear to its end

}  // namespace

ProgressLine::ProgressLine(std::ostream& terminal, std::string program,
                           std::chrono::milliseconds showAfter)
    : terminal_(terminal),
      program_(std::move(program)),
      started_(std::chrono::steady_clock::now()),
      showAfter_(showAfter) {}

ProgressLine::~ProgressLine() {
    if (shown_) terminal_ << kEraseLine << std::flush;
}

ReadProgress ProgressLine::Hook() {
    return [this](uint64_t done, uint64_t total) { Show(done, total); };
}

void ProgressLine::Show(uint64_t done, uint64_t total) {
    // Once all is read the line goes, so that what is written next starts a clean line.
    if (total != 0 && done >= total) {
        if (shown_) terminal_ << kEraseLine << std::flush;
        shown_ = false;
        return;
    }
    if (!shown_ && std::chrono::steady_clock::now() - started_ < showAfter_) return;
    const uint64_t figure = total == 0 ? done : done * 100 / total;
    if (shown_ && figure == figure_) return;
    shown_ = true;
    figure_ = figure;
    terminal_ << kEraseLine << program_ << ": reading the log, "
              << (total == 0 ? std::to_string(figure) + " read" : std::to_string(figure) + "%")
              << std::flush;
}
