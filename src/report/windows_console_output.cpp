/*
 * Writes UTF-16 text straight to the Windows console. The writer is made only when standard output
 * is a console; otherwise the caller gets null.
 */
#include <windows.h>

#include "report/console_output.h"

namespace {

class WindowsConsole : public ConsoleWriter {
  public:
    explicit WindowsConsole(HANDLE console) : console_(console) {}

    bool Write(const std::u16string& text) override {
        // wchar_t has 16 bits on Windows, the size of a char16_t.
        const auto* units = reinterpret_cast<const wchar_t*>(text.data());
        DWORD left = static_cast<DWORD>(text.size());
        while (left > 0) {
            DWORD written = 0;
            // A call may take only part of the text, so the loop goes on with the rest; taking
            // nothing counts as failure, or the loop would never end.
            if (!WriteConsoleW(console_, units, left, &written, nullptr) || written == 0) {
                return false;
            }
            units += written;
            left -= written;
        }
        return true;
    }

  private:
    HANDLE console_;
};

}  // namespace

std::unique_ptr<ConsoleWriter> StandardOutputConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console, not for a file or a pipe.
    if (out == INVALID_HANDLE_VALUE || out == nullptr || !GetConsoleMode(out, &mode)) {
        return nullptr;
    }
    return std::make_unique<WindowsConsole>(out);
}
