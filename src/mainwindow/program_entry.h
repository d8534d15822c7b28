#pragma once

/// The program: vantor [FILE]. Shows the main window over FILE, a saved log, or over the local
/// system log without one, and returns when the window is closed: 0, or 1 when FILE cannot be
/// opened or is no recognised log (a message box names it and the reason first). Without a
/// display it says so on stderr and prints the session table of vantor-report instead.
///
/// For screenshots, VANTOR_SHOW=chart opens the window on its chart page and VANTOR_SHOW=about
/// opens the About dialog over it.
int RunVantor(int argc, char** argv);
