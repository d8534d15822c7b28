// The C runtime opens the standard streams in text mode; switch them to binary.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "shared/binary_stdout.h"

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}
