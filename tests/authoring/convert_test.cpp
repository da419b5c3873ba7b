// zwquiz convert: spreadsheets (CSV, TSV, UTF-16 text, .xlsx, .ods) to question lists and back
// keep every value; a bad cell is an error naming its row and column, and then nothing is
// written; what the game would refuse is not written either; the output file is replaced whole
// or not at all, keeping what it was (its permissions, its link).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>

#include "authoring/commands.h"
#include "authoring/delimited.h"
#include "authoring/list_entry.h"
#include "authoring/output_file.h"
#include "authoring/sheet.h"
#include "authoring/workbook.h"
#include "authoring/xml_writer.h"
#include "platform/core/engine.h"
#include "quiz/xml_reader.h"
#include "temp_dir.h"
#include "workbooks.h"

using namespace authoring;

namespace {

namespace fs = std::filesystem;

// What one run of the command gave back, kept so that a test can check the status first and then
// search the text.
struct Outcome {
    int status;
    // Output text first, then error text, joined into one string. The tests therefore check what
    // was said, not which of the two streams carried it.
    std::string out;
};

// Runs the command inside the test process on string streams, so no program is started and nothing
// reaches the terminal.
Outcome convert(const std::vector<std::string>& args) {
    std::ostringstream o, e;
    int status = convertCommand(args, o, e);
    return {status, o.str() + e.str()};
}
// Shorthand for the usual input and output pair. The vector type is spelled out so that the call
// goes to the overload above and not back to this one.
Outcome convert(const std::string& in, const std::string& out) { return convert(std::vector<std::string>{in, out}); }

// Builds an expected entry. The follow-up and the image are not parameters: a test that needs them
// sets the fields afterwards, as the round-trip test does with its first three entries.
ListEntry entry(std::string question, std::vector<EntryAnswer> answers, int bonus = 100, int time = 15) {
    ListEntry e;
    e.question = std::move(question);
    e.answers = std::move(answers);
    e.bonus = bonus;
    e.time = time;
    return e;
}

// Puts the fields of an entry into one line, so that two lists can be compared as strings and a
// mismatch prints readably. Question q with a right answer a and an empty wrong one gives
// [q|||100|15|a+|-]. Nothing is escaped, so the text is for comparing, not for parsing back.
std::string describe(const ListEntry& e) {
    std::string s = "[" + e.question + "|" + e.followup + "|" + e.image + "|" + std::to_string(e.bonus) + "|" +
                    std::to_string(e.time);
    for (const EntryAnswer& a : e.answers) s += "|" + a.text + (a.correct ? "+" : "-");
    return s + "]";
}

// The list in a file as the game's own reader reads it, described entry by entry.
std::vector<std::string> listIn(const std::string& file) {
    std::vector<zw::XmlNode> records;
    zw::ListRef<Owlery::Types::Question> questions;
    // A list that cannot be read becomes a single line holding the reason. A comparison with the
    // expected entries then fails and prints that reason, with no separate status for the callers
    // to check.
    if (auto problem = Owlery::readQuestionListFile(file, records, questions)) return {"unreadable: " + problem->describe()};
    std::vector<std::string> out;
    for (const ListEntry& e : entriesOf(*questions, records)) out.push_back(describe(e));
    return out;
}

// Brings expected entries into the same form as listIn returns, so the two vectors can be compared
// directly.
std::vector<std::string> described(const std::vector<ListEntry>& entries) {
    std::vector<std::string> out;
    for (const ListEntry& e : entries) out.push_back(describe(e));
    return out;
}

}  // namespace

// The expected values are written in the code, not taken from a first run, so a change made in
// either direction of the conversion shows up even if the second conversion repeats it.
TEST(Convert, ASpreadsheetToAListAndBackKeepsEveryValue) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    // Each entry carries something a format could lose or alter: quotes and commas that need CSV
    // quoting, LF and CR LF inside a cell, markup characters, emoji, blanks at both ends, an empty
    // answer before a filled one, a question with no answers, and the largest and smallest int.
    std::vector<ListEntry> tricky = {
        entry("他說：\"好\"，然後走了", {{"\"引號\"", true}, {"逗號, 也行", false}}),
        entry("第一行\n第二行", {{"LF", true}, {"CR LF\r\n也一樣", false}}),
        entry("1 < 2 & 3 > 2，還有 ]]>", {{"<b>不是標記</b>", true}, {"&amp; 照原樣", false}}),
        entry("哪些是水果？🍎", {{"蘋果 🍎", true}, {"香蕉", true}, {"白菜", false}}),
        entry("  前後有空白  ", {{" a ", false}, {"", false}, {"c", true}}, -3, 0),
        entry("", {}, 2147483647, -2147483648),
        // What a spreadsheet would take for a number, a date, a formula or a truth value.
        entry("=1+1", {{"007", true},
                       {"1/2", false},
                       {"1E5", false},
                       {"50%", false},
                       {"TRUE", false},
                       {"-3", false},
                       {"1,000", false},
                       {"12:30", false},
                       {"@sum", false},
                       {"3.14", false}}),
    };
    // A tab inside a cell is also the separator of the .tsv case, so this value survives there
    // only if it is quoted.
    tricky[0].followup = "補充\t有 tab";
    tricky[1].image = "cat";
    // Two blanks and nothing else: trimming would turn this into an empty follow-up.
    tricky[2].followup = "  ";
    for (const char* name : {"list.csv", "list.tsv", "list.xlsx"}) {
        SCOPED_TRACE(name);
        // A fresh folder for each format, because the file count below is exact.
        TempDir dir;
        // As its author wrote it, no cell marked.
        const std::vector<Row> rows = sheetFromEntries(tricky);
        std::string why;
        // The ASSERT macro contains a complete if and else of its own, so the else on the next
        // line belongs to the test of the extension.
        if (fs::path(name).extension() == ".xlsx") ASSERT_TRUE(writeXlsx(dir.file(name), rows, why)) << why;
        else dir.write(name, writeDelimited(rows, fs::path(name).extension() == ".csv" ? ',' : '\t'));

        Outcome toXml = convert(dir.file(name), dir.file("list.xml"));
        // This stops the test when the conversion failed, since reading a list that was not
        // written would only hide the message printed here.
        ASSERT_EQ(toXml.status, kCommandOk) << toXml.out;
        EXPECT_EQ(listIn(dir.file("list.xml")), described(tricky));

        // Back to a spreadsheet of the same kind, and once more to a list: the same questions.
        const std::string back = "back" + fs::path(name).extension().string();
        Outcome toSheet = convert(dir.file("list.xml"), dir.file(back));
        ASSERT_EQ(toSheet.status, kCommandOk) << toSheet.out;
        // The second list is compared with the original entries. This is what proves that the
        // marks put into the CSV cells are taken off again on reading.
        Outcome again = convert(dir.file(back), dir.file("again.xml"));
        ASSERT_EQ(again.status, kCommandOk) << again.out;
        EXPECT_EQ(listIn(dir.file("again.xml")), described(tricky));
        if (fs::path(name).extension() == ".csv") {
            // Cells a spreadsheet would change are marked to stay text; whole numbers need no mark.
            const std::string csv = dir.read(back);
            // The escapes hide what is in the file. For 007 the file holds "=""007""", which a CSV
            // reader unquotes to ="007", a formula whose result is the text 007. The -3 is looked
            // for between bare commas, so a marked one would not match.
            for (const char* marked : {"\"=\"\"=1+1\"\"\"", "\"=\"\"007\"\"\"", "\"=\"\"1/2\"\"\"", "\"=\"\"1,000\"\"\"",
                                       "\"=\"\"TRUE\"\"\"", ",-3,"})
                EXPECT_NE(csv.find(marked), std::string::npos) << marked << "\n" << csv;
        }
        // The four are the first sheet, list.xml, the sheet written back and again.xml. The count
        // has to come before bom.xml is added.
        EXPECT_EQ(dir.fileCount(), 4);  // no temporary file left behind

        // The same list behind a byte-order mark is still a list, not a sheet.
        dir.write("bom.xml", "\xEF\xBB\xBF" + dir.read("list.xml"));
        Outcome bom = convert(dir.file("bom.xml"), dir.file("bom" + fs::path(name).extension().string()));
        ASSERT_EQ(bom.status, kCommandOk) << bom.out;
        // For CSV and TSV the result must equal, byte for byte, the sheet made from the list
        // without the mark. For a workbook only the status above is checked.
        if (fs::path(name).extension() != ".xlsx") {
            EXPECT_EQ(dir.read("bom" + fs::path(name).extension().string()), dir.read(back));
        }
    }
}

// Each case runs over a list that already exists, so a write that began before the error was found
// would show as changed content.
TEST(Convert, ABadCellIsAnErrorNamingItsRowAndColumnAndNothingIsWritten) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    // The columns are A question, B and C answers, D right answers, E bonus, F time. The messages
    // below name these letters and count the heading as row 1, so the first question is row 2.
    // Changing this line shifts the expected positions.
    const std::string head = "題目,答案1,答案2,正確,加分,時間\n";
    struct Case {
        const char* name;
        std::string sheet;
        // A piece of the message that must appear somewhere in the output, not the whole text.
        const char* said;
    };
    // Some cases hide a second point. Bonus clashes with column D because it is another name for
    // the same field. A row cut short is reported at its first missing cell, E. The long cell is
    // one byte over the limit, 10000001 against 10000000. The last case is stored as list.csv, yet
    // is reported as an old workbook, so the content is looked at and not just the extension.
    const Case cases[] = {
        {"a bonus with a fraction", head + "q,a,b,1,100,10\nq,a,b,1,2.5,10\n",
         "第 3 列 E 欄（加分）：「2.5」不是整數：只能寫數字，前面可以有 + 或 -，不能有小數"},
        {"an empty time", head + "q,a,b,1,100,\n", "第 2 列 F 欄（時間）：要填一個整數"},
        {"a row cut short", head + "q,a,b,1\n", "第 2 列 E 欄（加分）：要填一個整數"},
        {"digit groups of the wrong size", head + "q,a,b,1,\"1,00\",10\n", "第 2 列 E 欄（加分）：「1,00」的逗號位置不對"},
        {"a number too large for the game", head + "q,a,b,1,99999999999,10\n",
         "第 2 列 E 欄（加分）：「99999999999」太大了"},
        {"a right answer that is not there", head + "q,a,b,3,100,10\n", "第 2 列 D 欄（正確）：正確答案 3 沒有對應的答案"},
        {"a right answer numbered 0", head + "q,a,b,0,100,10\n", "第 2 列 D 欄（正確）：正確答案 0 沒有對應的答案"},
        {"a right answer that is no number", head + "q,a,b,A,100,10\n", "第 2 列 D 欄（正確）：「A」不是答案的編號"},
        {"rows ended by CR LF", "題目,答案1,答案2,正確,加分,時間\r\nq,a,b,1,100,10\r\nq,a,b,1,2.5,10\r\n",
         "第 3 列 E 欄（加分）：「2.5」不是整數"},
        {"a heading no one knows", "題目,答案1,正確,加分,時間,備註\n", "第 1 列 F 欄（備註）：不認得這個欄位名稱"},
        {"the same heading twice", "題目,答案1,正確,加分,時間,Bonus\n", "第 1 列 F 欄（Bonus）：和 D 欄重複"},
        {"more answer columns than a list may have", "題目,答案1,答案10009,正確,加分,時間\n",
         "第 1 列 C 欄（答案10009）：答案最多 10 欄（答案1 到 答案10）"},
        {"a heading missing", "題目,答案1,正確,加分\n", "第 1 列：缺少「時間」欄"},
        {"a cell without a heading", head + "q,a,b,1,100,10,extra\n", "第 2 列 G 欄：這一欄沒有欄位名稱"},
        {"a quote that never ends", head + "q,\"a,b,1,100,10\n", "第 2 列 B 欄（答案1）：引號沒有結束"},
        {"text after a closing quote", head + "q,\"a\"b,b,1,100,10\n", "第 2 列 B 欄（答案1）：結束的引號後面還有文字"},
        {"text that is not UTF-8", head + "\xB4\xFA\xB8\xD5,a,b,1,100,10\n", "第 2 列 A 欄（題目）：不是 UTF-8 文字"},
        {"a control character", head + "q\x07,a,b,1,100,10\n", "第 2 列 A 欄（題目）：含有題目檔不能存的控制字元"},
        {"a cell longer than the reader takes", head + "q," + std::string(zw::kXmlMaxTextBytes + 1, 'x') + ",b,1,100,10\n",
         "第 2 列 B 欄（答案1）：這一格有 10000001 個位元組，超過遊戲一格能讀的 10000000 個位元組"},
        {"an empty file", "", "第 1 列：試算表是空的"},
        {"an old binary workbook", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 and more",
         "無法讀取：這是舊格式的 Excel 活頁簿（.xls）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("list.csv", c.sheet);
        // Not a valid list on purpose: the file only has to be left as it is.
        dir.write("list.xml", "the list from before");
        Outcome run = convert(dir.file("list.csv"), dir.file("list.xml"));
        EXPECT_EQ(run.status, kCommandFailed);
        // The output is cut so that a failing case cannot flood the log; one of the sheets is over
        // 10 MB.
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out.substr(0, 2000);
        EXPECT_EQ(dir.read("list.xml"), "the list from before");
        // The sheet and the old list; a leftover temporary file would make it three.
        EXPECT_EQ(dir.fileCount(), 2);
    }
}

TEST(Convert, AnOutputThatCannotBeReplacedLeavesNoTemporaryFile) {
    // The output's name turns into a folder while the list is written: the written file cannot
    // take its place, and the temporary file goes with the failure.
    TempDir dir;
    std::string why;
    {
        // The block around this ends the life of the object before the folder is counted, so
        // cleaning up in the destructor is early enough to pass.
        auto out = OutputFile::prepare(dir.file("out.xml"), why);
        ASSERT_TRUE(out) << why;
        ASSERT_TRUE(out->writeText("a whole list", why)) << why;
        // Made only after prepare and writeText have succeeded, so that the failure falls on
        // commit, the last step.
        fs::create_directory(dir.path / "out.xml");
        EXPECT_FALSE(out->commit(why));
        // A failed commit has to give a reason as well as return false.
        EXPECT_NE(why, "");
    }
    EXPECT_EQ(dir.fileCount(), 1);  // the folder, and nothing beside it
    EXPECT_TRUE(fs::is_empty(dir.path / "out.xml"));
}

// Checks the character test directly, without a sheet or a file in between.
TEST(Convert, TheWriterRefusesEveryCharacterNoListCanHold) {
    struct Case {
        std::string text;
        std::optional<size_t> at;  // the byte offset of the first refused character
    };
    // Offsets count bytes, not characters: 貓 takes three bytes in UTF-8, so the refused character
    // after it is at 3. U+FFFD is accepted while its neighbours U+FFFE and U+FFFF are not. The
    // text with a zero byte is given its length 3, because a plain literal would end at that byte.
    const Case cases[] = {
        {"tab\t, lines\n\r and spaces", std::nullopt},
        {"a\x01", 1},
        {"\x1F", 0},
        {"ok \x7F", std::nullopt},
        {"a\xEF\xBF\xBD", std::nullopt},  // U+FFFD
        {"a\xEF\xBF\xBE", 1},             // U+FFFE
        {"貓\xEF\xBF\xBF", 3},            // U+FFFF
        {"a\xC3", 1},                     // malformed UTF-8
        {std::string("a\0b", 3), 1},
    };
    // Comparing optionals covers both outcomes: an accepted text must give no offset at all, and
    // offset 0 is not the same as none.
    for (const Case& c : cases) EXPECT_EQ(firstCharacterXmlCannotHold(c.text), c.at) << c.text;
}

TEST(Convert, NumbersAreTakenAsTheirAuthorsMeanThem) {
    struct Case {
        const char* cell;
        std::optional<int> value;
        // Null for a cell that has a value; the message check below is skipped then.
        const char* why;  // when there is no value
    };
    // Commas are accepted only as thousands separators: 1,00 fails because its last group has two
    // digits, 1000,000 because four digits stand before the comma. The limits are tested on both
    // sides, 2,147,483,647 accepted and 2147483648 refused. A lone full-width space counts as
    // blank and gets the message of an empty cell.
    const Case cases[] = {
        {" +5 ", 5, nullptr},
        {"１００", 100, nullptr},  // full-width digits, as a Chinese input method types them
        {"－３", -3, nullptr},
        {"1,000", 1000, nullptr},
        {"１，０００", 1000, nullptr},
        {"2,147,483,647", INT_MAX, nullptr},
        {"-2147483648", INT_MIN, nullptr},
        {"007", 7, nullptr},
        {"2147483648", std::nullopt, "「2147483648」太大了：遊戲的數字最大是 2,147,483,647"},
        {"99999999999", std::nullopt, "「99999999999」太大了"},
        {"1,00", std::nullopt, "的逗號位置不對：千位的逗號要每三位數一個"},
        {"1000,000", std::nullopt, "的逗號位置不對"},
        {"2.5", std::nullopt, "「2.5」不是整數：只能寫數字，前面可以有 + 或 -，不能有小數"},
        {"一百", std::nullopt, "「一百」不是整數"},
        {"　", std::nullopt, "要填一個整數"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        std::string why;
        const std::optional<int> n = authorNumber(c.cell, why);
        // Compares the optional itself, so a refused cell that still returned some number would
        // fail here.
        EXPECT_EQ(n, c.value);
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
        }
    }
}

// Builds one workbook in each format, then compares the resulting lists with entries written out
// by hand.
TEST(Convert, WorkbooksAreReadAsTheirFirstSheetShowsThem) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    // Three answer columns, so the right answers, bonus and time are at indexes 4, 5 and 6 in the
    // rows below.
    const std::vector<std::string> heading = {"題目", "答案1", "答案2", "答案3", "正確", "加分", "時間"};
    ASSERT_TRUE(makeXlsx(dir.file("good.xlsx"), [&](lxw_workbook* book, lxw_worksheet* s) {
        lxw_format* percent = workbook_add_format(book);
        format_set_num_format(percent, "0%");
        // The library counts rows and columns from 0, so row 0 here is row 1 of the sheet.
        for (size_t c = 0; c < heading.size(); ++c) worksheet_write_string(s, 0, lxw_col_t(c), heading[c].c_str(), nullptr);
        // Numbers as typed: plain decimals, a percentage with its sign.
        worksheet_write_string(s, 1, 0, "數字", nullptr);
        worksheet_write_number(s, 1, 1, 100, nullptr);
        worksheet_write_number(s, 1, 2, 2.5, nullptr);
        // The stored value is 0.5; only the cell format makes it a percentage. The answer expected
        // below is 50%, so the reader has to look at the format as well as the value.
        worksheet_write_number(s, 1, 3, 0.5, percent);
        worksheet_write_number(s, 1, 4, 1, nullptr);
        // This is the bonus, expected as the whole number 100000 however the file spells it.
        worksheet_write_number(s, 1, 5, 1e5, nullptr);
        worksheet_write_number(s, 1, 6, 10, nullptr);
        // Texts: in pieces of different styles, kept as text ("007", a quoted-text formula), full-width digits.
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        // The library's struct takes a plain char pointer, hence the casts. The first piece has no
        // format and the second is bold, and the answer must come out joined as 紅色.
        lxw_rich_string_tuple red = {nullptr, const_cast<char*>("紅")}, colour = {bold, const_cast<char*>("色")};
        // The library finds the end of the pieces by the null pointer, so it has to stay last.
        lxw_rich_string_tuple* pieces[] = {&red, &colour, nullptr};
        worksheet_write_string(s, 2, 0, "文字", nullptr);
        worksheet_write_rich_string(s, 2, 1, pieces, nullptr);
        worksheet_write_string(s, 2, 2, "007", nullptr);
        // A formula that is nothing but a quoted text is read as that text, here 007. A formula
        // that calculates is refused, as the next test shows.
        worksheet_write_formula_str(s, 2, 3, "=\"007\"", nullptr, "007");
        // Two right answers in one cell, separated by the Chinese enumeration comma: answers 1 and
        // 2 are right, answer 3 is not.
        worksheet_write_string(s, 2, 4, "1、2", nullptr);
        worksheet_write_string(s, 2, 5, "１００", nullptr);
        worksheet_write_string(s, 2, 6, "1,000", nullptr);
        // A truth value as the sheet shows it; an empty row between rows.
        worksheet_write_string(s, 4, 0, "真假", nullptr);
        // Row index 3 was skipped to leave an empty row, which must neither end the list nor add a
        // question. Column 3 of this row stays blank, so the entry has two answers.
        worksheet_write_boolean(s, 4, 1, 1, nullptr);
        worksheet_write_boolean(s, 4, 2, 0, nullptr);
        worksheet_write_string(s, 4, 4, "1", nullptr);
        worksheet_write_string(s, 4, 5, "5", nullptr);
        worksheet_write_string(s, 4, 6, "10", nullptr);
    }));
    std::string rows;
    // The seven headings and 1017 repeated empty cells make 1024 columns. The empty ones must not
    // be reported as headings that are missing or unknown.
    rows += odsRow({odsString("題目"), odsString("答案1"), odsString("答案2"), odsString("答案3"), odsString("正確"),
                    odsString("加分"), odsString("時間"), "<table:table-cell table:number-columns-repeated=\"1017\"/>"});
    // Spaces as the format keeps them, paragraphs as lines, a comment left out, a repeated cell,
    // a number in E-notation.
    rows += odsRow({odsText("<text:p>a <text:s text:c=\"2\"/>b<text:tab/>c</text:p>"),
                    odsText("<office:annotation><text:p>不是答案</text:p></office:annotation><text:p>第一行</text:p>"
                            "<text:p>第<text:span>二</text:span>行<text:line-break/>第三行</text:p>"),
                    "<table:table-cell table:number-columns-repeated=\"2\" office:value-type=\"string\"><text:p>同</text:p>"
                    "</table:table-cell>",
                    odsValue("float", "2", "2"), odsValue("float", "1E5", "1.00E+05"), odsValue("float", "15", "15.0")});
    // The formula ="0""7" that convert writes into a CSV file, as a spreadsheet keeps it; a
    // percentage with its sign.
    rows += odsRow({odsString("公式的文字"),
                    "<table:table-cell table:formula=\"of:=&quot;0&quot;&quot;7&quot;\" office:value-type=\"string\">"
                    "<text:p>0\"7</text:p></table:table-cell>",
                    odsValue("percentage", "0.25", "25.00%"), odsString(""), odsValue("float", "1", "1"),
                    odsString("１００"), odsValue("float", "10", "10")});
    // The empty rows a spreadsheet writes up to its last row cost nothing.
    rows +=
        "<table:table-row table:number-rows-repeated=\"1048573\"><table:table-cell table:number-columns-repeated=\"1024\"/>"
        "</table:table-row>";
    // With the heading and two questions, the repeated rows bring the sheet to 1048576 rows of
    // 1024 columns. A reader that expanded them would have to build about a billion cells.
    ASSERT_TRUE(makeOds(dir.file("good.ods"), rows));

    struct Good {
        const char* file;
        std::vector<ListEntry> expected;
    };
    // The percentages come out as 50% and 25%, the second without the decimals its cell shows. An
    // empty third answer at the end of a row is dropped, not kept as an empty answer.
    const Good good[] = {
        {"good.xlsx",
         {entry("數字", {{"100", true}, {"2.5", false}, {"50%", false}}, 100000, 10),
          entry("文字", {{"紅色", true}, {"007", true}, {"007", false}}, 100, 1000),
          entry("真假", {{"TRUE", true}, {"FALSE", false}}, 5, 10)}},
        {"good.ods",
         {entry("a   b\tc", {{"第一行\n第二行\n第三行", false}, {"同", true}, {"同", false}}, 100000, 15),
          entry("公式的文字", {{"0\"7", true}, {"25%", false}}, 100, 10)}},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.file);
        // Both workbooks write to the same list.xml, so the second run also replaces an existing
        // list.
        Outcome run = convert(dir.file(g.file), dir.file("list.xml"));
        ASSERT_EQ(run.status, kCommandOk) << run.out;
        EXPECT_EQ(listIn(dir.file("list.xml")), described(g.expected));
    }
}

TEST(Convert, AFormulaOrADateInAWorkbookIsRefusedAtItsCell) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    ASSERT_TRUE(makeXlsx(dir.file("bad.xlsx"), [](lxw_workbook* book, lxw_worksheet* s) {
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "yyyy/m/d");
        const char* heading[] = {"題目", "答案1", "答案2", "答案3", "正確", "加分", "時間"};
        for (int c = 0; c < 7; ++c) worksheet_write_string(s, 0, lxw_col_t(c), heading[c], nullptr);
        worksheet_write_string(s, 1, 0, "q", nullptr);
        // The number alone would be an ordinary answer; the date format is what makes the cell a
        // date.
        worksheet_write_number(s, 1, 1, 46024, date);  // 1/2 as a spreadsheet takes it: 2 January
        // The stored result 2 would be usable text, but the cell is refused because of its
        // formula. The bonus cell with =50*2 is the same case in a number column.
        worksheet_write_formula_num(s, 1, 2, "=1+1", nullptr, 2);
        worksheet_write_string(s, 1, 3, "c", nullptr);
        worksheet_write_string(s, 1, 4, "1", nullptr);
        worksheet_write_formula_num(s, 1, 5, "=50*2", nullptr, 100);
        worksheet_write_number(s, 1, 6, 10, nullptr);
    }));
    // The same three kinds of trouble as in the workbook above. With only two answer columns, the
    // time is in column F here.
    ASSERT_TRUE(makeOds(
        dir.file("bad.ods"),
        odsRow({odsString("題目"), odsString("答案1"), odsString("答案2"), odsString("正確"), odsString("加分"),
                odsString("時間")}) +
            odsRow({odsString("q"),
                    "<table:table-cell office:value-type=\"date\" office:date-value=\"2026-01-02\">"
                    "<text:p>01/02/26</text:p></table:table-cell>",
                    "<table:table-cell table:formula=\"of:=1+1\" office:value-type=\"float\" office:value=\"2\">"
                    "<text:p>2</text:p></table:table-cell>",
                    odsValue("float", "1", "1"), odsValue("float", "100", "100"),
                    "<table:table-cell office:value-type=\"time\" office:time-value=\"PT12H30M\"><text:p>12:30</text:p>"
                    "</table:table-cell>"})));
    // It begins as a zip file does, but no archive follows, so the failure comes from opening it.
    dir.write("zip.xlsx", "PK\x03\x04 not really a zip");
    struct Case {
        const char* file;
        // Several pieces for one run: the bad cells are reported together, with their number, and
        // not just the first one.
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"bad.xlsx",
         {"第 2 列 B 欄（答案1）：這一格是日期或時間，不是打進去的文字", "請把這一欄的儲存格格式設成「文字」，再重新輸入",
          "第 2 列 C 欄（答案2）：這一格是公式「=1+1」：遊戲要的是打進去的文字或數字",
          "第 2 列 F 欄（加分）：這一格是公式「=50*2」", "有 3 個問題"}},
        {"bad.ods",
         {"第 2 列 B 欄（答案1）：這一格是日期或時間", "第 2 列 C 欄（答案2）：這一格是公式「=1+1」",
          "第 2 列 F 欄（時間）：這一格是日期或時間", "有 3 個問題"}},
        {"zip.xlsx", {"zip.xlsx：無法讀取：檔案壞掉了"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Outcome run = convert(dir.file(c.file), dir.file("list.xml"));
        EXPECT_EQ(run.status, kCommandFailed);
        for (const char* said : c.said) EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
        // The cases share a folder, and none of them may create the list.
        EXPECT_FALSE(fs::exists(dir.file("list.xml")));
    }
}

TEST(Convert, UnicodeTextWithAByteOrderMarkIsRead) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    // What a spreadsheet saves as "Unicode text": UTF-16 with a byte-order mark, tab-separated.
    const std::u16string sheet = u"題目\t答案1\t答案2\t正確\t加分\t時間\r\n哪個是水果？🍎\t蘋果\t白菜\t1\t100\t15\r\n";
    // The same text in both byte orders, so that the mark really decides how the pairs are read.
    for (bool little : {true, false}) {
        SCOPED_TRACE(little ? "little-endian" : "big-endian");
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        // The loop goes over UTF-16 units, not characters: the emoji is two units, and each is put
        // into byte order separately.
        for (char16_t unit : sheet) {
            const char lo = char(unit & 0xFF), hi = char(unit >> 8);
            // A tab, unit 0x0009, becomes 09 00 in little-endian order and 00 09 in big-endian
            // order. The braces build a string of exactly two bytes, so zero bytes are kept.
            bytes += little ? std::string{lo, hi} : std::string{hi, lo};
        }
        TempDir dir;
        // The .txt name does not say which separator is used; the tabs have to be recognized all
        // the same.
        dir.write("list.txt", bytes);
        Outcome run = convert(dir.file("list.txt"), dir.file("list.xml"));
        ASSERT_EQ(run.status, kCommandOk) << run.out;
        EXPECT_EQ(listIn(dir.file("list.xml")),
                  described({entry("哪個是水果？🍎", {{"蘋果", true}, {"白菜", false}}, 100, 15)}));
    }
}

TEST(Convert, AnEmptyQuestionOrAnEmptyAnswerBeforeAFilledOneIsWarnedAbout) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    // There are four answer columns, B to E, so that an empty answer can stand both between filled
    // ones and at the end. The last row has no gap and must give no warning.
    dir.write("list.csv",
              "題目,答案1,答案2,答案3,答案4,正確,加分,時間\n"
              ",a,b,,,1,100,10\n"   // no question; an empty answer at the end is no answer
              "q,a,,c,,1,100,10\n"  // an empty answer between filled ones
              "r,a,b,c,d,1,100,10\n");
    Outcome run = convert(dir.file("list.csv"), dir.file("list.xml"));
    // Warnings do not make the command fail; the list is still written.
    ASSERT_EQ(run.status, kCommandOk) << run.out;
    for (const char* said : {"第 2 列 A 欄（題目）：警告：題目是空的",
                             "第 3 列 C 欄（答案2）：警告：答案是空的，後面卻還有答案", "寫好了，3 題；2 個警告"})
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    // D is the empty third answer of the first question, with nothing filled after it, so it must
    // not be mentioned.
    EXPECT_EQ(run.out.find("第 2 列 D 欄"), std::string::npos) << run.out;
    // The list plays them as written, and check warns about them too.
    EXPECT_EQ(listIn(dir.file("list.xml"))[1], describe(entry("q", {{"a", true}, {"", false}, {"c", false}}, 100, 10)));
    std::ostringstream o, e;
    // The check counts questions, not sheet rows: what was row 2 of the sheet is question 1 here.
    EXPECT_EQ(checkCommand({dir.file("list.xml")}, o, e), kCommandOk);
    EXPECT_NE(o.str().find("第 1 題：題目是空的"), std::string::npos) << o.str();
    EXPECT_NE(o.str().find("第 2 題：第 2 個答案是空的"), std::string::npos) << o.str();
}

TEST(Convert, AListLargerThanTheGameReadsIsNotWritten) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    // Seven cells of 9.9 MB, each within the reader's limit for a text: 69 MB of list.
    const std::string big(9'900'000, 'x');
    std::string sheet = "題目,答案1,答案2,答案3,答案4,答案5,答案6,正確,加分,時間\n";
    // The question and six answers. Each cell stays below the 10,000,000 bytes allowed for one
    // text, but together they are 69,300,000 bytes, above the 67,108,864 allowed for a file. Only
    // the limit on the whole list is crossed.
    for (int c = 0; c < 7; ++c) sheet += big + ",";
    sheet += "1,100,10\n";
    dir.write("list.csv", sheet);
    Outcome run = convert(dir.file("list.csv"), dir.file("list.xml"));
    EXPECT_EQ(run.status, kCommandFailed);
    EXPECT_NE(run.out.find("超過遊戲能讀的 67108864 個位元組（64 MB）"), std::string::npos) << run.out;
    // Only the sheet is left: neither a partial list nor a temporary file.
    EXPECT_EQ(dir.fileCount(), 1);
}

// Each case sets up the place of the output, runs the same small conversion and then looks at what
// became of that place.
TEST(Convert, TheOutputIsReplacedWholeKeepingItsPermissionsAndLinksOrNotAtAll) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    const std::string sheet = "題目,答案1,正確,加分,時間\nq,a,1,1,1\n";
    struct Case {
        const char* name;
        std::function<std::string(TempDir&)> prepare;  // makes the output's place; returns the name to write
        bool written;
        const char* said;
        std::function<void(TempDir&)> after;
    };
    // Keeps the permission bits and drops the file type, which stat returns in the same field.
    // Note that stat follows links, so for a link this would give the mode of its target.
    auto modeOf = [](const std::string& path) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_mode & 07777;
    };
    const Case cases[] = {
        {"a new file gets the usual permissions", [](TempDir& d) { return d.file("out.xml"); }, true, "寫好了",
         [&](TempDir& d) {
             // The mask can only be read by setting it, so it is set to 0 and put back on the next
             // line.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             // With a mask of 022 this is 0644. A temporary file made with tighter permissions
             // must not pass them on to the finished list.
             EXPECT_EQ(modeOf(d.file("out.xml")), 0666 & ~mask);
         }},
        {"an existing file keeps its permissions",
         [](TempDir& d) {
             // The mode 0640 is chosen to differ from what a new file gets under the common mask
             // 022, so that losing it is noticed.
             d.write("out.xml", "old");
             ::chmod(d.file("out.xml").c_str(), 0640);
             return d.file("out.xml");
         },
         true, "寫好了", [&](TempDir& d) { EXPECT_EQ(modeOf(d.file("out.xml")), 0640u); }},
        {"a write-protected file is not replaced",
         [](TempDir& d) {
             // Renaming over a file needs permission on the folder, not on the file. The read-only
             // mode would not stop a replacement by itself, so it has to be checked for.
             d.write("out.xml", "old");
             ::chmod(d.file("out.xml").c_str(), 0444);
             return d.file("out.xml");
         },
         false, "out.xml：無法寫入：這個檔案設成了唯讀", [](TempDir& d) { EXPECT_EQ(d.read("out.xml"), "old"); }},
        {"through a link, the file it names is written and the link stays",
         [](TempDir& d) {
             fs::create_directory(d.path / "lists");
             d.write("lists/real.xml", "old");
             // The target is relative and counts from the folder of the link, so it must be
             // resolved from there and not from the current directory.
             fs::create_symlink("lists/real.xml", d.path / "link.xml");
             return d.file("link.xml");
         },
         true, "寫好了",
         [](TempDir& d) {
             EXPECT_TRUE(fs::is_symlink(d.path / "link.xml"));
             // The record tag shows that the new list arrived in the linked file, in place of the
             // old content.
             EXPECT_NE(d.read("lists/real.xml").find("<record>"), std::string::npos);
             // Exactly one entry, so no temporary file was left beside the real file either.
             EXPECT_EQ(std::distance(fs::directory_iterator(d.path / "lists"), fs::directory_iterator()), 1);
         }},
        {"a link to a file not made yet makes it",
         [](TempDir& d) {
             // The link points to nothing yet. The file must be made under the name new.xml, and
             // the link must not be replaced by a plain file.
             fs::create_symlink("new.xml", d.path / "link.xml");
             return d.file("link.xml");
         },
         true, "寫好了",
         [](TempDir& d) {
             EXPECT_TRUE(fs::is_symlink(d.path / "link.xml"));
             EXPECT_NE(d.read("new.xml").find("<record>"), std::string::npos);
         }},
        {"a folder",
         [](TempDir& d) {
             fs::create_directory(d.path / "out.xml");
             return d.file("out.xml");
         },
         false, "out.xml：無法寫入：這是一個資料夾，不是檔案", nullptr},
        {"a folder that is not there", [](TempDir& d) { return d.file("no/such/folder/out.xml"); }, false,
         "out.xml：無法寫入：找不到這個檔案或資料夾", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string in = dir.write("in.csv", sheet);
        const std::string out = c.prepare(dir);
        // Counted after prepare, so that whatever the case itself set up is not taken for a
        // leftover.
        const int before = dir.fileCount();
        Outcome run = convert(in, out);
        EXPECT_EQ(run.status, c.written ? kCommandOk : kCommandFailed);
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        // The last two cases have nothing more to look at and leave this empty; calling an empty
        // function would throw.
        if (c.after) c.after(dir);
        // No temporary file left behind: the entries there were, and the new one if it was new.
        for (const auto& e : fs::recursive_directory_iterator(dir.path))
            EXPECT_NE(e.path().extension(), ".part") << e.path();
        // At most one more entry, since a successful run may have made the output where there was
        // none.
        EXPECT_LE(dir.fileCount(), before + 1);
    }
}

// Checks the cleanup on a path where no destructor runs: the process is ended in the middle of
// writing.
TEST(Convert, ASignalThatEndsTheProgramWhileWritingLeavesNoTemporaryFile) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        TempDir dir;
        dir.write("out.xml", "old");
        // The signal has to end a process, so a child takes it and the test program lives on to
        // look at the folder, which both share.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::string why;
            auto out = OutputFile::prepare(dir.file("out.xml"), why);
            // Leaves with status 3 if the temporary file was never there; otherwise the count
            // below would pass without having tested anything. Since _exit runs no destructors,
            // the child's own TempDir cannot clear the folder either.
            if (!out || !out->writeText("half a list", why) || !fs::exists(out->tempPath())) _exit(3);
            std::raise(sig);
            _exit(4);  // not reached: the signal ends the program
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // An ordinary exit fails here and prints its status: 3 for a failed setup, 4 if the signal
        // did not end the child.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        // The child must die of the same signal it was sent, so that whoever started the program
        // can tell it was interrupted.
        EXPECT_EQ(WTERMSIG(status), sig);
        EXPECT_EQ(dir.fileCount(), 1);
        // The old list is untouched, as the new text only ever went to the temporary file.
        EXPECT_EQ(dir.read("out.xml"), "old");
    }
}

TEST(Convert, ATemplateHasTheHeadingsAndAnExampleThatConverts) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    // One workbook and one text file, both with Chinese names, so the paths are not plain ASCII.
    for (const char* name : {"題目.xlsx", "題目.csv"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        // A single braced list, so this is the vector overload: the option and the file to make.
        Outcome made = convert({"--template", dir.file(name)});
        ASSERT_EQ(made.status, kCommandOk) << made.out;
        Outcome run = convert(dir.file(name), dir.file("list.xml"));
        ASSERT_EQ(run.status, kCommandOk) << run.out;
        const std::vector<std::string> list = listIn(dir.file("list.xml"));
        // The template holds exactly one example; its heading row must not count as a question.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_NE(list[0].find("圖中這個圓圓的東西叫什麼？"), std::string::npos) << list[0];
        // A template never replaces a file.
        Outcome again = convert({"--template", dir.file(name)});
        EXPECT_EQ(again.status, kCommandFailed);
        EXPECT_NE(again.out.find("範本不會蓋掉已有的檔案"), std::string::npos) << again.out;
    }
}

TEST(Convert, AListTheGameCannotReadIsNotConverted) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    dir.write("list.xml", "<quiz>\n  <record>\n    <Bonus>2.5</Bonus>\n  </record>\n</quiz>\n");
    Outcome run = convert(dir.file("list.xml"), dir.file("list.csv"));
    EXPECT_EQ(run.status, kCommandFailed);
    EXPECT_NE(run.out.find("list.xml：無法讀取：第 3 行第 5 欄：第 1 題的加分（Bonus）「2.5」不是整數"), std::string::npos)
        << run.out;
    // Only the list itself, so no CSV was started.
    EXPECT_EQ(dir.fileCount(), 1);
}

TEST(Convert, UsageMistakesAreStatusTwoAndSaidInChinese) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    dir.write("list.csv", "題目,答案1,正確,加分,時間\nq,a,1,1,1\n");
    // An empty list is enough, as these runs are refused because of their arguments.
    dir.write("list.xml", "<quiz/>");
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    // In order: no output named, sheet to sheet, list to list, output equal to input, an unknown
    // output extension, and a template in a format that cannot be made.
    const Case cases[] = {
        {{dir.file("list.csv")}, "請寫出要讀的檔案和要寫的檔案"},
        {{dir.file("list.csv"), dir.file("copy.csv")}, "是試算表，輸出檔請用 .xml"},
        {{dir.file("list.xml"), dir.file("copy.xml")}, "是題目清單，輸出檔請用 .xlsx、.csv 或 .tsv"},
        {{dir.file("list.csv"), dir.file("list.csv")}, "就是要讀的檔案"},
        {{dir.file("list.csv"), dir.file("list.doc")}, "副檔名不認得"},
        {{"--template", dir.file("t.doc")}, "範本請用 .xlsx、.csv 或 .tsv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Outcome run = convert(c.args);
        // A wrong call has a status of its own, apart from kCommandFailed for files that cannot be
        // converted, so a script can tell the two apart.
        EXPECT_EQ(run.status, kCommandUsage);
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    }
    EXPECT_EQ(dir.read("list.xml"), "<quiz/>");
}
