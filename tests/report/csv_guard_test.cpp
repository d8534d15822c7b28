/*
 * Checks how text is written into CSV, first for single fields and then through a whole report
 * run. A field that starts like a formula gets a leading apostrophe, and control characters are
 * written as escapes only when the target is a terminal. The report tests build a small wtmp log,
 * run the report on it in process and compare the captured output.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "report/csv_field.h"
#include "report/report_main.h"
#include "report_run.h"
#include "support/csv_header.h"
#include "support/scratch_file.h"
#include "support/wtmp_writer.h"

namespace {

constexpr uint32_t kMar7 = 1709769600;  // 2024-03-07 00:00 UTC

std::string Field(const std::string& text, CsvTarget target = CsvTarget::File) {
    std::string line;
    AppendCsvField(line, text, target);
    return line;
}

TEST(CsvField, GuardsEveryTextThatStartsLikeAFormula) {
    const struct {
        // The text, then its form for each target. Commas, double quotes and line breaks put the
        // field in quotes, with inner quotes doubled. On a terminal a leading tab turns into a
        // backslash and a letter, so the field no longer starts with a guarded character and needs
        // no apostrophe; an escaped line break needs no quotes either.
        std::string text, file, terminal;
    } cases[] = {
        {"=1+2", "'=1+2", "'=1+2"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
         "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"@SUM(2,3)", "\"'@SUM(2,3)\"", "\"'@SUM(2,3)\""},
        {"+5-2", "'+5-2", "'+5-2"},
        {"-x", "'-x", "'-x"},
        {"\tx", "'\tx", "\\tx"},
        {"\rx", "\"'\rx\"", "\\rx"},
        // Only the first character counts.
        {"a=1", "a=1", "a=1"},
        {"1-2", "1-2", "1-2"},
        {"", "", ""},
        {"\x1b[2J\x1b]0;pwn\x07", "\x1b[2J\x1b]0;pwn\x07", "\\x1b[2J\\x1b]0;pwn\\x07"},
        {"lf\nhere", "\"lf\nhere\"", "lf\\nhere"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Field(c.text), c.file);
        EXPECT_EQ(Field(c.text, CsvTarget::Terminal), c.terminal);
    }
    std::string number;
    // Numbers take their own path: a guarded -5 would be read as text, not as a value.
    AppendCsvNumber(number, -5);
    EXPECT_EQ(number, "-5");
}

// The CSV of one session of user, written as main writes it with standard output a terminal
// or not.
ReportRun CsvOf(const std::string& user, const std::vector<std::string>& more, bool terminal) {
    ScratchFile file("guard.wtmp");
    const std::vector<WtmpEntry> log = {BootEntry(kMar7), LoginEntry(user, "tty1", kMar7 + 60),
                                        ShutdownEntry(kMar7 + 3 * 3600)};
    WriteWtmp(file.path(), log);
    // Offset 0 keeps the printed times in UTC, so the expected row holds on a machine in any time
    // zone.
    std::vector<std::string> args = {"--format", FormatName(ReportKind::Csv), "--offset", "0"};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(file.path());
    std::vector<const char*> argv = {"vantor-report"};
    // The pointers refer into the strings of args, so args must be complete before this loop and
    // stay unchanged until RunReport returns.
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    ReportStreams streams;
    streams.outIsTerminal = terminal;
    ReportRun run;
    run.status = RunReport(static_cast<int>(argv.size()), argv.data(), out, err, streams);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(ReportCsv, GuardsUserNamesAndWritesAByteOrderMarkWhenAsked) {
    const ReportRun plain = CsvOf("=1+2", {}, false);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The user name appears in two columns and is guarded in both. The run time of 10800 s is the
    // three hours from boot to shutdown, not counted from the login a minute later.
    EXPECT_EQ(plain.out, std::string(kCsvHeader) +
                             "0,2024-03-07 00:00:00,2024-03-07 03:00:00,3 时,'=1+2,正常关机,10800,"
                             "shutdown,,,'=1+2,,\r\n");
    const ReportRun bom = CsvOf("=1+2", {"--bom"}, false);
    ASSERT_EQ(bom.status, 0) << bom.err;
    // The mark is three bytes in front; the rest must stay identical to the plain output.
    EXPECT_EQ(bom.out, "\xEF\xBB\xBF" + plain.out);
}

TEST(ReportCsv, ShowsControlCharactersAsEscapesOnlyOnATerminal) {
    const std::string user = "\x1b[2J\x1b]0;pwn\x07";
    const ReportRun file = CsvOf(user, {}, false);
    const ReportRun terminal = CsvOf(user, {}, true);
    ASSERT_EQ(file.status, 0) << file.err;
    ASSERT_EQ(terminal.status, 0) << terminal.err;
    // A file keeps the name byte for byte, so no information is lost there.
    EXPECT_NE(file.out.find(user), std::string::npos);
    EXPECT_EQ(terminal.out.find('\x1b'), std::string::npos);
    EXPECT_NE(terminal.out.find("\\x1b[2J\\x1b]0;pwn\\x07"), std::string::npos);
}

}  // namespace
