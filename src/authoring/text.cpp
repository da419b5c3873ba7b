/*
 * Works on UTF-8 text by code point where a blank may be the three-byte U+3000, and by single
 * bytes where ASCII is enough. isBlank decides what counts as a blank for withoutBlanks and for
 * the forward scan in trimmed. The functions share no state and return new strings.
 */
#include "authoring/text.h"

#include "platform/core/utf8.h"

namespace authoring {

bool isBlank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r' || cp == U'\u3000'; }

std::string trimmed(const std::string& s) {
    size_t b = 0;
    while (b < s.size()) {
        const zw::Utf8Char c = zw::decodeUtf8At(s, b);
        if (!isBlank(c.cp)) break;
        b = c.end;
    }
    // From the end: the blanks are one byte long, or the full-width space's three.
    size_t e = s.size();
    // Testing e - b >= 3 keeps this scan out of what the front scan already passed; blanks alone
    // end with e == b and give an empty string.
    while (e > b) {
        if (e - b >= 3 && s.compare(e - 3, 3, "\u3000") == 0) e -= 3;
        else if (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r') --e;
        else break;
    }
    return s.substr(b, e - b);
}

std::string withoutBlanks(const std::string& s) {
    std::string out;
    for (const zw::Utf8Char& c : zw::decodeUtf8(s))
        if (!isBlank(c.cp)) out += s.substr(c.begin, c.end - c.begin);
    return out;
}

std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string shownName(const std::string& name) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const zw::Utf8Char& c : zw::decodeUtf8(name)) {
        if (c.valid) {
            out.append(name, c.begin, c.end - c.begin);
            continue;
        }
        // Byte 0xE3 splits into 14 and 3 and is shown as \xE3.
        const auto byte = static_cast<unsigned char>(name[c.begin]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

}  // namespace authoring
