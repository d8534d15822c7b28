#pragma once

#include <QString>
#include <string>

/// The program's own texts, held as code page 936 bytes, decoded for display by the core's
/// converter (Cp936ToUtf8), the same on every platform whatever codecs Qt was built with.
QString FromCp936(const std::string& bytes);

/// A display text encoded back into code page 936 (Utf8ToCp936), for the core routines that
/// take one.
std::string ToCp936(const QString& text);

/// A user name as the log gave it, decoded as the report decodes it (UserNameToUtf8).
QString FromUserName(const std::string& bytes);
