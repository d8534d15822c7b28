#pragma once

#include <string>
#include <string_view>

/// Appends UTF-8 text to an HTML page as text, never as markup: & < > " and ' as character
/// references, so that it is safe in an element and in a quoted attribute alike, and the control
/// characters a page cannot hold shown as escapes (EscapeControlCharacters).
void AppendHtmlText(std::string& html, std::string_view text);
