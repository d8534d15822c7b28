/*
 * Gives the process ID from POSIX getpid as a long.
 */
#include <unistd.h>

#include "support/process_id.h"

long ProcessId() { return static_cast<long>(getpid()); }
