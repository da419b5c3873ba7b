/*
 * Turns question-list XML into Question objects and reports a failed read as an XmlError. Both
 * readers parse first, pass the parser's warnings on, and hand the tree to readRecords, which
 * makes one question per record at the same index and stops at the first bad value. The text
 * reader then detaches its records from the tree, while the file reader checks the path and the
 * file's size before parsing and leaves the records as they are. readQuestionXmlFile wraps the
 * file reader for asset paths and gives back a whole list or null.
 */
#include "quiz/xml_reader.h"

#include <cctype>
#include <climits>
#include <filesystem>

#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"

namespace Owlery {

using Types::Answer;
using Types::Question;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string recordLabel(size_t k, const Question& q) {
    std::string label = "record " + std::to_string(k);
    if (!q.question.empty()) label += " ('" + q.question + "')";
    return label;
}

// What the parser warns about is logged, the list being read all the same.
void passOnWarnings(const std::string& where, std::vector<zw::XmlError>& warnings, const QuestionXmlOptions& options) {
    for (const zw::XmlError& w : warnings)
        zw::logWarning("question list" + (where.empty() ? "" : " '" + where + "'") + ": " + w.describe());
    if (options.parserWarnings)
        options.parserWarnings->insert(options.parserWarnings->end(), warnings.begin(), warnings.end());
}

// The video element has no player on this platform; it is only reported.
void warnVideo(const Question& q) {
    zw::logWarning(
        "You have imported a question that contains a video while using a mobile platform. Tessel does not support "
        "videos on mobile platforms. The question is '" +
        q.question + "'");
}

// Questions the cycle can ask but that are probably a mistake in the list.
void warnIncomplete(size_t k, const Question& q) {
    // Null means that the record had no Answers element at all; an Answers element without
    // children still sets a list, of length zero.
    if (!q.answers)
        zw::logWarning("Question list " + recordLabel(k, q) + " has no Answers element: it is asked without answer buttons");
    if (q.time <= 0)
        zw::logWarning("Question list " + recordLabel(k, q) + " has no positive Time: its time runs out at once");
}

}  // namespace

// Checks each character itself, so that a text with anything after the digits is refused whole:
// '2.5' stops at the point and '1,000' at the comma, where atoi would return 2 and 1.
std::optional<int> parseStrictInt(const std::string& text) {
    std::string t = trimmed(text);
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size()) return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        value = value * 10 + (t[i] - '0');
        // One above INT_MAX is let through here because the sign is not applied yet: '-2147483648'
        // needs it. Stopping at once also keeps value from overflowing, however many digits
        // follow.
        if (value > (long long)INT_MAX + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Settles the one value the loop left open: 2147483648 is refused, -2147483648 is INT_MIN and
    // passes.
    if (value < INT_MIN || value > INT_MAX) return std::nullopt;
    return int(value);
}

std::optional<bool> parseXmlBool(const std::string& text) {
    std::string t = trimmed(text);
    // tolower is undefined for negative values other than EOF, which the bytes of UTF-8 text can
    // be where char is signed.
    for (auto& c : t) c = char(std::tolower((unsigned char)c));
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

namespace {

// Fills `records` and `questions` from a parsed list (see readQuestionXml). The children are
// walked one at a time and matched by name without copying names: a list of 100,000 records
// builds no lists of nodes besides `records`.
std::optional<zw::XmlError> readRecords(const zw::XmlDocument& doc, std::vector<zw::XmlNode>& records,
                                        zw::ListRef<Question>& questions, const QuestionXmlOptions& options) {
    auto failAt = [](const zw::XmlNode& element, std::string message) {
        return zw::XmlError{std::move(message), element.line(), element.column()};
    };

    records = doc.elementsByName("record");
    // One question for each record, made up front, so index k means the same in both and a read
    // that stops early leaves the later questions at their defaults.
    questions = zw::makeList<Question>(records.size());
    int largestPosition = 0;

    for (size_t k = 0; k < records.size(); ++k) {
        // Set before the record is read, so after a failure the counter names the record that
        // failed; after a full read it equals the number of records.
        if (options.counter) *options.counter = int(k);
        Question& q = (*questions)[k];
        for (zw::XmlNode node = records[k].firstChild(); node; node = node.nextSibling()) {
            if (!node.isElement()) continue;
            if (node.isElementNamed("Question")) {
                q.question = node.textContent();
            } else if (node.isElementNamed("Followup")) {
                if (options.readFollowup) q.followup = node.textContent();
            } else if (node.isElementNamed("Image")) {
                if (options.picture) {
                    q.image = options.picture(k, node.textContent());
                } else {
                    std::string path = "Images/" + node.textContent();
                    q.image = zw::findImageResource(path) ? zw::loadSprite(path) : nullptr;
                }
            } else if (node.isElementNamed("Video")) {
                if (!node.textContent().empty()) warnVideo(q);
            } else if (node.isElementNamed("Bonus") || node.isElementNamed("Time")) {
                const bool bonus = node.isElementNamed("Bonus");
                std::string value = node.textContent();
                auto n = parseStrictInt(value);
                if (!n)
                    return failAt(node, "record " + std::to_string(k) + ": " + (bonus ? "Bonus" : "Time") + " '" + value +
                                            "' is not a valid integer");
                (bonus ? q.bonus : q.time) = float(*n);
            } else if (node.isElementNamed("Answers")) {
                size_t count = 0;
                // Counts all child nodes, not just Answer elements, because p below advances over
                // each of them. With Answer, comment, Answer the list has three slots: the answers
                // land in 0 and 2, and slot 1 keeps its defaults.
                for (zw::XmlNode slot = node.firstChild(); slot; slot = slot.nextSibling()) ++count;
                q.answers = zw::makeList<Answer>(count);
                size_t p = 0;
                for (zw::XmlNode slot = node.firstChild(); slot; slot = slot.nextSibling(), ++p) {
                    if (!slot.isElementNamed("Answer")) continue;
                    Answer& a = (*q.answers)[p];
                    a.answer = slot.textContent();
                    // The flag is the first attribute whatever its name, so c="True" and
                    // correct="True" read alike.
                    auto first = slot.attribute(0);
                    if (!first)
                        return failAt(slot,
                                      "record " + std::to_string(k) + ": Answer " + std::to_string(p) + " has no attribute");
                    auto correct = parseXmlBool(first->value);
                    if (!correct)
                        return failAt(slot, "record " + std::to_string(k) + ": Answer " + std::to_string(p) +
                                                " attribute '" + first->value + "' is not a Boolean");
                    a.isCorrect = *correct;
                    // p counts from 0: with 4 buttons a fifth answer has p = 4, which is recorded,
                    // and the warning after the loop asks for 4 + 1 = 5.
                    if (options.answerButtons >= 0 && int(p) >= options.answerButtons && int(p) > largestPosition)
                        largestPosition = int(p);
                }
            }
        }
        // Has to wait for the end of the record, since its elements may come in any order.
        warnIncomplete(k, q);
    }
    if (options.counter) *options.counter = int(records.size());

    if (options.answerButtons >= 0 && largestPosition >= 1)
        zw::logWarning(
            "Some of the questions in the Xml file have more answers than the maximum number of Answer Objects you have in "
            "the game. Increase the number of Answer Objects to " +
            std::to_string(largestPosition + 1) +
            " to accomodate the extra answers. Read more about it in the documentation file.");
    return std::nullopt;
}

}  // namespace

std::optional<zw::XmlError> readQuestionXml(const std::string& text, std::vector<zw::XmlNode>& records,
                                            zw::ListRef<Question>& questions, const QuestionXmlOptions& options) {
    zw::XmlError parseError;
    std::vector<zw::XmlError> warnings;
    auto doc = zw::XmlDocument::parse(text, &parseError, &warnings);
    if (!doc) return parseError;
    passOnWarnings("", warnings, options);
    // Held rather than returned at once, so that the records are detached after a failed read as
    // well.
    auto problem = readRecords(*doc, records, questions, options);
    // The records stay, the tree goes: everything the game reads later is in the questions.
    for (zw::XmlNode& record : records) record = record.detached();
    return problem;
}

std::optional<zw::XmlError> readQuestionListFile(const std::string& path, std::vector<zw::XmlNode>& records,
                                                 zw::ListRef<Question>& questions, const QuestionXmlOptions& options) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return zw::XmlError{"not found", 0, 0};
    // A size that cannot be told sets ec, which skips this check and leaves the answer to the
    // parser. A file of exactly kQuestionListMaxBytes still passes.
    if (auto size = std::filesystem::file_size(path, ec); !ec && size > kQuestionListMaxBytes)
        return zw::XmlError{"is " + std::to_string(size) + " bytes, more than the largest list read (" +
                                std::to_string(kQuestionListMaxBytes) + " bytes)",
                            0, 0};
    // The file is parsed where it is mapped: its text is never copied onto the heap.
    zw::XmlError parseError;
    std::vector<zw::XmlError> warnings;
    auto doc = zw::XmlDocument::parseFile(path, &parseError, &warnings);
    if (!doc) return parseError;
    passOnWarnings(path, warnings, options);
    return readRecords(*doc, records, questions, options);
}

// The default options read follow-ups, take built-in pictures and check no button count. A read
// that stops halfway gives null, not the partly filled list, and error is left untouched on
// success.
zw::ListRef<Question> readQuestionXmlFile(const std::string& assetRelativePath, std::string* error) {
    std::vector<zw::XmlNode> records;
    zw::ListRef<Question> list;
    if (auto problem = readQuestionListFile(zw::assetPath(assetRelativePath), records, list)) {
        if (error) *error = "question list '" + assetRelativePath + "': " + problem->describe();
        return nullptr;
    }
    return list;
}

}  // namespace Owlery
