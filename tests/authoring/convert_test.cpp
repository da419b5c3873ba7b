// zwquiz convert: spreadsheet to question list and back keeps every value; a bad cell is an
// error naming its row and column, and then nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "authoring/commands.h"
#include "authoring/delimited.h"
#include "authoring/list_entry.h"
#include "authoring/sheet.h"
#include "authoring/xml_writer.h"
#include "platform/core/engine.h"
#include "quiz/xml_reader.h"
#include "temp_dir.h"

using namespace authoring;

namespace {

struct Outcome {
    int status;
    std::string out;
};

Outcome convert(const std::string& in, const std::string& out) {
    std::ostringstream o, e;
    int status = convertCommand({in, out}, o, e);
    return {status, o.str() + e.str()};
}

ListEntry entry(std::string question, std::vector<EntryAnswer> answers, int bonus = 100, int time = 15) {
    ListEntry e;
    e.question = std::move(question);
    e.answers = std::move(answers);
    e.bonus = bonus;
    e.time = time;
    return e;
}

std::string describe(const ListEntry& e) {
    std::string s = "[" + e.question + "|" + e.followup + "|" + e.image + "|" + std::to_string(e.bonus) + "|" +
                    std::to_string(e.time);
    for (const EntryAnswer& a : e.answers) s += "|" + a.text + (a.correct ? "+" : "-");
    return s + "]";
}

}  // namespace

TEST(Convert, ASpreadsheetToAListAndBackKeepsEveryValue) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    std::vector<ListEntry> tricky = {
        entry("他說：\"好\"，然後走了", {{"\"引號\"", true}, {"逗號, 也行", false}}),
        entry("第一行\n第二行", {{"LF", true}, {"CR LF\r\n也一樣", false}}),
        entry("1 < 2 & 3 > 2，還有 ]]>", {{"<b>不是標記</b>", true}, {"&amp; 照原樣", false}}),
        entry("哪些是水果？🍎", {{"蘋果 🍎", true}, {"香蕉", true}, {"白菜", false}}),
        entry("  前後有空白  ", {{" a ", false}, {"", false}, {"c", true}}, -3, 0),
        entry("", {}, 2147483647, -2147483648),
    };
    tricky[0].followup = "補充\t有 tab";
    tricky[1].image = "cat";
    tricky[2].followup = "  ";
    for (char separator : {',', '\t'}) {
        SCOPED_TRACE(separator == ',' ? "CSV" : "TSV");
        TempDir dir;
        const std::string sheetName = separator == ',' ? "list.csv" : "list.tsv";
        const std::string sheet = writeDelimited(sheetFromEntries(tricky), separator);
        dir.write(sheetName, sheet);

        Outcome toXml = convert(dir.file(sheetName), dir.file("list.xml"));
        ASSERT_EQ(toXml.status, kCommandOk) << toXml.out;
        // The game's own reader gets the values back.
        std::vector<zw::XmlNode> records;
        zw::ListRef<Owlery::Types::Question> questions;
        auto problem = Owlery::readQuestionListFile(dir.file("list.xml"), records, questions);
        ASSERT_FALSE(problem) << problem->describe();
        std::vector<ListEntry> read = entriesOf(*questions, records);
        ASSERT_EQ(read.size(), tricky.size());
        for (size_t i = 0; i < tricky.size(); ++i) EXPECT_EQ(describe(read[i]), describe(tricky[i]));

        Outcome back = convert(dir.file("list.xml"), dir.file("back" + sheetName.substr(4)));
        ASSERT_EQ(back.status, kCommandOk) << back.out;
        EXPECT_EQ(dir.read("back" + sheetName.substr(4)), sheet);
        EXPECT_EQ(dir.fileCount(), 3);  // no temporary file left behind

        // The same list behind a byte-order mark is still a list, not a sheet.
        dir.write("bom.xml", "\xEF\xBB\xBF" + dir.read("list.xml"));
        Outcome bom = convert(dir.file("bom.xml"), dir.file("bom" + sheetName.substr(4)));
        ASSERT_EQ(bom.status, kCommandOk) << bom.out;
        EXPECT_EQ(dir.read("bom" + sheetName.substr(4)), sheet);
    }
}

TEST(Convert, ABadCellIsAnErrorNamingItsRowAndColumnAndNothingIsWritten) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    const std::string head = "題目,答案1,答案2,正確,加分,時間\n";
    struct Case {
        const char* name;
        std::string sheet;
        const char* said;
    };
    const Case cases[] = {
        {"a bonus with a fraction", head + "q,a,b,1,100,10\nq,a,b,1,2.5,10\n", "第 3 列 E 欄（加分）：「2.5」不是整數"},
        {"an empty time", head + "q,a,b,1,100,\n", "第 2 列 F 欄（時間）：要填一個整數"},
        {"a row cut short", head + "q,a,b,1\n", "第 2 列 E 欄（加分）：要填一個整數"},
        {"a right answer that is not there", head + "q,a,b,3,100,10\n", "第 2 列 D 欄（正確）：正確答案 3 沒有對應的答案"},
        {"a right answer numbered 0", head + "q,a,b,0,100,10\n", "第 2 列 D 欄（正確）：正確答案 0 沒有對應的答案"},
        {"a right answer that is no number", head + "q,a,b,A,100,10\n", "第 2 列 D 欄（正確）：「A」不是答案的編號"},
        {"rows ended by CR LF", "題目,答案1,答案2,正確,加分,時間\r\nq,a,b,1,100,10\r\nq,a,b,1,2.5,10\r\n",
         "第 3 列 E 欄（加分）：「2.5」不是整數"},
        {"a heading no one knows", "題目,答案1,正確,加分,時間,備註\n", "第 1 列 F 欄（備註）：不認得這個欄位名稱"},
        {"the same heading twice", "題目,答案1,正確,加分,時間,Bonus\n", "第 1 列 F 欄（Bonus）：和 D 欄重複"},
        {"a heading missing", "題目,答案1,正確,加分\n", "第 1 列：缺少「時間」欄"},
        {"a cell without a heading", head + "q,a,b,1,100,10,extra\n", "第 2 列 G 欄：這一欄沒有欄位名稱"},
        {"a quote that never ends", head + "q,\"a,b,1,100,10\n", "第 2 列 B 欄：引號沒有結束"},
        {"text after a closing quote", head + "q,\"a\"b,b,1,100,10\n", "第 2 列 B 欄：結束的引號後面還有文字"},
        {"text that is not UTF-8", head + "\xB4\xFA\xB8\xD5,a,b,1,100,10\n", "第 2 列 A 欄：不是 UTF-8 文字"},
        {"a control character", head + "q\x07,a,b,1,100,10\n", "第 2 列 A 欄（題目）：含有題目檔不能存的控制字元"},
        {"an empty file", "", "第 1 列：試算表是空的"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("list.csv", c.sheet);
        dir.write("list.xml", "the list from before");
        Outcome run = convert(dir.file("list.csv"), dir.file("list.xml"));
        EXPECT_EQ(run.status, kCommandFailed);
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_EQ(dir.read("list.xml"), "the list from before");
        EXPECT_EQ(dir.fileCount(), 2);
    }
}

TEST(Convert, AnOutputThatCannotBeReplacedLeavesNoTemporaryFile) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    dir.write("list.csv", "題目,答案1,正確,加分,時間\nq,a,1,1,1\n");
    std::filesystem::create_directory(dir.path / "list.xml");  // a folder where the list would go
    dir.write("list.xml/kept", "x");
    Outcome run = convert(dir.file("list.csv"), dir.file("list.xml"));
    EXPECT_EQ(run.status, kCommandFailed);
    EXPECT_NE(run.out.find("無法寫入"), std::string::npos) << run.out;
    EXPECT_EQ(dir.fileCount(), 2);
    EXPECT_EQ(dir.read("list.xml/kept"), "x");
}

TEST(Convert, TheWriterRefusesEveryCharacterNoListCanHold) {
    struct Case {
        std::string text;
        std::optional<size_t> at;  // the byte offset of the first refused character
    };
    const Case cases[] = {
        {"tab\t, lines\n\r and spaces", std::nullopt},
        {"a\x01", 1},
        {"\x1F", 0},
        {"ok \x7F", std::nullopt},
        {"a\xEF\xBF\xBD", std::nullopt},  // U+FFFD
        {"a\xEF\xBF\xBE", 1},             // U+FFFE
        {"貓\xEF\xBF\xBF", 3},            // U+FFFF
        {"a\xC3", 1},                       // malformed UTF-8
        {std::string("a\0b", 3), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(firstCharacterXmlCannotHold(c.text), c.at) << c.text;
}

TEST(Convert, AListTheGameCannotReadIsNotConverted) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    dir.write("list.xml", "<quiz>\n  <record>\n    <Bonus>2.5</Bonus>\n  </record>\n</quiz>\n");
    Outcome run = convert(dir.file("list.xml"), dir.file("list.csv"));
    EXPECT_EQ(run.status, kCommandFailed);
    EXPECT_NE(run.out.find("第 3 行第 5 欄：record 0: Bonus '2.5' is not a valid integer"), std::string::npos) << run.out;
    EXPECT_EQ(dir.fileCount(), 1);
}

TEST(Convert, UsageMistakesAreStatusTwo) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    dir.write("list.csv", "題目,答案1,正確,加分,時間\nq,a,1,1,1\n");
    dir.write("list.xml", "<quiz/>");
    std::ostringstream o, e;
    EXPECT_EQ(convertCommand({dir.file("list.csv")}, o, e), kCommandUsage);
    EXPECT_EQ(convert(dir.file("list.csv"), dir.file("copy.csv")).status, kCommandUsage);  // a sheet becomes a list
    EXPECT_EQ(convert(dir.file("list.xml"), dir.file("copy.xml")).status, kCommandUsage);  // a list becomes a sheet
    EXPECT_EQ(convert(dir.file("list.csv"), dir.file("list.csv")).status, kCommandUsage);
    EXPECT_EQ(dir.read("list.xml"), "<quiz/>");
}
