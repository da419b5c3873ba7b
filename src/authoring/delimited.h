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

}  // namespace authoring
