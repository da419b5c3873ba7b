/*
 * Fills lines greedily. breakLines cuts the text at newlines, decodes each paragraph and hands it
 * to breakParagraph, which adds up widths and, at a character that does not fit, walks back to a
 * place where the line may end. breakAllowed names the preferred places, and cutAllowed the looser
 * ones tried when the first walk finds none.
 */
#include "platform/sdl/line_break.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zw {

namespace {

using Char = Utf8Char;

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t'; }

bool oneOf(char32_t cp, std::u32string_view set) { return set.find(cp) != std::u32string_view::npos; }

}  // namespace

bool isClosingPunctuation(char32_t cp) {
    return oneOf(cp, U"，。、；：？！）」』】》〉〕〗〙…—％”’・﹐﹑﹒﹔﹕﹖﹗︰,.;:?!)]}%");
}

bool isOpeningPunctuation(char32_t cp) { return oneOf(cp, U"（「『【《〈〔〖〘“‘([{"); }

// Ellipsis, dash and curly quotes lie outside these blocks and are named singly, so that text can
// break beside them as beside ideographs, as far as the punctuation rules permit.
bool isCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF) ||
           cp == U'…' || cp == U'—' || cp == U'“' || cp == U'”' || cp == U'‘' || cp == U'’';
}

namespace {

// A line may break before character i without cutting a word or stranding punctuation.
bool breakAllowed(const std::vector<Char>& c, std::size_t i) {
    // Reads the character before i, so i must be at least 1; the callers' loops stop at the line's
    // start.
    char32_t prev = c[i - 1].cp, cur = c[i].cp;
    // The bans come before the CJK test: a full-width comma after an ideograph still may not start
    // a line.
    if (isSpace(cur) || isClosingPunctuation(cur) || isOpeningPunctuation(prev)) return false;
    return isSpace(prev) || isCjk(prev) || isCjk(cur);
}

// Last resort inside a word too long for any line: any place that strands no punctuation.
bool cutAllowed(const std::vector<Char>& c, std::size_t i) {
    return !isSpace(c[i].cp) && !isClosingPunctuation(c[i].cp) && !isOpeningPunctuation(c[i - 1].cp);
}

void breakParagraph(std::string_view text, const std::vector<Char>& c, int maxWidth, const CharWidthFn& width,
                    std::vector<std::string>& lines) {
    auto emit = [&](std::size_t from, std::size_t to) {  // characters [from, to), trailing spaces dropped
        while (to > from && isSpace(c[to - 1].cp)) --to;
        // Offsets are in bytes, so the slice keeps the original encoding untouched.
        lines.emplace_back(from < to ? text.substr(c[from].begin, c[to - 1].end - c[from].begin) : std::string_view{});
    };
    const std::size_t n = c.size();
    if (maxWidth <= 0) {
        emit(0, n);
        return;
    }
    std::vector<int> w(n);
    // Measured once per character, since widths are added again after each break; a negative width
    // counts as 0.
    for (std::size_t i = 0; i < n; ++i) w[i] = std::max(0, width(c[i].cp));

    std::size_t start = 0;
    long long used = 0, spaces = 0;  // width of the line so far, and of its trailing spaces
    for (std::size_t i = 0; i < n; ++i) {
        if (isSpace(c[i].cp)) {
            used += w[i];
            spaces += w[i];
            continue;
        }
        if (used - spaces + w[i] <= maxWidth || i == start) {
            used += w[i];
            spaces = 0;
            continue;
        }
        // When the overflow falls inside the second word of "Hello world", the walk ends at its
        // "w", and the whole word moves down.
        std::size_t b = i;
        while (b > start && !breakAllowed(c, b)) --b;
        if (b == start) {
            b = i;
            while (b > start && !cutAllowed(c, b)) --b;
        }
        if (b == start) {  // nothing may move down: the punctuation hangs past the edge
            used += w[i];
            spaces = 0;
            continue;
        }
        emit(start, b);
        start = b;
        while (start < i && isSpace(c[start].cp)) ++start;
        used = spaces = 0;
        // Everything from the new start up to and including i now stands on the new line, so its
        // width is summed afresh before the loop goes on to i + 1.
        for (std::size_t k = start; k <= i; ++k) {
            used += w[k];
            spaces = isSpace(c[k].cp) ? spaces + w[k] : 0;
        }
    }
    // Runs for an empty paragraph too, so "a\n\nb" gives three lines, the middle one empty.
    emit(start, n);
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, int maxWidth, const CharWidthFn& width) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    std::size_t from = 0;
    while (true) {
        std::size_t nl = text.find('\n', from);
        std::string_view para = text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from);
        // Text with "\r\n" endings would otherwise have the "\r" measured and drawn.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        std::vector<Char> chars = decodeUtf8(para);
        breakParagraph(para, chars, maxWidth, width, lines);
        if (nl == std::string_view::npos) break;
        from = nl + 1;
    }
    return lines;
}

}  // namespace zw
