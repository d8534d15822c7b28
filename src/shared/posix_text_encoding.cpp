// Decoding through the C library's iconv.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/text_encoding.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

/// bytes decoded; cutOff, when given, tells whether a character was cut off at their end.
std::string Convert(iconv_t cd, std::string_view bytes, bool* cutOff = nullptr) {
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
        if (errno == EINVAL && cutOff != nullptr) *cutOff = true;
        // An invalid or cut-off sequence: mark it and go on with the next byte.
        out += kReplacement;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return out;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

/// An open descriptor for one code set, kept for the thread's life: opening one costs far more
/// than decoding a short text, and a report decodes a few texts for every session.
class Decoder {
  public:
    explicit Decoder(const char* fromCode) {
        cd_ = iconv_open("UTF-8", fromCode);
        if (cd_ == kNone) cd_ = iconv_open("UTF-8", "ASCII");
        if (cd_ == kNone) return;
        std::string ascii(0x80, '\0');
        for (std::size_t i = 0; i < ascii.size(); ++i) ascii[i] = static_cast<char>(i);
        asciiAsIs_ = Convert(cd_, ascii) == ascii;
    }
    ~Decoder() {
        if (cd_ != kNone) iconv_close(cd_);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    std::string Decode(const std::string& bytes) {
        if (cd_ == kNone) return bytes;
        if (!asciiAsIs_) return Convert(cd_, bytes);
        // ASCII passes as it is, and each run of other bytes is decoded once and remembered:
        // the program's texts are a few words between digits. That holds only where a run ends
        // on a character's end; one that does not (its last character takes the ASCII byte
        // after it) is decoded with the rest, all at once.
        std::string out;
        out.reserve(bytes.size() + bytes.size() / 2);  // a double-byte character takes 3 in UTF-8
        for (std::size_t i = 0; i < bytes.size();) {
            const auto end = static_cast<std::size_t>(
                std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(),
                             [&](char c) { return IsAscii(c) != IsAscii(bytes[i]); }) -
                bytes.begin());
            const std::string_view run(bytes.data() + i, end - i);
            if (IsAscii(bytes[i])) {
                out += run;
            } else if (const std::string* text = Run(run)) {
                out += *text;
            } else {
                return Convert(cd_, bytes);
            }
            i = end;
        }
        return out;
    }

  private:
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
    static constexpr std::size_t kMaxRuns = 64;

    struct KnownRun {
        std::string bytes;
        std::optional<std::string> text;  ///< nothing when the run's end cuts a character
    };

    /// The decoded run, or nothing when its end cuts a character. The runs are few and short,
    /// so a list searched in order beats any tree.
    const std::string* Run(std::string_view run) {
        auto known = std::find_if(runs_.begin(), runs_.end(),
                                  [run](const KnownRun& k) { return k.bytes == run; });
        if (known == runs_.end()) {
            if (runs_.size() == kMaxRuns) runs_.clear();  // names of many users, say
            bool cutOff = false;
            std::string text = Convert(cd_, run, &cutOff);
            runs_.push_back(
                {std::string(run), cutOff ? std::nullopt : std::optional(std::move(text))});
            known = runs_.end() - 1;
        }
        return known->text ? &*known->text : nullptr;
    }

    iconv_t cd_ = kNone;
    bool asciiAsIs_ = false;  ///< every ASCII byte decodes to itself, alone or among others
    std::vector<KnownRun> runs_;
};

}  // namespace

std::string Cp936ToUtf8(const std::string& bytes) {
    thread_local Decoder cp936("CP936");
    return cp936.Decode(bytes);
}
