#pragma once

#include <string>
#include <string_view>

/// The readers' reasons in Chinese, for the window: English stays for vantor-report.
///
/// A reason is the English text a reader gives (Problem(), or the problem of a helper), made
/// of parts joined by "; ". Each part starts with a sentence of the reasons' table, whose
/// Chinese twin stands for it; the numbers and offsets of the rest of the part follow in
/// brackets. A part that no sentence starts becomes a plain word of damage with its numbers,
/// so that no English reaches the window. The result is code page 936, as the window's other
/// texts are.
std::string ChineseReason(std::string_view english);

/// The English sentence of a C library error (errno), the same in every locale and on every
/// platform, so that ChineseReason knows it; "error N" for one the table lacks.
std::string ErrnoSentence(int error);
