#pragma once

#include <cstdlib>

/// Ends the run when a property of the code under test does not hold: libFuzzer reports the
/// abort as a finding and keeps the input that caused it.
inline void Check(bool condition) {
    if (!condition) std::abort();
}
