/*
 * Defines the one shared history, empty until a scan fills it.
 */
#include "history/session_history.h"

TSessionList SessionHistory;
