#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "report/command_line.h"

/// What RunReport is told of its process: its standard streams, and its name.
struct ReportStreams {
    bool outIsTerminal = false;  ///< out is a terminal: CSV shows control characters as escapes
    std::istream* in = nullptr;  ///< standard input, read for the FILE "-"; null when closed
    bool inIsPipe = false;       ///< in is a pipe: read it as well when no FILE is named
    std::string program = "vantor-report";  ///< what starts each message line
};

/// vantor-report [-f table|csv|json] [--offset MINUTES] [-o OUT] [--since DATE] [--until DATE]
/// [-n N] [--bom] [FILE]: one Refresh of FILE (of standard input for "-" or, without FILE, when
/// it is a pipe; else of the local system log) printed to out or OUT, while it is read. Returns the
/// exit status: 0 done, 1 the source cannot be opened or is no recognised log, memory ran out
/// (std::bad_alloc) while reading it or writing the report, or out refused a write (with no
/// message when the reader of a pipe went away), 2 a usage error (also "-" with standard input
/// closed), 3 reading stopped
/// at a damaged record (the sessions read are still printed). Messages go to err, one line each.
int RunReport(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
              const ReportStreams& streams = {});

/// The options and texts of vantor-report's command line.
CommandLineSyntax ReportCommandLineSyntax();
