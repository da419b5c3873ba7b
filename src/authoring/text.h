#pragma once
// Small text rules the author tools share. Texts are UTF-8.
#include <string>

namespace authoring {

// Blanks as authors type them: space, tab, line breaks and the full-width space.
bool isBlank(char32_t cp);
// Without the blanks at either end.
std::string trimmed(const std::string& text);
// Without any blank at all.
std::string withoutBlanks(const std::string& text);
// Latin capitals made small; everything else as it is.
std::string asciiLower(std::string text);

}  // namespace authoring
