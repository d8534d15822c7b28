// The console's path of the report, through a fake console.
#include "report/console_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "report_run.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

class FakeConsole : public ConsoleWriter {
  public:
    // The text is kept even when the call reports failure, so `shown` holds what was offered, not
    // what was accepted.
    bool Write(const std::u16string& text) override {
        shown += text;
        ++writes;
        return !refuse;
    }
    std::u16string shown;
    int writes = 0;
    bool refuse = false;
};

// A character may arrive in pieces, so the buffer has to hold an unfinished sequence until the
// next write completes it, breaks it or a flush ends it. Bytes that form no valid character become
// U+FFFD and the text after them goes on.
TEST(ConsoleOutput, HandsOnUtf8AsUtf16WhereverTheWritesSplitIt) {
    const struct {
        const char* what;
        std::vector<std::string> writes;
        std::u16string shown;
    } cases[] = {
        {"ASCII and Chinese", {"ok 正常关机"}, u"ok 正常关机"},
        {"a character split between writes", {"\xE6\xAD", "\xA3\xE5\xB8\xB8"}, u"正常"},
        {"byte by byte", {"\xF0", "\x9F", "\x98", "\x80"}, u"\U0001F600"},
        {"a byte that leads nothing", {"a\xFFz"}, u"a\uFFFDz"},
        {"a sequence cut short",
         {"\xE6\xAD"
          "b"},
         u"\uFFFDb"},
        {"an overlong form", {"\xC0\xAF"}, u"\uFFFD\uFFFD"},
        {"a surrogate", {"\xED\xA0\x80"}, u"\uFFFD"},
        {"a character cut short at a flush", {"x\xE6\xAD"}, u"x\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        FakeConsole console;
        ConsoleStreamBuf buffer(console);
        std::ostream out(&buffer);
        for (const std::string& piece : c.writes) out << piece;
        // A flush cannot wait for more bytes: the two left of an unfinished character come out as
        // two U+FFFD, where a following letter turns the same two into one.
        out.flush();
        EXPECT_TRUE(out.good()) << c.what;
        EXPECT_EQ(console.shown, c.shown) << c.what;
    }
}

// The report sees just a stream, so a console's refusal has to reach it through the stream's state
// and end in status 1 with a message.
TEST(ConsoleOutput, ShowsTheReportAndEndsWithOneWhenTheConsoleRefuses) {
    ScratchFile file("console.wtmp");
    const std::vector<WtmpEntry> log = {BootEntry(1709769600), ShutdownEntry(1709780400)};
    WriteWtmp(file.path(), log);
    const std::vector<std::string> args = {"-f", "table", "--offset", "0", file.path()};

    FakeConsole console;
    ConsoleStreamBuf buffer(console);
    std::ostream out(&buffer);
    const ReportRun shown = Report(args, out);
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_NE(console.shown.find(u"正常关机"), std::u16string::npos);

    // A fresh console, buffer and stream, so nothing carries over from the run that succeeded.
    FakeConsole refusing;
    refusing.refuse = true;
    ConsoleStreamBuf refused(refusing);
    std::ostream closed(&refused);
    const ReportRun failed = Report(args, closed);
    EXPECT_EQ(failed.status, 1);
    // rfind from position 0 tests that the message stands at the very start of the error text.
    EXPECT_EQ(failed.err.rfind("vantor-report: cannot write the report", 0), 0u) << failed.err;
}

}  // namespace
