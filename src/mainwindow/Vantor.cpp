/*
 * Passes the command line to RunVantor and returns its result as exit code.
 */
#include "mainwindow/program_entry.h"
#include "shared/program_arguments.h"

int main(int argc, char** argv) {
    ProgramArguments arguments(argc, argv);
    return RunVantor(arguments.count(), arguments.values());
}
