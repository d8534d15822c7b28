// Hostile log files given to vantor-report: exit status 3 with the sessions read before the
// damage, or 1 with the reason the file was refused; never a crash.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report_run.h"
#include "support/evt_writer.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kT0 = 1333771200;  // 2012-04-07 04:00 UTC

ReportRun JsonReportOf(const std::vector<uint8_t>& bytes) {
    ScratchFile file("hostile-report.log");
    WriteBytes(file.path(), bytes);
    return Report({"--format", FormatName(ReportKind::Json), "--offset", "0", file.path()});
}

// Two sessions, oldest record first.
const std::vector<EventRecordEntry> kTwoSessions = {
    {evt_id::kBoot, kT0, {}, 0},
    {evt_id::kShutdown, kT0 + 3600, {}, 0},
    {evt_id::kBoot, kT0 + 7200, {}, 0},
    {evt_id::kShutdown, kT0 + 10800, {}, 0},
};

std::vector<uint8_t> Changed(EvtImage image, uint32_t offset, uint32_t value) {
    image.Put32(offset, value);
    return image.bytes;
}

TEST(HostileReport, ExitsWithThreeForDamageAndOneForARefusedFile) {
    const EvtImage evt = BuildEvt(kTwoSessions);
    // The older session at the end of the buffer, the newer one after the wrap; the file ends
    // before the older one.
    const EvtImage wrapped = BuildEvt(
        kTwoSessions,
        {.maxSize = static_cast<uint32_t>(evt.bytes.size()) + 64,
         .oldestOffset = static_cast<uint32_t>(evt.bytes.size()) + 64 - evt.offsets[2] + 0x30});
    const std::vector<uint8_t> wrappedCutShort(wrapped.bytes.begin(),
                                               wrapped.bytes.begin() + wrapped.offsets[0]);
    EvtImage emptyAsWindowsWritesIt = BuildEvt({}, {.maxSize = 0x10000});
    emptyAsWindowsWritesIt.Put32(28, 0);
    emptyAsWindowsWritesIt.Put32(emptyAsWindowsWritesIt.eofOffset + 32, 0);
    const std::vector<WtmpEntry> wtmp = {BootEntry(kT0), ShutdownEntry(kT0 + 3600),
                                         BootEntry(kT0 + 7200)};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int status;
        std::size_t sessions;  ///< in the report printed; none is printed for status 1
        const char* err;       ///< part of the message; empty for none
    } cases[] = {
        {"sound", evt.bytes, 0, 2, ""},
        {"older shutdown's leading length disagrees", Changed(evt, evt.offsets[1], 0x1000), 3, 1,
         "reading stopped: stopped at offset 0x"},
        {"newest record's length is 4 GiB", Changed(evt, evt.eofOffset - 4, 0xFFFFFFFF), 3, 0,
         "runs past"},
        {"wrapped and cut short before the wrap", wrappedCutShort, 3, 1,
         "reaches past the end of the file, cut short at"},
        {"cut short in its free space", Changed(evt, 32, 0x7FFFFFFF), 0, 2, ""},
        {"empty, as Windows writes it", emptyAsWindowsWritesIt.bytes, 0, 0, "holds no records"},
        {"wtmp with a partial last record", EncodeWtmp(wtmp, 383), 0, 2, "partial record of 383"},
        {"wtmp shorter than one record", EncodeWtmp({}, 383), 1, 0, "is not a recognised log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportRun run = JsonReportOf(c.bytes);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (*c.err == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        }
        if (c.status == 1) {
            EXPECT_EQ(run.out, "");
            continue;
        }
        const auto report = nlohmann::json::parse(run.out);
        EXPECT_EQ(report["complete"], c.status == 0);
        EXPECT_EQ(report["sessions"].size(), c.sessions);
    }
}

}  // namespace
