#pragma once

#include <string>
#include <string_view>

/// Code page 936 bytes (the program's own texts) as UTF-8. Bytes that do not decode become
/// U+FFFD; never throws.
std::string Cp936ToUtf8(const std::string& bytes);

/// A user name as a log stores it, as UTF-8: unchanged when it is valid UTF-8, else decoded as
/// code page 936 (Cp936ToUtf8). The same on every platform and in every locale, so that the
/// window and the report show one name alike.
std::string UserNameToUtf8(std::string_view bytes);

/// A text field that filled its fixed size, without the start of a character that the size
/// cut off at its end: bytes that are valid UTF-8 but for a sound start of a sequence at their
/// end lose that start; other bytes that end on a code page 936 lead byte with no trail byte
/// lose that byte. Anything else comes back whole.
std::string_view WithoutCutCharacter(std::string_view field);
