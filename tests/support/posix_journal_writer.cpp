#include "support/posix_journal_writer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Debian's place for it (package systemd-journal-remote).
constexpr char kJournalRemote[] = "/lib/systemd/systemd-journal-remote";
constexpr char kShutdownMessageId[] = "98268866d1d54a499c4e98921d93bc40";
constexpr char kSessionStartMessageId[] = "8d45620c1a4348dbb17410da57c60c66";
constexpr char kSessionStopMessageId[] = "3354939424b4456d9802ca8333ed424a";
constexpr char kSleepStartMessageId[] = "6bbd95ee977941e497c48be27c254128";
constexpr char kSleepReturnMessageId[] = "8811e6df2a8e40f58a94cea26f8ebf14";

JournalEntry RootEntry(std::string bootId, uint32_t time, const char* program,
                       const char* messageId, std::string message) {
    return {time,
            std::move(bootId),
            {{"_UID", "0"},
             {"_PID", "512"},
             {"_COMM", program},
             {"MESSAGE_ID", messageId},
             {"MESSAGE", std::move(message)}}};
}

JournalEntry LogindEntry(std::string bootId, uint32_t time, const char* messageId,
                         std::string message) {
    return RootEntry(std::move(bootId), time, "systemd-logind", messageId, std::move(message));
}

}  // namespace

JournalEntry PlainEntry(std::string bootId, uint32_t time, std::string message) {
    return {time,
            std::move(bootId),
            {{"_UID", "0"}, {"_PID", "1"}, {"_COMM", "systemd"}, {"MESSAGE", std::move(message)}}};
}

JournalEntry LogindShutdown(std::string bootId, uint32_t time) {
    return LogindEntry(std::move(bootId), time, kShutdownMessageId, "System is powering down.");
}

JournalEntry LogindSessionStart(std::string bootId, uint32_t time, std::string user) {
    // The message copies user here, so it has to be built before USER_ID moves the string away
    // below.
    JournalEntry entry = LogindEntry(std::move(bootId), time, kSessionStartMessageId,
                                     "New session 1 of user " + user + ".");
    entry.fields.emplace_back("SESSION_ID", "1");
    entry.fields.emplace_back("USER_ID", std::move(user));
    return entry;
}

JournalEntry LogindSessionStop(std::string bootId, uint32_t time, std::string user,
                               std::string id) {
    JournalEntry entry =
        LogindEntry(std::move(bootId), time, kSessionStopMessageId, "Removed session " + id + ".");
    entry.fields.emplace_back("SESSION_ID", std::move(id));
    entry.fields.emplace_back("USER_ID", std::move(user));
    return entry;
}

JournalEntry SleepStart(std::string bootId, uint32_t time, std::string kind) {
    JournalEntry entry = RootEntry(std::move(bootId), time, "systemd-sleep", kSleepStartMessageId,
                                   "Performing sleep operation '" + kind + "'...");
    entry.fields.emplace_back("SLEEP", std::move(kind));
    return entry;
}

JournalEntry SleepReturn(std::string bootId, uint32_t time, std::string kind) {
    JournalEntry entry = RootEntry(std::move(bootId), time, "systemd-sleep", kSleepReturnMessageId,
                                   "System returned from sleep operation '" + kind + "'.");
    entry.fields.emplace_back("SLEEP", std::move(kind));
    return entry;
}

// Works on its own copy, so the caller's entry stays as it was. A field already there keeps its
// place in the order, and only the first of that name changes.
JournalEntry With(JournalEntry entry, const std::string& field, std::string value) {
    for (auto& [name, old] : entry.fields) {
        if (name == field) {
            old = std::move(value);
            return entry;
        }
    }
    entry.fields.emplace_back(field, std::move(value));
    return entry;
}

void WriteJournal(const std::string& directory, const std::vector<JournalEntry>& entries) {
    namespace fs = std::filesystem;
    fs::create_directories(directory);
    const std::string exportPath = (fs::path(directory) / "entries.export").string();
    {
        // The inner block closes the stream, so the text is fully on disk before the command reads
        // it.
        std::ofstream out(exportPath, std::ios::binary);
        // Counts entries, not time: they get 1 s, 2 s, 3 s and so on, rising even where the real
        // times or boots go backwards.
        uint64_t monotonic = 1;
        for (const JournalEntry& entry : entries) {
            // Widened first, since a present-day time in microseconds does not fit 32 bits.
            out << "__REALTIME_TIMESTAMP=" << uint64_t{entry.time} * 1000000 << '\n'
                << "__MONOTONIC_TIMESTAMP=" << monotonic++ * 1000000 << '\n'
                << "_BOOT_ID=" << entry.bootId << '\n';
            for (const auto& [name, value] : entry.fields) out << name << '=' << value << '\n';
            // An empty line ends an entry in the export format.
            out << '\n';
        }
        if (!out) throw std::runtime_error("cannot write " + exportPath);
    }
    const std::string journal = (fs::path(directory) / "system.journal").string();
    const std::string command = std::string(kJournalRemote) + " --output='" + journal + "' - < '" +
                                exportPath + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    fs::remove(exportPath);
    // The exit status alone is not trusted: the journal must also be there.
    if (status != 0 || !fs::exists(journal)) {
        throw std::runtime_error("systemd-journal-remote could not write " + journal);
    }
}
