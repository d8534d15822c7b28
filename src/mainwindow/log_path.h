#pragma once

#include <QString>
#include <string>

/// The path a saved log is opened by, from a file name the window was given (the file dialog,
/// a drop): in the form the readers' file calls take.
std::string LogPathOf(const QString& file);
