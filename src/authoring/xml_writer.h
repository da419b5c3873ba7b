#pragma once
// The writer form of the question-list format, which the game's readers take unchanged: one
// root, one "record" per question in list order, holding "Question", "Followup" (when not
// empty), "Image" (when there is a picture), "Bonus", "Time" and "Answers" with one "Answer"
// per answer, each with the single attribute correct="True" or "False".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/list_entry.h"

namespace authoring {

// The document, UTF-8 with an XML declaration. Texts are escaped so that they read back exactly:
// "&", "<" and ">" as entities, a carriage return as a character reference (a parser would turn
// a literal one into a line feed). Every text must pass firstCharacterXmlCannotHold.
std::string writeListXml(const std::vector<ListEntry>& entries);

// The byte offset of the first character that no XML 1.0 document can hold (malformed UTF-8,
// control characters other than tab, line feed and carriage return, U+FFFE and U+FFFF), if any.
std::optional<std::size_t> firstCharacterXmlCannotHold(std::string_view text);

}  // namespace authoring
