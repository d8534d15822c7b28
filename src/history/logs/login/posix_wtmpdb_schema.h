#pragma once

#include "history/logs/login/posix_wtmpdb_connection.h"
#include "history/logs/read_problem.h"

/// True when the file's wtmp is a table that wtmpdb could have made, read from the schema
/// tables before any row: an ordinary table (no view, no virtual table) whose columns ID, Type,
/// User, Login, Logout, TTY and RemoteHost are declared as wtmpdb declares them, and none of
/// whose columns is generated (computed by SQLite as it reads). False with the reason in problem
/// otherwise, the column concerned as its name.
bool CheckWtmpTable(WtmpdbConnection& db, ReadProblem& problem);
