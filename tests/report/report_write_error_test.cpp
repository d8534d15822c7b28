// A stream that refuses a write ends the report with exit status 1 and one line on standard
// error, for every format; a write refused while the log is read ends the reading there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report/report_formats.h"
#include "report/report_output.h"
#include "report_run.h"
#include "support/scratch_file.h"
#include "support/scripted_source.h"
#include "support/wtmp_writer.h"

namespace {

/// Takes the first room bytes written to it, then refuses every write.
class FullBuffer : public std::streambuf {
  public:
    explicit FullBuffer(std::size_t room) : room_(room) {}
    const std::string& taken() const { return taken_; }

  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const auto k = std::min(static_cast<std::size_t>(n), room_);
        taken_.append(s, k);
        room_ -= k;
        return static_cast<std::streamsize>(k);
    }

  private:
    std::size_t room_;
    std::string taken_;
};

/// The report into a stream that takes the first room bytes; out is what it took.
ReportRun ReportWithRoom(const std::vector<std::string>& args, std::size_t room) {
    FullBuffer buffer(room);
    std::ostream out(&buffer);
    ReportRun run = Report(args, out);
    run.out = buffer.taken();
    return run;
}

TEST(ReportWriteError, ExitsWithOneAndSaysSoOnOneLine) {
    ScratchFile file("refused.wtmp");
    WriteLargeWtmp(file.path(), 20'000, 3);
    const std::size_t unlimited = std::string::npos;
    for (const ReportFormat& format : kReportFormats) {
        const std::string name(format.name);
        const std::vector<std::string> args = {"--format", name, "--offset", "0", file.path()};
        const ReportRun whole = ReportWithRoom(args, unlimited);
        ASSERT_EQ(whole.status, 0) << whole.err;
        ASSERT_GT(whole.out.size(), 150'000u);
        for (const std::size_t room :
             {std::size_t{0}, std::size_t{1}, std::size_t{70'000}, whole.out.size() - 1}) {
            SCOPED_TRACE(name + " after " + std::to_string(room) + " bytes");
            const ReportRun run = ReportWithRoom(args, room);
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err.rfind("vantor-report: cannot write the report: ", 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            EXPECT_EQ(run.err.back(), '\n');
            EXPECT_TRUE(run.out == whole.out.substr(0, room)) << run.out.size() << " bytes taken";
        }
    }
    for (const char* option : {"--help", "--version"}) {
        const ReportRun run = ReportWithRoom({option}, 0);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err.rfind("vantor-report: cannot write the report: ", 0), 0u) << run.err;
    }
}

/// Counts the records read.
class CountingSource : public ScriptedSource {
  public:
    using ScriptedSource::ScriptedSource;
    ReadStatus ReadOlder(LogEvent& record) override {
        ++reads;
        return ScriptedSource::ReadOlder(record);
    }
    std::size_t reads = 0;
};

TEST(ReportWriteError, EndsTheReadingWhereTheWriteWasRefused) {
    std::vector<ScriptedSource::Entry> log;
    constexpr uint32_t kNewest = 1709769600;
    for (uint32_t i = 0; i < 20'000; ++i) {
        log.push_back({6006, kNewest - i * 7200, ""});
        log.push_back({6005, kNewest - i * 7200 - 3600, ""});
    }
    for (const ReportFormat& format : kReportFormats) {
        // The table's rows wait for their widths, and the page's for the figures and the chart
        // that come before them, known only at the end of the log.
        if (format.kind == ReportKind::Table || format.kind == ReportKind::Html) continue;
        SCOPED_TRACE(std::string(format.name));
        CountingSource source(log);
        FullBuffer buffer(0);
        std::ostream out(&buffer);
        const ReportInput input{source,     LocalTimeRule::Fixed(0),
                                0,          DefaultVantorTexts(),
                                ':',        LogOrigin::Saved,
                                "scripted", {},
                                {},         {}};
        EXPECT_THROW(format.write(input, out), ReportWriteError);
        // The first piece goes out after some hundred sessions, not after the whole log.
        EXPECT_GT(source.reads, 0u);
        EXPECT_LT(source.reads, log.size() / 4);
    }
}

}  // namespace
