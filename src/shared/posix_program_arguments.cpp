/*
 * Copies each argument into a string of its own, then builds argv's pointer form over the copies.
 */
#include "shared/program_arguments.h"

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc) { Point(); }
