#include "mainwindow/display_probe.h"

// A Windows session always has its desktop.
std::string DisplayProblem() { return {}; }
