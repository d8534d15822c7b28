// Decoding through the C library's iconv.
#include <iconv.h>
#include <langinfo.h>

#include <cerrno>

#include "shared/text_encoding.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

std::string ConvertToUtf8(const std::string& bytes, const char* fromCode) {
    iconv_t cd = iconv_open("UTF-8", fromCode);
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "ASCII");
    if (cd == reinterpret_cast<iconv_t>(-1)) return bytes;

    std::string out;
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // An invalid or cut-off sequence: mark it and go on with the next byte.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Cp936ToUtf8(const std::string& bytes) { return ConvertToUtf8(bytes, "CP936"); }

std::string LocalToUtf8(const std::string& bytes) {
    return ConvertToUtf8(bytes, nl_langinfo(CODESET));
}
