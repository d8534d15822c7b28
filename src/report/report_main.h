#pragma once

#include <ostream>

/// vantor-report [--format table|csv|json] [--offset MINUTES] [FILE]: one Refresh of FILE (or of
/// the local system log) printed to out. Returns the exit status: 0 done, 1 the source cannot be
/// opened or is no recognised log, 2 a usage error, 3 reading stopped at a damaged record (the
/// sessions read are still printed). Messages go to err.
int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
