// Decoding through the C library's iconv.
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "shared/text_encoding.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

std::string Convert(iconv_t cd, const std::string& bytes) {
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
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return out;
}

/// An open descriptor for one code set, kept for the thread's life: opening one costs far more
/// than decoding a short text, and a report decodes a few texts for every session.
struct Decoder {
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    bool asciiAsIs = false;  ///< every ASCII byte decodes to itself, so ASCII text needs no iconv

    explicit Decoder(const char* fromCode) {
        cd = iconv_open("UTF-8", fromCode);
        if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "ASCII");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        std::string ascii(0x80, '\0');
        for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(i);
        asciiAsIs = Convert(cd, ascii) == ascii;
    }
    ~Decoder() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

std::string ConvertToUtf8(const std::string& bytes, const char* fromCode) {
    thread_local std::map<std::string, Decoder, std::less<>> decoders;
    const Decoder& decoder = decoders.try_emplace(fromCode, fromCode).first->second;
    if (decoder.cd == reinterpret_cast<iconv_t>(-1)) return bytes;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && decoder.asciiAsIs) return bytes;
    return Convert(decoder.cd, bytes);
}

}  // namespace

std::string Cp936ToUtf8(const std::string& bytes) { return ConvertToUtf8(bytes, "CP936"); }

std::string LocalToUtf8(const std::string& bytes) {
    return ConvertToUtf8(bytes, nl_langinfo(CODESET));
}
