#include "history/logs/login/posix_journal_source.h"

#include <systemd/sd-journal.h>
#include <systemd/sd-messages.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "history/event_codes.h"
#include "history/logs/login/journal_log.h"

namespace {

constexpr char kBootIdField[] = "_BOOT_ID";
constexpr char kByRoot[] = "_UID=0";
constexpr char kShutdownMessage[] = "MESSAGE_ID=" SD_MESSAGE_SHUTDOWN_STR;
constexpr char kSessionStartMessage[] = "MESSAGE_ID=" SD_MESSAGE_SESSION_START_STR;
constexpr char kSessionStopMessage[] = "MESSAGE_ID=" SD_MESSAGE_SESSION_STOP_STR;
constexpr char kSleepStartMessage[] = "MESSAGE_ID=" SD_MESSAGE_SLEEP_START_STR;
constexpr char kSleepReturnMessage[] = "MESSAGE_ID=" SD_MESSAGE_SLEEP_STOP_STR;
constexpr char kByLogind[] = "_COMM=systemd-logind";
constexpr char kLogind[] = "systemd-logind";
constexpr char kSleeper[] = "systemd-sleep";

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

/// This computer's journal for an empty directory, else the journal files of directory; r the
/// result of libsystemd's open, a negative errno when it fails.
Journal OpenJournal(const std::string& directory, int& r) {
    sd_journal* raw = nullptr;
    r = directory.empty() ? sd_journal_open(&raw, SD_JOURNAL_LOCAL_ONLY | SD_JOURNAL_SYSTEM)
                          : sd_journal_open_directory(&raw, directory.c_str(), 0);
    return Journal(raw);
}

/// The _HOSTNAME of the journal's newest entry: the computer it belongs to, as a Windows log
/// belongs to the one its newest record names. Empty when it names none.
std::string NewestHostname(sd_journal* journal) {
    if (sd_journal_seek_tail(journal) < 0 || sd_journal_previous(journal) <= 0) return {};
    return Field(journal, "_HOSTNAME").value_or("");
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

/// An entry of a boot that makes or names sessions: logind's session start or end, or
/// systemd-sleep's sleep or return from one.
struct BootEntry {
    enum class Kind { Login, Logout, Sleep, Return } kind;
    uint64_t micros;
    std::string text;     ///< the login's user, the sleep's SLEEP
    std::string session;  ///< logind's SESSION_ID of a login or logout
};

/// The users of a boot still logged in, oldest first, by logind's sessions.
class OpenSessions {
  public:
    // No more than a session keeps users, so that no journal can make the list grow without
    // bound; the oldest give way.
    static constexpr std::size_t kMost = 64;

    void Login(const BootEntry& entry) {
        open_.push_back(entry);
        if (open_.size() > kMost) open_.erase(open_.begin());
    }
    void Logout(const BootEntry& entry) {
        const auto same = std::find_if(open_.begin(), open_.end(), [&](const BootEntry& e) {
            return e.session == entry.session;
        });
        if (same != open_.end()) open_.erase(same);
    }
    const std::vector<BootEntry>& Users() const { return open_; }

  private:
    std::vector<BootEntry> open_;
};

/// A boot of the journal: its first and last entries' times, whether logind wrote its shutdown,
/// and its entries in the journal's order.
struct Boot {
    uint64_t first = 0, last = 0;
    bool clean = false;
    std::vector<BootEntry> entries;
};

/// The value of a "FIELD=value" match; empty for a text without '='.
std::string_view IdOfMatch(std::string_view match) {
    const std::size_t equals = match.find('=');
    return equals == std::string_view::npos ? std::string_view() : match.substr(equals + 1);
}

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

std::string JournalComputer(const std::string& directory) {
    int r = 0;
    const Journal journal = OpenJournal(directory, r);
    return r < 0 ? std::string() : NewestHostname(journal.get());
}

JournalSource::JournalSource(std::string directory)
    : GatheredSource(Order::AsAdded), directory_(std::move(directory)) {}

bool JournalSource::Gather(ReadProblem& problem, ReadProblems& damage) {
    int r = 0;
    const Journal journal = OpenJournal(directory_, r);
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
    SetComputer(NewestHostname(journal.get()));

    const std::vector<std::string> matches = BootMatches(journal.get(), damage);
    std::map<std::string, Boot, std::less<>> boots;
    Walk walk(journal.get(), damage);
    for (const std::string& match : matches) {
        if (walk.failed() || !walk.Match({match})) break;
        const auto first = walk.Edge(true);
        const auto last = walk.Edge(false);
        if (!first || !last) continue;
        if (!walk.Match({match, kShutdownMessage, kByLogind, kByRoot})) break;
        boots[std::string(IdOfMatch(match))] = {*first, *last, walk.Edge(true).has_value(), {}};
    }
    // Each entry goes to the boot that wrote it, in the journal's order within that boot: a
    // clock that started ahead and was set back later moves neither its logins nor its sleeps
    // into another boot.
    if (!walk.failed() && walk.Match({kSessionStartMessage, kSessionStopMessage, kSleepStartMessage,
                                      kSleepReturnMessage, kByRoot})) {
        sd_journal_seek_head(journal.get());
        while (walk.Next()) {
            const auto time = walk.Time();
            const auto bootId = Field(journal.get(), kBootIdField);
            const auto program = Field(journal.get(), "_COMM");
            const auto message = Field(journal.get(), "MESSAGE_ID");
            const auto boot = bootId ? boots.find(*bootId) : boots.end();
            if (!time || boot == boots.end() || !program || !message) continue;
            std::vector<BootEntry>& entries = boot->second.entries;
            const std::string id = "MESSAGE_ID=" + *message;
            const std::string session = Field(journal.get(), "SESSION_ID").value_or("");
            if (id == kSessionStartMessage && *program == kLogind) {
                if (auto user = Field(journal.get(), "USER_ID")) {
                    entries.push_back({BootEntry::Kind::Login, *time, std::move(*user), session});
                }
            } else if (id == kSessionStopMessage && *program == kLogind) {
                entries.push_back({BootEntry::Kind::Logout, *time, {}, session});
            } else if (id == kSleepStartMessage && *program == kSleeper) {
                entries.push_back({BootEntry::Kind::Sleep,
                                   *time,
                                   Field(journal.get(), "SLEEP").value_or(""),
                                   {}});
            } else if (id == kSleepReturnMessage && *program == kSleeper) {
                entries.push_back({BootEntry::Kind::Return, *time, {}, {}});
            }
        }
    }
    // The boots follow one another by their first entries, as journalctl lists them.
    std::vector<const Boot*> ordered;
    for (const auto& [id, boot] : boots) ordered.push_back(&boot);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Boot* a, const Boot* b) { return a->first < b->first; });
    for (const Boot* boot : ordered) {
        Add(kBootEvent, boot->first, 0, {});
        OpenSessions open;
        for (const BootEntry& entry : boot->entries) {
            switch (entry.kind) {
                case BootEntry::Kind::Login:
                    Add(kServiceControlEvent, entry.micros, 0, entry.text, {{}, {}, entry.session});
                    open.Login(entry);
                    break;
                case BootEntry::Kind::Logout:
                    if (!entry.session.empty()) {
                        Add(event_codes::kLoginLogLogout, entry.micros, 0, std::nullopt,
                            {{}, {}, entry.session});
                    }
                    open.Logout(entry);
                    break;
                case BootEntry::Kind::Sleep:
                    Add(event_codes::kSystemdSleepStart, entry.micros, 0, entry.text);
                    break;
                case BootEntry::Kind::Return:
                    Add(event_codes::kSystemdSleepReturn, entry.micros, 0);
                    // Who was logged in when the system slept is still, once it is back.
                    for (const BootEntry& user : open.Users()) {
                        Add(kServiceControlEvent, entry.micros, 0, user.text,
                            {{}, {}, user.session});
                    }
                    break;
            }
        }
        if (boot->clean) Add(kShutdownEvent, boot->last, 0, {});
    }
    return true;
}
