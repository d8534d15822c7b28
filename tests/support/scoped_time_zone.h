#pragma once

// POSIX only: the C library reads the zone from TZ.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

/// Sets TZ while it lives and puts the old value back afterwards. Header-only, so that only the
/// suites that run on POSIX include it.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

/// The UTC stamp of a wall-clock time in the zone set now, by the C library alone.
inline uint32_t Wall(int year, int month, int day, int hour, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return static_cast<uint32_t>(std::mktime(&tm));
}
