#include "report/console_output.h"

// A terminal here takes UTF-8 as it is.
std::unique_ptr<ConsoleWriter> StandardOutputConsole() { return nullptr; }
