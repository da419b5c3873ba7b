/*
 * Turns separated text (CSV or TSV) into rows of cells and back, and guards cells against being
 * reinterpreted by a spreadsheet. Reading and writing share the quoting rules: a quoted cell may
 * hold separators and line breaks, and a quote inside it is doubled. The guard is a separate layer
 * on single cells: the caller marks them before writing and unmarks them after parsing, since
 * neither the parser nor the writer does so.
 */
#include "authoring/delimited.h"

#include <algorithm>

#include "platform/core/utf8.h"

namespace authoring {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isMalformed(std::string_view cell) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(cell.data());
    for (size_t i = 0; i < cell.size();) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const zw::Utf8Char c = zw::decodeUtf8At(cell, i);
        if (!c.valid) return true;
        i = c.end;
    }
    return false;
}

// Blanks at either end are quoted too, so that a program that trims bare cells keeps them. The
// separator matters: a,b needs quotes in CSV but not in TSV.
bool needsQuotes(const std::string& cell, char separator) {
    if (cell.empty()) return false;
    if (cell.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string::npos) return true;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return blank(cell.front()) || blank(cell.back());
}

// A whole number as a spreadsheet writes it back: no leading zero, at most 15 digits.
bool isPlainWholeNumber(const std::string& cell) {
    size_t i = cell.size() > 1 && cell[0] == '-' ? 1 : 0;
    const size_t digits = cell.size() - i;
    // 007 would come back as 7, and spreadsheets keep only 15 significant digits, so neither it
    // nor a 16-digit number counts as plain.
    if (digits == 0 || digits > 15 || (cell[i] == '0' && digits > 1)) return false;
    for (; i < cell.size(); ++i)
        if (cell[i] < '0' || cell[i] > '9') return false;
    return true;
}

// Deliberately broad: 3.50, 1/2 and 1E5 all match, while "3 apples" fails at its first letter.
bool looksLikeANumberOrDate(const std::string& cell) {
    bool digit = false;
    for (char c : cell) {
        if (c >= '0' && c <= '9') digit = true;
        else if (std::string_view(" .,/:%Ee+-$()").find(c) == std::string_view::npos) return false;
    }
    return digit;
}

}  // namespace

// Wraps risky text as a formula that yields the same text: 007 becomes ="007". Plain whole numbers
// are let through first, so -5 stays a number despite its leading minus.
std::string markedForSpreadsheets(const std::string& cell) {
    if (cell.empty() || isPlainWholeNumber(cell)) return cell;
    std::string lower;
    for (char c : cell) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool marked = std::string_view("=+-@").find(cell[0]) != std::string_view::npos || looksLikeANumberOrDate(cell) ||
                        lower == "true" || lower == "false";
    if (!marked) return cell;
    std::string out = "=\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string unmarked(const std::string& cell) {
    if (cell.size() < 3 || cell.compare(0, 2, "=\"") != 0 || cell.back() != '"') return cell;
    std::string out;
    for (size_t i = 2; i + 1 < cell.size(); ++i) {
        if (cell[i] == '"') {
            // The second quote of a pair must not be the closing one, so ="a"" is returned
            // unchanged, like any other cell not in the marked form.
            if (cell[i + 1] != '"' || i + 2 >= cell.size()) return cell;  // a quote that is not doubled
            ++i;
        }
        out += cell[i];
    }
    return out;
}

std::optional<DelimitedError> parseDelimited(std::string_view text, char separator, std::vector<Row>& rows) {
    rows.clear();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    // Without this, empty text would give one row with one empty cell instead of no rows.
    if (text.empty()) return std::nullopt;

    Row row;
    std::string cell;
    size_t i = 0;
    auto fail = [&](const std::string& message) {
        // Counts finished rows and cells, so the position is that of the cell being read. Rows are
        // not text lines: a quoted cell with line breaks stays within one row.
        return DelimitedError{int(rows.size()) + 1, int(row.size()) + 1, message};
    };
    auto endCell = [&]() -> std::optional<DelimitedError> {
        if (isMalformed(cell)) return fail("不是 UTF-8 文字（請另存成「CSV UTF-8」）");
        row.push_back(std::move(cell));
        cell.clear();
        return std::nullopt;
    };
    auto endRow = [&] {
        rows.push_back(std::move(row));
        row.clear();
    };
    while (true) {
        // One cell from i.
        if (i < text.size() && text[i] == '"') {
            ++i;
            while (true) {
                if (i >= text.size()) return fail("引號沒有結束：這一格從 \" 開始，卻沒有對應的 \" 結束");
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // Copies up to the next quote in one go, separators and line breaks included. With
                // no quote left, min gives the end of the text, and the next pass reports the
                // unclosed cell.
                const size_t quote = std::min(text.find('"', i), text.size());
                cell.append(text.substr(i, quote - i));
                i = quote;
            }
            if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                return fail("結束的引號後面還有文字（格子裡的 \" 要寫成 \"\"）");
        } else {
            const char* const p = text.data();
            size_t end = i;
            while (end < text.size() && p[end] != separator && p[end] != '\n' && p[end] != '\r') ++end;
            cell.append(p + i, end - i);
            i = end;
        }
        if (auto problem = endCell()) return problem;
        if (i >= text.size()) {
            endRow();
            return std::nullopt;
        }
        if (text[i] == separator) {
            // Goes round again even at the end of the text, so "a," gives two cells, the second
            // empty.
            ++i;
            continue;
        }
        // A line break: CR LF, LF or CR.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
        endRow();
        // A final line break adds no row, but a blank line in the middle becomes a row with one
        // empty cell.
        if (i >= text.size()) return std::nullopt;
    }
}

std::string writeDelimited(const std::vector<Row>& rows, char separator) {
    std::string out(kByteOrderMark);
    for (const Row& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) out += separator;
            const std::string& cell = row[c];
            if (!needsQuotes(cell, separator)) {
                out += cell;
                continue;
            }
            out += '"';
            for (char ch : cell) {
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
        }
        // The last row gets its line break too, which parseDelimited does not take for another
        // row.
        out += "\r\n";
    }
    return out;
}

}  // namespace authoring
