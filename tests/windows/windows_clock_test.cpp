#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "history/time/local_clock.h"

namespace {

// The zone is fixed when the process starts, so ctest runs one process per TZ and passes the
// offset the host computed for it (tests/windows/with-host-offset.sh).
TEST(LocalOffset, IsTheOffsetOfTheZoneThisProcessRunsIn) {
    const char* expected = std::getenv("VANTOR_EXPECTED_OFFSET_MINUTES");
    if (expected == nullptr) GTEST_SKIP() << "VANTOR_EXPECTED_OFFSET_MINUTES is not set";
    EXPECT_EQ(ComputeLocalOffset(), std::stoi(expected))
        << "TZ=" << (std::getenv("TZ") ? std::getenv("TZ") : "(unset)");
}

TEST(LocalClockPlatform, MovesUtcFieldsByTheOffsetInForce) {
    DateTimeFields utc;
    utc.year = 2024, utc.month = 2, utc.day = 29, utc.hour = 23, utc.minute = 59;
    utc.second = 58, utc.millisecond = 999;
    const DateTimeFields local = local_clock_platform::UtcFieldsToLocal(utc);
    const double shiftMinutes = (EncodeDateTime(local) - EncodeDateTime(utc)) * 1440;
    TIME_ZONE_INFORMATION zone;
    const DWORD kind = GetTimeZoneInformation(&zone);
    ASSERT_NE(kind, TIME_ZONE_ID_INVALID);
    // The bias in force now, not at the date given: the same rule as FileTimeToLocalFileTime.
    const LONG bias =
        zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias);
    EXPECT_NEAR(shiftMinutes, -bias, 1e-6);
    EXPECT_EQ(local.millisecond, 999);
    EXPECT_EQ(local.second, 58);
}

TEST(LocalClockPlatform, FieldsOutOfRangeThrowAndTheOffsetFallsBackToNothing) {
    DateTimeFields bad;
    bad.year = 2024, bad.month = 13, bad.day = 1;
    EXPECT_THROW(local_clock_platform::UtcFieldsToLocal(bad), DateTimeError);
    bad.month = 1, bad.year = -5;
    EXPECT_THROW(local_clock_platform::UtcFieldsToLocal(bad), DateTimeError);
}

TEST(LocalClockPlatform, CurrentLocalTimeIsAValidCalendarReading) {
    const DateTimeFields now = local_clock_platform::CurrentLocalTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_NO_THROW(EncodeDateTime(now));
    EXPECT_EQ(DecodeDateTime(EncodeDateTime(now)).dayOfWeek, now.dayOfWeek);
}

// Wine's default locale is English (United States); ctest also runs this with the user's
// separator changed in the registry.
TEST(RegionalTimeSeparator, IsTheUsersSeparator) {
    const char* expected = std::getenv("VANTOR_EXPECTED_TIME_SEPARATOR");
    EXPECT_EQ(RegionalTimeSeparator(), expected != nullptr && *expected ? *expected : ':');
}

TEST(SecondsSinceSystemStart, CountsWholeSecondsUpward) {
    const uint64_t before = SecondsSinceSystemStart();
    Sleep(1100);
    const uint64_t after = SecondsSinceSystemStart();
    EXPECT_GE(after, before + 1);
    EXPECT_LT(after, before + 60) << "seconds, not milliseconds";
}

}  // namespace
