// The question-list readers of the controller and of a category, on real documents.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"
#include "quiz/game_controller.h"

using namespace zw;
using Owlery::OWLGameController;
using Owlery::Types::Category;
using Owlery::Types::Question;

namespace {

std::string doc(const std::string& records) { return "<?xml version=\"1.0\"?><quiz>" + records + "</quiz>"; }

// Builds an Answers element with n answers, the first flagged True and the others False, so n = 3
// gives True, False, False. The flag's attribute is called c here and ok or v elsewhere: the
// reader goes by the attribute's place, not its name.
std::string answers(int n) {
    std::string s = "<Answers>";
    for (int i = 0; i < n; ++i) s += "<Answer c=\"" + std::string(i == 0 ? "True" : "False") + "\">x</Answer>";
    return s + "</Answers>";
}

// Only the fixed beginning of the message. The test that compares the whole text appends the rest,
// with the number of answer objects needed.
const char* kCountWarning =
    "Some of the questions in the Xml file have more answers than the maximum number of Answer Objects";
// Ends inside an open quote: the tests append the question's text and the closing quote to get the
// whole message.
const char* kVideoWarning =
    "You have imported a question that contains a video while using a mobile platform. Tessel does not support videos "
    "on mobile platforms. The question is '";

// Each test gets a fresh engine with one controller and one category, which read the same kind of
// document by separate LoadXml methods. Both components sit on objects made through the harness's
// engine, and the fixture never deletes them.
struct XmlReaderTest : ::testing::Test {
    Harness h;
    OWLGameController* controller = nullptr;
    Category* category = nullptr;
    void SetUp() override {
        GameObject* o = h.engine().createObject("GameController");
        controller = o->addComponent<OWLGameController>();
        category = h.engine().createObject("Category")->addComponent<Category>();
        setButtons(4);
    }
    // Replaces the controller's list of answer objects, whose size the answer-count warning is
    // measured against. The objects of an earlier call are only dropped from the list, not
    // destroyed here.
    void setButtons(int n) {
        controller->answerObjects.clear();
        for (int i = 0; i < n; ++i)
            controller->answerObjects.push_back(h.engine().createObject("Answer" + std::to_string(i)));
    }
    // Goes through controller->questions on every call, because a load can put a different list
    // there; a reference kept from before a load may belong to the old one.
    const Question& q(size_t k) { return (*controller->questions)[k]; }
};

TEST_F(XmlReaderTest, ElementsFillTheirQuestionInDocumentOrder) {
    // Nested records at several depths, a repeated Question, an unknown child, Answers holding
    // an answer, a comment and an answer, a second attribute that is never read.
    std::string text = doc(
        "<record><Question>one</Question><Question>first</Question><Bonus> +5 </Bonus><Time>-3</Time>"
        "<Followup>more</Followup><Colour>red</Colour>"
        "<Answers><Answer ok=\" TRUE \">a &amp; b</Answer><!-- note --><Answer ok=\"false\" x=\"True\">c</Answer></Answers>"
        "</record>"
        "<group><record><Question><![CDATA[<second>]]></Question><Image>cat</Image></record>"
        "<deeper><x><record><Question>third</Question><Image></Image></record></x></deeper></group>"
        "<record><Question>fourth</Question><Image>no_such_picture</Image></record>");
    LogCapture log;
    // LoadXml returns the problem it met, or nothing, so ASSERT_FALSE here means that the read
    // succeeded.
    ASSERT_FALSE(controller->LoadXml(text));
    // The four records lie one, two, four and one levels below the root; their order in the text
    // decides their index, not their depth.
    ASSERT_EQ(controller->questions->size(), 4u);
    ASSERT_EQ(controller->xmlRecords.size(), 4u);
    // The record holds two Question elements, "one" and then "first": the later one wins.
    EXPECT_EQ(q(0).question, "first");
    // Blanks around the number and a leading plus sign are accepted.
    EXPECT_EQ(q(0).bonus, 5);
    // A negative time is stored as it stands and only draws the warning checked further down.
    EXPECT_EQ(q(0).time, -3);
    EXPECT_EQ(q(0).followup, "more");
    ASSERT_TRUE(q(0).answers);
    // Two Answer elements and a comment make three entries: the comment takes position 1 as an
    // empty answer that is not correct, which moves "c" to position 2.
    ASSERT_EQ(q(0).answers->size(), 3u);
    EXPECT_EQ((*q(0).answers)[0].answer, "a & b");
    // The flag was written " TRUE ": surrounding blanks and letter case do not matter.
    EXPECT_TRUE((*q(0).answers)[0].isCorrect);
    EXPECT_EQ((*q(0).answers)[1].answer, "");
    EXPECT_FALSE((*q(0).answers)[1].isCorrect);
    EXPECT_EQ((*q(0).answers)[2].answer, "c");
    // The first attribute, ok="false", decides; the later x="True" is ignored.
    EXPECT_FALSE((*q(0).answers)[2].isCorrect);
    EXPECT_EQ(q(1).question, "<second>");
    ASSERT_TRUE(q(1).image);
    EXPECT_EQ(q(2).question, "third");
    EXPECT_FALSE(q(2).image);  // "Images/" names no picture
    EXPECT_FALSE(q(3).image);
    EXPECT_FALSE(q(1).answers);  // no Answers element: no list, and a warning naming the record
    EXPECT_TRUE(log.contains(LogLevel::Warning, "record 1 ('<second>') has no Answers element"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "record 0 ('first') has no positive Time"));
    EXPECT_FALSE(log.contains(LogLevel::Warning, kCountWarning));
    // No web address: the web lists are left alone.
    EXPECT_TRUE(OWLGameController::questionsFromWeb(controller->xmlWebAddress)->empty());
    EXPECT_NE(OWLGameController::questionsFromWeb(controller->xmlWebAddress), controller->questions);
}

TEST_F(XmlReaderTest, BadValuesFailTheReadAtTheirElement) {
    struct Case {
        const char* element;
        bool ok;
    };
    // Numbers must be whole and fit a signed 32-bit int: 2147483647 is read and 2147483648 fails.
    // Blanks and line breaks around the digits are fine, but an empty element or a lone sign is
    // not. An Answer needs a flag that reads true or false, so "1", "yes" and a missing flag all
    // fail, while an Other element without a flag does not.
    const Case cases[] = {
        {"<Bonus>2.5</Bonus>", false},
        {"<Bonus>1,000</Bonus>", false},
        {"<Bonus>2147483647</Bonus>", true},
        {"<Bonus>2147483648</Bonus>", false},
        {"<Bonus>-2147483648</Bonus>", true},
        {"<Time></Time>", false},
        {"<Time>+</Time>", false},
        {"<Time>\n 7\t</Time>", true},
        {"<Answers><Answer v=\"1\">a</Answer></Answers>", false},
        {"<Answers><Answer v=\"yes\">a</Answer></Answers>", false},
        {"<Answers><Answer>a</Answer></Answers>", false},
        {"<Answers><Answer v=\" False \">a</Answer></Answers>", true},
        {"<Answers><Other/><Answer v=\"tRuE\">a</Answer></Answers>", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.element);
        auto problem = controller->LoadXml(doc(std::string("<record><Question>q</Question>") + k.element + "</record>"));
        EXPECT_EQ(!problem.has_value(), k.ok);
        // The failing element's place comes first, like a parser error's.
        if (problem) {
            // rfind with start position 0 can match only at the very beginning, so this is a
            // starts-with test.
            EXPECT_EQ(problem->rfind("line 1, column ", 0), 0u) << *problem;
        }
    }
}

TEST_F(XmlReaderTest, AFailureLeavesTheNewListFilledUpToTheFailingElement) {
    // With an address set, a successful load would share its list under that address; the last
    // check shows that a failed one does not.
    controller->xmlWebAddress = "http://127.0.0.1:1/list.xml";
    auto before = controller->questions;
    // Not well-formed: nothing changes.
    EXPECT_TRUE(controller->LoadXml(""));
    EXPECT_TRUE(controller->LoadXml("<quiz><record></quiz>"));
    EXPECT_EQ(controller->questions, before);
    EXPECT_TRUE(controller->xmlRecords.empty());

    // One button for three answers would bring the count warning if the read succeeded.
    setButtons(1);
    LogCapture log;
    auto problem = controller->LoadXml(
        doc("<record><Question>one</Question>" + answers(3) +
            "<Bonus>10</Bonus></record>"
            "<record><Question>two</Question><Time>4</Time><Bonus>x</Bonus><Followup>never</Followup></record>"
            "<record><Question>three</Question></record>"));
    ASSERT_TRUE(problem);
    // The read stops at the second record's Bonus, yet there are three entries: the third record
    // has its place in the list, with its fields still unfilled. In the second, Question and Time
    // come before the bad element and are kept, while the Followup after it is not read.
    ASSERT_EQ(controller->questions->size(), 3u);
    EXPECT_EQ(controller->xmlRecords.size(), 3u);
    EXPECT_EQ(q(0).bonus, 10);
    EXPECT_EQ(q(0).answers->size(), 3u);
    EXPECT_EQ(q(1).question, "two");
    EXPECT_EQ(q(1).time, 4);
    EXPECT_EQ(q(1).followup, "");
    EXPECT_EQ(q(2).question, "");
    EXPECT_FALSE(log.contains(LogLevel::Warning, kCountWarning));  // three answers, one button: no warning after a failure
    EXPECT_TRUE(OWLGameController::questionsFromWeb(controller->xmlWebAddress)->empty());
}

TEST_F(XmlReaderTest, AnswerCountWarningNamesTheLargestAnswerPositionPlusOne) {
    struct Case {
        int buttons;
        std::vector<int> answersPerQuestion;
        std::string number;  // empty: no warning
    };
    // The number is the total needed, not the shortfall: four buttons and questions with six and
    // five answers give "6". With two buttons, the third answer is already one too many. With no
    // buttons at all, a single answer passes silently, but two give "2".
    const Case cases[] = {{4, {4}, ""}, {4, {6, 5}, "6"}, {0, {1}, ""}, {0, {2}, "2"}, {2, {3, 1}, "3"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.buttons);
        setButtons(k.buttons);
        std::string records;
        for (int n : k.answersPerQuestion) records += "<record><Time>5</Time>" + answers(n) + "</record>";
        LogCapture log;
        ASSERT_FALSE(controller->LoadXml(doc(records)));
        if (k.number.empty()) {
            EXPECT_FALSE(log.contains(LogLevel::Warning, kCountWarning));
        } else {
            EXPECT_TRUE(log.containsExactly(
                LogLevel::Warning, std::string(kCountWarning) +
                                       " you have in the game. Increase the number of Answer Objects to " + k.number +
                                       " to accomodate the extra answers. Read more about it in the documentation file."));
        }
    }
}

TEST_F(XmlReaderTest, VideoWarningQuotesTheQuestionAsReadSoFar) {
    LogCapture log;
    // The first Video comes before any Question, so its warning quotes nothing; the second follows
    // Q1 and quotes it.
    ASSERT_FALSE(controller->LoadXml(doc(
        "<record><Video>clip.mp4</Video><Question>Q1</Question><Video>again</Video><Video></Video><Time>1</Time></record>")));
    EXPECT_TRUE(log.containsExactly(LogLevel::Warning, std::string(kVideoWarning) + "'"));
    EXPECT_TRUE(log.containsExactly(LogLevel::Warning, std::string(kVideoWarning) + "Q1'"));
    int videos = 0;
    // Adds one for each entry that begins with the warning's text, whichever question it quotes.
    for (auto& e : log.entries()) videos += e.text.rfind(kVideoWarning, 0) == 0;
    EXPECT_EQ(videos, 2);  // the empty Video element says nothing
}

TEST_F(XmlReaderTest, WebAddressMakesTheListTheSharedCacheEvenWhenEmpty) {
    controller->xmlWebAddress = "http://127.0.0.1:1/list.xml";
    // A well-formed document without a record is a successful read of no questions, not a failure.
    ASSERT_FALSE(controller->LoadXml("<empty/>"));
    EXPECT_TRUE(controller->questions->empty());
    EXPECT_EQ(OWLGameController::questionsFromWeb(controller->xmlWebAddress), controller->questions);
}

TEST_F(XmlReaderTest, CategoryReaderSkipsFollowupsAndMakesNoAnswerCheck) {
    LogCapture log;
    // Taken before the category reads, to show afterwards that its reader leaves the web lists
    // alone.
    auto cached = OWLGameController::questionsFromWeb(controller->xmlWebAddress);
    ASSERT_FALSE(category->LoadXml(doc("<record><Question>q</Question><Followup>f</Followup><Time>3</Time>" + answers(9) +
                                       "<Video>v</Video></record><record><Time>2</Time>" + answers(1) + "</record>")));
    ASSERT_EQ(category->questions->size(), 2u);
    EXPECT_EQ((*category->questions)[0].followup, "");
    EXPECT_EQ((*category->questions)[0].answers->size(), 9u);
    EXPECT_EQ(category->xmlRecords.size(), 2u);
    // Nine answers against the four buttons from SetUp would make the controller's reader warn.
    EXPECT_FALSE(log.contains(LogLevel::Warning, kCountWarning));
    EXPECT_TRUE(log.containsExactly(LogLevel::Warning, std::string(kVideoWarning) + "q'"));
    EXPECT_EQ(OWLGameController::questionsFromWeb(controller->xmlWebAddress), cached);
    // Skipping the answer count does not relax the flag rule: an answer without a flag still fails
    // the read.
    EXPECT_TRUE(category->LoadXml(doc("<record><Answers><Answer>no flag</Answer></Answers></record>")));
}

TEST_F(XmlReaderTest, SceneDataNamesAQuestionListFileOrHoldsTheQuestions) {
    h.loadText(R"({"objects": [
        {"name": "FromFile", "components": [{"type": "Category", "questions": "questions/ZW_Game1.xml"}]},
        {"name": "Inline", "components": [{"type": "Category", "questions": [
            {"question": "q", "bonus": 10, "time": 5, "answers": [{"answer": "a", "isCorrect": true}]}]}]}]})");
    auto* fromFile = h.find("FromFile")->getComponent<Category>();
    auto* inline_ = h.find("Inline")->getComponent<Category>();
    ASSERT_TRUE(fromFile->questions);
    EXPECT_GT(fromFile->questions->size(), 0u);
    ASSERT_TRUE(inline_->questions);
    ASSERT_EQ(inline_->questions->size(), 1u);
    EXPECT_TRUE((*(*inline_->questions)[0].answers)[0].isCorrect);
    // Must come before the next load, which logs an error on purpose.
    EXPECT_EQ(h.log().count(LogLevel::Error), 0);

    h.loadText(R"({"objects": [{"name": "Bad", "components": [{"type": "Category", "questions": "questions/none.xml"}]}]})");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "questions/none.xml"));
}

// A list whose DTD declares an element twice, IDs twice, a bad default, a repeated token and a
// system identifier that is no URI, and repeats an ID, is read; each mistake is logged as a warning
// with its place.
TEST_F(XmlReaderTest, AListWhoseDtdIsInvalidIsReadAndEachMistakeIsLoggedWithItsPlace) {
    const std::string text =
        "<!DOCTYPE quiz [\n"
        "<!ELEMENT quiz ANY>\n<!ELEMENT quiz ANY>\n"
        "<!ATTLIST record n NMTOKEN \"a b\">\n"
        "<!ATTLIST record id ID #IMPLIED other ID #IMPLIED>\n"
        "<!ATTLIST record kind (x|y|x) \"x\">\n"
        "<!ENTITY pic SYSTEM \"d:\\testspec\\images\\sunset.gif\" NDATA gif>\n"
        "<!NOTATION gif SYSTEM \"viewer\">\n"
        "]>\n<quiz>\n"
        "<record id=\"r1\"><Question>一</Question><Time>5</Time>" +
        answers(2) +
        "</record>\n"
        "<record id=\"r1\"><Question>二</Question><Time>5</Time>" +
        answers(2) +
        "</record>\n"
        "</quiz>";
    LogCapture log;
    ASSERT_FALSE(controller->LoadXml(text));
    ASSERT_EQ(controller->questions->size(), 2u);
    EXPECT_EQ(q(1).question, "二");
    for (const char* said : {"line 3, column 20: Redefinition of element quiz", "line 4, column 33: Attribute record of n",
                             "line 5, column 50: Element record has too may ID attributes defined",
                             "line 6, column 29: standalone: attribute enumeration value token x duplicated",
                             "line 7, column 52: Invalid URI", "line 12, column 16: ID r1 already defined"})
        EXPECT_TRUE(log.contains(LogLevel::Warning, said)) << said;
    EXPECT_EQ(log.count(LogLevel::Error), 0);
}

TEST_F(XmlReaderTest, AnAnswerWithoutAFlagTakesTheDefaultThatTheListDeclares) {
    // The second Answer has no attribute of its own. The declared default supplies "False",
    // without which the read would fail as it does for any unflagged answer.
    const std::string text =
        "<!DOCTYPE quiz [<!ATTLIST Answer correct (True|False) \"False\">]>"
        "<quiz><record><Question>q</Question><Time>5</Time><Answers><Answer correct=\"True\">right</Answer>"
        "<Answer>wrong</Answer></Answers></record></quiz>";
    ASSERT_FALSE(controller->LoadXml(text));
    ASSERT_EQ(q(0).answers->size(), 2u);
    EXPECT_TRUE((*q(0).answers)[0].isCorrect);
    EXPECT_FALSE((*q(0).answers)[1].isCorrect);
}

}  // namespace
