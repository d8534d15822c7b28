#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// text with its entity and character references replaced (the five named entities and
/// &#...;); one that is not understood stays as it is.
std::string XmlUnescape(std::string_view text);

/// A walk over the tags of a document, in order.
class XmlTagReader {
  public:
    struct Tag {
        std::string_view name;
        std::string_view attributes;  ///< the text between the name and the tag's end
        bool closing = false;         ///< </name>
        bool empty = false;           ///< <name .../>
        std::string_view textBefore;  ///< character data between the previous tag and this one
    };

    explicit XmlTagReader(std::string_view xml) : xml_(xml) {}

    /// The next tag; nothing at the end or at what is not well-formed. Declarations, comments
    /// and processing instructions are passed over.
    std::optional<Tag> Next();

  private:
    /// The '>' that ends the tag opened at open, past any quoted attribute value.
    std::size_t FindTagEnd(std::size_t open) const;

    std::string_view xml_;
    std::size_t pos_ = 0;
};

/// The value of attribute name in attributes (name="value" pairs, as Tag::attributes holds
/// them), unescaped; nothing when it is not there.
std::optional<std::string> XmlAttribute(std::string_view attributes, std::string_view name);
