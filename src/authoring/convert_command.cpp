// zwquiz convert IN OUT: a spreadsheet (.xlsx, .ods, CSV or tab-separated text) to a question
// list in the writer form, or a question list back to a spreadsheet (.xlsx, CSV or TSV).
// zwquiz convert --template FILE: a spreadsheet with the headings and one example row.
// Nothing is written unless the whole input converts into what the game reads; the output
// appears at once, by renaming a finished temporary file (output_file.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "authoring/commands.h"
#include "authoring/delimited.h"
#include "authoring/output_file.h"
#include "authoring/sheet.h"
#include "authoring/text.h"
#include "authoring/workbook.h"
#include "authoring/xml_writer.h"
#include "platform/core/utf8.h"
#include "quiz/list_messages.h"
#include "quiz/xml_reader.h"

namespace authoring {

namespace {

namespace fs = std::filesystem;

// A spreadsheet saved as text is read up to this size (a UTF-16 one takes up to twice the bytes
// of its UTF-8 form).
constexpr size_t kMaxTextSheetBytes = 4 * Owlery::kQuestionListMaxBytes;

enum class Format { List, Csv, Tsv, Xlsx, Ods, Unknown };

// Only the last extension counts and its dot stays: "Quiz.final.CSV" gives ".csv". A name without
// one gives an empty string, which matches none of the tests below.
std::string lowerExtension(const std::string& path) { return asciiLower(fs::path(path).extension().string()); }

// What a file to write is, by its name.
Format formatOfName(const std::string& path) {
    const std::string ext = lowerExtension(path);
    if (ext == ".xml") return Format::List;
    if (ext == ".csv") return Format::Csv;
    if (ext == ".tsv" || ext == ".tab" || ext == ".txt") return Format::Tsv;
    if (ext == ".xlsx") return Format::Xlsx;
    if (ext == ".ods") return Format::Ods;
    return Format::Unknown;
}

// A question list starts with markup; a spreadsheet with a heading.
bool looksLikeXml(const std::string& text) {
    // A byte-order mark is three bytes and would hide the '<', so it is stepped over first. An
    // empty or blank file is not markup and goes the spreadsheet way.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i < text.size() && text[i] == '<';
}

// UTF-16 with a byte-order mark (what a spreadsheet saves as "Unicode text") as UTF-8. A lone
// surrogate becomes a byte that is no UTF-8, which the sheet's reader reports at its cell.
std::optional<std::string> fromUtf16(const std::string& bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE, big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    auto unit = [&](size_t i) -> char32_t {
        const auto lo = static_cast<unsigned char>(bytes[i + (little ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (little ? 1 : 0)]);
        return char32_t(hi << 8 | lo);
    };
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t cp = unit(i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            out += '\xFF';
            continue;
        }
        out += zw::utf8Of(cp);
    }
    if (bytes.size() % 2) out += '\xFF';
    return out;
}

char separatorOf(const std::string& path, const std::string& text) {
    const std::string ext = lowerExtension(path);
    if (ext == ".tsv" || ext == ".tab") return '\t';
    if (ext == ".csv") return ',';
    const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
    return firstLine.find('\t') != std::string::npos ? '\t' : ',';
}

std::string where(const SheetProblem& p) {
    if (p.row <= 0) return "";
    std::string at = " 第 " + std::to_string(p.row) + " 列";
    if (p.column > 0) {
        at += " " + columnLetters(p.column) + " 欄";
        if (!p.heading.empty()) at += "（" + p.heading + "）";
    }
    return at;
}

// The headings of the cells' columns, for problems found before the headings were known.
void nameColumns(std::vector<SheetProblem>& problems, const std::vector<Row>& rows) {
    if (rows.empty()) return;
    for (SheetProblem& p : problems)
        if (p.row > 1 && p.column > 0 && p.heading.empty() && size_t(p.column) <= rows[0].size())
            p.heading = trimmed(rows[0][size_t(p.column) - 1]);
}

struct Input {
    std::vector<Row> rows;               // a spreadsheet's cells
    std::vector<SheetProblem> problems;  // cells that cannot be taken
    bool list = false;                   // a question list, read by the game's reader from the file
    bool unreadable = false;             // the cells could not all be read: nothing more to look at
};

// Reads the file to convert. False, with `why`, when it cannot be read at all.
bool readInput(const std::string& in, Input& input, std::string& why) {
    if (auto reason = Owlery::unopenableInWords(in)) {
        why = *reason;
        return false;
    }
    const WorkbookKind workbook = workbookKindOf(in);
    if (workbook == WorkbookKind::Xlsx || workbook == WorkbookKind::Ods) {
        WorkbookRead read = readWorkbook(in, workbook);
        input.rows = std::move(read.rows);
        input.problems = std::move(read.problems);
        input.unreadable = std::any_of(input.problems.begin(), input.problems.end(),
                                       [](const SheetProblem& p) { return p.row == 0; });
        return true;
    }
    if (workbook == WorkbookKind::Other) {
        why = "這是壓縮檔，但不是 .xlsx 或 .ods 活頁簿";
        return false;
    }
    const int fd = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        why = Owlery::systemReasonInWords(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (size_t(st.st_size) > kMaxTextSheetBytes) {
        ::close(fd);
        why = "檔案有 " + std::to_string(st.st_size) + " 個位元組，太大了：遊戲最多讀得了 64 MB 的題目清單";
        return false;
    }
    std::string bytes(size_t(st.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    ::close(fd);
    bytes.resize(done);
    if (bytes.rfind("PK\x03\x04", 0) == 0) {
        const std::string missing = workbookReaderMissing();
        why = missing.empty() ? "檔案壞掉了：看起來是活頁簿（壓縮檔），卻打不開" : "讀不了活頁簿：" + missing;
        return false;
    }
    if (bytes.rfind("\xD0\xCF\x11\xE0", 0) == 0) {
        why = "這是舊格式的 Excel 活頁簿（.xls），或是有密碼保護的活頁簿：請在試算表裡另存成 .xlsx（不設密碼）";
        return false;
    }
    if (auto utf8 = fromUtf16(bytes)) bytes = std::move(*utf8);
    if (looksLikeXml(bytes)) {
        input.list = true;
        return true;
    }
    if (auto problem = parseDelimited(bytes, separatorOf(in, bytes), input.rows)) {
        input.problems.push_back({problem->row, problem->column, "", problem->message});
        input.unreadable = true;
        return true;
    }
    for (Row& row : input.rows)
        for (std::string& cell : row) cell = unmarked(cell);
    return true;
}

// The spreadsheet form of rows, in the format of `path`.
bool writeSheet(const std::string& path, Format format, const std::vector<Row>& rows, std::string& why) {
    auto out = OutputFile::prepare(path, why);
    if (!out) return false;
    if (format == Format::Xlsx) {
        if (!writeXlsx(out->tempPath(), rows, why)) return false;
    } else {
        std::vector<Row> marked = rows;
        for (Row& row : marked)
            for (std::string& cell : row) cell = markedForSpreadsheets(cell);
        if (!out->writeText(writeDelimited(marked, format == Format::Tsv ? '\t' : ','), why)) return false;
    }
    return out->commit(why);
}

const char* const kUsage = "用法：zwquiz convert 輸入檔 輸出檔，或 zwquiz convert --template 檔案.xlsx\n";

int templateCommand(const std::string& path, std::ostream& out, std::ostream& err) {
    const Format format = formatOfName(path);
    if (format != Format::Xlsx && format != Format::Csv && format != Format::Tsv) {
        err << "zwquiz convert：範本請用 .xlsx、.csv 或 .tsv 檔名\n" << kUsage;
        return kCommandUsage;
    }
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::not_found) {
        err << "zwquiz convert：已經有「" << shownName(path) << "」了；範本不會蓋掉已有的檔案，請換一個檔名\n";
        return kCommandFailed;
    }
    ListEntry example;
    example.question = "圖中這個圓圓的東西叫什麼？";
    example.answers = {{"足球", true}, {"籃球", false}, {"排球", false}};
    example.followup = "比賽用的球有固定的大小和重量。";
    example.image = "soccer_ball";
    example.bonus = 150;
    example.time = 17;
    std::string why;
    if (!writeSheet(path, format, sheetFromEntries({example}), why)) {
        err << shownName(path) << "：無法寫入：" << why << "\n";
        return kCommandFailed;
    }
    out << shownName(path) << "：寫好了範本（欄位名稱和一題範例）\n";
    return kCommandOk;
}

}  // namespace

int convertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "--template") return templateCommand(args[1], out, err);
    if (args.size() != 2 || args[0].rfind("-", 0) == 0 || args[1].rfind("-", 0) == 0) {
        err << "zwquiz convert：請寫出要讀的檔案和要寫的檔案\n" << kUsage;
        return kCommandUsage;
    }
    const std::string& in = args[0];
    const std::string& outPath = args[1];
    const std::string inName = shownName(in), outName = shownName(outPath);
    const Format outFormat = formatOfName(outPath);
    if (outFormat == Format::Unknown || outFormat == Format::Ods) {
        err << "zwquiz convert：輸出檔「" << outName
            << "」的副檔名不認得：題目清單請用 .xml，試算表請用 .xlsx、.csv 或 .tsv\n"
            << kUsage;
        return kCommandUsage;
    }
    std::error_code ec;
    if (fs::exists(outPath, ec) && fs::equivalent(in, outPath, ec)) {
        err << "zwquiz convert：「" << outName << "」就是要讀的檔案，請寫到另一個檔案\n";
        return kCommandUsage;
    }

    Input input;
    std::string why;
    if (!readInput(in, input, why)) {
        err << inName << "：無法讀取：" << why << "\n";
        return kCommandFailed;
    }

    if (input.list) {
        if (outFormat == Format::List) {
            err << "zwquiz convert：「" << inName << "」是題目清單，輸出檔請用 .xlsx、.csv 或 .tsv\n";
            return kCommandUsage;
        }
        std::vector<zw::XmlNode> records;
        zw::ListRef<Owlery::Types::Question> list;
        if (auto problem = Owlery::readQuestionListFile(in, records, list)) {
            err << inName << "：無法讀取：" << Owlery::describeInWords(*problem) << "\n";
            return kCommandFailed;
        }
        const std::vector<ListEntry> entries = entriesOf(*list, records);
        if (!writeSheet(outPath, outFormat, sheetFromEntries(entries), why)) {
            err << outName << "：無法寫入：" << why << "\n";
            return kCommandFailed;
        }
        out << outName << "：寫好了，" << entries.size() << " 題\n";
        return kCommandOk;
    }

    if (outFormat != Format::List) {
        err << "zwquiz convert：「" << inName << "」是試算表，輸出檔請用 .xml\n";
        return kCommandUsage;
    }
    std::vector<ListEntry> entries;
    std::vector<SheetProblem> warnings;
    std::vector<SheetProblem> problems = input.problems;
    // A cell the sheet's reader refused is not reported again for what it lacks.
    if (!input.unreadable) {
        for (SheetProblem& p : entriesFromSheet(input.rows, entries, &warnings)) {
            const bool known = std::any_of(input.problems.begin(), input.problems.end(),
                                           [&](const SheetProblem& q) { return q.row == p.row && q.column == p.column; });
            if (!known) problems.push_back(std::move(p));
        }
    }
    nameColumns(problems, input.rows);
    std::string text;
    if (problems.empty()) {
        // The list holds every text, so texts that are already too many bytes need not be written.
        size_t texts = 0;
        for (const ListEntry& e : entries) {
            texts += e.question.size() + e.followup.size() + e.image.size();
            for (const EntryAnswer& a : e.answers) texts += a.text.size();
        }
        if (texts <= Owlery::kQuestionListMaxBytes) text = writeListXml(entries);
        if (texts > Owlery::kQuestionListMaxBytes || text.size() > Owlery::kQuestionListMaxBytes)
            problems.push_back({0, 0, "",
                                "轉成的題目清單有 " + std::to_string(std::max(texts, text.size())) +
                                    " 個位元組以上，超過遊戲能讀的 " + std::to_string(Owlery::kQuestionListMaxBytes) +
                                    " 個位元組（64 MB）：請把題目分成幾個檔案"});
    }
    if (problems.empty()) {
        // The game's own reader has the last word: what it would refuse is not written.
        std::vector<zw::XmlNode> records;
        zw::ListRef<Owlery::Types::Question> list;
        if (auto problem = Owlery::readQuestionXml(text, records, list, {}))
            problems.push_back({0, 0, "", "轉成的題目清單遊戲讀不了：" + Owlery::describeInWords(*problem)});
    }
    for (const SheetProblem& p : problems) err << inName << where(p) << "：" << p.message << "\n";
    if (!problems.empty()) {
        err << inName << "：有 " << problems.size() << " 個問題，沒有寫出 " << outName << "\n";
        return kCommandFailed;
    }
    for (const SheetProblem& w : warnings) err << inName << where(w) << "：警告：" << w.message << "\n";
    auto file = OutputFile::prepare(outPath, why);
    if (!file || !file->writeText(text, why) || !file->commit(why)) {
        err << outName << "：無法寫入：" << why << "\n";
        return kCommandFailed;
    }
    out << outName << "：寫好了，" << entries.size() << " 題";
    if (!warnings.empty()) out << "；" << warnings.size() << " 個警告";
    out << "\n";
    return kCommandOk;
}

}  // namespace authoring
