#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8 text with every control character written as a visible escape, so that no field can
/// move a terminal's cursor, change its colours or split a line: "\n", "\r" and "\t"; "\xhh"
/// for the other C0 controls and DEL (U+007F); "\u00hh" for the C1 controls (U+0080 to
/// U+009F), which some terminals obey as well. Everything else is kept as it is.
std::string EscapeControlCharacters(std::string_view text);
/// The same text appended to out.
void AppendEscapedControlCharacters(std::string& out, std::string_view text);

/// Terminal columns of UTF-8 text: East Asian wide and full-width characters take two.
std::size_t DisplayWidth(std::string_view text);
