/*
 * Gives tests the current process's id through the Windows C runtime.
 */
#include <process.h>

#include "support/process_id.h"

long ProcessId() { return static_cast<long>(_getpid()); }
