/*
 * Turns the XML text of one event record into an EvtxEventXml and looks up values in it.
 * ParseEvtxEventXml pulls tags one at a time from a TagReader and tracks only the depth and the
 * names of the outer three levels. An opening tag yields its attributes, while a closing tag
 * yields the text just before it. Tags are views into the caller's text, which must outlive the
 * walk; what goes into the result is copied or converted. Helpers decode references, attributes,
 * whole numbers and UTC times, and give nothing for a wrong form, so one bad value does not end
 * the parse.
 */
#include "history/logs/evtx_event_xml.h"

#include <array>
#include <charconv>

namespace {

constexpr std::size_t kEvent = 1, kSection = 2, kField = 3;  // depths of the elements read

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// Appends code point cp as UTF-8; false for a value that is no scalar value.
bool AppendUtf8(std::string& out, uint32_t cp) {
    // Zero is refused as well, because XML allows no such character. Surrogate halves have no
    // UTF-8 form. Nothing has been appended yet when false is returned.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC gives 0xE2, 0x82, 0xAC. The shift binds
        // tighter than the mask and the or, so no more brackets are needed.
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return true;
}

/// text with its entity and character references replaced; one that is not understood stays
/// as it is.
std::string Unescape(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // npos stands both for a character that is no ampersand and for an ampersand without a
        // semicolon after it; either way the character is copied.
        const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // The longest plain references, such as &#1114111; and &#x10FFFF;, have their semicolon 9
        // places after the ampersand. A longer stretch is taken as ordinary text.
        if (semicolon == std::string_view::npos || semicolon - i > 10) {
            out += text[i++];
            continue;
        }
        const std::string_view name = text.substr(i + 1, semicolon - i - 1);
        bool done = false;
        for (const auto& [entity, c] : kNamed) {
            if (name == entity) {
                out += c;
                done = true;
            }
        }
        if (!done && name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t cp = 0;
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
            // AppendUtf8 comes last, so it writes only when all the digits were used and the
            // number fits 32 bits. For &#65; the digits are 65 and A is appended; &#0; and &#12z;
            // stay as written.
            done = !digits.empty() && error == std::errc() &&
                   end == digits.data() + digits.size() && AppendUtf8(out, cp);
        }
        if (done) {
            // Going on behind the semicolon keeps the output from being decoded again: &amp;lt;
            // becomes &lt; and not a bare less-than sign.
            i = semicolon + 1;
        } else {
            // Only the ampersand is copied here; the rest of the unknown reference follows as
            // plain characters in later passes.
            out += text[i++];
        }
    }
    return out;
}

/// A walk over the tags of a document, in order.
class TagReader {
  public:
    // The views point into the text given to the reader and stay usable after later calls of Next,
    // as long as that text lives.
    struct Tag {
        std::string_view name;
        std::string_view attributes;  ///< the text between the name and the tag's end
        bool closing = false;         ///< </name>
        bool empty = false;           ///< <name .../>
        std::string_view textBefore;  ///< character data between the previous tag and this one
    };

    explicit TagReader(std::string_view xml) : xml_(xml) {}

    /// The next tag; nothing at the end or at what is not well-formed.
    std::optional<Tag> Next() {
        while (pos_ < xml_.size()) {
            const std::size_t open = xml_.find('<', pos_);
            if (open == std::string_view::npos) return std::nullopt;
            const std::string_view text = xml_.substr(pos_, open - pos_);
            const std::string_view rest = xml_.substr(open);
            // Declarations, comments and processing instructions carry nothing read here.
            if (rest.starts_with("<?") || rest.starts_with("<!")) {
                const std::string_view end = rest.starts_with("<!--") ? "-->"
                                             : rest.starts_with("<?") ? "?>"
                                                                      : ">";
                // The search starts behind the two opening characters. An unterminated construct
                // ends the walk, as nothing after it can be placed.
                const std::size_t found = xml_.find(end, open + 2);
                if (found == std::string_view::npos) return std::nullopt;
                pos_ = found + end.size();
                continue;
            }
            const std::size_t close = FindTagEnd(open);
            if (close == std::string_view::npos) return std::nullopt;
            Tag tag;
            tag.textBefore = text;
            std::string_view inside = xml_.substr(open + 1, close - open - 1);
            // The position moves past the tag before its parts are examined, so the next call
            // starts with the text that follows it.
            pos_ = close + 1;
            if (inside.starts_with('/')) {
                tag.closing = true;
                // The slash is removed so that name holds the bare element name for both kinds of
                // tag.
                inside.remove_prefix(1);
            } else if (inside.ends_with('/')) {
                tag.empty = true;
                inside.remove_suffix(1);
            }
            std::size_t nameEnd = 0;
            while (nameEnd < inside.size() && !IsSpace(inside[nameEnd])) ++nameEnd;
            tag.name = inside.substr(0, nameEnd);
            tag.attributes = inside.substr(nameEnd);
            if (tag.name.empty()) return std::nullopt;
            return tag;
        }
        return std::nullopt;
    }

  private:
    /// The '>' that ends the tag opened at open, past any quoted attribute value.
    std::size_t FindTagEnd(std::size_t open) const {
        char quote = 0;
        for (std::size_t i = open + 1; i < xml_.size(); ++i) {
            const char c = xml_[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            } else if (c == '<') {
                return std::string_view::npos;
            }
        }
        return std::string_view::npos;
    }

    std::string_view xml_;
    std::size_t pos_ = 0;
};

/// The value of attribute name in attributes (name="value" pairs), unescaped; nothing when it
/// is not there.
std::optional<std::string> Attribute(std::string_view attributes, std::string_view name) {
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && IsSpace(attributes[i])) ++i;
        const std::size_t equals = attributes.find('=', i);
        // The second test guards the read of the character after the equals sign.
        if (equals == std::string_view::npos || equals + 1 >= attributes.size()) break;
        std::string_view key = attributes.substr(i, equals - i);
        while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
        const char quote = attributes[equals + 1];
        if (quote != '"' && quote != '\'') break;
        const std::size_t end = attributes.find(quote, equals + 2);
        if (end == std::string_view::npos) break;
        if (key == name) return Unescape(attributes.substr(equals + 2, end - equals - 2));
        // Jumping past the closing quote keeps an equals sign inside a value from being taken for
        // the next pair: in a="b=c" d="e" the second key is d.
        i = end + 1;
    }
    return std::nullopt;
}

// The whole text must be decimal digits that fit 64 bits. Blanks, signs, trailing characters and
// overflow all give nothing.
std::optional<uint64_t> WholeNumber(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

/// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as months of the year before, so that the leap day is the last
    // day of a year that starts in March.
    y -= m <= 2;
    // Division rounds toward zero, so negative years are shifted first. January of year 0 becomes
    // year -1 and needs era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369,
    // doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<int64_t> ParseUtcDateTime(std::string_view text) {
    // YYYY-MM-DDThh:mm:ss, then .fraction, then Z.
    constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
    // The extra character is the final Z, and this length check makes the indexing below valid.
    if (text.size() < kShape.size() + 1 || text.back() != 'Z') return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // For 2024-02-29T12:00:00.123Z this is ".123". It is checked for form and then dropped, so the
    // result is the start of that second, before 1970 too.
    const std::string_view fraction = text.substr(kShape.size(), text.size() - kShape.size() - 1);
    if (!fraction.empty()) {
        if (fraction.size() < 2 || fraction[0] != '.') return std::nullopt;
        for (char c : fraction.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
        }
    }
    // Needs no checks of its own, since the shape test has already proved these places to be
    // digits.
    const auto field = [&](std::size_t at, std::size_t width) {
        int64_t v = 0;
        for (std::size_t i = at; i < at + width; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int64_t year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const int64_t hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested first because it indexes kDays. The table gives February 29 days, and
    // the leap test then refuses the 29th in years such as 1900. A leap second written as 60 is
    // refused.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

EvtxEventXml ParseEvtxEventXml(std::string_view xml) {
    EvtxEventXml event;
    TagReader reader(xml);
    // Names of the open elements down to the fields read; deeper ones are only counted.
    std::array<std::string_view, kField + 1> open{};
    std::size_t depth = 0;
    while (const auto tag = reader.Next()) {
        if (tag->closing) {
            // A closing tag with nothing open ends the parse and also keeps depth from wrapping
            // below zero.
            if (depth == 0) break;
            if (depth == kField && open[kEvent] == "Event") {
                const std::string_view section = open[kSection], field = open[kField];
                if (section == "System" && field == "EventRecordID") {
                    event.recordId = WholeNumber(tag->textBefore);
                } else if (section == "EventData" && field == "Data" && !event.values.empty()) {
                    // The entry was added at the opening tag, so the last one belongs to the
                    // element closing now.
                    event.values.back().text = Unescape(tag->textBefore);
                }
            }
            --depth;
            continue;
        }
        const std::size_t level = depth + 1;  // this element's depth
        // Without this bound a fourth level would write past the end of the array. Index 0 stays
        // unused, so depth serves directly as index.
        if (level <= kField) open[level] = tag->name;
        if (level == kField && open[kEvent] == "Event") {
            if (open[kSection] == "System" && tag->name == "TimeCreated") {
                if (auto time = Attribute(tag->attributes, "SystemTime")) {
                    event.timeCreated = ParseUtcDateTime(*time);
                }
            } else if (open[kSection] == "System" && tag->name == "Security") {
                event.userSid = Attribute(tag->attributes, "UserID").value_or("");
            } else if (open[kSection] == "EventData" && tag->name == "Data") {
                // Added here rather than at the closing tag so that an element written as <Data/>
                // still takes its place, with empty text. Positional lookup depends on that.
                event.values.push_back({Attribute(tag->attributes, "Name").value_or(""), ""});
            }
        }
        // An empty element has no closing tag, so counting it as open would shift the depth of all
        // that follows.
        if (!tag->empty) depth = level;
    }
    return event;
}

// The first value with the wanted name wins. Position counts from 0 and is used only when no value
// has a name, so a missing name in named data does not return an unrelated value. The pointer
// refers into event and lasts only while its values stay unchanged.
const std::string* FindEventValue(const EvtxEventXml& event, const event_codes::EventValue& value) {
    bool named = false;
    for (const EvtxEventXml::Value& v : event.values) {
        if (v.name == value.name) return &v.text;
        named = named || !v.name.empty();
    }
    if (named || value.position >= event.values.size()) return nullptr;
    return &event.values[value.position].text;
}
