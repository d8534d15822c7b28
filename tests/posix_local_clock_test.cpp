#include <gtest/gtest.h>

#include <ctime>

#include "history/time/local_clock.h"
#include "support/scoped_time_zone.h"

namespace {

// The C library's own word on the zone's offset at the instant whose UTC reading equals the
// local wall clock now, which is the instant the offset is taken at.
int32_t LibraryOffsetMinutes() {
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    struct tm asUtc = local;
    const time_t shifted = timegm(&asUtc);
    struct tm there {};
    localtime_r(&shifted, &there);
    return static_cast<int32_t>(there.tm_gmtoff / 60);
}

TEST(ComputeLocalOffset, FixedZonesIncludingFractionalHours) {
    const struct {
        const char* zone;
        int32_t minutes;
    } cases[] = {
        {"UTC", 0},
        {"Asia/Shanghai", 480},
        {"Asia/Kolkata", 330},
        {"Asia/Kathmandu", 345},
        {"Etc/GMT+5", -300},  // POSIX sign: five hours west
        {"Pacific/Kiritimati", 840},
        {"Pacific/Pago_Pago", -660},
        {"XYZ-5:30", 330},
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(ComputeLocalOffset(), c.minutes) << c.zone;
    }
}

TEST(ComputeLocalOffset, ZonesWithDaylightSavingFollowTheSeason) {
    for (const char* zone :
         {"America/St_Johns", "Europe/Berlin", "America/New_York", "Australia/Adelaide",
          "Australia/Lord_Howe", "CET-1CEST,M1.1.0,M12.5.0"}) {
        ScopedTimeZone tz(zone);
        EXPECT_EQ(ComputeLocalOffset(), LibraryOffsetMinutes()) << zone;
    }
    // Daylight saving all year long: UTC+01:00 with one hour more gives 120.
    ScopedTimeZone tz("XST-1XDT,J1/0,J365/25");
    EXPECT_EQ(ComputeLocalOffset(), 120);
}

TEST(SecondsSinceSystemStart, CountsUpFromBoot) {
    const uint64_t first = SecondsSinceSystemStart();
    EXPECT_GT(first, 0u);
    EXPECT_GE(SecondsSinceSystemStart(), first);
    EXPECT_EQ(RegionalTimeSeparator(), ':');
}

}  // namespace
