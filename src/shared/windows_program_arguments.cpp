/*
 * Takes the arguments from the process's UTF-16 command line and keeps them as UTF-8, falling back
 * to argv when the split fails.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "shared/program_arguments.h"

namespace {

std::string Utf8Of(const wchar_t* text) {
    // With -1 the size includes the closing NUL: an empty text gives 1 and a failure 0, and both
    // return an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the NUL
    return utf8;
}

}  // namespace

ProgramArguments::ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        texts_.assign(argv, argv + argc);
    } else {
        for (int i = 0; i < count; ++i) texts_.push_back(Utf8Of(wide[i]));
        // The array and its texts are one block, so a single LocalFree releases both.
        LocalFree(wide);
    }
    // Comes after either branch, since a growing texts_ would move strings already pointed to.
    Point();
}
