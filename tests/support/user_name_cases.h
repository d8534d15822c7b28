#pragma once

#include <string>
#include <vector>

/// A user name as a log stores it and the text that the window and the report both show.
struct UserNameCase {
    const char* what;
    std::string bytes;
    std::string shown;  ///< UTF-8
};

inline const std::vector<UserNameCase> kUserNameCases = {
    {"ASCII", "alice", "alice"},
    {"UTF-8", "\xE5\xBC\xA0\xE4\xBC\x9F", "张伟"},
    {"code page 936", "\xD5\xC5\xCE\xB0", "张伟"},
    {"code page 936, a trail byte in ASCII", "\x81\x40", "丂"},
    // C3 A9 is 茅 in code page 936 as well: UTF-8 comes first.
    {"both UTF-8 and code page 936", "\xC3\xA9", "é"},
    {"UTF-8 cut short", "\xE5\xBC", "寮"},
    {"an overlong form", "\xC0\xAF", "蜡"},
    {"an overlong three-byte form", "\xE0\x80\xAF", "鄝\uFFFD"},
    {"a surrogate in UTF-8 form", "\xED\xA0\x80", "頎€"},
    {"a byte that starts no character", "a\xFFz", "a\xEF\xBF\xBDz"},
    {"control characters", "a\x1B[31mb", "a\x1B[31mb"},  // shown or escaped by the writer
};
