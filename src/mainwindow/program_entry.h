#pragma once

#include <span>

#include "history/logs/read_problem.h"
#include "report/command_line.h"

class QMessageBox;
class QString;

/// The program: vantor [--help] [--version] [FILE]. Shows the main window over FILE, a saved
/// log, or over the local system log without one, and returns when the window is closed: 0, or
/// 1 when FILE cannot be opened or is no recognised log (an error box names it and the reason
/// first). --help and --version print their text and return 0 without a window; any other
/// option is a usage error, 2, told on stderr. Without a usable display it says so on stderr
/// and prints the session table of vantor-report instead, returning what that returns.
///
/// For screenshots, VANTOR_SHOW=chart opens the window on its chart page, VANTOR_SHOW=about
/// opens the About dialog over it, and VANTOR_SHOW=keys gives the list the focus once filled
/// and presses Down in it. For tests and scripts, VANTOR_SHOW=notice prints the notice bar's text
/// on standard output when the read has ended (UTF-8, one line, an empty one without a notice)
/// and closes the window, so that the program returns as a user's close would have it; a saved
/// log that cannot be opened prints the words of its box instead, and returns 1.
int RunVantor(int argc, char** argv);

/// The options and texts of vantor's command line.
CommandLineSyntax WindowCommandLineSyntax();

/// Makes box the error box that refuses FILE: in Chinese, naming the file, with the reason.
void FillCannotOpenBox(QMessageBox& box, const QString& file,
                       std::span<const ReadProblem> problems);
