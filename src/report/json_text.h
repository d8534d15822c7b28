#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Pieces of JSON appended straight to a text, so that a report never builds an object per
/// session: the output is the same as nlohmann's dump of the same values.

/// text as a JSON string; bytes that are not valid UTF-8 become U+FFFD (a path given by the user
/// may hold them).
void AppendJsonString(std::string& text, std::string_view value);

/// "key": with the comma before it unless first; key is one of the report's own, which need no
/// escape.
void AppendJsonKey(std::string& text, std::string_view key, bool first = false);

void AppendJsonNumber(std::string& text, int64_t value);
void AppendJsonNumber(std::string& text, double value);
void AppendJsonBool(std::string& text, bool value);
void AppendJsonNull(std::string& text);
