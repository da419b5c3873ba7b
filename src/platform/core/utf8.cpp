/*
 * Converts between UTF-8 bytes and code points. decodeUtf8 calls decodeUtf8At repeatedly, resuming
 * where the last result ended, so the byte ranges cover the text without gaps.
 */
#include "platform/core/utf8.h"

namespace zw {

std::vector<Utf8Char> decodeUtf8(std::string_view s) {
    std::vector<Utf8Char> out;
    out.reserve(s.size());
    // Even a malformed result ends one byte further on, so the loop always finishes.
    for (std::size_t i = 0; i < s.size(); i = out.back().end) out.push_back(decodeUtf8At(s, i));
    return out;
}

Utf8Char decodeUtf8At(std::string_view s, std::size_t i) {
    {  // (one code point)
        auto b = static_cast<unsigned char>(s[i]);
        // A length of 0 marks a byte that can't lead: a continuation byte (0x80 to 0xBF) or 0xF8
        // and above.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + std::size_t(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((c >> 6) != 0x2) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Indexed by length, the least value that needs so many bytes: C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // Skipping one byte keeps what follows readable: E2 82 41 gives two U+FFFD, then 'A'.
        if (!ok) return {0xFFFD, i, i + 1, false};
        return {cp, i, i + std::size_t(len), true};
    }
}

std::string utf8Of(char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace zw
