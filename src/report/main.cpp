/*
 * Prepares the process's standard streams, then hands the arguments to RunReport, whose result
 * becomes the exit code. Output goes to std::cout, or through a converting buffer when standard
 * output is a console; errors go to std::cerr either way.
 */
#include <clocale>
#include <iostream>
#include <memory>
#include <ostream>

#include "report/console_output.h"
#include "report/report_main.h"
#include "report/standard_streams.h"
#include "shared/binary_stdout.h"
#include "shared/program_arguments.h"

int main(int argc, char** argv) {
    ProgramArguments arguments(argc, argv);
    std::setlocale(LC_ALL, "");
    UseBinaryStandardStreams();
    PrepareStandardStreams();
    ReportStreams streams;
    streams.outIsTerminal = StandardOutputIsTerminal();
    // Left unset when standard input is closed, so RunReport can tell that from an empty input.
    if (StandardInputIsOpen()) streams.in = &std::cin;
    streams.inIsPipe = StandardInputIsPipe();
    // A console shows text in its own code page, not UTF-8: it gets it through its Unicode call.
    const std::unique_ptr<ConsoleWriter> console = StandardOutputConsole();
    if (!console)
        return RunReport(arguments.count(), arguments.values(), std::cout, std::cerr, streams);
    ConsoleStreamBuf buffer(*console);
    std::ostream out(&buffer);
    streams.outIsTerminal = true;
    return RunReport(arguments.count(), arguments.values(), out, std::cerr, streams);
}
