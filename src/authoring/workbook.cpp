/*
 * Turns the first sheet of an .xlsx or .ods file into rows of text, and writes rows of text out as
 * an .xlsx. workbookKindOf looks inside the container to choose the kind, and readWorkbook opens a
 * Zip and passes it to the reader for that kind. The readers stream the XML and hand the cells to
 * a SheetBuilder, which fills WorkbookRead, applies the size limits and gathers problems. A date,
 * or a formula other than one quoted text, becomes a problem instead of a value. Writing is a
 * separate path through XlsxLibrary.
 */
#include "authoring/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "authoring/text.h"
#include "authoring/workbook_library.h"
#include "platform/core/utf8.h"
#include "platform/xml/xml_stream.h"
#include "quiz/xml_reader.h"

namespace authoring {

namespace {

// --- limits ---

// A part of the workbook is read up to this many bytes (its XML, uncompressed).
constexpr unsigned long long kMaxPartBytes = 1ull << 30;
// Cells kept (empty ones between filled ones included) and the text they hold: far more than a
// list the game can read needs, far less than a machine's memory.
constexpr size_t kMaxCells = 4'000'000;
constexpr size_t kMaxTextBytes = Owlery::kQuestionListMaxBytes;
// The largest sheet a spreadsheet program makes.
constexpr long long kMaxRows = 1'048'576;
// Column XFD: 24 * 676 + 6 * 26 + 4.
constexpr long long kMaxColumns = 16'384;

// --- the zip container ---

class Zip {
public:
    // When the library is missing or the file does not open, file_ stays null and the object tests
    // false; has, walk and small then fail without using zip_.
    explicit Zip(const std::string& path) : zip_(ZipLibrary::get(missing_)) {
        if (zip_) file_ = zip_->open64(path.c_str());
    }
    ~Zip() {
        if (file_) zip_->close(file_);
    }
    // The destructor closes file_, so a copy would close the same handle twice.
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    explicit operator bool() const { return file_ != nullptr; }

    // Success also makes the found entry the current one, which is what openCurrentFile opens
    // next; walk and small therefore call this first. The 2 asks minizip to ignore case in the
    // name.
    bool has(const std::string& name) { return file_ && zip_->locateFile(file_, name.c_str(), 2) == UNZ_OK; }

    // Walks the part's XML through `stream`, which gets a source reading it piece by piece.
    // Returns false when the part is missing, cannot be opened (an encrypted part), or is larger
    // than kMaxPartBytes; `why` then says which.
    template <class Walk>
    bool walk(const std::string& name, Walk&& walkStream, std::string& why) {
        // `why` is written only on failure and is not cleared on success, so a caller that reuses
        // the string must clear an old reason itself.
        if (!has(name)) {
            why = "少了 " + name;
            return false;
        }
        if (zip_->openCurrentFile(file_) != UNZ_OK) {
            why = name + " 打不開（可能有密碼保護）";
            return false;
        }
        // Counts the bytes as they are unpacked instead of relying on the size the container
        // states. Once the limit is passed, the -1 makes the XML stream stop with an error.
        unsigned long long total = 0;
        bool tooLarge = false;
        zw::XmlStream stream([&](char* buffer, int size) {
            const int n = zip_->readCurrentFile(file_, buffer, unsigned(size));
            if (n > 0 && (total += unsigned(n)) > kMaxPartBytes) {
                tooLarge = true;
                return -1;
            }
            return n < 0 ? -1 : n;
        });
        walkStream(stream);
        // minizip checks the checksum only when the whole entry has been read, so a walker that
        // returns early, like the one looking for the first sheet, is not failed for it.
        const bool crcOk = zip_->closeCurrentFile(file_) == UNZ_OK;
        // Tested before the stream's error, because the -1 returned above fails the stream too and
        // would hide the real reason.
        if (tooLarge) {
            why = name + " 超過 1 GB";
            return false;
        }
        // Malformed XML still returns true: a walker that wants to report it has to look at the
        // stream's error itself. A bad checksum counts here only when the stream has no error of
        // its own.
        if (stream.error().message == "cannot be read" || (!crcOk && stream.error().message.empty())) {
            why = name + " 壞掉了，讀不出來";
            return false;
        }
        return true;
    }

    // A small part as text (the type of an OpenDocument file).
    std::optional<std::string> small(const std::string& name, size_t most) {
        // Nothing means the part is missing or unreadable, while an empty part gives an empty
        // string. A part longer than `most` is cut to that length.
        if (!has(name) || zip_->openCurrentFile(file_) != UNZ_OK) return std::nullopt;
        std::string out(most, '\0');
        const int n = zip_->readCurrentFile(file_, out.data(), unsigned(most));
        zip_->closeCurrentFile(file_);
        if (n < 0) return std::nullopt;
        out.resize(size_t(n));
        return out;
    }

private:
    // Must stay declared before zip_: members are initialised in declaration order, and the
    // constructor passes this string to ZipLibrary::get while initialising zip_.
    std::string missing_;
    const ZipLibrary* zip_;
    unzFile file_ = nullptr;
};

// --- parts and their paths ---

std::string folderOf(const std::string& part) {
    // The slash is kept, so a name can be appended directly: "xl/workbook.xml" gives "xl/", and a
    // part at the top gives "".
    const size_t slash = part.rfind('/');
    return slash == std::string::npos ? "" : part.substr(0, slash + 1);
}

// A relationship's target, relative to the folder of the part it belongs to, as a part name.
std::string resolvePart(const std::string& folder, const std::string& target) {
    // A leading slash means the target starts at the top of the package; part names carry no such
    // slash. From "xl/worksheets/", the target "../media/a.png" becomes "xl/media/a.png".
    std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." with nothing left to remove is ignored, so the result cannot climb above the
            // top of the package.
            if (!parts.empty()) parts.pop_back();
        } else if (!segment.empty() && segment != ".") {
            parts.push_back(segment);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". The empty part name gives "_rels/.rels",
// the relationships of the package itself, which is how readXlsx begins.
std::string relsOf(const std::string& part) {
    return folderOf(part) + "_rels/" + part.substr(folderOf(part).size()) + ".rels";
}

// Relationship types are compared by their ending, since the address in front of it differs
// between the transitional and strict forms of the format.
bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// The target is already resolved to a part name when relationships() stores it, so it can go
// straight to Zip.
struct Relationship {
    std::string id, type, target;
};

// A missing relationships part gives an empty list and sets `why`; the caller decides whether that
// matters. Entries read before an error are kept.
std::vector<Relationship> relationships(Zip& zip, const std::string& part, std::string& why) {
    std::vector<Relationship> out;
    zip.walk(
        relsOf(part),
        [&](zw::XmlStream& s) {
            for (auto e = s.next(); e != zw::XmlStream::Event::Done && e != zw::XmlStream::Event::Failed; e = s.next())
                if (e == zw::XmlStream::Event::Start && s.localName() == "Relationship")
                    out.push_back({s.attribute("Id").value_or(""), s.attribute("Type").value_or(""),
                                   resolvePart(folderOf(part), s.attribute("Target").value_or(""))});
        },
        why);
    return out;
}

// --- numbers as a sheet stores them ---

std::optional<double> numberOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12a" and "" give nothing. The isfinite test is needed
    // because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A cell reference: "AB12" -> column 28, row 12 ("$AB$12" too).
bool cellPlace(std::string_view ref, long long& row, long long& column) {
    // `row` and `column` are written only on success, so a caller's values survive a bad
    // reference.
    size_t i = 0;
    long long c = 0, r = 0;
    while (i < ref.size() && ref[i] == '$') ++i;
    const size_t lettersFrom = i;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i) {
        // Letters are digits from 1 to 26 in base 26, and | 0x20 makes capitals small. For "AB", A
        // gives 1 and B gives 1 * 26 + 2 = 28.
        c = c * 26 + ((ref[i] | 0x20) - 'a' + 1);
        // Checked after each letter, as the row is after each digit, so a very long reference is
        // refused before the sum can overflow.
        if (c > kMaxColumns) return false;
    }
    if (i == lettersFrom) return false;
    if (i < ref.size() && ref[i] == '$') ++i;
    const size_t digitsFrom = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) {
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRows) return false;
    }
    // Refuses anything left over, such as the range "A1:B2", a reference without a row, and row 0.
    if (i != ref.size() || i == digitsFrom || r == 0) return false;
    row = r;
    column = c;
    return true;
}

// --- the rows being read ---

class SheetBuilder {
public:
    explicit SheetBuilder(WorkbookRead& out) : out_(out) {}

    // A cell's text at a 1-based place; false once the sheet is larger than the limits.
    bool put(long long row, long long column, std::string text) {
        // Empty text neither grows the rows nor counts towards a limit, so a stray empty cell far
        // out in the sheet costs nothing.
        if (text.empty()) return true;
        if (row < 1 || column < 1 || row > kMaxRows || column > kMaxColumns) return tooLarge();
        if (size_t(row) > out_.rows.size()) {
            // Each added row counts as one, besides the cells it gains. In an empty sheet, a first
            // text at row 5, column 3 adds 5 and then 3, so cells_ is 8.
            cells_ += size_t(row) - out_.rows.size();
            out_.rows.resize(size_t(row));
        }
        // Taken only after the resize above, which may move the rows and would leave an earlier
        // reference dangling.
        Row& r = out_.rows[size_t(row) - 1];
        if (size_t(column) > r.size()) {
            cells_ += size_t(column) - r.size();
            r.resize(size_t(column));
        }
        bytes_ += text.size();
        // Checking after growing is enough, because the place was bounded first: one call adds at
        // most kMaxRows rows and kMaxColumns cells before it is stopped.
        if (cells_ > kMaxCells || bytes_ > kMaxTextBytes) return tooLarge();
        r[size_t(column) - 1] = std::move(text);
        return true;
    }

    // A cell that cannot be taken. A sheet with very many says so once, after the first thousand.
    void problem(long long row, long long column, std::string message) {
        // Call 1001 adds the closing message and later calls add nothing. Those later cells do not
        // get the mark either, which is harmless to the result since the sheet already has
        // problems.
        if (++problems_ > kMaxProblems) {
            if (problems_ == kMaxProblems + 1) wholeFile("還有更多格子有問題，沒有全部列出");
            return;
        }
        out_.problems.push_back({int(row), int(column), "", std::move(message)});
        // The cell is not empty, and what refers to it (a right answer's number) is not wrong
        // for that. The mark (a private-use character) never reaches a list: a sheet with
        // problems is not converted.
        put(row, column, "\uE000");
    }
    // Row 0 and column 0 say that the message belongs to the file and not to a cell, whose places
    // count from 1.
    void wholeFile(std::string message) { out_.problems.push_back({0, 0, "", std::move(message)}); }
    bool full() const { return full_; }
    // Returns false so that put can pass the result on directly. full_ keeps the message from
    // being added twice, and the readers poll full() to stop early.
    bool tooLarge() {
        if (!full_) wholeFile("試算表太大：遊戲最多讀得了 64 MB 的題目清單，請把題目分成幾個檔案");
        full_ = true;
        return false;
    }

private:
    static constexpr size_t kMaxProblems = 1000;
    WorkbookRead& out_;
    // cells_ and bytes_ only grow: text put twice in the same place is counted twice. problems_
    // also counts the problems that were not listed.
    size_t cells_ = 0, bytes_ = 0, problems_ = 0;
    bool full_ = false;
};

// The tail of a message: the readers put the cell, and the formula when they have it, in front.
const char* const kFormulaAdvice =
    "：遊戲要的是打進去的文字或數字，請把公式換成它的結果（複製後用「選擇性貼上」只貼上「值」）";
const char* const kDateAdvice =
    "是日期或時間，不是打進去的文字（試算表會把像 1/2、3-4、12:30 的內容自動當成日期或時間）："
    "請把這一欄的儲存格格式設成「文字」，再重新輸入";

// --- .xlsx ---

// Excel writes characters that XML cannot hold as _xHHHH_.
std::string withoutOoxmlEscapes(const std::string& s) {
    if (s.find("_x") == std::string::npos) return s;
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The i + 6 < s.size() test comes before the characters are looked at, so a text ending in
        // "_x00" is copied as it stands.
        if (s.compare(i, 2, "_x") == 0 && i + 6 < s.size() && s[i + 6] == '_' && hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0 &&
            hex(s[i + 4]) >= 0 && hex(s[i + 5]) >= 0) {
            // "_x000D_" gives 13, a carriage return. "_x005F_" gives an underscore, so
            // "_x005F_x000D_" comes out as the literal text "_x000D_": the scan goes on after the
            // seven characters used and does not look at its own output.
            const char32_t unit = char32_t(hex(s[i + 2]) << 12 | hex(s[i + 3]) << 8 | hex(s[i + 4]) << 4 | hex(s[i + 5]));
            out += zw::utf8Of(unit);
            i += 6;
            continue;
        }
        out += s[i];
    }
    return out;
}

// A formula that is one text in quotes ("007", which a spreadsheet makes of the cell ="007" that
// convert writes into CSV files) is that text; nothing for any other formula. `formula` is
// without its "=" or with it, and with or without a namespace ("of:=").
std::optional<std::string> quotedTextFormula(std::string formula) {
    if (formula.rfind("of:", 0) == 0) formula.erase(0, 3);
    if (!formula.empty() && formula[0] == '=') formula.erase(0, 1);
    formula = trimmed(formula);
    // The length test refuses a lone quote, which would otherwise be both the first and the last
    // one.
    if (formula.size() < 2 || formula.front() != '"' || formula.back() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i + 1 < formula.size(); ++i) {
        // Inside the quotes, a quote has to be doubled and stands for one. "A"&"B" also begins and
        // ends with quotes, but its second quote is followed by &, so it is refused as a real
        // formula.
        if (formula[i] == '"') {
            // The first test keeps the closing quote from being used as the second half of a pair,
            // so three quotes alone are refused.
            if (i + 2 >= formula.size() || formula[i + 1] != '"') return std::nullopt;
            ++i;
        }
        text += formula[i];
    }
    return text;
}

// Percent changes how the stored number is written, Date makes the cell a problem, and Plain
// covers the rest, currencies included.
enum class NumberStyle { Plain, Percent, Date };

// A number format's code shows a date or time when it holds a date or time part outside quoted
// text, escaped characters and bracketed sections (colours, locales; [h] and [mm] are times).
NumberStyle styleOfFormat(const std::string& code) {
    // Collects only the characters that act as format codes. Without this, the d in [Red] or in a
    // quoted word would make a number look like a date.
    std::string bare;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const size_t end = code.find('"', i + 1);
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // Each of these takes the next character as a literal, a width or a filler, so that
            // character is skipped as well.
            ++i;
        } else if (c == '[') {
            const size_t end = code.find(']', i);
            if (end == std::string::npos) break;
            const std::string inside = asciiLower(code.substr(i + 1, end - i - 1));
            // Keeps elapsed times: [h]:mm leaves "h:mm" and is a time, while [Red]0 leaves "0".
            if (!inside.empty() && inside.find_first_not_of("hms") == std::string::npos) bare += inside;
            i = end;
        } else {
            bare += c;
        }
    }
    const std::string lower = asciiLower(bare);
    if (lower == "general" || lower == "@") return NumberStyle::Plain;
    // Comes before the percent test, so a format holding both kinds of code is treated as a date.
    if (lower.find_first_of("ymdhs") != std::string::npos || lower.find("am/pm") != std::string::npos ||
        bare.find("年") != std::string::npos || bare.find("月") != std::string::npos ||
        bare.find("日") != std::string::npos || bare.find("上午") != std::string::npos ||
        bare.find("下午") != std::string::npos)
        return NumberStyle::Date;
    // 0.00% is a percentage, but 0"%" is not: its sign is quoted text, which does not multiply the
    // shown number by 100.
    if (bare.find('%') != std::string::npos) return NumberStyle::Percent;
    return NumberStyle::Plain;
}

// Built-in formats are known by number and usually have no code in the file. 9 and 10 are the two
// percentages, and the ranges below are dates and times, East Asian ones included.
NumberStyle styleOfBuiltInFormat(int id) {
    if (id == 9 || id == 10) return NumberStyle::Percent;
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return NumberStyle::Date;
    return NumberStyle::Plain;
}

// The result is indexed by a cell's s attribute, so one entry is added for each xf in cellXfs, in
// file order. A failed walk gives a shorter or empty list, and cells beyond it count as Plain.
std::vector<NumberStyle> cellStyles(Zip& zip, const std::string& part, std::string& why) {
    std::map<int, std::string> formats;
    std::vector<NumberStyle> styles;
    zip.walk(
        part,
        [&](zw::XmlStream& s) {
            // xf elements also stand in cellStyleXfs; counting those would shift the indexes that
            // cells use.
            bool inCellXfs = false;
            for (auto e = s.next(); e != zw::XmlStream::Event::Done && e != zw::XmlStream::Event::Failed; e = s.next()) {
                if (e == zw::XmlStream::Event::End && s.localName() == "cellXfs") inCellXfs = false;
                if (e != zw::XmlStream::Event::Start) continue;
                if (s.localName() == "numFmt") {
                    if (auto id = numberOf(s.attribute("numFmtId").value_or("")))
                        formats[int(*id)] = s.attribute("formatCode").value_or("");
                } else if (s.localName() == "cellXfs") {
                    inCellXfs = true;
                } else if (inCellXfs && s.localName() == "xf") {
                    const int id = int(numberOf(s.attribute("numFmtId").value_or("0")).value_or(0));
                    // A code given in the file wins over the built-in meaning of its number. This
                    // relies on numFmts coming before cellXfs, as the format orders them.
                    auto custom = formats.find(id);
                    styles.push_back(custom != formats.end() ? styleOfFormat(custom->second) : styleOfBuiltInFormat(id));
                }
            }
        },
        why);
    return styles;
}

// Cells refer to these strings by position, so an empty si is pushed too. Malformed XML is put
// into `why`, since walk itself does not fail for it.
std::vector<std::string> sharedStrings(Zip& zip, const std::string& part, std::string& why, SheetBuilder& sheet) {
    std::vector<std::string> strings;
    size_t bytes = 0;
    zip.walk(
        part,
        [&](zw::XmlStream& s) {
            std::string current;
            bool inString = false, inText = false;
            int phonetic = 0;  // inside a reading guide, whose text is not the cell's
            for (auto e = s.next(); e != zw::XmlStream::Event::Done && e != zw::XmlStream::Event::Failed; e = s.next()) {
                if (e == zw::XmlStream::Event::Start) {
                    if (s.localName() == "si") {
                        inString = true;
                        current.clear();
                    } else if (s.localName() == "rPh") {
                        ++phonetic;
                    } else if (s.localName() == "t") {
                        inText = true;
                    }
                } else if (e == zw::XmlStream::Event::End) {
                    if (s.localName() == "si") {
                        inString = false;
                        bytes += current.size();
                        // The table has its own count, separate from the builder's. Passing the
                        // limit marks the sheet as full, which readXlsx checks as soon as this
                        // returns.
                        if (bytes > kMaxTextBytes) {
                            sheet.tooLarge();
                            return;
                        }
                        strings.push_back(withoutOoxmlEscapes(current));
                    } else if (s.localName() == "rPh") {
                        --phonetic;
                    } else if (s.localName() == "t") {
                        inText = false;
                    }
                } else if (e == zw::XmlStream::Event::Text && inString && inText && phonetic == 0) {
                    // Appended, not assigned: a string with mixed formatting is split over several
                    // t elements.
                    current += s.text();
                }
            }
            if (s.error().message.size() && !why.size()) why = part + "：" + s.error().message;
        },
        why);
    return strings;
}

// Follows the package from part to part: its relationships name the workbook, the workbook names
// the first sheet's id, and the workbook's relationships turn that id into a part. Strings and
// styles have to be loaded before the sheet, whose cells hold only indexes into them.
void readXlsx(Zip& zip, WorkbookRead& out) {
    SheetBuilder sheet(out);
    std::string why;
    // The usual place, used when the package's relationships name no workbook.
    std::string workbook = "xl/workbook.xml";
    for (const Relationship& r : relationships(zip, "", why))
        if (endsWith(r.type, "/officeDocument")) workbook = r.target;
    // A failure so far is covered by the default path; a leftover reason would later be taken for
    // a failure of the shared strings.
    why.clear();

    // The first sheet, in the order the workbook lists them.
    std::string firstSheetId;
    bool walked = zip.walk(
        workbook,
        [&](zw::XmlStream& s) {
            for (auto e = s.next(); e != zw::XmlStream::Event::Done && e != zw::XmlStream::Event::Failed; e = s.next())
                if (e == zw::XmlStream::Event::Start && s.localName() == "sheet") {
                    // A relationship id, not a part name, so it is matched with Relationship::id
                    // below. File names such as sheet1.xml do not tell the order of the sheets.
                    firstSheetId = s.attribute("id").value_or("");
                    return;
                }
        },
        why);
    if (!walked || firstSheetId.empty()) return sheet.wholeFile("活頁簿壞掉了，或是裡面沒有工作表（" + why + "）");

    std::string sheetPart, stringsPart, stylesPart;
    for (const Relationship& r : relationships(zip, workbook, why)) {
        if (r.id == firstSheetId) sheetPart = r.target;
        if (endsWith(r.type, "/sharedStrings")) stringsPart = r.target;
        if (endsWith(r.type, "/styles")) stylesPart = r.target;
    }
    if (sheetPart.empty()) return sheet.wholeFile("活頁簿壞掉了：找不到第一個工作表");

    std::vector<std::string> strings;
    // A string table that is listed but absent is not an error yet; a cell that needs one of its
    // strings reports it.
    if (!stringsPart.empty() && zip.has(stringsPart)) {
        strings = sharedStrings(zip, stringsPart, why, sheet);
        if (sheet.full()) return;
        if (!why.empty()) return sheet.wholeFile("活頁簿壞掉了（" + why + "）");
    }
    std::vector<NumberStyle> styles;
    // Unlike the strings, unreadable styles do not stop the reading: `why` is not tested after
    // this.
    if (!stylesPart.empty() && zip.has(stylesPart)) styles = cellStyles(zip, stylesPart, why);

    std::string sheetError;
    walked = zip.walk(
        sheetPart,
        [&](zw::XmlStream& s) {
            long long row = 0, column = 0;
            // The cell being read.
            bool inCell = false, inValue = false, inInline = false, inText = false, formula = false;
            std::string type, value, formulaText, inlineText;
            int style = 0, phonetic = 0;
            for (auto e = s.next(); e != zw::XmlStream::Event::Done && e != zw::XmlStream::Event::Failed; e = s.next()) {
                if (sheet.full()) return;
                const std::string_view name = s.localName();
                if (e == zw::XmlStream::Event::Start) {
                    if (name == "row") {
                        const auto r = numberOf(s.attribute("r").value_or(""));
                        // The r attribute is optional, and a row without it follows the previous
                        // one.
                        row = r ? (long long)(*r) : row + 1;
                        column = 0;
                    } else if (name == "c") {
                        inCell = true;
                        formula = false;
                        value.clear();
                        formulaText.clear();
                        inlineText.clear();
                        type = s.attribute("t").value_or("n");
                        style = int(numberOf(s.attribute("s").value_or("0")).value_or(0));
                        long long r = 0, c = 0;
                        if (auto ref = s.attribute("r"); ref && cellPlace(*ref, r, c)) {
                            // The cell's own reference overrides the counters, and counting goes
                            // on from there: after C5, a cell without a reference is D5.
                            row = r;
                            column = c;
                        } else {
                            ++column;
                        }
                    } else if (inCell && name == "v") {
                        inValue = true;
                    } else if (inCell && name == "f") {
                        // Set even when the element is empty, as it is for cells that share a
                        // formula written elsewhere; the message then shows no formula text.
                        formula = true;
                        inValue = false;
                    } else if (inCell && name == "is") {
                        inInline = true;
                    } else if (inInline && name == "rPh") {
                        ++phonetic;
                    } else if (inInline && name == "t") {
                        inText = true;
                    }
                } else if (e == zw::XmlStream::Event::Text) {
                    // The v of a formula cell holds its last result. It is kept apart from the
                    // formula's text and is not used as the cell's text.
                    if (inValue) value += s.text();
                    else if (inCell && formula && !inInline) formulaText += s.text();
                    else if (inText && phonetic == 0) inlineText += s.text();
                } else if (e == zw::XmlStream::Event::End) {
                    if (name == "v") {
                        inValue = false;
                    } else if (name == "f") {
                        // Its text has been gathered.
                    } else if (name == "t") {
                        inText = false;
                    } else if (name == "rPh") {
                        --phonetic;
                    } else if (name == "is") {
                        inInline = false;
                    } else if (name == "c" && inCell) {
                        inCell = false;
                        // Tested before the type, because the type of a formula cell describes its
                        // result. A formula of two quotes gives empty text, which put ignores.
                        if (formula && quotedTextFormula(formulaText)) {
                            sheet.put(row, column, withoutOoxmlEscapes(*quotedTextFormula(formulaText)));
                            continue;
                        }
                        if (formula) {
                            sheet.problem(row, column,
                                          "這一格是公式" +
                                              (formulaText.empty() ? std::string() : "「=" + formulaText + "」") +
                                              kFormulaAdvice);
                            continue;
                        }
                        if (type == "s") {
                            const auto index = numberOf(value);
                            // The index comes from the file, so it is checked before use: with 3
                            // strings, 0 to 2 are accepted. The sign is tested before the cast to
                            // size_t.
                            if (!index || *index < 0 || size_t(*index) >= strings.size()) {
                                sheet.problem(row, column, "活頁簿壞掉了：這一格的文字不見了");
                                continue;
                            }
                            sheet.put(row, column, strings[size_t(*index)]);
                        } else if (type == "inlineStr") {
                            sheet.put(row, column, withoutOoxmlEscapes(inlineText));
                        } else if (type == "str") {
                            sheet.put(row, column, withoutOoxmlEscapes(value));
                        } else if (type == "b") {
                            if (!value.empty()) sheet.put(row, column, trimmed(value) == "1" ? "TRUE" : "FALSE");
                        } else if (type == "e") {
                            sheet.problem(row, column, "這一格是錯誤值「" + value + "」：請改成文字或數字");
                        } else if (type == "d") {
                            if (!value.empty()) sheet.problem(row, column, std::string("這一格") + kDateAdvice);
                        } else if (!value.empty()) {
                            // Numbers end up here, as does a type not listed above. An index
                            // outside the styles counts as Plain.
                            const NumberStyle st = style >= 0 && size_t(style) < styles.size() ? styles[size_t(style)]
                                                                                               : NumberStyle::Plain;
                            if (st == NumberStyle::Date) sheet.problem(row, column, std::string("這一格") + kDateAdvice);
                            else
                                sheet.put(row, column,
                                          st == NumberStyle::Percent ? percentNumber(value) : plainNumber(value));
                        }
                    }
                }
            }
            if (!s.error().message.empty()) sheetError = s.error().describe();
        },
        why);
    if (!walked) return sheet.wholeFile("活頁簿壞掉了（" + why + "）");
    // The rows read before the XML error stay in the result beside this problem.
    if (!sheetError.empty()) sheet.wholeFile("活頁簿壞掉了（" + sheetPart + "：" + sheetError + "）");
}

// --- .ods ---

constexpr std::string_view kOdfTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kOdfText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kOdfOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";

// A missing, unreadable or smaller count means 1. The cap is applied before the cast, since a
// double too large for long long must not be converted.
long long repeatOf(const zw::XmlStream& s, std::string_view attribute) {
    const auto n = numberOf(s.attribute(attribute).value_or("1"));
    if (!n || *n < 1) return 1;
    return *n > double(kMaxRows) ? kMaxRows : (long long)(*n);
}

// Cells are collected per row and given to the builder only when the row ends, because a repeat
// count on the row applies to its finished content. Styles are not needed: each cell names its
// value type itself.
void readOds(Zip& zip, WorkbookRead& out) {
    SheetBuilder sheet(out);
    std::string why, sheetError;
    bool walked = zip.walk(
        "content.xml",
        [&](zw::XmlStream& s) {
            int tableDepth = 0;  // depth of the first table while inside it
            long long row = 0, column = 0, rowRepeat = 1, cellRepeat = 1;
            // The row being read: its cells, kept until the row ends, since it may repeat.
            std::vector<std::pair<long long, std::string>> cells;
            std::vector<std::tuple<long long, std::string>> problems;
            bool inCell = false;
            std::string kind, value, shown, formula;
            int paragraphs = 0, skipped = 0;  // paragraphs of the cell; depth inside an annotation
            bool lastWasSpace = false;
            // Runs of white space in the XML count as one space, even across separate text events,
            // because lastWasSpace outlives the call: "a", space, line break, space, "b" gives "a
            // b". Wanted extra spaces come as elements of their own, handled below.
            auto addText = [&](std::string_view text) {
                for (char c : text) {
                    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r';
                    if (space) {
                        if (!lastWasSpace) shown += ' ';
                        lastWasSpace = true;
                    } else {
                        shown += c;
                        lastWasSpace = false;
                    }
                }
            };
            for (auto e = s.next(); e != zw::XmlStream::Event::Done && e != zw::XmlStream::Event::Failed; e = s.next()) {
                if (sheet.full()) return;
                const std::string_view name = s.localName(), ns = s.namespaceUri();
                // Counts open elements while skipping: the skipped element's start sets 1, nested
                // ones raise it, and its own end brings it back to 0.
                if (skipped > 0) {
                    if (e == zw::XmlStream::Event::Start) ++skipped;
                    if (e == zw::XmlStream::Event::End) --skipped;
                    continue;
                }
                if (e == zw::XmlStream::Event::Start) {
                    if (ns == kOdfTable && name == "table") {
                        // Also serves as the flag for being inside the first table; the code below
                        // asks only whether it is 0.
                        if (tableDepth == 0 && row == 0) tableDepth = s.depth();
                        else if (tableDepth > 0) ++skipped;  // a table inside a cell
                        else skipped = 1;                    // a later sheet
                        continue;
                    }
                    if (tableDepth == 0) continue;
                    if (ns == kOdfTable && name == "table-row") {
                        rowRepeat = repeatOf(s, "number-rows-repeated");
                        column = 0;
                        cells.clear();
                        problems.clear();
                    } else if (ns == kOdfTable && (name == "table-cell" || name == "covered-table-cell")) {
                        // A covered cell lies under a merged one but still takes up its columns,
                        // so leaving it out would shift the cells after it.
                        inCell = true;
                        cellRepeat = repeatOf(s, "number-columns-repeated");
                        kind = s.attribute("value-type").value_or("");
                        // `kind` has to be read first, as it decides which attribute holds the
                        // value.
                        value = s.attribute(kind == "boolean" ? "boolean-value" : "value").value_or("");
                        formula = s.attribute("formula").value_or("");
                        shown.clear();
                        paragraphs = 0;
                    } else if (inCell && ns == kOdfOffice && name == "annotation") {
                        skipped = 1;
                    } else if (inCell && ns == kOdfText && name == "p") {
                        // The break goes in front of the second and later paragraphs, so
                        // paragraphs "A" and "B" give "A", a line break and "B", with none at the
                        // end.
                        if (paragraphs++ > 0) shown += '\n';
                        lastWasSpace = false;
                    } else if (inCell && ns == kOdfText && name == "s") {
                        const auto n = numberOf(s.attribute("c").value_or("1"));
                        // The count comes from the file, so it is held between 1 and 10000 before
                        // it sets how much is appended.
                        shown.append(size_t(std::clamp(n.value_or(1), 1.0, 10000.0)), ' ');
                        lastWasSpace = false;
                    } else if (inCell && ns == kOdfText && name == "tab") {
                        shown += '\t';
                        lastWasSpace = false;
                    } else if (inCell && ns == kOdfText && name == "line-break") {
                        shown += '\n';
                        lastWasSpace = false;
                    } else if (inCell && ns == kOdfText && (name == "note" || name == "ruby-text")) {
                        // Footnotes and reading guides sit inside the paragraph, but their text is
                        // not the cell's.
                        skipped = 1;
                    }
                } else if (e == zw::XmlStream::Event::Text) {
                    if (inCell) addText(s.text());
                } else if (e == zw::XmlStream::Event::End) {
                    if (tableDepth == 0) continue;
                    if (ns == kOdfTable && name == "table") {
                        tableDepth = 0;
                        // Only the ends of the few elements enclosing the table are still
                        // unmatched, so the counter cannot get back to 0.
                        skipped = 1 << 30;  // nothing after the first sheet is read
                    } else if (ns == kOdfTable && (name == "table-cell" || name == "covered-table-cell") && inCell) {
                        inCell = false;
                        std::string text;
                        std::optional<std::string> problem;
                        if (auto quoted = quotedTextFormula(formula)) {
                            text = *quoted;
                        } else if (!formula.empty()) {
                            // Drops a namespace prefix for the message: "of:=A1+1" has its colon
                            // at 2 and becomes "=A1+1". In "=SUM(A1:B2)" the colon is at 7, part
                            // of a range, and stays.
                            const size_t colon = formula.find(':');
                            const std::string f = colon != std::string::npos && colon < 6 ? formula.substr(colon + 1)
                                                                                          : formula;
                            problem = "這一格是公式「" + f + "」" + kFormulaAdvice;
                        } else if (kind == "float") {
                            text = plainNumber(value);
                        } else if (kind == "percentage") {
                            text = percentNumber(value);
                        } else if (kind == "boolean") {
                            text = value == "true" ? "TRUE" : "FALSE";
                        } else if (kind == "date" || kind == "time") {
                            problem = std::string("這一格") + kDateAdvice;
                        } else {
                            text = shown;  // text, and what a currency shows
                        }
                        const long long first = column + 1;
                        // Advances for empty cells and problems too, so later cells keep their
                        // place: after column 3, a cell repeated twice fills 4 and 5.
                        column += cellRepeat;
                        if (problem) {
                            // Noted once, at the first column, even when the cell repeats.
                            problems.emplace_back(first, *problem);
                        } else if (!text.empty()) {
                            // A cell that repeats is as many cells; empty ones cost nothing.
                            for (long long c = first; c <= column; ++c) {
                                cells.emplace_back(c, text);
                                // Bounds the memory used before the builder sees the row. A row
                                // this long runs past kMaxColumns, so put reports the sheet as too
                                // large.
                                if (cells.size() > kMaxCells) break;
                            }
                        }
                    } else if (ns == kOdfTable && name == "table-row") {
                        const long long first = row + 1;
                        row += rowRepeat;
                        // The row number has already moved on, so the long run of empty rows that
                        // often ends a sheet is passed without a loop.
                        if (cells.empty() && problems.empty()) continue;
                        for (long long r = first; r <= row && !sheet.full(); ++r) {
                            for (auto& [c, text] : cells)
                                if (!sheet.put(r, c, text)) break;
                            // Called after the cells of the same row, once for each repeat of the
                            // row.
                            for (auto& [c, message] : problems) sheet.problem(r, c, message);
                        }
                    }
                }
            }
            if (!s.error().message.empty()) sheetError = s.error().describe();
        },
        why);
    if (!walked) return sheet.wholeFile("試算表壞掉了（" + why + "）");
    if (!sheetError.empty()) sheet.wholeFile("試算表壞掉了（content.xml：" + sheetError + "）");
}

// --- writing .xlsx ---

std::string xlsxReason(const XlsxLibrary& xlsx, lxw_error e) {
    // Errors caused by the limits of the format suggest .csv, which does not have them; others
    // name the trouble, in the library's words when there is no text here.
    switch (e) {
        case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return "有一格超過試算表一格能放的 32767 個字，請改存成 .csv";
        case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return "題目超過試算表能放的 1048575 列，請改存成 .csv";
        case LXW_ERROR_CREATING_XLSX_FILE:
        case LXW_ERROR_CREATING_TMPFILE: return "無法建立檔案";
        case LXW_ERROR_ZIP_FILE_OPERATION:
        case LXW_ERROR_ZIP_FILE_ADD: return "寫入檔案時出了錯（磁碟可能滿了）";
        case LXW_ERROR_MEMORY_MALLOC_FAILED: return "記憶體不足";
        default: return std::string("寫不出試算表（") + xlsx.strerror(e) + "）";
    }
}

}  // namespace

// Text that is not a number comes back unchanged. Otherwise the shortest digits that read back as
// the same double are written, so "1E3" gives "1000" and "1.50" gives "1.5".
std::string plainNumber(const std::string& stored) {
    const auto value = numberOf(stored);
    if (!value) return stored;
    // Also turns a stored "-0" into "0".
    if (*value == 0) return "0";
    char buffer[400];
    const double magnitude = std::fabs(*value);
    // Fixed notation shows ordinary numbers in plain digits. Very large or small ones keep an
    // exponent, which also keeps the result well within the buffer.
    const auto format = magnitude >= 1e21 || magnitude < 1e-7 ? std::chars_format::general : std::chars_format::fixed;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *value, format);
    if (ec != std::errc()) return stored;
    // std::to_chars writes no terminating zero, so the length has to come from `end`.
    return std::string(buffer, end);
}

// Works on digits because multiplying would add rounding noise: 0.07 * 100 is 7.000000000000001 in
// doubles. For "0.125", whole "0" and fraction "125" become "012" and "5", giving "12.5%".
std::string percentNumber(const std::string& stored) {
    std::string plain = plainNumber(stored);
    if (plain.find_first_of("eE") != std::string::npos || !numberOf(plain)) return plain + "%";
    // The decimal point moves two places to the right, on the digits as written.
    std::string sign;
    // The sign is set aside so that the leading zeros can be stripped from the digits alone.
    if (!plain.empty() && plain[0] == '-') {
        sign = "-";
        plain.erase(0, 1);
    }
    const size_t dot = plain.find('.');
    std::string whole = plain.substr(0, dot), fraction = dot == std::string::npos ? "" : plain.substr(dot + 1);
    // Makes sure there are two digits to move: "1.5" pads its fraction to "50" and gives "150%".
    fraction.append(fraction.size() < 2 ? 2 - fraction.size() : 0, '0');
    whole += fraction.substr(0, 2);
    fraction.erase(0, 2);
    // Stopping at size - 1 keeps one digit: "007" becomes "7" and "000" becomes "0". For all zeros
    // the search gives npos, and std::min then picks the last position.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return sign + whole + (fraction.empty() ? "" : "." + fraction) + "%";
}

// Goes by the content, so a wrong file extension does not matter. None also covers a zip library
// that could not be loaded.
WorkbookKind workbookKindOf(const std::string& path) {
    Zip zip(path);
    if (!zip) return WorkbookKind::None;
    // OpenDocument files carry this entry, so it is looked at first; another type in it, such as a
    // text document's, is Other.
    if (auto type = zip.small("mimetype", 200)) {
        if (trimmed(*type) == "application/vnd.oasis.opendocument.spreadsheet") return WorkbookKind::Ods;
        return WorkbookKind::Other;
    }
    // Other documents of the same family have this part too. Xlsx is therefore only a likely kind,
    // and readXlsx reports when it finds no sheet.
    if (zip.has("[Content_Types].xml")) return WorkbookKind::Xlsx;
    return WorkbookKind::Other;
}

WorkbookRead readWorkbook(const std::string& path, WorkbookKind kind) {
    WorkbookRead out;
    Zip zip(path);
    if (!zip) {
        out.problems.push_back({0, 0, "", "不是活頁簿檔，或是檔案壞掉了"});
        return out;
    }
    // Any kind but Xlsx is read as .ods, so the caller should have ruled out None and Other first.
    if (kind == WorkbookKind::Xlsx) readXlsx(zip, out);
    else readOds(zip, out);
    // Rows end at their last filled cell.
    for (Row& row : out.rows)
        while (!row.empty() && row.back().empty()) row.pop_back();
    return out;
}

// Returns false with the reason in `why`, which is left alone on success. The first row is taken
// as the heading: it is bold and stays in view.
bool writeXlsx(const std::string& path, const std::vector<Row>& rows, std::string& why) {
    std::string missing;
    const XlsxLibrary* xlsx = XlsxLibrary::get(missing);
    if (!xlsx) {
        why = "寫不了 .xlsx：" + missing + "；請改存成 .csv";
        return false;
    }
    lxw_workbook* book = xlsx->workbookNew(path.c_str());
    if (!book) {
        why = "無法建立檔案";
        return false;
    }
    lxw_worksheet* sheet = xlsx->addWorksheet(book, "題目");
    lxw_format* text = xlsx->addFormat(book);
    // The text format keeps a spreadsheet from turning something typed later, such as 007 or 1/2,
    // into a number or a date.
    xlsx->setNumFormat(text, "@");
    lxw_format* heading = xlsx->addFormat(book);
    xlsx->setNumFormat(heading, "@");
    xlsx->setBold(heading);
    size_t columns = 0;
    for (const Row& row : rows) columns = std::max(columns, row.size());
    // The question column wide, the others as wide as an answer usually needs.
    if (columns > 0) xlsx->setColumn(sheet, 0, 0, 40, text);
    // Column numbers count from 0 and include the last, so 5 columns give 1 to 4 here.
    if (columns > 1) xlsx->setColumn(sheet, 1, lxw_col_t(columns - 1), 14, text);
    xlsx->freezePanes(sheet, 1, 0);
    // Tested by both loops, so the first failed cell ends the writing and its error is the one
    // kept.
    lxw_error failed = LXW_NO_ERROR;
    for (size_t r = 0; r < rows.size() && !failed; ++r)
        for (size_t c = 0; c < rows[r].size() && !failed; ++c)
            if (!rows[r][c].empty())
                failed = xlsx->writeString(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), r == 0 ? heading : text);
    // Called even after a failed cell, because closing is also what releases the workbook and its
    // sheet and formats.
    const lxw_error closed = xlsx->workbookClose(book);
    if (failed || closed) {
        // The cell's error came first and explains more than one from closing.
        why = xlsxReason(*xlsx, failed ? failed : closed);
        return false;
    }
    return true;
}

// Asks only about the library for reading; writeXlsx looks up its own and reports that through
// `why`.
std::string workbookReaderMissing() {
    std::string missing;
    ZipLibrary::get(missing);
    return missing;
}

}  // namespace authoring
