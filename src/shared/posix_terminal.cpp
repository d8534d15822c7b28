/*
 * Asks isatty about the descriptor itself, so a standard error redirected to a file gives false.
 */
#include <unistd.h>

#include "shared/terminal.h"

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
