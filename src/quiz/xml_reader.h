#pragma once
// The question-list XML reader shared by the controller and the categories.
//
// Every element named "record", at any depth and in the order of their start tags, is one
// question; its children "Question", "Followup", "Image", "Video", "Bonus", "Time" and
// "Answers" fill it, a later one of the same name overwriting an earlier one. A text that is
// not well-formed changes nothing; a bad number or a bad correctness flag stops the read at that
// element, leaving the list filled up to it. Every failure says where in the text it is.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/sprite.h"
#include "quiz/quiz_types.h"

namespace Owlery {

// The largest question list read, from a file or from the web: room for a list of 100,000
// questions (about 42 MiB in the writer form), refusing anything far beyond it before it is read.
inline constexpr std::size_t kQuestionListMaxBytes = std::size_t(64) << 20;

struct QuestionXmlOptions {
    bool readFollowup = true;
    // Number of answer buttons to check the answers against; negative: no check.
    int answerButtons = -1;
    // Set to the number of the record being read (the owner's running counter), if given.
    int* counter = nullptr;
    // Finds the picture that record number k names; unset: the game's built-in pictures.
    std::function<zw::SpriteRef(std::size_t k, const std::string& name)> picture;
    // Receives what the parser warns about in a list it reads (XmlDocument::parse), each also
    // logged as a warning with its line and column.
    std::vector<zw::XmlError>* parserWarnings = nullptr;
};

// Reads `text` into `records` and `questions` (both replaced once the text has parsed). The
// records are detached elements (XmlNode::detached): they do not keep the parsed tree.
// Returns the problem when the read fails: the parser's description, or for a bad number or
// correctness flag the record and the element, with the element's line and column.
std::optional<zw::XmlError> readQuestionXml(const std::string& text, std::vector<zw::XmlNode>& records,
                                            zw::ListRef<Types::Question>& questions, const QuestionXmlOptions& options);

// Reads a question-list file as readQuestionXml reads its text (with `options`; a level's list
// takes none), without copying the file into memory first, and keeps the records whole. A file
// that cannot be opened, or that is larger than kQuestionListMaxBytes, is a problem without a line.
std::optional<zw::XmlError> readQuestionListFile(const std::string& path, std::vector<zw::XmlNode>& records,
                                                 zw::ListRef<Types::Question>& questions,
                                                 const QuestionXmlOptions& options = {});

// Reads a question-list file below the asset folder ("questions/ZW_Game7.xml") with
// readQuestionListFile. Null when the file is missing or cannot be read, `error` saying why.
zw::ListRef<Types::Question> readQuestionXmlFile(const std::string& assetRelativePath, std::string* error = nullptr);

// Strict decimal integer: optional blanks around, optional sign, digits, within 32 bits.
std::optional<int> parseStrictInt(const std::string& text);
// "True" or "False" in any letter case, optional blanks around.
std::optional<bool> parseXmlBool(const std::string& text);

}  // namespace Owlery
