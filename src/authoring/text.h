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
// A name (a file's, from the command line) as it can be shown: every byte that is not part of
// well-formed UTF-8 written as \xHH.
std::string shownName(const std::string& name);

}  // namespace authoring
