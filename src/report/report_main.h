#pragma once

#include <ostream>

/// vantor-report [--format table|csv|json] [--offset MINUTES] [FILE]: one Refresh of FILE (or of
/// the local system log) printed to out, while it is read. Returns the exit status: 0 done, 1
/// the source cannot be opened or is no recognised log, or out refused a write (with no message
/// when the reader of a pipe went away), 2 a usage error, 3 reading stopped at a damaged record
/// (the sessions read are still printed). Messages go to err, one line each.
/// What RunReport is told of its process's standard streams.
struct ReportStreams {
    bool outIsTerminal = false;  ///< out is a terminal: CSV shows control characters as escapes
};

int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
              const ReportStreams& streams = {});
