#pragma once
// UTF-8 text, one code point at a time.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

struct Utf8Char {
    char32_t cp;             // U+FFFD for a malformed byte
    std::size_t begin, end;  // byte range in the text
    bool valid;              // false: a byte that starts no well-formed sequence
};

// Decodes UTF-8 strictly: overlong forms, surrogates and values past U+10FFFF are malformed,
// and each malformed byte becomes one U+FFFD covering just that byte.
std::vector<Utf8Char> decodeUtf8(std::string_view text);
// The same one code point at a time: the one that starts at byte `at` (before the end).
Utf8Char decodeUtf8At(std::string_view text, std::size_t at);

// One code point as UTF-8 (invalid code points become U+FFFD).
std::string utf8Of(char32_t cp);

}  // namespace zw
