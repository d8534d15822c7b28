#include "history/session_history.h"

TSessionList SessionHistory;
int32_t LocalOffsetMinutes = 0;
