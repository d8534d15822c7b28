/*
 * Checks how structured read problems become sentences in English and in Chinese. A case pairs a
 * problem code, its numbers and sometimes a name with the exact text due in both languages. The
 * Chinese text comes back in code page 936, so it goes through Cp936ToUtf8 before it is compared
 * with the UTF-8 literals here. Lists of problems are checked apart, since the two languages join
 * them differently.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "history/logs/read_problem.h"
#include "shared/text_encoding.h"

namespace {

// Numbers are matched to places by their position in the list, not by the order in which a
// sentence shows them: {0x161000, 0x20000, 0x1000000} reads offset, held, declared in English, but
// declared, held, offset in Chinese. The extended SQLite result 11 | 1 << 8 is 267; its low byte,
// 11, picks the same sentence as a plain 11.
TEST(ProblemText, PutsNumbersAndNamesInEachLanguagesSentence) {
    const struct {
        const char* what;
        ReadProblem problem;
        // Compared byte for byte, so a name that is not valid UTF-8 must come through unchanged
        // here, while in the Chinese each of its bad bytes turns into a question mark.
        const char* english;
        const char* chinese;  ///< UTF-8 here; the table holds code page 936
    } cases[] = {
        {"a known system error", SystemErrorProblem(ProblemCode::CannotOpen, ENOENT),
         "cannot open: No such file or directory", "无法打开：没有那个文件或目录"},
        {"an unknown system error", SystemErrorProblem(ProblemCode::CannotWrite, 9999),
         "cannot write: error 9999", "无法写入：系统错误 9999"},
        {"a negative system error", SystemErrorProblem(ProblemCode::CannotOpen, -7),
         "cannot open: error -7", "无法打开：系统错误 -7"},
        {"decimal numbers in their places",
         {ProblemCode::EvtNumberMismatch, {0x1A0, 6, 5}},
         "stopped at offset 0x1A0: record number 6 where 5 was due",
         "偏移 0x1A0 处的记录是第 6 号，应为第 5 号，其间的记录缺失或损坏，更早的记录无法读取"},
        {"hex offsets, in another order in Chinese",
         {ProblemCode::EvtRecordCutShort, {0x161000, 0x20000, 0x1000000}},
         "stopped at offset 0x161000: the record there reaches past the end of the file, cut short "
         "at 0x20000 of the 0x1000000 bytes its header declares",
         "文件被截断，只剩文件头声明的 0x1000000 字节中的前 0x20000 字节：偏移 0x161000 "
         "处的记录不完整，它和更早的记录丢失"},
        {"a wtmp offset stays decimal",
         {ProblemCode::WtmpPartialRecord, {100, 768}},
         "partial record of 100 bytes at offset 768 skipped",
         "跳过了文件末尾一条不完整的记录：偏移 768 处的 100 字节"},
        {"an SQLite result",
         {ProblemCode::WtmpdbDamaged, {4000, 11}},
         "the database is damaged after 4000 events: database disk image is malformed",
         "数据库已损坏：读到 4000 个事件后无法再读，其余的行丢失（数据库文件已损坏）"},
        {"an extended SQLite result by its primary code",
         {ProblemCode::NotWtmpdb, {11 | 1 << 8}},
         "is no wtmpdb login database: database disk image is malformed",
         "不是 wtmpdb 登录数据库：数据库文件已损坏"},
        {"an unknown SQLite result",
         {ProblemCode::SqliteCannotOpen, {999}},
         "cannot open: SQLite error 999",
         "无法打开：SQLite 错误 999"},
        {"a channel",
         {ProblemCode::OtherChannel, {}, "Security"},
         "this is the Security log, not the System log",
         "这是 Security 日志，不是系统日志"},
        {"a UTF-8 channel, converted for the Chinese",
         {ProblemCode::OtherChannel, {}, "应用程序"},
         "this is the 应用程序 log, not the System log",
         "这是 应用程序 日志，不是系统日志"},
        {"a name that is no UTF-8, a question mark a byte",
         {ProblemCode::OtherChannel, {}, "A\xFF\xE5\xBC"},
         "this is the A\xFF\xE5\xBC log, not the System log",
         "这是 A??? 日志，不是系统日志"},
        {"a name is text, never a sentence with placeholders",
         {ProblemCode::OtherChannel, {7}, "{0}{n}倉"},
         "this is the {0}{n}倉 log, not the System log",
         "这是 {0}{n}倉 日志，不是系统日志"},
        {"a missing number leaves its place empty",
         {ProblemCode::EvtVersion, {2}},
         "not a saved event log: format version 2., not 1.1",
         "不是能读取的 .evt 事件日志：格式版本是 2.，只能读取 1.1 版"},
        {"a code of no sentence", {ProblemCode::kCount}, "", ""},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the label
        // tells which one failed.
        EXPECT_EQ(ProblemText(c.problem, ProblemLanguage::English), c.english) << c.what;
        EXPECT_EQ(Cp936ToUtf8(ProblemText(c.problem, ProblemLanguage::Chinese)), c.chinese)
            << c.what;
    }
}

TEST(ProblemsText, JoinsEachLanguagesWay) {
    const ReadProblems problems = {{ProblemCode::NotOpened}, {ProblemCode::NoRecords}};
    // English puts a semicolon and a space between problems, Chinese a full-width semicolon with
    // no space; the order of the list is kept.
    EXPECT_EQ(ProblemsText(problems, ProblemLanguage::English), "not opened; holds no records");
    EXPECT_EQ(Cp936ToUtf8(ProblemsText(problems, ProblemLanguage::Chinese)),
              "日志尚未打开，无法读取；文件中没有任何记录");
    // An empty list gives an empty text with no separator, and needs no conversion to compare.
    EXPECT_EQ(ProblemsText({}, ProblemLanguage::Chinese), "");
}

}  // namespace
