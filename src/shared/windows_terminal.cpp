/*
 * Asks the C runtime about the descriptor behind stderr; any nonzero answer means a character
 * device.
 */
#include <io.h>

#include <cstdio>

#include "shared/terminal.h"

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
