// The session list grows by chunks: across their edges it must read as the vector it replaced.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "history/session_history.h"

namespace {

TSessionList Numbered(std::size_t count) {
    TSessionList list;
    for (std::size_t i = 0; i < count; ++i) list.append().RunSeconds = static_cast<int64_t>(i);
    return list;
}

std::vector<int64_t> RunSecondsOf(const TSessionList& list) {
    std::vector<int64_t> seen;
    for (const TVantorData& record : list) seen.push_back(record.RunSeconds);
    return seen;
}

std::vector<int64_t> Upto(std::size_t count) {
    std::vector<int64_t> numbers;
    for (std::size_t i = 0; i < count; ++i) numbers.push_back(static_cast<int64_t>(i));
    return numbers;
}

TEST(SessionList, ReadsInOrderAcrossItsChunks) {
    for (const std::size_t count : {0, 1, 255, 256, 257, 600, 1024}) {
        SCOPED_TRACE(count);
        TSessionList list = Numbered(count);
        ASSERT_EQ(list.count(), count);
        EXPECT_EQ(RunSecondsOf(list), Upto(count));
        if (count > 0) {
            EXPECT_EQ(list.last().RunSeconds, static_cast<int64_t>(count - 1));
            // A record once appended stays where it was, whatever is appended after it.
            const TVantorData* first = &list[0];
            for (int i = 0; i < 600; ++i) list.append();
            EXPECT_EQ(first, &list[0]);
        }
    }
}

TEST(SessionList, CopiesAndMovesAsAVectorDoes) {
    TSessionList list = Numbered(300);
    list[299].UserName = "last";
    const TSessionList copy = list;
    list[299].UserName = "changed";
    EXPECT_EQ(RunSecondsOf(copy), Upto(300));
    EXPECT_EQ(copy[299].UserName, "last");
    TSessionList moved = std::move(list);
    EXPECT_EQ(moved.count(), 300u);
    EXPECT_TRUE(list.empty());  // left empty, as said
    list = copy;
    EXPECT_EQ(list.last().UserName, "last");
}

TEST(SessionList, ARecordRemovedOrRetiredLeavesAFreshOneForTheNext) {
    TSessionList list = Numbered(257);
    list.last().UserName = "gone";
    list.removeLast();
    EXPECT_EQ(list.count(), 256u);
    const TVantorData& next = list.append();
    EXPECT_EQ(next.RunSeconds, 0);
    EXPECT_TRUE(next.UserName.empty());

    TSessionList retiring;
    std::vector<std::string> retired;
    retiring.retireOnAppend([&retired](TVantorData& r) { retired.push_back(r.UserName); });
    for (const char* name : {"a", "b", "c"}) {
        TVantorData& record = retiring.append();
        EXPECT_TRUE(record.UserName.empty()) << name;
        record.UserName = name;
    }
    EXPECT_EQ(retired, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(retiring.count(), 1u);
    EXPECT_EQ(retiring.last().UserName, "c");
}

}  // namespace
