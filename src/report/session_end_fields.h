#pragma once

#include <string>

#include "history/session_history.h"
#include "report/csv_field.h"

/// How a completed session ended, why, and who used it, as the reports add them after the run
/// time, in UTF-8 (names and the detail decoded as UserNameToUtf8 decodes a user name).

/// Appends end_kind, shutdown_detail (an object, or null without one), users (an array of
/// objects with name, terminal, host and the account's signed-in seconds in the session, oldest
/// first) and clock_change_seconds (a number, or null where the clock was not changed) to a
/// JSON session, each after a comma.
void AppendEndFieldsJson(std::string& text, const TVantorData& record);

/// The names of the CSV fields, each after a comma: end_kind, shutdown_by, shutdown_reason,
/// users, clock_change_seconds.
void AppendEndFieldNames(std::string& line);

/// The CSV fields, each after a comma: end_kind; shutdown_by, the detail's process and user
/// joined by "; " (empty when the detail names neither, or there is none); shutdown_reason; users,
/// the names joined by "; "; clock_change_seconds, empty where the clock was not changed. Each
/// text is written as AppendCsvField writes it for target.
void AppendEndFields(std::string& line, const TVantorData& record,
                     CsvTarget target = CsvTarget::File);
