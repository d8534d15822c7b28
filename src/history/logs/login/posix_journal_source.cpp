#include "history/logs/login/posix_journal_source.h"

#include <systemd/sd-journal.h>
#include <systemd/sd-messages.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "history/event_codes.h"

namespace {

constexpr char kBootIdField[] = "_BOOT_ID";
constexpr char kByRoot[] = "_UID=0";
constexpr char kShutdownMessage[] = "MESSAGE_ID=" SD_MESSAGE_SHUTDOWN_STR;
constexpr char kSessionStartMessage[] = "MESSAGE_ID=" SD_MESSAGE_SESSION_START_STR;
constexpr char kByLogind[] = "_COMM=systemd-logind";

struct JournalCloser {
    void operator()(sd_journal* journal) const { sd_journal_close(journal); }
};
using Journal = std::unique_ptr<sd_journal, JournalCloser>;

/// The problem of code for libsystemd's result r, a negative errno.
ReadProblem JournalProblem(ProblemCode code, int r) { return SystemErrorProblem(code, -r); }

/// The value of field in the current entry; nothing when it has none.
std::optional<std::string> Field(sd_journal* journal, const char* field) {
    const void* data = nullptr;
    std::size_t size = 0;
    if (sd_journal_get_data(journal, field, &data, &size) < 0) return std::nullopt;
    const std::string_view entry(static_cast<const char*>(data), size);
    const std::size_t prefix = std::strlen(field) + 1;  // "FIELD="
    if (entry.size() < prefix) return std::nullopt;
    return std::string(entry.substr(prefix));
}

/// Steps through the entries of the journal that match; the problem of the first step that
/// fails is kept in problems.
class Walk {
  public:
    Walk(sd_journal* journal, ReadProblems& problems) : journal_(journal), problems_(problems) {}

    bool Match(std::initializer_list<std::string_view> matches) {
        sd_journal_flush_matches(journal_);
        for (std::string_view match : matches) {
            if (const int r = sd_journal_add_match(journal_, match.data(), match.size()); r < 0) {
                ReadProblem problem = JournalProblem(ProblemCode::JournalCannotMatch, r);
                problem.name = match;
                return Fail(std::move(problem));
            }
        }
        return true;
    }
    /// The realtime of the first (or last) entry that matches; nothing when none does or on a
    /// failure.
    std::optional<uint64_t> Edge(bool first) {
        int r = first ? sd_journal_seek_head(journal_) : sd_journal_seek_tail(journal_);
        if (r >= 0) r = first ? sd_journal_next(journal_) : sd_journal_previous(journal_);
        if (r <= 0) {
            if (r < 0) Fail(JournalProblem(ProblemCode::JournalCannotRead, r));
            return std::nullopt;
        }
        return Time();
    }
    /// Steps to the next matching entry from the head; false at the end or on a failure.
    bool Next() {
        const int r = sd_journal_next(journal_);
        if (r < 0) Fail(JournalProblem(ProblemCode::JournalCannotRead, r));
        return r > 0;
    }
    std::optional<uint64_t> Time() {
        uint64_t micros = 0;
        if (const int r = sd_journal_get_realtime_usec(journal_, &micros); r < 0) {
            Fail(JournalProblem(ProblemCode::JournalCannotReadTime, r));
            return std::nullopt;
        }
        return micros;
    }
    bool failed() const { return !problems_.empty(); }

  private:
    bool Fail(ReadProblem problem) {
        if (problems_.empty()) problems_.push_back(std::move(problem));
        return false;
    }
    sd_journal* journal_;
    ReadProblems& problems_;
};

/// The boot IDs of the journal, as "_BOOT_ID=..." matches.
std::vector<std::string> BootMatches(sd_journal* journal, ReadProblems& problems) {
    std::vector<std::string> boots;
    if (const int r = sd_journal_query_unique(journal, kBootIdField); r < 0) {
        problems.push_back(JournalProblem(ProblemCode::JournalCannotListBoots, r));
        return boots;
    }
    const void* data = nullptr;
    std::size_t size = 0;
    SD_JOURNAL_FOREACH_UNIQUE(journal, data, size) {
        boots.emplace_back(static_cast<const char*>(data), size);
    }
    return boots;
}

}  // namespace

JournalSource::JournalSource(std::string directory) : directory_(std::move(directory)) {}

bool JournalSource::Gather(ReadProblem& problem, ReadProblems& damage) {
    sd_journal* raw = nullptr;
    const int r = directory_.empty()
                      ? sd_journal_open(&raw, SD_JOURNAL_LOCAL_ONLY | SD_JOURNAL_SYSTEM)
                      : sd_journal_open_directory(&raw, directory_.c_str(), 0);
    const Journal journal(raw);
    if (r < 0) {
        problem = JournalProblem(ProblemCode::JournalCannotOpen, r);
        return false;
    }
    // Like journalctl, say so when there is nothing to read: no journal files, or none with
    // entries.
    if (sd_journal_seek_head(journal.get()) < 0 || sd_journal_next(journal.get()) <= 0) {
        problem = {ProblemCode::JournalEmpty};
        return false;
    }

    const std::vector<std::string> boots = BootMatches(journal.get(), damage);
    Walk walk(journal.get(), damage);
    for (std::size_t i = 0; i < boots.size() && !walk.failed(); ++i) {
        const auto order = static_cast<int64_t>(i);
        if (!walk.Match({boots[i]})) break;
        const auto first = walk.Edge(true);
        const auto last = walk.Edge(false);
        if (!first || !last) continue;
        Add(kBootEvent, *first, order, {});
        if (!walk.Match({boots[i], kShutdownMessage, kByLogind, kByRoot})) break;
        if (walk.Edge(true)) Add(kShutdownEvent, *last, order, {});
    }
    // Sessions are ordered among themselves by their time alone.
    if (!walk.failed() && walk.Match({kSessionStartMessage, kByLogind, kByRoot})) {
        sd_journal_seek_head(journal.get());
        while (walk.Next()) {
            const auto time = walk.Time();
            const auto user = Field(journal.get(), "USER_ID");
            if (time && user) Add(kServiceControlEvent, *time, 0, *user);
        }
    }
    return true;
}
