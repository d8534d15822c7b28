#pragma once

#include <string>

/// Code page 936 bytes (the program's own texts) as UTF-8. Bytes that do not decode become
/// U+FFFD; never throws.
std::string Cp936ToUtf8(const std::string& bytes);

/// Bytes in the local 8-bit encoding (user names) as UTF-8, with U+FFFD for what does not
/// decode; never throws.
std::string LocalToUtf8(const std::string& bytes);
