/*
 * Walks the tags of an XML text and decodes attributes and references, enough for tests to inspect
 * a document without a full parser. XmlTagReader::Next moves pos_ past one tag per call and hands
 * out views into the caller's text, which must outlive them. Those views are raw: XmlAttribute
 * decodes the value it finds through XmlUnescape, while textBefore needs its own call.
 */
#include "support/xml_tag_reader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "shared/text_encoding.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string XmlUnescape(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed = {
        {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // Allows at most nine characters between '&' and ';', enough for #x10FFFF. A stray '&'
        // with its semicolon further off is plain text.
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
            // from_chars stops at the first character that is no digit, so end must reach the end
            // of digits: "12z" is refused. AppendUtf8 comes last, since it writes to out, and its
            // answer decides whether the reference was understood.
            done = !digits.empty() && error == std::errc() &&
                   end == digits.data() + digits.size() && cp != 0 && AppendUtf8(out, cp);
        }
        if (done) {
            i = semicolon + 1;
        } else {
            // Copies the '&' alone and goes on right behind it, so a reference inside the misread
            // name still counts: "&x&lt;" becomes "&x<".
            out += text[i++];
        }
    }
    return out;
}

std::optional<XmlTagReader::Tag> XmlTagReader::Next() {
    while (pos_ < xml_.size()) {
        const std::size_t open = xml_.find('<', pos_);
        if (open == std::string_view::npos) return std::nullopt;
        const std::string_view text = xml_.substr(pos_, open - pos_);
        const std::string_view rest = xml_.substr(open);
        // Declarations, comments and processing instructions carry nothing read here.
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            // A comment may hold a '>', as in <!-- a > b -->, so each kind is searched for its own
            // end mark.
            const std::string_view end = rest.starts_with("<!--") ? "-->"
                                         : rest.starts_with("<?") ? "?>"
                                                                  : ">";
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
        // A tag with no end returns before this and leaves pos_ in place, so later calls give
        // nothing again.
        pos_ = close + 1;
        if (inside.starts_with('/')) {
            tag.closing = true;
            inside.remove_prefix(1);
        } else if (inside.ends_with('/')) {
            tag.empty = true;
            // The slash goes before the name is split off, so <br/> is named br and not br/.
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

// quote holds the mark of the value being passed, or 0 outside one, so the '>' in a="x>y" does not
// end the tag. A '<' outside quotes means the tag was never closed and gives npos, as the end of
// the text does.
std::size_t XmlTagReader::FindTagEnd(std::size_t open) const {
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

// Steps from pair to pair instead of searching for name, so id is not found inside xid or inside
// another value. The walk ends at the first pair it cannot read.
std::optional<std::string> XmlAttribute(std::string_view attributes, std::string_view name) {
    std::size_t i = 0;
    while (i < attributes.size()) {
        while (i < attributes.size() && IsSpace(attributes[i])) ++i;
        const std::size_t equals = attributes.find('=', i);
        if (equals == std::string_view::npos || equals + 1 >= attributes.size()) break;
        std::string_view key = attributes.substr(i, equals - i);
        while (!key.empty() && IsSpace(key.back())) key.remove_suffix(1);
        const char quote = attributes[equals + 1];
        if (quote != '"' && quote != '\'') break;
        const std::size_t end = attributes.find(quote, equals + 2);
        if (end == std::string_view::npos) break;
        // For id="7" equals is 2 and end is 5, which leaves the one character at 4.
        if (key == name) return XmlUnescape(attributes.substr(equals + 2, end - equals - 2));
        i = end + 1;
    }
    return std::nullopt;
}
