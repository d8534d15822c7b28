#include "mainwindow/program_entry.h"

int main(int argc, char** argv) { return RunVantor(argc, argv); }
