#pragma once

/// The first line of every CSV report, written out here alone: the tests that read a CSV whole
/// compare with it, so that a change of the columns' keys or order shows in one place.
inline constexpr char kCsvHeader[] =
    "marker,boot,shutdown,run_time,user,status,run_seconds,end_kind,shutdown_by,shutdown_reason,"
    "users,clock_change_seconds,off_seconds\r\n";
