/*
 * Turns a file name into bytes in the encoding file calls expect.
 */
#include "mainwindow/log_path.h"

#include <QFile>

std::string LogPathOf(const QString& file) { return QFile::encodeName(file).toStdString(); }
