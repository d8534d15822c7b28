#pragma once

#include <string>

#include "history/session_history.h"
#include "refresh/session_rows.h"
#include "refresh/vantor_texts.h"
#include "report/row_decoder.h"

/// Appends the keys and values of one listed session to text, without the braces of its
/// object: the list's columns, run_seconds, how it ended, its instants in ISO 8601 and UTC
/// seconds, status_key, clock_set_back and off_seconds, the same in every format that writes
/// JSON. first: its first key opens the object.
void AppendSessionJson(std::string& text, const TVantorData& record, const SessionRow& row,
                       RowDecoder& decode, const VantorTexts& texts, bool first = true);
