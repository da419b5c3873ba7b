#pragma once
// Workbooks as spreadsheet programs save them: .xlsx (Office Open XML) and .ods (OpenDocument),
// read from their first sheet, and .xlsx written with every cell stored as text.
//
// Each cell is read as the text the sheet shows for what was typed: a text as it is, a number in
// plain decimal form (100, 2.5), a percentage with its sign (50%), TRUE or FALSE. A formula, a
// date or time, and an error value cannot be taken as typed: each is a problem at its cell.
#include <string>
#include <vector>

#include "authoring/delimited.h"
#include "authoring/sheet.h"

namespace authoring {

struct WorkbookRead {
    std::vector<Row> rows;               // the first sheet, row by row, from row 1 and column A
    std::vector<SheetProblem> problems;  // cells that cannot be taken; row 0: the file as a whole
};

enum class WorkbookKind { None, Xlsx, Ods, Other };

// What a zip file holds: a workbook of a kind read here, another kind of zip, or no zip at all.
WorkbookKind workbookKindOf(const std::string& path);

WorkbookRead readWorkbook(const std::string& path, WorkbookKind kind);

// Empty when workbooks can be read; else, in words, why not (the zip library cannot be loaded).
std::string workbookReaderMissing();

// Writes `rows` as the one sheet of an .xlsx file, every cell as text (and every column formatted
// as text, so that what is typed into it later stays text too), the first row bold and frozen.
// False with `why` in words when it cannot.
bool writeXlsx(const std::string& path, const std::vector<Row>& rows, std::string& why);

// The plain decimal form of a number as a sheet stores it ("1E5" -> "100000", "0.5" -> "0.5").
std::string plainNumber(const std::string& stored);
// The same number as a percentage ("0.5" -> "50%").
std::string percentNumber(const std::string& stored);

}  // namespace authoring
