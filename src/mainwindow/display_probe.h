#pragma once

#include <string>

/// Why the window cannot be shown, or empty when it can. Asked before the application object
/// is made, since Qt aborts the program when its platform cannot reach a display.
std::string DisplayProblem();
