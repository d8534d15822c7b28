// vantor-report without --offset reads each record by this computer's zone rules at its own
// instant; with --offset, every record is shifted alike.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "history/time/local_clock.h"
#include "report_run.h"
#include "support/scoped_time_zone.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"
#include "support/zone_rule_checks.h"

namespace {

TEST(ReportZoneRules, WithoutAnOffsetEachRecordByItsOwnDate) {
    // The zone must be set before the cases are built, because the first one calls
    // ComputeLocalOffset, and it must stay set through both reports.
    ScopedTimeZone tz("America/New_York");
    // 08:10 to 17:35 on the wall clock of New York, in January (EST) and in July (EDT).
    ScratchFile file("seasons.wtmp");
    WriteWtmp(file.path(), std::vector<WtmpEntry>{BootEntry(UtcStamp(2024, 1, 15, 13, 10)),
                                                  ShutdownEntry(UtcStamp(2024, 1, 15, 22, 35)),
                                                  BootEntry(UtcStamp(2024, 7, 15, 12, 10)),
                                                  ShutdownEntry(UtcStamp(2024, 7, 15, 21, 35))});
    // Without options both boots read 08:10: 13:10 UTC less five hours in January, 12:10 UTC less
    // four in July. With a fixed -300 minutes January is unchanged, but July reads 12:10 less five
    // hours, 07:10, an hour behind the wall clock. The offset expected in the first case is
    // computed, since one number cannot stand for both seasons.
    const struct {
        std::vector<std::string> options;
        int32_t offsetMinutes;
        const char *julyBoot, *julyShutdown, *januaryBoot, *januaryShutdown;
    } cases[] = {
        {{},
         ComputeLocalOffset(),
         "2024-07-15 08:10:00",
         "2024-07-15 17:35:00",
         "2024-01-15 08:10:00",
         "2024-01-15 17:35:00"},
        {{"--offset", "-300"},
         -300,
         "2024-07-15 07:10:00",
         "2024-07-15 16:35:00",
         "2024-01-15 08:10:00",
         "2024-01-15 17:35:00"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> json = {"--format", FormatName(ReportKind::Json)},
                                 csv = {"--format", FormatName(ReportKind::Csv)};
        // Both formats get the same options and the same log, so they must agree on every time
        // checked below.
        for (auto* args : {&json, &csv}) {
            args->insert(args->end(), c.options.begin(), c.options.end());
            args->push_back(file.path());
        }
        const ReportRun jsonRun = Report(json);
        ASSERT_EQ(jsonRun.status, 0);
        const auto j = nlohmann::json::parse(jsonRun.out);
        EXPECT_EQ(j["offset_minutes"], c.offsetMinutes);
        ASSERT_EQ(j["sessions"].size(), 2u);
        // The newest session comes first, so index 0 is July although January was written to the
        // log first.
        EXPECT_EQ(j["sessions"][0]["boot"], c.julyBoot);
        EXPECT_EQ(j["sessions"][0]["shutdown"], c.julyShutdown);
        EXPECT_EQ(j["sessions"][1]["boot"], c.januaryBoot);
        EXPECT_EQ(j["sessions"][1]["shutdown"], c.januaryShutdown);
        for (const auto& session : j["sessions"]) {
            // 9 hours and 25 minutes are 32400 + 1500 = 33900 seconds. Boot and shutdown fall in
            // the same season, so both shift alike and the length is the same in every case.
            EXPECT_EQ(session["run_seconds"], 33900);
            EXPECT_EQ(session["run_time"], "9 时25 分");
        }

        const ReportRun csvRun = Report(csv);
        ASSERT_EQ(csvRun.status, 0);
        const std::string& lines = csvRun.out;
        // The commas at both ends make the search match whole columns. The empty column after the
        // run time is the user, as the log has no login record.
        EXPECT_NE(lines.find(std::string(",") + c.julyBoot + ',' + c.julyShutdown +
                             ",9 时25 分,,正常关机,33900,"),
                  std::string::npos)
            << lines;
        EXPECT_NE(lines.find(std::string(",") + c.januaryBoot + ',' + c.januaryShutdown +
                             ",9 时25 分,,正常关机,33900,"),
                  std::string::npos)
            << lines;
    }
}

}  // namespace
