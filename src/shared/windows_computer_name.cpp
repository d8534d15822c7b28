/*
 * Asks Windows for this computer's name, with "localhost" when the call fails or gives an empty
 * one.
 */
#include <windows.h>

#include <array>

#include "shared/computer_name.h"

std::string ThisComputerName() {
    std::array<char, MAX_COMPUTERNAME_LENGTH + 1> name{};
    // Goes in as the buffer's size with room for the NUL, comes out as the name's length without
    // it.
    DWORD size = static_cast<DWORD>(name.size());
    if (!GetComputerNameA(name.data(), &size) || size == 0) return "localhost";
    return std::string(name.data(), size);
}
