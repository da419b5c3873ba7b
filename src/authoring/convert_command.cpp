// zwquiz convert IN OUT: a spreadsheet (CSV or TSV) to a question list in the writer form, or a
// question list back to a spreadsheet. Nothing is written unless the whole input converts; the
// output appears at once, by renaming a finished temporary file.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "authoring/commands.h"
#include "authoring/delimited.h"
#include "authoring/sheet.h"
#include "authoring/text.h"
#include "authoring/xml_writer.h"
#include "quiz/xml_reader.h"

namespace authoring {

namespace {

namespace fs = std::filesystem;

// Only the last extension counts and its dot stays: "Quiz.final.CSV" gives ".csv". A name without
// one gives an empty string, which matches none of the tests below.
std::string lowerExtension(const std::string& path) { return asciiLower(fs::path(path).extension().string()); }

bool isTabExtension(const std::string& ext) { return ext == ".tsv" || ext == ".tab"; }
bool isSheetExtension(const std::string& ext) { return ext == ".csv" || ext == ".txt" || isTabExtension(ext); }

// A question list starts with markup; a spreadsheet with a heading.
bool looksLikeXml(const std::string& text) {
    // A byte-order mark is three bytes and would hide the '<', so it is stepped over first. An
    // empty or blank file is not markup and goes the spreadsheet way.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i < text.size() && text[i] == '<';
}

char separatorOf(const std::string& path, const std::string& text) {
    const std::string ext = lowerExtension(path);
    if (isTabExtension(ext)) return '\t';
    if (ext == ".csv") return ',';
    // With another extension the heading row decides: one tab in it selects tabs, even if it holds
    // commas too. Text without a line break is taken whole as the first line.
    const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
    return firstLine.find('\t') != std::string::npos ? '\t' : ',';
}

bool writeWhole(const std::string& path, const std::string& text, std::string& why) {
    const fs::path target(path);
    // The temporary file sits beside the target, because a rename cannot cross file systems. The
    // process id keeps two simultaneous runs apart: process 4211 writing out/quiz.xml uses
    // out/.quiz.xml.4211.part.
    const fs::path temp = target.parent_path() /
                          ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".part");
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << text;
        // Closing before the test flushes the buffer, so a disk that fills up at the last moment
        // is noticed. A file that could not be opened fails the same test.
        f.close();
        if (!f) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            why = "寫不進去";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        // A separate error code for the clean-up keeps the reason for the failed rename in ec for
        // the message.
        std::error_code ignored;
        fs::remove(temp, ignored);
        why = ec.message();
        return false;
    }
    return true;
}

// Column 0 means the problem concerns the whole row, so just the row is named. Row 3, column 2
// under the heading 答案1 gives "第 3 列 B 欄（答案1）".
std::string where(const SheetProblem& p) {
    std::string at = "第 " + std::to_string(p.row) + " 列";
    if (p.column > 0) {
        at += " " + columnLetters(p.column) + " 欄";
        if (!p.heading.empty()) at += "（" + p.heading + "）";
    }
    return at;
}

}  // namespace

int convertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // A leading hyphen is refused as a mistaken option, so a file really named that way must be
    // given as ./-name.
    if (args.size() != 2 || args[0].rfind("-", 0) == 0 || args[1].rfind("-", 0) == 0) {
        err << "zwquiz convert: name the file to read and the file to write\n" << kAuthorUsage;
        return kCommandUsage;
    }
    const std::string& in = args[0];
    const std::string& outPath = args[1];
    std::error_code ec;
    // The comparison is of the files themselves, so a link or another spelling of the input's path
    // is caught as well. If the input does not exist the comparison is false, and opening it below
    // reports that.
    if (fs::exists(outPath, ec) && fs::equivalent(in, outPath, ec)) {
        err << "zwquiz convert: " << outPath << " is the file being read; write to another file\n";
        return kCommandUsage;
    }
    std::ifstream f(in, std::ios::binary);
    if (!f) {
        err << in << "：找不到這個檔案，或是沒有權限打開\n";
        return kCommandFailed;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string text = ss.str();

    std::string result;
    size_t questions = 0;
    if (looksLikeXml(text)) {
        if (!isSheetExtension(lowerExtension(outPath))) {
            err << "zwquiz convert: " << in << " is a question list; name a .csv or .tsv file to write\n";
            return kCommandUsage;
        }
        std::vector<zw::XmlNode> records;
        zw::ListRef<Owlery::Types::Question> list;
        // The reader opens the file again by its path; the text read above only settled the
        // direction. The records are kept beside the list because entriesOf needs both.
        if (auto problem = Owlery::readQuestionListFile(in, records, list)) {
            err << in << "：無法讀取：" << placeOf(*problem) << problem->message << "\n";
            return kCommandFailed;
        }
        std::vector<ListEntry> entries = entriesOf(*list, records);
        questions = entries.size();
        result = writeDelimited(sheetFromEntries(entries), isTabExtension(lowerExtension(outPath)) ? '\t' : ',');
    } else {
        if (lowerExtension(outPath) != ".xml") {
            err << "zwquiz convert: " << in << " is a spreadsheet; name a .xml file to write\n";
            return kCommandUsage;
        }
        std::vector<Row> rows;
        if (auto problem = parseDelimited(text, separatorOf(in, text), rows)) {
            err << in << " 第 " << problem->row << " 列 " << columnLetters(problem->column) << " 欄：" << problem->message
                << "\n";
            return kCommandFailed;
        }
        std::vector<ListEntry> entries;
        std::vector<SheetProblem> problems = entriesFromSheet(rows, entries);
        // Parsing stops at its first error, but the sheet's problems are gathered and printed
        // together so that an author can mend them in one pass. The entries may be incomplete when
        // there are problems, so they are not used then.
        for (const SheetProblem& p : problems) err << in << " " << where(p) << "：" << p.message << "\n";
        if (!problems.empty()) {
            err << in << "：有 " << problems.size() << " 個問題，沒有寫出 " << outPath << "\n";
            return kCommandFailed;
        }
        questions = entries.size();
        result = writeListXml(entries);
    }

    std::string why;
    // The target is first touched here, after the result is complete in memory, so the failures
    // above leave an existing output as it was.
    if (!writeWhole(outPath, result, why)) {
        err << outPath << "：無法寫入（" << why << "）\n";
        return kCommandFailed;
    }
    out << outPath << "：寫好了，" << questions << " 題\n";
    return kCommandOk;
}

}  // namespace authoring
