#pragma once

/// Makes standard output and standard error pass bytes through unchanged, so a report is the
/// same file on every platform (the Windows C runtime would turn each "\n" into "\r\n").
void UseBinaryStandardStreams();
