#include <gtest/gtest.h>
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "history/logs/live/system_log_source.h"
#include "history/logs/live/windows_event_log_api.h"
#include "history/logs/local_system_log.h"
#include "history/scan/event_scan.h"
#include "support/event_record_writer.h"
#include "support/problem_text_checks.h"
#include "support/scripted_event_log_api.h"

namespace {

// Wine's ntdll exports wine_get_version and that of Windows does not. GetModuleHandleA adds no
// reference to the module, so there is nothing to free.
bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The real calls, counted on the way through.
class CountingApi : public EventLogApi {
  public:
    Handle Open(const char* sourceName) override {
        // Kept so that a test can compare it with the handles later passed to Close.
        opened = real.Open(sourceName);
        return opened;
    }
    bool Read(Handle log, uint32_t flags, uint32_t recordOffset, uint8_t* buffer,
              uint32_t bytesToRead, uint32_t& bytesRead, uint32_t& bytesNeeded) override {
        ++reads;
        return real.Read(log, flags, recordOffset, buffer, bytesToRead, bytesRead, bytesNeeded);
    }
    uint32_t LastError() override { return real.LastError(); }
    bool LookupAccountOfSid(std::span<const uint8_t> sid, char* name, uint32_t& nameSize,
                            char* domain, uint32_t& domainSize) override {
        return real.LookupAccountOfSid(sid, name, nameSize, domain, domainSize);
    }
    void Close(Handle log) override {
        closed.push_back(log);
        real.Close(log);
    }

    EventLogApi& real = WindowsEventLogApi();
    Handle opened = nullptr;
    int reads = 0;
    std::vector<Handle> closed;
};

// Records from a script, accounts from LookupAccountSidA.
class ScriptedLogRealAccounts : public ScriptedEventLogApi {
  public:
    using ScriptedEventLogApi::ScriptedEventLogApi;
    bool LookupAccountOfSid(std::span<const uint8_t> sid, char* name, uint32_t& nameSize,
                            char* domain, uint32_t& domainSize) override {
        // Noted before the call, because both sizes are references that the lookup can overwrite.
        lookups.push_back({{sid.begin(), sid.end()}, nameSize, domainSize});
        return WindowsEventLogApi().LookupAccountOfSid(sid, name, nameSize, domain, domainSize);
    }
};

TEST(WindowsSystemLog, ReadsToItsEndThenReleasesTheBufferAndClosesTheHandle) {
    CountingApi api;
    {
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open()) << EnglishText(source.Problems());
        ASSERT_NE(api.opened, nullptr);
        LogEvent record;
        ReadStatus status;
        long records = 0;
        while ((status = source.ReadOlder(record)) == ReadStatus::Record) ++records;
        EXPECT_EQ(status, ReadStatus::End) << EnglishText(source.Problems());
        EXPECT_EQ(EnglishText(source.Problems()), "");
        EXPECT_EQ(source.BufferBytes(), 0u);
        EXPECT_EQ(api.closed, std::vector<EventLogApi::Handle>{api.opened});
        if (RunningUnderWine()) {
            EXPECT_EQ(records, 0) << "Wine keeps no System log";
        }
    }
    EXPECT_EQ(api.closed.size(), 1u) << "closed once, not again when destroyed";
}

TEST(WindowsSystemLog, TheLocalLogIsTheSystemLogAndScansToItsEnd) {
    EXPECT_EQ(LocalSystemLogPath(), "");
    const auto log = MakeLocalSystemLog();
    EXPECT_STREQ(log->Kind(), "system");
    TSessionList history;
    history.append();
    const ScanOutcome outcome = ScanEventLog(*log, LocalTimeRule::Fixed(480), history);
    EXPECT_TRUE(outcome.opened) << EnglishText(outcome.problem);
    EXPECT_TRUE(outcome.complete) << EnglishText(outcome.problem);
    if (RunningUnderWine()) {
        EXPECT_TRUE(history.empty());
    }
}

TEST(WindowsAccountLookup, WellKnownAccountsByNameTheServiceOnesDropped) {
    const struct {
        std::vector<uint32_t> subAuthorities;
        const char* name;
        bool kept;
    } cases[] = {
        {{18}, "SYSTEM", false},
        {{19}, "LOCAL SERVICE", false},
        {{20}, "NETWORK SERVICE", true},
    };
    for (const auto& c : cases) {
        const auto sid = SidBytes(5, c.subAuthorities);
        ScriptedLogRealAccounts api({EventRecordBytes(7035, 1000, sid)});
        SystemLogSource source(api);
        ASSERT_TRUE(source.Open());
        LogEvent record;
        ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
        EXPECT_EQ(record.user, c.name);

        ScriptedLogRealAccounts scanned({EventRecordBytes(7035, 1000, sid)});
        SystemLogSource scannedSource(scanned);
        TSessionList history;
        ScanEventLog(scannedSource, LocalTimeRule::Fixed(0), history);
        EXPECT_EQ(history.count(), c.kept ? 1u : 0u) << c.name;
    }
}

TEST(WindowsAccountLookup, ASidRunningPastTheRecordIsNotLookedUp) {
    const auto system = SidBytes(5, {18});
    ScriptedLogRealAccounts api({EventRecordBytes(7035, 1000, system, 64)});
    SystemLogSource source(api);
    ASSERT_TRUE(source.Open());
    LogEvent record;
    ASSERT_EQ(source.ReadOlder(record), ReadStatus::Record);
    EXPECT_EQ(record.user, "N/A");
    EXPECT_TRUE(api.lookups.empty());
}

TEST(WindowsAccountLookup, TheBindingRefusesWhatIsNoSidOrDoesNotFit) {
    auto badRevision = SidBytes(5, {18});
    // Byte 0 of a SID is its revision, which has to be 1.
    badRevision[0] = 2;
    auto countPastBytes = SidBytes(5, {18});
    // Byte 1 counts the sub-authorities of four bytes each that follow the first eight bytes. A
    // count of 2 claims 16 bytes where 12 are given, so trusting it would read past the end.
    countPastBytes[1] = 2;
    // The 100 bytes of 1 have a valid revision and count, so their length alone gives them away:
    // the longest SID, with 15 sub-authorities, has 68. A name size of 7 holds the six letters of
    // SYSTEM and the closing zero.
    const struct {
        std::vector<uint8_t> sid;
        uint32_t nameSize;
        bool found;
        const char* why;
    } cases[] = {
        {SidBytes(5, {18}), 261, true, "sound"},
        {{}, 261, false, "no bytes"},
        {badRevision, 261, false, "revision 2"},
        {countPastBytes, 261, false, "count past the bytes given"},
        {std::vector<uint8_t>(100, 1), 261, false, "longer than any SID"},
        {SidBytes(5, {18}), 7, true, "just room for the zero"},
    };
    for (const auto& c : cases) {
        // One byte in, so the SID sits where no DWORD may.
        std::vector<uint8_t> held(1 + c.sid.size());
        std::copy(c.sid.begin(), c.sid.end(), held.begin() + 1);
        // Both arrays have the largest size used in the table, so a case can claim a smaller
        // buffer but not a larger one.
        char name[261] = {}, domain[261] = {};
        uint32_t nameSize = c.nameSize, domainSize = 261;
        const bool found = WindowsEventLogApi().LookupAccountOfSid(std::span(held).subspan(1), name,
                                                                   nameSize, domain, domainSize);
        EXPECT_EQ(found, c.found) << c.why;
        // The name is compared only after success, since a refused lookup promises nothing about
        // the buffer.
        if (found) {
            EXPECT_STREQ(name, "SYSTEM") << c.why;
        }
    }
}

}  // namespace
