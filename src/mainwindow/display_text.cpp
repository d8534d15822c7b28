/*
 * Converts between byte strings and QString with UTF-8 as the step between, since QString reads
 * and writes std::string as UTF-8.
 */
#include "mainwindow/display_text.h"

#include "shared/text_encoding.h"

QString FromCp936(const std::string& bytes) { return QString::fromStdString(Cp936ToUtf8(bytes)); }

std::string ToCp936(const QString& text) { return Utf8ToCp936(text.toStdString()); }

QString FromUserName(const std::string& bytes) {
    return QString::fromStdString(UserNameToUtf8(bytes));
}
