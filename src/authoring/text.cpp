/*
 * Works on decoded characters that carry their byte offsets and copies the original bytes of those
 * that stay, so nothing is ever re-encoded.
 */
#include "authoring/text.h"

#include "platform/core/utf8.h"

namespace authoring {

bool isBlank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == U'\u3000'; }

std::string trimmed(const std::string& s) {
    auto chars = zw::decodeUtf8(s);
    size_t b = 0, e = chars.size();
    while (b < e && isBlank(chars[b].cp)) ++b;
    while (e > b && isBlank(chars[e - 1].cp)) --e;
    // With only blanks, b has reached e and chars[b] would lie past the end.
    return b < e ? s.substr(chars[b].begin, chars[e - 1].end - chars[b].begin) : std::string();
}

std::string withoutBlanks(const std::string& s) {
    std::string out;
    for (const zw::Utf8Char& c : zw::decodeUtf8(s))
        if (!isBlank(c.cp)) out += s.substr(c.begin, c.end - c.begin);
    return out;
}

// In UTF-8 every byte of a multi-byte character is 0x80 or above, so none can match A to Z.
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

}  // namespace authoring
