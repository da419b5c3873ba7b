/*
 * Turns delimited text into rows of cells and back. The parser makes one pass over the bytes,
 * collecting a cell, closing it at a separator, line break or end of text, and closing the row at
 * the latter two. It returns at the first error, leaving the finished rows in the caller's vector.
 * The writer quotes just the cells that need it and doubles their quotes, which the parser undoes.
 */
#include "authoring/delimited.h"

#include "platform/core/utf8.h"

namespace authoring {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isMalformed(std::string_view cell) {
    for (const zw::Utf8Char& c : zw::decodeUtf8(cell))
        if (!c.valid) return true;
    return false;
}

// The early return for an empty cell also guards front() and back(), which need at least one
// character.
bool needsQuotes(const std::string& cell, char separator) {
    if (cell.empty()) return false;
    if (cell.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string::npos) return true;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return blank(cell.front()) || blank(cell.back());
}

}  // namespace

std::optional<DelimitedError> parseDelimited(std::string_view text, char separator, std::vector<Row>& rows) {
    rows.clear();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    if (text.empty()) return std::nullopt;

    Row row;
    std::string cell;
    size_t i = 0;
    // The place comes from what is already finished: after two rows and one cell, the error is at
    // row 3, column 2. Line breaks inside quotes do not advance the row.
    auto fail = [&](const std::string& message) {
        return DelimitedError{int(rows.size()) + 1, int(row.size()) + 1, message};
    };
    auto endCell = [&]() -> std::optional<DelimitedError> {
        // Checking whole cells is enough, since the bytes the parser splits on never occur inside
        // a multi-byte UTF-8 character.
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
                    // A doubled quote stands for one and the cell goes on: "a""b" in the text
                    // becomes a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r')
                return fail("結束的引號後面還有文字（格子裡的 \" 要寫成 \"\"）");
        } else {
            while (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r') cell += text[i++];
        }
        if (auto problem = endCell()) return problem;
        // This test follows endCell so that text ending in a separator still gets its last, empty
        // cell: "a," is a row of two.
        if (i >= text.size()) {
            endRow();
            return std::nullopt;
        }
        if (text[i] == separator) {
            ++i;
            continue;
        }
        // A line break: CR LF, LF or CR.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        ++i;
        endRow();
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
        out += "\r\n";
    }
    return out;
}

}  // namespace authoring
