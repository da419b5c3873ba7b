#pragma once
// Question lists as spreadsheets: a heading row, then one row per question. Headings are in
// Chinese or English, in any order and letter case: 題目/Question, 答案1..10/Answer1..10,
// 正確/Correct (the numbers of the right answers: "1" or "1,3"), 加分/Bonus, 時間/Time,
// 補充/Followup, 圖片/Image. Rows with no text at all are skipped. Texts are taken exactly as
// written; numbers may have blanks around them, full-width digits and signs, and commas between
// groups of three digits (1,000).
#include <optional>
#include <string>
#include <vector>

#include "authoring/delimited.h"
#include "authoring/list_entry.h"

namespace authoring {

// A cell that cannot become part of a question list: 1-based row and column (0: the whole
// sheet or row) and the heading of that column as written.
struct SheetProblem {
    int row = 0;
    int column = 0;
    std::string heading;
    std::string message;
};

// The most answer columns a sheet may have.
inline constexpr int kMaxAnswerColumns = 10;

// The questions of the rows; every problem is reported, and `entries` is complete only when
// there are none. `warnings`, if given, gets what converts but plays badly: an empty question,
// and an empty answer before a filled one (a button without text).
std::vector<SheetProblem> entriesFromSheet(const std::vector<Row>& rows, std::vector<ListEntry>& entries,
                                           std::vector<SheetProblem>* warnings = nullptr);

// A whole number as an author types it (see above); nothing, with `why` in words, when it is none
// or does not fit the game's 32-bit numbers.
std::optional<int> authorNumber(const std::string& cell, std::string& why);

// The sheet of a list: Chinese headings, as many answer columns as the longest answer list
// needs (at least four), right answers by number.
std::vector<Row> sheetFromEntries(const std::vector<ListEntry>& entries);

// "A", "B", ... "Z", "AA": a column as spreadsheets name it (1-based).
std::string columnLetters(int column);

}  // namespace authoring
