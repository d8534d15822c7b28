// Each account's signed-in time, in the JSON report and in --by-user in every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "history/time/local_clock.h"
#include "report_run.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

uint32_t At(int hour, int minute) {
    return kMar7 + static_cast<uint32_t>(hour * 3600 + minute * 60);
}

/// A local time of the table and the page, with this system's time separator.
std::string Local(std::string text) {
    std::replace(text.begin() + 10, text.end(), ':', RegionalTimeSeparator());
    return text;
}

/// One boot: alice signed in from 8:05 to 10:05 on tty1, and again from 9:10 to 9:45 on pts/1
/// inside it; bob from 9:00 to 9:30 on pts/0.
class TwoUsers : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteWtmp(file_.path(), std::vector<WtmpEntry>{
                                    BootEntry(At(8, 0)),
                                    LoginEntry("alice", "tty1", At(8, 5)),
                                    LoginEntry("bob", "pts/0", At(9, 0)),
                                    LoginEntry("alice", "pts/1", At(9, 10)),
                                    LogoutEntry("pts/0", At(9, 30)),
                                    LogoutEntry("pts/1", At(9, 45)),
                                    LogoutEntry("tty1", At(10, 5)),
                                    ShutdownEntry(At(18, 0)),
                                });
    }
    ReportRun Run(std::vector<std::string> args) {
        args.insert(args.end(), {"--offset", "0", file_.path()});
        return Report(args);
    }

  private:
    ScratchFile file_{"two-users.wtmp"};
};

TEST_F(TwoUsers, TheJsonGivesEachAccountsTimeInAllEachDayAndEachSession) {
    const ReportRun run = Run({"--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json j = Json::parse(run.out);
    EXPECT_EQ(j["summary"]["user_time"], Json::parse(R"([
        {"name": "alice", "seconds": 7200, "days_used": 1,
         "first": "2024-03-07T08:05:00+00:00", "last": "2024-03-07T08:05:00+00:00"},
        {"name": "bob", "seconds": 1800, "days_used": 1,
         "first": "2024-03-07T09:00:00+00:00", "last": "2024-03-07T09:00:00+00:00"}])"));
    ASSERT_EQ(j["days"].size(), 1u);
    EXPECT_EQ(j["days"][0]["users"], Json::parse(R"([
        {"name": "alice", "seconds": 7200, "unknown": false},
        {"name": "bob", "seconds": 1800, "unknown": false}])"));
    std::vector<std::string> users;
    for (const Json& user : j["sessions"][0]["users"]) {
        users.push_back(user["name"].get<std::string>() + " " +
                        user["terminal"].get<std::string>() + " " +
                        std::to_string(user["seconds"].get<int64_t>()));
    }
    EXPECT_EQ(users,
              (std::vector<std::string>{"alice tty1 7200", "bob pts/0 1800", "alice pts/1 7200"}));
}

TEST_F(TwoUsers, ByUserPrintsEachAccountInEveryFormat) {
    const struct {
        const char* format;
        std::string out;
    } cases[] = {
        {"table",
         "account  total  days used  average per day used  first sign-in        last sign-in\n"
         "alice    2:00   1          2:00                  " +
             Local("2024-03-07 08:05:00") + "  " + Local("2024-03-07 08:05:00") +
             "\nbob      0:30   1          0:30                  " + Local("2024-03-07 09:00:00") +
             "  " + Local("2024-03-07 09:00:00") + "\n"},
        {"csv",
         "account,seconds,days_used,average_seconds,first,last\r\n"
         "alice,7200,1,7200,2024-03-07T08:05:00+00:00,2024-03-07T08:05:00+00:00\r\n"
         "bob,1800,1,1800,2024-03-07T09:00:00+00:00,2024-03-07T09:00:00+00:00\r\n"},
        {"jsonl",
         "{\"computer\":\"\",\"source\":\"\",\"name\":\"alice\",\"seconds\":7200,\"days_used\":1,"
         "\"average_seconds\":7200,\"first\":\"2024-03-07T08:05:00+00:00\","
         "\"last\":\"2024-03-07T08:05:00+00:00\"}\n"
         "{\"computer\":\"\",\"source\":\"\",\"name\":\"bob\",\"seconds\":1800,\"days_used\":1,"
         "\"average_seconds\":1800,\"first\":\"2024-03-07T09:00:00+00:00\","
         "\"last\":\"2024-03-07T09:00:00+00:00\"}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const ReportRun run = Run({"--by-user", "--format", c.format});
        ASSERT_EQ(run.status, 0) << run.err;
        if (std::string(c.format) == "jsonl") {
            // The computer and the source are this run's own: compared without them.
            std::string out;
            for (std::size_t from = 0; from < run.out.size();) {
                const std::size_t end = run.out.find('\n', from);
                Json line = Json::parse(run.out.substr(from, end - from));
                line["computer"] = "";
                line["source"] = "";
                out += line.dump() + '\n';
                from = end + 1;
            }
            EXPECT_EQ(out, c.out);
        } else {
            EXPECT_EQ(run.out, c.out);
        }
    }
    const ReportRun json = Run({"--by-user", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const Json j = Json::parse(json.out);
    EXPECT_EQ(j["user_time"][1], Json::parse(R"({"name": "bob", "seconds": 1800, "days_used": 1,
        "average_seconds": 1800, "first": "2024-03-07T09:00:00+00:00",
        "last": "2024-03-07T09:00:00+00:00"})"));
    EXPECT_EQ(j["complete"], true);
    const ReportRun html = Run({"--by-user", "--format", "html"});
    ASSERT_EQ(html.status, 0) << html.err;
    EXPECT_NE(html.out.find("<tr><td>alice</td><td>2:00</td><td>1</td><td>2:00</td><td>" +
                            Local("2024-03-07 08:05:00") + "</td><td>" +
                            Local("2024-03-07 08:05:00") + "</td></tr>"),
              std::string::npos)
        << html.out;
}

TEST_F(TwoUsers, TheHtmlPageStacksEachAccountsHoursADayInItsColour) {
    const ReportRun run = Run({"--format", "html"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& page = run.out;
    const std::size_t chart = page.find("aria-label=\"Hours signed in per day, by account\"");
    ASSERT_NE(chart, std::string::npos);
    // alice's two hours at the bottom, bob's half hour above it, each titled.
    const std::regex part(
        "<rect class=\"account\" fill=\"(#[0-9a-f]{6})\"[^>]* y=\"([0-9.]+)\"[^>]* "
        "height=\"([0-9.]+)\"><title>([^<]*)</title></rect>");
    std::vector<std::string> parts;
    for (std::sregex_iterator
             m(page.begin() + static_cast<std::ptrdiff_t>(chart), page.end(), part),
         end;
         m != end; ++m) {
        parts.push_back((*m)[1].str() + " " + (*m)[2].str() + " " + (*m)[3].str() + " " +
                        (*m)[4].str());
    }
    // 200 pixels for 24 hours, from the baseline at 212.
    EXPECT_EQ(parts, (std::vector<std::string>{"#3a7bd5 195.3 16.7 alice 2024-03-07 2 时0 分",
                                               "#e4572e 191.2 4.2 bob 2024-03-07 30 分"}));
    EXPECT_NE(page.find("<span style=\"background:#3a7bd5\"></span>alice<span "
                        "style=\"background:#e4572e\"></span>bob"),
              std::string::npos);
}

TEST(UserTimeHtml, APageWithNoSignedInTimeHasNoPerUserChart) {
    ScratchFile file("no-logins.wtmp");
    WriteWtmp(file.path(), std::vector<WtmpEntry>{BootEntry(At(8, 0)), ShutdownEntry(At(18, 0))});
    const ReportRun run = Report({"--format", "html", "--offset", "0", file.path()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("<svg"), std::string::npos);
    EXPECT_EQ(run.out.find("by account"), std::string::npos);
}

}  // namespace
