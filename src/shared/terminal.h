#pragma once

/// True when standard error is a terminal, where a line that tells how far reading has come
/// may be rewritten in place; false for a file or a pipe, which get no such line.
bool StandardErrorIsTerminal();
