#include <clocale>
#include <iostream>

#include "report/report_main.h"
#include "report/standard_streams.h"
#include "shared/binary_stdout.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    UseBinaryStandardStreams();
    PrepareStandardStreams();
    ReportStreams streams;
    streams.outIsTerminal = StandardOutputIsTerminal();
    streams.in = &std::cin;
    streams.inIsPipe = StandardInputIsPipe();
    return RunReport(argc, argv, std::cout, std::cerr, streams);
}
