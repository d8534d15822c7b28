#pragma once

#include <string>

/// The running version, filled into texts that carry the version macro.
#define VANTOR_VERSION "4.0.2"

/// Returns Text with every "$V$" (any letter case, whole code page 936 characters only, no
/// overlaps) replaced by Version. Never throws; on failure Text comes back unchanged.
std::string ReplaceVersionMacro(const std::string& Text, const std::string& Version);
