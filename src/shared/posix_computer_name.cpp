/*
 * Takes the name from gethostname, or "localhost" on failure or an empty name.
 */
#include <unistd.h>

#include <array>

#include "shared/computer_name.h"

std::string ThisComputerName() {
    std::array<char, 256> name{};
    // The last byte is held back and stays zero, so the name is terminated even if cut off.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost";
    return name.data();
}
