#pragma once
// Splits a label's text into lines the way Chinese text is set: explicit "\n" always breaks; a
// line may break between any two CJK characters, but Latin words and numbers break only at
// spaces (a word wider than the whole line is cut by character as a last resort). No line
// starts with closing punctuation (，。？！」 ... and , . ? ! ) ...) and none ends with opening
// punctuation (「（《 ... and ( [ {): the neighbouring character moves down with it, or, when
// that would leave a line empty, the punctuation hangs past the edge.
//
// Pure: knows nothing of fonts; widths come from the caller, one code point at a time, so a
// renderer can cache them per font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/utf8.h"

namespace zw {

// Width of one code point, in the same unit as the maximum width.
using CharWidthFn = std::function<int(char32_t)>;

// The lines of `text`, each a slice of its bytes without the spaces at a soft break.
// maxWidth <= 0 means no wrapping: only "\n" breaks. Empty text gives no lines.
std::vector<std::string> breakLines(std::string_view text, int maxWidth, const CharWidthFn& width);

// Punctuation classes used by the breaker (exposed for tests and measurement code).
bool isClosingPunctuation(char32_t cp);
bool isOpeningPunctuation(char32_t cp);
// Ideographs, kana, hangul, CJK symbols and full-width forms: a line may break on either side.
bool isCjk(char32_t cp);

}  // namespace zw
