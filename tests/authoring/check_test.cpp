// zwquiz check: every shipped list, broken lists (the reader's first error and its place, as
// the game's own reads report it), the warnings by question, and the flawless score.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "authoring/commands.h"
#include "authoring/list_check.h"
#include "authoring/perfect_run.h"
#include "platform/core/assets.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/headless/harness.h"
#include "platform/sdl/fonts.h"
#include "quiz/game_controller.h"
#include "quiz/list_messages.h"
#include "temp_dir.h"

using namespace authoring;

namespace {

struct Outcome {
    int status;
    std::string out;
};

// Runs the command inside the test with string streams. The error text is appended after the
// normal output, an order that the JSON test relies on when it cuts the text at the last brace.
Outcome check(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = checkCommand(args, out, err);
    return {status, out.str() + err.str()};
}

// Shortens each warning to its record number and kind, such as '2 no-answers', so one comparison
// checks which warnings came, for which question and in what order. Questions count from 1; 0
// stands for the list as a whole.
std::vector<std::string> kinds(const ListReport& r) {
    std::vector<std::string> out;
    for (const ListWarning& w : r.warnings) out.push_back(std::to_string(w.record) + " " + w.kind);
    return out;
}

}  // namespace

// Checks each list by itself first, where a failure names the file, and then all 43 in one strict
// command, where a single warning would be enough to fail.
TEST(ListCheck, EveryShippedListIsReadableWithoutAWarningAndCanBeWon) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    zw::GlyphCoverage glyphs;
    ASSERT_TRUE(glyphs.available()) << "the game's font is needed to check the characters";
    std::vector<std::string> files = {"--strict"};
    for (int level = 1; level <= 43; ++level) {
        const std::string file = zw::assetDir() + "/questions/ZW_Game" + std::to_string(level) + ".xml";
        files.push_back(file);
        ListReport r = checkListFile(file, &glyphs);
        ASSERT_TRUE(r.readable()) << file << ": " << (r.error ? r.error->describe() : "not found");
        EXPECT_GE(r.questions, 12) << file;
        EXPECT_EQ(kinds(r), std::vector<std::string>{}) << file << ": " << (r.warnings.empty() ? "" : r.warnings[0].message);
        EXPECT_TRUE(r.perfect.victory) << file;
        EXPECT_GE(r.perfect.score, 1900) << file;
    }
    Outcome all = check(files);
    EXPECT_EQ(all.status, kCommandOk) << all.out;
}

// Sends each broken text down three paths: checkListFile, the controller's LoadXml and the
// command. The first two must agree word for word on the reader's message and place; the command
// must give the same place, with the message in Chinese.
TEST(ListCheck, ABrokenListGivesTheReadersFirstErrorWithItsLineAndColumnInWords) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    struct Case {
        const char* name;
        const char* text;
        int line, column;
        const char* message;  // the reader's own, as the game logs it
        const char* words;    // what check prints after the place
    };
    const Case cases[] = {
        {"empty file", "", 1, 1, "Document is empty", "檔案是空的"},
        {"tags that do not match", "<quiz>\n  <record>\n    <Question>a</Question>\n  </recrod>\n</quiz>\n", 4, 12,
         "Opening and ending tag mismatch: record line 2 and recrod",
         "結束標籤 </recrod> 和第 2 行的開始標籤 <record> 對不上"},
        // Questions and answers are counted from 1 in words, as the warnings count them.
        {"a bonus with a fraction", "<quiz>\n  <record>\n    <Bonus>2.5</Bonus>\n  </record>\n</quiz>\n", 3, 5,
         "record 0: Bonus '2.5' is not a valid integer", "第 1 題的加分（Bonus）「2.5」不是整數"},
        // Columns count characters: the two before <Time> take six bytes.
        {"a time with a group separator",
         "<quiz>\n  <record><Time>5</Time></record>\n  <record><Question>貓咪</Question><Time>1,000</Time></record>\n</quiz>\n",
         3, 34, "record 1: Time '1,000' is not a valid integer", "第 2 題的時間（Time）「1,000」不是整數"},
        {"a flag that is not a Boolean",
         "<quiz>\n  <record>\n    <Answers>\n      <Answer correct=\"yes\">x</Answer>\n    </Answers>\n  </record>\n</quiz>\n",
         4, 7, "record 0: Answer 0 attribute 'yes' is not a Boolean", "第 1 題的第 1 個答案標的「yes」不是 True 或 False"},
        // A comment takes an answer slot of its own.
        {"an answer without its flag",
         "<quiz>\n  <record>\n    <Answers><Answer c=\"True\">x</Answer><!-- b --><Answer>y</Answer></Answers>\n  </record>\n</quiz>\n",
         3, 51, "record 0: Answer 2 has no attribute", "第 1 題的第 3 個答案沒有標出對錯"},
        {"an entity no one declared", "<quiz>\n  <record>\n    <Question>a&nbsp;b</Question>\n  </record>\n</quiz>\n", 3, 22,
         "Entity 'nbsp' not defined", "用了 XML 沒有的 &nbsp;"},
        {"two roots", "<quiz></quiz>\n<quiz></quiz>\n", 2, 1, "Extra content at the end of the document",
         "根元素結束後還有東西"},
        {"a spreadsheet named as a list", "題目,答案1\n", 1, 1, "Start tag expected, '<' not found",
         "不是 XML 檔（開頭不是 <）；試算表要先用 zwquiz convert 轉成題目清單"},
        {"a lone ampersand", "<quiz><record><Question>貓 & 狗</Question></record></quiz>", 1, 28,
         "xmlParseEntityRef: no name", "文字裡有單獨的 &，要寫成 &amp;"},
        {"a lone less-than sign", "<quiz><record><Question>1 < 2</Question></record></quiz>", 1, 28,
         "StartTag: invalid element name", "文字裡有單獨的 <，要寫成 &lt;"},
        {"a file cut short", "<quiz><record><Question>abc", 1, 28, "Premature end of data in tag Question line 1",
         "檔案在第 1 行的 <Question> 還沒結束時就結束了：少了 </Question>"},
        {"Big5 text", "<quiz><record><Question>\xB4\xFA\xB8\xD5</Question></record></quiz>", 1, 25,
         "Input is not proper UTF-8, indicate encoding !\nBytes: 0xB4 0xFA 0xB8 0xD5",
         "不是 UTF-8 文字：請用 UTF-8 編碼存檔"},
        {"an attribute without quotes", "<quiz><record><Answers><Answer c=True>x</Answer></Answers></record></quiz>", 1, 34,
         "AttValue: \" or ' expected", "屬性值要用引號括起來"},
    };
    TempDir dir;
    zw::Harness h;
    auto* controller = h.engine().createObject("GameController")->addComponent<Owlery::OWLGameController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write("list.xml", c.text);
        ListReport r = checkListFile(file, nullptr);
        ASSERT_TRUE(r.error.has_value());
        EXPECT_EQ(r.error->message, c.message);
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_EQ(r.error->column, c.column);
        // The game, reading the same text as a web list, fails with the very same words.
        EXPECT_EQ(controller->LoadXml(c.text), r.error->describe());

        Outcome run = check({file});
        EXPECT_EQ(run.status, kCommandFailed);
        EXPECT_NE(
            run.out.find("無法讀取：第 " + std::to_string(c.line) + " 行第 " + std::to_string(c.column) + " 欄：" + c.words),
            std::string::npos)
            << run.out;
    }
}

// The same five files go through the plain and the JSON output. The second checks that even a name
// with bytes outside UTF-8 gives JSON that parses.
TEST(ListCheck, AFileThatCannotBeOpenedSaysWhyAndAnyNameCanBeWrittenAsJson) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    dir.write("good.xml",
              "<quiz><record><Question>q</Question><Bonus>1</Bonus><Time>5</Time>"
              "<Answers><Answer c=\"True\">a</Answer></Answers></record></quiz>");
    std::filesystem::create_directory(dir.path / "folder.xml");
    // A name that is not UTF-8 (Big5 bytes, as an old archive may hold).
    const std::string oddName = "\xff\xfe-\xa4\xa4.xml";
    struct Case {
        const char* name;
        std::string file;
        bool readable;
        const char* said;
    };
    const Case cases[] = {
        {"no such file", dir.file("missing.xml"), false, "missing.xml：無法讀取：找不到這個檔案或資料夾"},
        {"a folder", dir.file("folder.xml"), false, "folder.xml：無法讀取：這是一個資料夾，不是檔案"},
        {"a missing file whose name is not UTF-8", dir.file("\xa4" + oddName), false,
         "\\xA4\\xFF\\xFE-\\xA4\\xA4.xml：無法讀取"},
        {"a readable list whose name is not UTF-8", dir.write(oddName, dir.read("good.xml")), true,
         "\\xFF\\xFE-\\xA4\\xA4.xml：可以讀取"},
        {"a readable list", dir.file("good.xml"), true, "good.xml：可以讀取，1 題"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome text = check({c.file});
        EXPECT_EQ(text.status, c.readable ? kCommandOk : kCommandFailed);
        EXPECT_NE(text.out.find(c.said), std::string::npos) << text.out;

        Outcome json = check({"--json", c.file});
        EXPECT_EQ(json.status, c.readable ? kCommandOk : kCommandFailed);
        // The output may carry error text after the JSON, so it is cut after the last closing
        // brace. With false as the last argument the parser throws nothing and returns a discarded
        // value, which the ASSERT below turns into a readable failure.
        const zw::Json j = zw::Json::parse(json.out.substr(0, json.out.rfind('}') + 1), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << json.out;
        EXPECT_EQ(j["files"][0]["readable"], c.readable);
        const std::string shown = j["files"][0]["file"];
        // The last part of the path shown in the JSON has to occur in the expected text. For the
        // odd names this means the escaped form, with backslash, x and two hex digits for each
        // byte outside UTF-8.
        EXPECT_NE(std::string(c.said).find(std::filesystem::path(shown).filename().string()), std::string::npos) << shown;
    }
}

// Builds one list in which each record but the first is made to break one rule, the eleventh two,
// and compares the warnings in record order. Without --strict they leave the status at kCommandOk;
// with it the same file fails.
TEST(ListCheck, WarningsNameTheQuestionAndFailOnlyAStrictCheck) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    auto record = [](const std::string& inner) { return "  <record>\n" + inner + "  </record>\n"; };
    const std::string two = "<Answers><Answer c=\"True\">對</Answer><Answer c=\"False\">錯</Answer></Answers>";
    // Some records test how texts are compared. The first and the fifth question differ only in
    // blanks and still count as repeated, which is reported at the later one. The first follow-up
    // holds the wrong answer's text, which is allowed. The eighth has the right answer ' CPU ' and
    // a follow-up with 'cpu': blanks around it and letter case do not matter. The tenth has 5
    // answers for 4 buttons.
    const std::string text =
        "<quiz>\n" +
        record("<Question>一 切 正常</Question><Followup>錯的答案在這裡不算</Followup><Bonus>100</Bonus><Time>10</Time>" +
               two) +
        record("<Question>沒有答案</Question><Bonus>100</Bonus><Time>10</Time>") +
        record(
            "<Question>都錯</Question><Bonus>100</Bonus><Time>10</Time>"
            "<Answers><Answer c=\"False\">a</Answer><Answer c=\"False\">b</Answer></Answers>") +
        record("<Question>沒時間</Question><Bonus>100</Bonus><Time>0</Time>" + two) +
        record("<Question>一切正常</Question><Bonus>100</Bonus><Time>10</Time>" + two) +
        record("<Question>沒圖</Question><Image>no_such_picture</Image><Bonus>100</Bonus><Time>10</Time>" + two) +
        record("<Question>副檔名</Question><Image>cat.png</Image><Bonus>100</Bonus><Time>10</Time>" + two) +
        record(
            "<Question>電腦的哪個零件負責運算？</Question><Followup>cpu 的全名很長。</Followup><Bonus>100</Bonus><Time>10</Time>"
            "<Answers><Answer c=\"True\"> CPU </Answer><Answer c=\"False\">滑鼠</Answer></Answers>") +
        record("<Question>獨角獸 🦄 住在哪裡？</Question><Bonus>100</Bonus><Time>10</Time>" + two) +
        record(
            "<Question>五個答案</Question><Bonus>100</Bonus><Time>10</Time><Answers><Answer c=\"True\">1</Answer>"
            "<Answer c=\"False\">2</Answer><Answer c=\"False\">3</Answer><Answer c=\"False\">4</Answer>"
            "<Answer c=\"False\">5</Answer></Answers>") +
        record(
            "<Question> </Question><Bonus>100</Bonus><Time>10</Time><Answers><Answer c=\"True\">對</Answer>"
            "<Answer c=\"False\"></Answer><Answer c=\"False\">錯</Answer></Answers>") +
        "</quiz>\n";
    TempDir dir;
    const std::string file = dir.write("warned.xml", text);
    zw::GlyphCoverage glyphs;
    ASSERT_TRUE(glyphs.available());
    ListReport r = checkListFile(file, &glyphs);
    ASSERT_TRUE(r.readable());
    EXPECT_EQ(r.questions, 11);
    EXPECT_EQ(kinds(r),
              (std::vector<std::string>{"2 no-answers", "3 no-right-answer", "4 time-not-positive", "5 repeated-question",
                                        "6 missing-image", "7 missing-image", "8 followup-gives-answer", "9 missing-glyph",
                                        "10 too-many-answers", "11 empty-question", "11 empty-answer"}));
    Outcome plain = check({file});
    EXPECT_EQ(plain.status, kCommandOk) << plain.out;
    for (const char* said :
         {"第 5 題：和第 1 題的題目相同", "第 7 題：找不到圖片「cat.png」：遊戲內建的圖片名稱不用寫 .png，寫「cat」就好",
          "第 8 題：補充說明裡有正確答案「CPU」", "第 9 題：遊戲的字型畫不出這些字：🦄（U+1F984）",
          "第 10 題：有 5 個答案，遊戲畫面只有 4 個答案按鈕", "第 11 題：題目是空的",
          "第 11 題：第 2 個答案是空的：會出現一個沒有字的答案按鈕"})
        EXPECT_NE(plain.out.find(said), std::string::npos) << said << "\n" << plain.out;
    // Where a missing picture was looked for.
    const std::string beside = (dir.path / "images" / "no_such_picture").string();
    // A name without an extension is looked for as png, jpg and jpeg in the images folder beside
    // the list, and the message names all three paths.
    EXPECT_NE(plain.out.find("第 6 題：找不到圖片「no_such_picture」：清單旁邊沒有 " + beside + ".png、" + beside +
                             ".jpg、" + beside + ".jpeg，遊戲也沒有內建這個名稱的圖片"),
              std::string::npos)
        << plain.out;
    EXPECT_EQ(check({"--strict", file}).status, kCommandFailed);

    // Well-formed without a record: readable, with nothing to play.
    ListReport empty = checkListFile(dir.write("empty.xml", "<quiz><!-- nothing yet --></quiz>"), &glyphs);
    // Here the list is readable but has no question, so no flawless game is played and the one
    // warning carries record 0.
    ASSERT_TRUE(empty.readable());
    EXPECT_EQ(empty.questions, 0);
    EXPECT_FALSE(empty.perfect.played);
    EXPECT_EQ(kinds(empty), std::vector<std::string>{"0 no-records"});
    EXPECT_EQ(check({dir.file("empty.xml")}).status, kCommandOk);
    EXPECT_EQ(check({"--strict", dir.file("empty.xml")}).status, kCommandFailed);
}

// Puts three pictures beside the list: one under a name of its own, one under a name the game
// already has, and one that is no picture. The first gives no warning, the other two one each.
TEST(ListCheck, PicturesBesideTheListAreFoundAfterTheGamesOwnAndMustBePictures) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    TempDir dir;
    std::filesystem::create_directory(dir.path / "images");
    std::filesystem::copy_file(zw::assetDir() + "/images/cat.png", dir.path / "images" / "我的貓.png");
    dir.write("images/fake.png", "<html>a page saved under a picture's name</html>");
    auto record = [](const std::string& name) {
        return "<record><Question>" + name + "</Question><Image>" + name +
               "</Image><Bonus>1</Bonus><Time>5</Time>"
               "<Answers><Answer c=\"True\">a</Answer></Answers></record>";
    };
    // The author's own picture under a name the game has: the game's is shown.
    std::filesystem::copy_file(zw::assetDir() + "/images/dog.png", dir.path / "images" / "cat.png");
    const std::string file = dir.write("list.xml", "<quiz>" + record("我的貓") + record("cat") + record("fake") + "</quiz>");
    ListReport r = checkListFile(file, nullptr);
    ASSERT_TRUE(r.readable());
    EXPECT_EQ(kinds(r), (std::vector<std::string>{"2 built-in-picture-first", "3 not-a-picture"}));
    ASSERT_EQ(r.warnings.size(), 2u);
    EXPECT_NE(r.warnings[0].message.find("清單旁邊的「" + (dir.path / "images" / "cat.png").string() +
                                         "」不會用到：遊戲內建了叫「cat」的圖片"),
              std::string::npos)
        << r.warnings[0].message;
    EXPECT_EQ(r.warnings[1].message,
              "「" + (dir.path / "images" / "fake.png").string() + "」不是 PNG 或 JPEG 圖片，遊戲裡不會顯示");
}

// Tests rightAnswerInFollowup directly. A right answer counts with the blanks around it removed,
// in any letter case and as a part of a longer word: ' Apple ' is found in 'apples' and returned
// as 'Apple'. A wrong answer does not count, nor does an empty right one, though an empty string
// can be found in any text.
TEST(ListCheck, AFollowupGivesItsQuestionAwayOnlyWithARightAnswer) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    struct Case {
        const char* followup;
        std::vector<std::pair<const char*, bool>> answers;
        const char* givenAway;  // null: nothing
    };
    const Case cases[] = {
        {"有些電鍋已經用了幾十年。", {{"電鍋", true}, {"烤箱", false}}, "電鍋"},
        {"I like apples.", {{" Apple ", true}}, "Apple"},
        {"烤箱也能烤麵包。", {{"電鍋", true}, {"烤箱", false}}, nullptr},
        {"什麼都有可能。", {{"", true}, {"x", false}}, nullptr},
        {"", {{"電鍋", true}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.followup);
        Owlery::Types::Question q;
        q.followup = c.followup;
        q.answers = zw::makeList<Owlery::Types::Answer>();
        for (auto& [text, right] : c.answers) q.answers->push_back({text, right});
        auto found = rightAnswerInFollowup(q);
        EXPECT_EQ(found.has_value(), c.givenAway != nullptr);
        // Both sides are tested again because EXPECT_EQ goes on after a mismatch: found may be
        // empty or givenAway null.
        if (found && c.givenAway) {
            EXPECT_EQ(*found, c.givenAway);
        }
    }
}

// A zero means unknown: without a column the line alone is named, and without a line the result is
// empty, so that a message such as 'not found' can follow with nothing in front.
TEST(ListCheck, APlaceNamesTheColumnOnlyWhenItIsKnown) {
    struct Case {
        int line, column;
        const char* said;
    };
    for (const Case& c : {Case{3, 5, "第 3 行第 5 欄："}, Case{3, 0, "第 3 行："}, Case{0, 0, ""}})
        EXPECT_EQ(Owlery::placeInWords(zw::XmlError{"m", c.line, c.column}), c.said) << c.line << ":" << c.column;
}

// Covers no arguments, an option without a file, an unknown option and an option that is not
// UTF-8. Each has to end with kCommandUsage and print the usage line, which keeps a wrong call
// apart from a list that failed.
TEST(ListCheck, UsageMistakesAreStatusTwo) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"--strict"}, {"--loud", "a.xml"}, {"--assets"}, {"-\xff", "a.xml"}}) {
        SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
        const Outcome run = check(args);
        EXPECT_EQ(run.status, kCommandUsage);
        EXPECT_NE(run.out.find("用法：zwquiz check"), std::string::npos) << run.out;
    }
}

// The expected scores follow from playing the bonuses in rising order and moving up a level after
// two right answers. For 30, 10, 20, 10, 20, 10 that is 10 + 10, then 20 + 20, then 30: 90 points
// from 5 answers, the third 10 not being asked. For 10, 20, 20, 20, 30, 30 the single 10 counts
// towards the next level, so one 20 is enough: 10 + 20 + 30 + 30 = 90 from 4.
TEST(PerfectRun, AFlawlessPlayerScoresWhatTheControllerGivesForTwoRightAnswersPerBonusLevel) {
    zw::Engine context;  // the lists are read, and played, in an engine context
    struct Case {
        const char* name;
        std::vector<int> bonuses;
        std::vector<bool> answerable;  // empty: every question has a right answer
        bool followups;
        float score;
        int rightAnswers;
        bool victory;
    };
    const Case cases[] = {
        {"two of each bonus level", {30, 10, 20, 10, 20, 10}, {}, false, 90, 5, true},
        {"a level of one carries its count into the next", {10, 20, 20, 20, 30, 30}, {}, false, 90, 4, true},
        {"one level only", {50, 50, 50, 50}, {}, false, 100, 2, true},
        {"follow-ups move on by themselves", {10, 20}, {}, true, 30, 2, true},
        {"three questions without a right answer cost the three lives",
         {10, 20, 30, 40},
         {false, false, false, true},
         false,
         0,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Owlery::Types::Question> list;
        for (size_t i = 0; i < c.bonuses.size(); ++i) {
            Owlery::Types::Question q;
            q.question = "Q" + std::to_string(i);
            q.bonus = float(c.bonuses[i]);
            q.time = 10;
            if (c.followups) q.followup = "F" + std::to_string(i);
            const bool right = c.answerable.empty() || c.answerable[i];
            q.answers = zw::makeList<Owlery::Types::Answer>();
            // Where the question is answerable, the right answer is the third of four, A2; a run
            // that shuffled the caller's answers could move it, which the loop at the end would
            // catch.
            for (int a = 0; a < 4; ++a) q.answers->push_back({"A" + std::to_string(a), right && a == 2});
            list.push_back(q);
        }
        // Kept for the comparison at the end. In the first case the bonuses start with 30, so
        // sorting the caller's own list by bonus would bring another question to the front.
        const std::vector<Owlery::Types::Question> before = list;
        PerfectRun run = playFlawlessly(list);
        EXPECT_TRUE(run.played);
        EXPECT_EQ(run.score, c.score);
        EXPECT_EQ(run.rightAnswers, c.rightAnswers);
        EXPECT_EQ(run.victory, c.victory);
        EXPECT_EQ(run.answerButtons, 4);
        // The run plays a copy: the list keeps its order and its answers' order.
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ((*list[i].answers)[2].answer, "A2");
        EXPECT_EQ(list[0].question, before[0].question);
    }
}

// The last check shows how the flawless score is rounded. The bonuses add up to -1 + 0 + 100000 +
// 100001 = 200000 before the last one, which a float holds as 2147483648. Floats of that size are
// 256 apart, so the sum 2147683648 becomes 2147483648 + 781 * 256 = 2147683584.
TEST(ListCheck, ABonusBelowZeroOrOverAHundredThousandIsWarned) {
    zw::Engine context;
    const std::string two = "<Answers><Answer c=\"True\">對</Answer><Answer c=\"False\">錯</Answer></Answers>";
    std::string text = "<quiz>\n";
    // The values lie on both sides of the limits: 0 and 100000 are still allowed, so the second
    // and third records give no warning. The bonus is also part of the question text, which keeps
    // the questions different.
    for (const std::string bonus : {"-1", "0", "100000", "100001", "2147483647"})
        text += "<record><Question>Q" + bonus + "</Question><Bonus>" + bonus + "</Bonus><Time>10</Time>" + two +
                "</record>\n";
    TempDir dir;
    const std::string file = dir.write("bonus.xml", text + "</quiz>\n");
    ListReport r = checkListFile(file, nullptr);
    ASSERT_TRUE(r.readable());
    EXPECT_EQ(kinds(r), (std::vector<std::string>{"1 bonus-out-of-range", "4 bonus-out-of-range", "5 bonus-out-of-range"}));
    Outcome plain = check({file});
    EXPECT_EQ(plain.status, kCommandOk) << plain.out;
    EXPECT_NE(plain.out.find("第 5 題：加分是 2147483647，應在 0 到 100000 之間"), std::string::npos) << plain.out;
    // The flawless score in plain digits (the sum of the bonuses as the game's float holds it).
    EXPECT_NE(plain.out.find("一位玩家全部答對可得 2147683584 分"), std::string::npos) << plain.out;
}

// The second declaration of quiz is a mistake that the parser only warns about, so the list is
// still read. The line it is on has 19 characters, and the place given is column 20, just past its
// end. The warning belongs to no question and so has record 0.
TEST(ListCheck, AMistakeOfTheListsOwnDtdIsAWarningWithItsPlace) {
    zw::Engine context;
    const std::string text =
        "<!DOCTYPE quiz [\n<!ELEMENT quiz ANY>\n<!ELEMENT quiz ANY>\n]>\n<quiz><record><Question>一</Question>"
        "<Bonus>100</Bonus><Time>10</Time><Answers><Answer c=\"True\">對</Answer><Answer c=\"False\">錯</Answer>"
        "</Answers></record></quiz>\n";
    TempDir dir;
    const std::string file = dir.write("dtd.xml", text);
    ListReport r = checkListFile(file, nullptr);
    ASSERT_TRUE(r.readable());
    EXPECT_EQ(r.questions, 1);
    EXPECT_EQ(kinds(r), std::vector<std::string>{"0 xml-warning"});
    Outcome plain = check({file});
    EXPECT_EQ(plain.status, kCommandOk) << plain.out;
    EXPECT_NE(plain.out.find("  第 3 行第 20 欄：有不影響讀取的 XML 問題（讀取程式的說明：Redefinition of element quiz）"),
              std::string::npos)
        << plain.out;
    EXPECT_EQ(check({"--strict", file}).status, kCommandFailed);
}
