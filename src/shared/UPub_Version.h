#pragma once

#include <string>

// VANTOR_VERSION, the running version, filled into texts that carry the version macro.
#include "shared/vantor_version.h"

/// Returns Text with every "$V$" (any letter case, whole code page 936 characters only, no
/// overlaps) replaced by Version. Never throws; on failure Text comes back unchanged.
std::string ReplaceVersionMacro(const std::string& Text, const std::string& Version);
