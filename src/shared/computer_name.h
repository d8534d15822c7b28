#pragma once

#include <string>

/// This computer's name, as the system names it (its host name, or the Windows computer name);
/// "localhost" when the system does not say.
std::string ThisComputerName();
