// This computer's rule through the dynamic time-zone rules of Windows. Wine fixes the zone when
// the process starts, so ctest runs these once per TZ (tests/windows/CMakeLists.txt), and each
// case takes the seasons written down for that zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/zone_rule_checks.h"

namespace {

const ZoneSeasons* SeasonsOfThisProcess() {
    const char* zone = std::getenv("TZ");
    if (zone == nullptr) return nullptr;
    for (const ZoneSeasons& z : kZoneSeasons) {
        if (z.zone == std::string(zone)) return &z;
    }
    return nullptr;
}

TEST(ZoneRules, JanuaryAndJulyRecordsEachByTheirOwnDate) {
    const ZoneSeasons* seasons = SeasonsOfThisProcess();
    if (seasons == nullptr) GTEST_SKIP() << "no seasons written down for this TZ";
    ExpectSeasonsOfThisComputer(*seasons);
}

TEST(ZoneRules, RememberedSpansGiveThePlatformsAnswerInAnyOrder) {
    if (SeasonsOfThisProcess() == nullptr) GTEST_SKIP() << "no seasons written down for this TZ";
    ExpectRememberedSpansAgreeWithThePlatform();
}

}  // namespace
