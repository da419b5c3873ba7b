#pragma once
// What goes wrong with a question-list file, in words its author reads (Traditional Chinese):
// the reader's own problems and the XML parser's common ones, with questions and answers
// counted from 1, as the author counts them. The log keeps the reader's own English texts; these
// are for the authors' commands and for a list the player opens.
#include <optional>
#include <string>

#include "platform/xml/xml.h"

namespace Owlery {

// "第 3 行第 7 欄：" (the column left out when unknown), or nothing for a problem without a place.
std::string placeInWords(const zw::XmlError& e);
// The problem itself, without its place. A parser text without a translation is kept as written,
// after a Chinese lead.
std::string problemInWords(const std::string& message);
// Place and problem together.
std::string describeInWords(const zw::XmlError& e);

// The words for a line the error screen shows for a web list ("Question list can't be found
// (404)", ...), for a list the player brings; `problem` is the reader's description (as
// XmlError::describe writes it) of a list that arrived but cannot be read. Empty for a line that
// is already in words.
std::string listErrorInWords(const std::string& line, const std::string& problem);

// Why a file cannot be read or written, from the system's error number (errno).
std::string systemReasonInWords(int error);

// Why a question-list file cannot be opened for reading (no such file, a folder, no permission,
// ...), or nothing when it opens as a file.
std::optional<std::string> unopenableInWords(const std::string& path);

}  // namespace Owlery
