// POSIX streams never translate line ends.
#include "shared/binary_stdout.h"

void UseBinaryStandardStreams() {}
