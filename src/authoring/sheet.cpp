#include "authoring/sheet.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>

#include "authoring/text.h"
#include "authoring/xml_writer.h"
#include "platform/core/utf8.h"
#include "quiz/xml_reader.h"

namespace authoring {

namespace {

enum class Kind { Question, Answer, Correct, Bonus, Time, Followup, Image };

struct Heading {
    Kind kind;
    int answer = 0;  // 1-based, for answer columns
};

const char* const kKnownHeadings =
    "題目、答案1、答案2…、正確、加分、時間、補充、圖片（或 Question、Answer1…、Correct、Bonus、Time、Followup、Image）";

// Letter case, blanks and full-width digits do not matter in a heading.
std::u32string normalisedHeading(std::string_view text) {
    std::u32string out;
    for (const zw::Utf8Char& c : zw::decodeUtf8(text)) {
        char32_t cp = c.cp;
        // A byte-order mark pasted into a cell is dropped like a blank. With the steps below,
        // "Answer １" becomes "answer1".
        if (isBlank(cp) || cp == 0xFEFF) continue;
        if (cp >= U'A' && cp <= U'Z') cp = cp - U'A' + U'a';
        if (cp >= U'０' && cp <= U'９') cp = cp - U'０' + U'0';
        out += cp;
    }
    return out;
}

std::optional<Heading> headingOf(std::string_view text) {
    static const std::map<std::u32string, Kind> named = {
        {U"題目", Kind::Question}, {U"question", Kind::Question}, {U"正確", Kind::Correct}, {U"correct", Kind::Correct},
        {U"加分", Kind::Bonus},    {U"bonus", Kind::Bonus},       {U"時間", Kind::Time},    {U"time", Kind::Time},
        {U"補充", Kind::Followup}, {U"followup", Kind::Followup}, {U"圖片", Kind::Image},   {U"image", Kind::Image},
    };
    const std::u32string h = normalisedHeading(text);
    if (auto it = named.find(h); it != named.end()) return Heading{it->second};
    for (std::u32string prefix : {U"答案", U"answer"}) {
        if (h.size() <= prefix.size() || h.compare(0, prefix.size(), prefix) != 0) continue;
        int n = 0;
        for (size_t i = prefix.size(); i < h.size(); ++i) {
            if (h[i] < U'0' || h[i] > U'9' || n > 1000) return std::nullopt;
            n = n * 10 + int(h[i] - U'0');
        }
        if (n >= 1) return Heading{Kind::Answer, n};
    }
    return std::nullopt;
}

// Each meaning has one name whatever language the author used. The duplicate test relies on that:
// Answer1 and 答案1 in the same sheet are the same column twice.
std::string headingName(const Heading& h) {
    switch (h.kind) {
        case Kind::Question: return "題目";
        case Kind::Answer: return "答案" + std::to_string(h.answer);
        case Kind::Correct: return "正確";
        case Kind::Bonus: return "加分";
        case Kind::Time: return "時間";
        case Kind::Followup: return "補充";
        case Kind::Image: return "圖片";
    }
    return {};
}

// Answer numbers are separated by commas (half or full width), 、, semicolons or blanks.
std::vector<std::string> numberTokens(const std::string& cell) {
    std::vector<std::string> out;
    std::string token;
    for (const zw::Utf8Char& c : zw::decodeUtf8(cell)) {
        if (c.cp == U',' || c.cp == U'，' || c.cp == U'、' || c.cp == U';' || c.cp == U'；' || isBlank(c.cp)) {
            // Empty tokens are dropped, so "1,,3 " gives 1 and 3. Bytes are copied from the cell
            // unchanged, which lets a message quote a bad token as typed.
            if (!token.empty()) out.push_back(std::move(token));
            token.clear();
        } else {
            token += cell.substr(c.begin, c.end - c.begin);
        }
    }
    if (!token.empty()) out.push_back(std::move(token));
    return out;
}

// Full-width digits and signs, as a Chinese input method types them, in their ASCII forms.
std::string halfWidth(const std::string& text) {
    std::string out;
    for (const zw::Utf8Char& c : zw::decodeUtf8(text)) {
        if (c.cp >= U'０' && c.cp <= U'９') out += char('0' + (c.cp - U'０'));
        else if (c.cp == U'＋') out += '+';
        else if (c.cp == U'－' || c.cp == U'−') out += '-';
        else if (c.cp == U'，') out += ',';
        else out.append(text, c.begin, c.end - c.begin);
    }
    return out;
}

bool wholeNumber(const std::string& token, int& out) {
    const std::string digits = halfWidth(token);
    if (digits.empty() || digits.size() > 6) return false;
    out = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<int> authorNumber(const std::string& cell, std::string& why) {
    const std::string written = trimmed(cell);
    if (written.empty()) {
        why = "要填一個整數";
        return std::nullopt;
    }
    std::string t = halfWidth(written);
    size_t i = 0;
    const bool negative = t[0] == '-';
    if (t[0] == '+' || t[0] == '-') ++i;
    std::string digits;
    bool grouped = false, groupsOk = true;
    size_t group = 0;  // digits since the last comma
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits += c;
            ++group;
        } else if (c == ',') {
            // The first group has one to three digits, every later one three.
            if (grouped ? group != 3 : group < 1 || group > 3) groupsOk = false;
            grouped = true;
            group = 0;
        } else {
            const bool fraction = c == '.' && i + 1 < t.size();
            why = "「" + written + "」不是整數：只能寫數字，前面可以有 + 或 -" + (fraction ? "，不能有小數" : "");
            return std::nullopt;
        }
    }
    if (grouped && group != 3) groupsOk = false;
    if (digits.empty() || !groupsOk) {
        why = digits.empty() ? "「" + written + "」不是整數：只能寫數字，前面可以有 + 或 -"
                             : "「" + written + "」的逗號位置不對：千位的逗號要每三位數一個，例如 1,000";
        return std::nullopt;
    }
    const size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    digits.erase(0, first);
    long long value = 0;
    if (digits.size() <= 11) value = std::stoll(digits);
    if (digits.size() > 11 || (negative ? -value < INT_MIN : value > INT_MAX)) {
        why = "「" + written + "」太大了：遊戲的數字最大是 2,147,483,647，最小是 -2,147,483,648";
        return std::nullopt;
    }
    return int(negative ? -value : value);
}

// Column letters have no zero digit, hence the n - 1 in both places. For 28, 27 % 26 gives B and
// 27 / 26 leaves 1, which gives A in front: AB. Column 26 is Z, and 0 gives an empty string.
std::string columnLetters(int column) {
    std::string out;
    for (int n = column; n > 0; n = (n - 1) / 26) out.insert(out.begin(), char('A' + (n - 1) % 26));
    return out;
}

std::vector<SheetProblem> entriesFromSheet(const std::vector<Row>& rows, std::vector<ListEntry>& entries,
                                           std::vector<SheetProblem>* warnings) {
    entries.clear();
    std::vector<SheetProblem> problems;
    if (rows.empty()) return {{1, 0, "", "試算表是空的：第 1 列要放欄位名稱"}};

    // --- the heading row ---
    const Row& head = rows[0];
    std::vector<std::optional<Heading>> columns(head.size());
    std::map<std::string, int> seen;  // heading name -> column
    int answerColumns = 0;
    for (size_t c = 0; c < head.size(); ++c) {
        const int col = int(c) + 1;
        if (normalisedHeading(head[c]).empty()) continue;
        auto h = headingOf(head[c]);
        if (!h) {
            problems.push_back({1, col, head[c], "不認得這個欄位名稱；可用的名稱：" + std::string(kKnownHeadings)});
            continue;
        }
        if (h->kind == Kind::Answer && h->answer > kMaxAnswerColumns) {
            problems.push_back({1, col, head[c],
                                "答案最多 " + std::to_string(kMaxAnswerColumns) + " 欄（答案1 到 答案" +
                                    std::to_string(kMaxAnswerColumns) + "）"});
            continue;
        }
        const std::string name = headingName(*h);
        if (auto it = seen.find(name); it != seen.end()) {
            problems.push_back({1, col, head[c], "和 " + columnLetters(it->second) + " 欄重複"});
            continue;
        }
        seen[name] = col;
        columns[c] = h;
        if (h->kind == Kind::Answer) answerColumns = std::max(answerColumns, h->answer);
    }
    for (const char* required : {"題目", "答案1", "正確", "加分", "時間"})
        if (!seen.count(required)) problems.push_back({1, 0, "", std::string("缺少「") + required + "」欄"});
    if (!problems.empty()) return problems;

    // --- one question per row ---
    for (size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const int rowNumber = int(r) + 1;
        if (std::all_of(row.begin(), row.end(), [](const std::string& cell) { return cell.empty(); })) continue;
        auto problem = [&](size_t c, std::string message) {
            problems.push_back({rowNumber, int(c) + 1, c < head.size() ? head[c] : std::string(), std::move(message)});
        };

        ListEntry e;
        std::vector<std::string> answerCells(static_cast<size_t>(answerColumns));
        std::optional<size_t> correctColumn;
        static const std::string kEmpty;
        for (size_t c = 0; c < std::max(row.size(), columns.size()); ++c) {
            const std::string& cell = c < row.size() ? row[c] : kEmpty;
            if (c >= columns.size() || !columns[c]) {
                if (!cell.empty()) problem(c, "這一欄沒有欄位名稱，內容不知道要放到哪裡");
                continue;
            }
            const Heading& h = *columns[c];
            bool refused = true;
            if (cell.size() > zw::kXmlMaxTextBytes)
                problem(c, "這一格有 " + std::to_string(cell.size()) + " 個位元組，超過遊戲一格能讀的 " +
                               std::to_string(zw::kXmlMaxTextBytes) + " 個位元組（10 MB）");
            else if (auto bad = firstCharacterXmlCannotHold(cell))
                problem(c, "含有題目檔不能存的控制字元（第 " + std::to_string(*bad + 1) + " 個位元組）");
            else refused = false;
            if (refused) {
                // An answer refused is still there: a right answer's number pointing at it is no
                // second problem.
                if (h.kind == Kind::Answer) answerCells[size_t(h.answer - 1)] = cell;
                continue;
            }
            switch (h.kind) {
                case Kind::Question: e.question = cell; break;
                case Kind::Followup: e.followup = cell; break;
                case Kind::Image: e.image = cell; break;
                case Kind::Answer: answerCells[size_t(h.answer - 1)] = cell; break;
                case Kind::Correct: correctColumn = c; break;
                case Kind::Bonus:
                case Kind::Time: {
                    std::string why;
                    if (auto n = authorNumber(cell, why)) (h.kind == Kind::Bonus ? e.bonus : e.time) = *n;
                    else problem(c, why);
                    break;
                }
            }
        }
        size_t count = answerCells.size();
        while (count > 0 && answerCells[count - 1].empty()) --count;
        for (size_t a = 0; a < count; ++a) e.answers.push_back({answerCells[a], false});
        if (warnings) {
            auto warn = [&](Kind kind, int answer, std::string message) {
                for (size_t c = 0; c < columns.size(); ++c)
                    if (columns[c] && columns[c]->kind == kind && columns[c]->answer == answer)
                        warnings->push_back({rowNumber, int(c) + 1, head[c], std::move(message)});
            };
            if (trimmed(e.question).empty()) warn(Kind::Question, 0, "題目是空的：這題出現時不會有題目文字");
            for (size_t a = 0; a < count; ++a)
                if (trimmed(answerCells[a]).empty())
                    warn(Kind::Answer, int(a) + 1, "答案是空的，後面卻還有答案：遊戲會顯示一個沒有字的答案按鈕");
        }

        const std::string correct = correctColumn && *correctColumn < row.size() ? row[*correctColumn] : "";
        for (const std::string& token : numberTokens(correct)) {
            int n = 0;
            if (!wholeNumber(token, n)) {
                problem(*correctColumn, "「" + token + "」不是答案的編號（寫成 1 或 1,3 這樣）");
            } else if (n < 1 || size_t(n) > count || answerCells[size_t(n - 1)].empty()) {
                problem(*correctColumn,
                        "正確答案 " + std::to_string(n) + " 沒有對應的答案（答案" + std::to_string(n) + " 是空的）");
            } else {
                e.answers[size_t(n - 1)].correct = true;
            }
        }
        entries.push_back(std::move(e));
    }
    return problems;
}

std::vector<Row> sheetFromEntries(const std::vector<ListEntry>& entries) {
    size_t answers = 4;
    for (const ListEntry& e : entries) answers = std::max(answers, e.answers.size());
    Row head = {"題目"};
    for (size_t a = 1; a <= answers; ++a) head.push_back("答案" + std::to_string(a));
    for (const char* name : {"正確", "加分", "時間", "補充", "圖片"}) head.push_back(name);

    std::vector<Row> rows = {head};
    for (const ListEntry& e : entries) {
        Row row = {e.question};
        std::string correct;
        for (size_t a = 0; a < answers; ++a) {
            row.push_back(a < e.answers.size() ? e.answers[a].text : "");
            if (a < e.answers.size() && e.answers[a].correct)
                correct += (correct.empty() ? "" : ",") + std::to_string(a + 1);
        }
        for (const std::string& cell : {correct, std::to_string(e.bonus), std::to_string(e.time), e.followup, e.image})
            row.push_back(cell);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace authoring
