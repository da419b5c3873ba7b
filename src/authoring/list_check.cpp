/*
 * Builds a report in stages: can the file be opened, does it read, how does a flawless game with
 * it end, and what is odd about single questions. A failure in the first two ends the check with
 * the later fields at their defaults. The reader fills the questions and their XML records in
 * step, and the loop uses one index for both: the question for what the game plays, the record for
 * what the author wrote. The remaining helpers find undrawable characters, word picture messages
 * and test a picture's first bytes.
 */
#include "authoring/list_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "authoring/list_entry.h"
#include "authoring/text.h"
#include "platform/core/assets.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "platform/core/utf8.h"
#include "platform/resources/resources.h"
#include "platform/sdl/fonts.h"
#include "quiz/list_messages.h"
#include "quiz/list_pictures.h"
#include "quiz/xml_reader.h"

namespace authoring {

namespace {

using Owlery::Types::Question;

std::string codePointName(char32_t cp) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", unsigned(cp));
    return hex;
}

// The characters of a question's texts that the font has no glyph for, each once.
std::vector<char32_t> missingGlyphs(const Question& q, const zw::GlyphCoverage& glyphs) {
    // Keeps the order of first appearance through question, answers and follow-up. The set takes
    // in drawable characters too, so the font is asked once about a character however often it
    // occurs.
    std::vector<char32_t> missing;
    std::set<char32_t> seen;
    auto look = [&](const std::string& text) {
        for (const zw::Utf8Char& c : zw::decodeUtf8(text))
            if (seen.insert(c.cp).second && !glyphs.canDraw(c.cp)) missing.push_back(c.cp);
    };
    look(q.question);
    if (q.answers)
        for (const auto& a : *q.answers) look(a.answer);
    look(q.followup);
    return missing;
}

// Where a picture was looked for, for a name that found none.
std::string missingPicture(const std::string& name, const std::string& folder) {
    const std::vector<std::string> files = Owlery::pictureFilesFor(folder, name);
    if (files.empty()) return "圖片名稱「" + name + "」不能有空的部分、「..」或「\\」";
    std::string looked;
    for (const std::string& f : files) {
        // The same names in capitals are looked for too; the small ones say where.
        if (f.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", f.rfind('.')) != std::string::npos) continue;
        looked += (looked.empty() ? "" : "、") + f;
    }
    std::string message = "找不到圖片「" + name + "」：清單旁邊沒有 " + looked + "，遊戲也沒有內建這個名稱的圖片";
    // For cat.png the stem is cat and the rest .png; if the game has Images/cat built in, the
    // advice to drop the ending replaces the general message. The length test keeps size() - 4
    // from wrapping around for names shorter than four bytes.
    const std::string stem = name.size() > 4 ? name.substr(0, name.size() - 4) : "";
    if (asciiLower(name.substr(stem.size())) == ".png" && zw::findImageResource("Images/" + stem))
        message = "找不到圖片「" + name + "」：遊戲內建的圖片名稱不用寫 .png，寫「" + stem + "」就好";
    return message;
}

// Judges by the first eight bytes and not by the file's ending. A shorter file, or one that does
// not open, gives fewer bytes or none, and the string is cut to that count so that its filler
// zeros are not judged.
bool isPicture(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string first(8, '\0');
    in.read(first.data(), 8);
    first.resize(size_t(in.gcount()));
    return Owlery::looksLikePicture(first);
}

}  // namespace

// Looks for a run of characters, not a whole word: the right answer "art" is found in "party". A
// blank answer is passed over, since an empty text is found in any other and would be reported for
// every follow-up.
std::optional<std::string> rightAnswerInFollowup(const Question& q) {
    if (!q.answers || q.followup.empty()) return std::nullopt;
    const std::string followup = asciiLower(q.followup);
    for (const auto& a : *q.answers) {
        const std::string answer = trimmed(a.answer);
        if (a.isCorrect && !answer.empty() && followup.find(asciiLower(answer)) != std::string::npos) return answer;
    }
    return std::nullopt;
}

ListReport checkListFile(const std::string& path, const zw::GlyphCoverage* glyphs) {
    ListReport report;
    report.file = path;
    if (auto why = Owlery::unopenableInWords(path)) {
        report.found = false;
        report.unopenable = *why;
        return report;
    }

    std::vector<zw::XmlNode> records;
    zw::ListRef<Question> list;
    std::vector<zw::XmlError> parserWarnings;
    {
        // The reader's own warnings say what the warnings below say, by record.
        zw::LogCapture quiet;
        // Pictures as a list the player opens finds them: beside the list first.
        Owlery::QuestionXmlOptions options;
        options.picture = [folder = Owlery::pictureFolderOf(path)](size_t, const std::string& name) {
            return Owlery::findListPicture(name, folder);
        };
        options.parserWarnings = &parserWarnings;
        report.error = Owlery::readQuestionListFile(path, records, list, options);
    }
    if (report.error) return report;
    for (const zw::XmlError& w : parserWarnings)
        report.warnings.push_back(
            {0, "xml-warning", Owlery::placeInWords(w) + "有不影響讀取的 XML 問題（讀取程式的說明：" + w.message + "）"});
    const std::vector<Question>& questions = *list;
    report.questions = int(questions.size());
    // Played before the loop, because the loop takes the number of answer buttons from it.
    report.perfect = playFlawlessly(questions);

    auto warn = [&](size_t k, const char* kind, std::string message) {
        report.warnings.push_back({int(k) + 1, kind, std::move(message)});
    };
    if (questions.empty()) report.warnings.push_back({0, "no-records", "沒有題目：檔案裡沒有任何 record 元素"});

    // Maps a text to the first question that has it. emplace leaves an earlier entry alone, so
    // when questions 2, 5 and 9 match, 5 and 9 both point to 2.
    std::map<std::string, size_t> firstWithText;
    for (size_t k = 0; k < questions.size(); ++k) {
        const Question& q = questions[k];
        if (trimmed(q.question).empty()) warn(k, "empty-question", "題目是空的：這題出現時不會有題目文字");
        const size_t answers = q.answers ? q.answers->size() : 0;
        for (size_t a = 0; a < answers; ++a)
            if (trimmed((*q.answers)[a].answer).empty())
                warn(k, "empty-answer", "第 " + std::to_string(a + 1) + " 個答案是空的：會出現一個沒有字的答案按鈕");
        if (answers == 0) {
            warn(k, "no-answers", "沒有答案");
        } else {
            bool right = false;
            for (const auto& a : *q.answers) right = right || a.isCorrect;
            if (!right) warn(k, "no-right-answer", "沒有正確答案：每個答案都標成 False");
            // Stays 0 when the layout could not be read, and then there is nothing to compare
            // with. With 4 buttons, a question with 5 answers gets the warning.
            const int buttons = report.perfect.answerButtons;
            if (buttons > 0 && int(answers) > buttons)
                warn(k, "too-many-answers",
                     "有 " + std::to_string(answers) + " 個答案，遊戲畫面只有 " + std::to_string(buttons) +
                         " 個答案按鈕，多的答案不會出現");
        }
        if (q.time <= 0) warn(k, "time-not-positive", "時間是 " + std::to_string(int(q.time)) + " 秒：題目一出現就算超時");
        // The game's own questions give about 100 points and open the next level at 1900: a bonus
        // beyond 100,000, or below 0, is most likely a slip of the keyboard.
        // The number is shown as written: the game keeps it as a float, which rounds the largest ones.
        if (q.bonus < 0 || q.bonus > 100000) {
            // A Bonus of 16777217 would come out of the float as 16777216. When the element is
            // absent or not a strict whole number, the float is shown after all.
            const std::optional<int> written = Owlery::parseStrictInt(lastChildText(records[k], "Bonus").value_or(""));
            warn(k, "bonus-out-of-range",
                 "加分是 " + (written ? std::to_string(*written) : zw::formatPoints(q.bonus)) + "，應在 0 到 100000 之間");
        }

        // Blanks are dropped, so "1 + 1" and "1+1" count as the same question. Blank questions
        // have a warning of their own and are not compared with one another.
        const std::string key = withoutBlanks(q.question);
        if (!key.empty()) {
            auto [it, isNew] = firstWithText.emplace(key, k);
            if (!isNew) warn(k, "repeated-question", "和第 " + std::to_string(it->second + 1) + " 題的題目相同");
        }

        const std::string image = imageNameOf(records[k]);
        if (!image.empty() && !q.image) warn(k, "missing-image", missingPicture(image, Owlery::pictureFolderOf(path)));
        // A path that begins with the asset folder means that the built-in picture was taken. One
        // existing file beside the list is enough to warn, and the error code makes a failed look
        // count as no file instead of throwing.
        if (!image.empty() && q.image && q.image->file.rfind(zw::assetDir(), 0) == 0) {
            std::error_code ec;
            for (const std::string& f : Owlery::pictureFilesFor(Owlery::pictureFolderOf(path), image))
                if (std::filesystem::is_regular_file(f, ec)) {
                    warn(k, "built-in-picture-first",
                         "清單旁邊的「" + f + "」不會用到：遊戲內建了叫「" + image +
                             "」的圖片，會顯示內建的那張；想用自己的圖片，請把檔案和圖片名稱改成別的名字");
                    break;
                }
        }
        if (q.image && !isPicture(q.image->file))
            warn(k, "not-a-picture", "「" + q.image->file + "」不是 PNG 或 JPEG 圖片，遊戲裡不會顯示");

        if (auto answer = rightAnswerInFollowup(q))
            warn(k, "followup-gives-answer", "補充說明裡有正確答案「" + *answer + "」：題目還沒答就洩露了答案");

        if (glyphs && glyphs->available()) {
            std::vector<char32_t> missing = missingGlyphs(q, *glyphs);
            if (!missing.empty()) {
                std::string named;
                for (char32_t cp : missing)
                    named += (named.empty() ? "" : "、") + zw::utf8Of(cp) + "（" + codePointName(cp) + "）";
                warn(k, "missing-glyph", "遊戲的字型畫不出這些字：" + named);
            }
        }
    }
    return report;
}

}  // namespace authoring
