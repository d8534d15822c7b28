#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Appends c as UTF-8; false, appending nothing, when c is no Unicode scalar value (a surrogate
/// or above U+10FFFF).
bool AppendUtf8(std::string& out, char32_t c);

/// count UTF-16 units at bytes (little-endian) as UTF-8, up to the first NUL; a surrogate
/// without its pair becomes U+FFFD. The caller guarantees 2 * count bytes.
void AppendUtf16AsUtf8(std::string& out, const uint8_t* bytes, std::size_t count);

/// Code page 936 bytes (the program's own texts) as UTF-8, decoded as Windows decodes code page
/// 936 on every platform: ASCII as it is, 0x80 the euro sign, and a lead byte (0x81 to 0xFE)
/// with the trail byte after it (0x40 to 0x7E, 0x80 to 0xFE) one character. A byte that starts
/// no character (0xFF, or a lead byte with no trail byte after it, at the end as anywhere)
/// becomes U+FFFD, and decoding goes on with the next byte. Any bytes are accepted.
std::string Cp936ToUtf8(std::string_view bytes);

/// UTF-8 as code page 936 bytes, the inverse of Cp936ToUtf8: '?' for each character code page
/// 936 lacks and for each byte that starts no well-formed UTF-8 character (a stray continuation
/// byte, a sequence cut short, an overlong form, a surrogate). Any bytes are accepted.
std::string Utf8ToCp936(std::string_view text);

/// A user name as a log stores it, as UTF-8: unchanged when it is valid UTF-8, else decoded as
/// code page 936 (Cp936ToUtf8). The same on every platform and in every locale, so that the
/// window and the report show one name alike.
std::string UserNameToUtf8(std::string_view bytes);

/// A text field that filled its fixed size, without the start of a character that the size
/// cut off at its end: bytes that are valid UTF-8 but for a sound start of a sequence at their
/// end lose that start; other bytes that end on a code page 936 lead byte with no trail byte
/// lose that byte. Anything else comes back whole.
std::string_view WithoutCutCharacter(std::string_view field);
