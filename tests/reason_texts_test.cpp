// The readers' reasons in Chinese: each part by its sentence, its numbers in brackets, and no
// English left for a part the table lacks.
#include "history/logs/reason_texts.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "shared/text_encoding.h"

TEST(ChineseReason, GivesEachPartItsSentenceAndItsNumbers) {
    const struct {
        const char* english;
        const char* chinese;  // UTF-8
    } cases[] = {
        {"cannot open: No such file or directory", "无法打开：没有那个文件或目录"},
        {"cannot open: error 99999", "无法打开：系统错误 99999"},
        {"partial record of 100 bytes at offset 768 skipped",
         "跳过了末尾一条不完整的记录（100 字节，偏移 768）"},
        {"the file is cut short: its header counts 320 chunks, it holds 22 whole ones",
         "文件被截短，缺少后面的部分（320，22）"},
        {"chunk 3 at offset 0x4000 is damaged: its header checksum fails; and 2 faults more",
         "第 3 块（偏移 0x4000）已损坏；另有 2 处损坏"},
        {"the file is cut short: its header counts 320 chunks, it holds 22 whole ones; records "
         "47170 to 47256 lost with chunk 22 at offset 0x161000, cut short",
         "文件被截短，缺少后面的部分（320，22）；第 47170 至 47256 条记录丢失（22，0x161000）"},
        {"this is the Security log, not the System log", "这是 Security 日志，不是系统日志"},
        {"is not a regular file (a pipe or a device), not a log file",
         "不是普通文件（而是管道或设备），不是日志文件"},
        // Unknown to the table: a word of damage, and its numbers only.
        {"something new went wrong at 0x10", "日志有损坏（0x10）"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp936ToUtf8(ChineseReason(c.english)), c.chinese) << c.english;
    }
}

TEST(ErrnoSentence, IsTheSameInEveryLocale) {
    EXPECT_EQ(ErrnoSentence(ENOENT), "No such file or directory");
    EXPECT_EQ(ErrnoSentence(EACCES), "Permission denied");
    EXPECT_EQ(ErrnoSentence(-7), "error -7");
}
