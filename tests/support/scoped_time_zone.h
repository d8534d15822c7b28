#pragma once

// POSIX only: the C library reads the zone from TZ.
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
