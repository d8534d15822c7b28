#include <clocale>
#include <iostream>

#include "report/report_main.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    return RunReport(argc, argv, std::cout, std::cerr);
}
