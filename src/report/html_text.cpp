/*
 * Escapes text for HTML. Control characters are replaced first, so their escapes pass through the
 * switch too; bytes of multi-byte UTF-8 characters match none of its cases and are copied
 * unchanged.
 */
#include "report/html_text.h"

#include "report/terminal_text.h"

void AppendHtmlText(std::string& html, std::string_view text) {
    for (const char c : EscapeControlCharacters(text)) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html += c;
        }
    }
}
