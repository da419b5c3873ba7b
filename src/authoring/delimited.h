#pragma once
// Comma- and tab-separated text as spreadsheets write it: UTF-8 with or without a byte-order
// mark; rows end at a line feed, a carriage return or both; a cell in double quotes may hold the
// separator, line breaks and quotes (doubled). A quote inside a cell that does not start with
// one is an ordinary character.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace authoring {

using Row = std::vector<std::string>;

// Where the text stops making sense: 1-based row and column, as a spreadsheet counts them.
struct DelimitedError {
    int row = 0;
    int column = 0;
    std::string message;
};

// Splits `text` into rows of cells. A last line break does not start another row.
std::optional<DelimitedError> parseDelimited(std::string_view text, char separator, std::vector<Row>& rows);

// The rows as text: a byte-order mark first (so that spreadsheets read the text as UTF-8),
// rows ended by CR LF, and quotes around every cell that holds the separator, a quote, a line
// break, or white space at either end.
std::string writeDelimited(const std::vector<Row>& rows, char separator);

// A spreadsheet that opens such a file takes some cells for something other than text and
// changes them: a formula (=1+1 becomes 2), a number with leading zeros (007 becomes 7), a date
// (1/2), a percentage, a number in E-notation, with digit groups or decimal zeros (1E5, 1,000,
// 1.50), a time (12:30), TRUE and FALSE. Such a cell is written as the formula ="TEXT", whose value
// is the text itself, and read back as TEXT. Whole numbers as they are written (42, -3) stay as
// they are, since they come back unchanged.
std::string markedForSpreadsheets(const std::string& cell);
// A cell written by markedForSpreadsheets as its text; any other cell as it is.
std::string unmarked(const std::string& cell);

}  // namespace authoring
