// A real question list damaged in many ways: reading it never crashes; it either fails with a
// description (a text that is not well-formed changing nothing) or gives questions that the
// cycle plays, one after another, until the game ends or moves on, without stalling.
#include <cstring>
#include <fstream>
#include <regex>

#include "platform/core/assets.h"
#include "quiz_fixture.h"

using namespace quiztest;
using zw::LogLevel;

namespace {

enum class Outcome {
    Unreadable,    // not well-formed: the read fails before anything changes
    StopsAtValue,  // a bad value: the read fails there, with every record's question in place
    Reads,         // the cycle gets a list to play
};

struct Mutation {
    const char* name;
    std::function<std::string(std::string)> apply;
    Outcome outcome;
};

std::string original() {
    std::ifstream in(zw::assetPath("questions/ZW_Game5.xml"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::function<std::string(std::string)> replaceFirst(std::string from, std::string to) {
    return [=](std::string s) {
        size_t at = s.find(from);
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
}
std::function<std::string(std::string)> replaceAll(std::string pattern, std::string to) {
    return [=](std::string s) { return std::regex_replace(s, std::regex(pattern), to); };
}
std::function<std::string(std::string)> cutAt(double fraction) {
    return [=](std::string s) { return s.substr(0, size_t(double(s.size()) * fraction)); };
}

size_t records(const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("<record>"); at != std::string::npos; at = text.find("<record>", at + 1)) ++n;
    return n;
}

const std::string kFirstAnswer = "<Answer correct=\"True\">";

const Mutation kMutations[] = {
    {"empty text", [](std::string) { return std::string(); }, Outcome::Unreadable},
    {"declaration only", [](std::string s) { return s.substr(0, s.find("?>") + 2); }, Outcome::Unreadable},
    {"cut at a quarter", cutAt(0.25), Outcome::Unreadable},
    {"cut at half", cutAt(0.5), Outcome::Unreadable},
    {"cut before the last character", [](std::string s) { return s.substr(0, s.rfind('>')); }, Outcome::Unreadable},
    {"cut inside a character", [](std::string s) { return s.substr(0, s.find("公") + 1); }, Outcome::Unreadable},
    {"no closing root tag", replaceFirst("</questions>", ""), Outcome::Unreadable},
    {"no root element", replaceAll("</?questions>", ""), Outcome::Unreadable},
    {"an Answers left open", replaceFirst("</Answers>", ""), Outcome::Unreadable},
    {"unquoted attribute", replaceFirst(kFirstAnswer, "<Answer correct=True>"), Outcome::Unreadable},
    {"undeclared entity", replaceFirst("溜滑梯", "&slide;"), Outcome::Unreadable},
    {"bare ampersand", replaceFirst("溜滑梯", "A & B"), Outcome::Unreadable},
    {"byte that is not UTF-8", replaceFirst("溜滑梯", "\xff"), Outcome::Unreadable},
    {"Answer flag 1", replaceFirst(kFirstAnswer, "<Answer correct=\"1\">"), Outcome::StopsAtValue},
    {"Answer flag yes", replaceFirst(kFirstAnswer, "<Answer correct=\"yes\">"), Outcome::StopsAtValue},
    {"Answer flag empty", replaceFirst(kFirstAnswer, "<Answer correct=\"\">"), Outcome::StopsAtValue},
    {"Answer without attribute", replaceFirst(kFirstAnswer, "<Answer>"), Outcome::StopsAtValue},
    {"a first attribute that is no flag", replaceFirst(kFirstAnswer, "<Answer note=\"maybe\" correct=\"True\">"),
     Outcome::StopsAtValue},
    {"last Answer without attribute",
     [](std::string s) { return s.replace(s.rfind("<Answer correct=\"False\">"), 24, "<Answer>"); }, Outcome::StopsAtValue},
    {"Bonus with a fraction", replaceFirst("<Bonus>100</Bonus>", "<Bonus>10.5</Bonus>"), Outcome::StopsAtValue},
    {"Bonus in exponent form", replaceFirst("<Bonus>100</Bonus>", "<Bonus>1e2</Bonus>"), Outcome::StopsAtValue},
    {"Bonus empty", replaceFirst("<Bonus>100</Bonus>", "<Bonus/>"), Outcome::StopsAtValue},
    {"Bonus beyond 32 bits", replaceFirst("<Bonus>100</Bonus>", "<Bonus>99999999999</Bonus>"), Outcome::StopsAtValue},
    {"Bonus with a digit group", replaceAll("<Bonus>400</Bonus>", "<Bonus>1,400</Bonus>"), Outcome::StopsAtValue},
    {"Time as a word", replaceFirst("<Time>16</Time>", "<Time>sixteen</Time>"), Outcome::StopsAtValue},
    {"flags in other letter cases with blanks",
     [](std::string s) { return replaceAll("\"False\"", "\" fAlSe\t\"")(replaceAll("\"True\"", "\" TRUE \"")(s)); },
     Outcome::Reads},
    {"flags under another name", replaceAll("correct=", "ok="), Outcome::Reads},
    {"no answer correct", replaceAll("correct=\"True\"", "correct=\"false\""), Outcome::Reads},
    {"no Time", replaceAll("<Time>[^<]*</Time>", ""), Outcome::Reads},
    {"negative Time", replaceAll("<Time>[^<]*</Time>", "<Time>-5</Time>"), Outcome::Reads},
    {"no Answers", replaceAll("<Answers>[\\s\\S]*?</Answers>", ""), Outcome::Reads},
    {"empty Answers", replaceAll("<Answers>[\\s\\S]*?</Answers>", "<Answers/>"), Outcome::Reads},
    {"no Question", replaceAll("<Question>[^<]*</Question>", ""), Outcome::Reads},
    {"no Bonus", replaceAll("<Bonus>[^<]*</Bonus>", ""), Outcome::Reads},
    {"signed Bonus with blanks", replaceAll("<Bonus>([0-9]+)</Bonus>", "<Bonus> -$1 </Bonus>"), Outcome::Reads},
    {"answers turned into comments", replaceAll("<Answer correct=\"False\">([^<]*)</Answer>", "<!-- $1 -->"),
     Outcome::Reads},
    {"answers renamed", replaceAll("<Answer correct=\"False\">([^<]*)</Answer>", "<Choice>$1</Choice>"), Outcome::Reads},
    {"markup inside answers",
     replaceAll("<Answer correct=\"True\">([^<]*)</Answer>", "<Answer correct=\"True\"><b>$1</b></Answer>"), Outcome::Reads},
    {"two more answers than buttons",
     replaceAll("</Answers>", "<Answer correct=\"False\">x</Answer><Answer correct=\"False\">y</Answer></Answers>"),
     Outcome::Reads},
    {"videos and missing pictures", replaceAll("<Bonus>", "<Video>clip.mp4</Video><Image>no_such_picture</Image><Bonus>"),
     Outcome::Reads},
    {"records renamed", replaceAll("(</?)record>", "$1Record>"), Outcome::Reads},
    {"groups left open", replaceAll("<record>", "<group><record>"), Outcome::Unreadable},
    {"records wrapped one by one",
     [](std::string s) {
         s = std::regex_replace(s, std::regex("<record>"), "<group><record>");
         return std::regex_replace(s, std::regex("</record>"), "</record></group>");
     },
     Outcome::Reads},
    {"a record repeated",
     [](std::string s) {
         size_t b = s.find("<record>"), e = s.find("</record>") + 9;
         return s.insert(e, s.substr(b, e - b));
     },
     Outcome::Reads},
    {"an internal entity",
     [](std::string s) {
         s = replaceAll("公園", "&park;")(s);
         return replaceFirst("<questions>", "<!DOCTYPE questions [<!ENTITY park \"公園\">]><questions>")(s);
     },
     Outcome::Reads},
};

class QuestionListMutation : public QuizTest {
protected:
    // The fixture waiting on its start screen, which is put away: the list comes from LoadXml.
    void loadWaiting(const Json& fields) {
        Json f = fields;
        f["startCanvas"] = "@Canvas/StartScreen";
        load(f);
        h.find("Canvas/StartScreen")->setActive(false);
    }

    // Taps answers of the open question, right ones first, until it ends or none can be chosen.
    void answerWhatCan() {
        while (c->timerRunning && current().answers) {
            int i = answerIndex(true);
            if (i < 0) i = answerIndex(false);
            if (i < 0) return;
            ASSERT_TRUE(h.tap("Canvas/Answer" + std::to_string(i)));
        }
    }

    // Plays up to `count` questions of the list now in `questions`: every question opens or the
    // game ends; a question is answered right where it can be, else wrong, else left to time out.
    // Returns how many were asked.
    int playSome(int count) {
        zw::sendMessage(*c->gameObject(), "StartGame");
        int n = 0;
        for (; n < count; ++n) {
            bool opened = h.runUntil([&] { return (c->askingQuestion && c->timerRunning) || c->isGameOver; }, 30);
            EXPECT_TRUE(opened) << "question " << n << " never opened";
            if (!opened || c->isGameOver) break;
            answerWhatCan();
            bool ended = h.runUntil([&] { return !c->timerRunning || c->isGameOver; }, 30);
            EXPECT_TRUE(ended) << "question " << n << " never ended";
            if (!ended) break;
            if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        }
        return n;
    }
};

TEST_F(QuestionListMutation, ADamagedListFailsCleanlyOrPlays) {
    const std::string text = original();
    ASSERT_GT(records(text), 10u);
    for (const Mutation& m : kMutations) {
        SCOPED_TRACE(m.name);
        std::string mutated = m.apply(text);
        ASSERT_NE(mutated, text);
        loadWaiting({{"questions", Json::array({question("before", 10)})}});
        auto before = c->questions;

        std::optional<std::string> problem = c->LoadXml(mutated);
        if (m.outcome == Outcome::Reads) {
            ASSERT_FALSE(problem) << *problem;
        } else {
            ASSERT_TRUE(problem);
            EXPECT_FALSE(problem->empty());
        }
        if (m.outcome == Outcome::Unreadable) {
            EXPECT_EQ(c->questions, before);
            EXPECT_TRUE(c->xmlRecords.empty());
            continue;
        }
        ASSERT_TRUE(c->questions);
        EXPECT_NE(c->questions, before);
        EXPECT_EQ(c->questions->size(), records(mutated));
        EXPECT_EQ(c->xmlRecords.size(), records(mutated));
        if (m.outcome == Outcome::Reads && records(mutated) == 0) {
            // Nothing to ask: the list is never played, and the error screen says so.
            zw::sendMessage(*c->gameObject(), "StartGame");
            h.seconds(1);
            EXPECT_FALSE(c->isGameOver);
            EXPECT_EQ(QuizTest::text("Canvas/XmlErrorScreen/Text"), "Error: Question list is empty");
        } else if (m.outcome == Outcome::Reads) {
            // Three questions, or fewer and an ended game (one bonus level asks only a group).
            const int asked = playSome(3);
            EXPECT_TRUE(asked == 3 || c->isGameOver) << asked;
            EXPECT_EQ(asked > 0, records(mutated) > 0);
        }
    }
}

// One damaged list played further: questions without answers, time or text are asked in turn
// with the sound ones, and the game reaches its end screen.
TEST_F(QuestionListMutation, AListWithDamagedRecordsPlaysToTheEnd) {
    std::string text = original();
    // Three records lose their answers, their time or their text; the pictures are missing.
    size_t at = 0;
    const char* damage[][2] = {{"<Answers>", "<Gone>"},
                               {"</Answers>", "</Gone>"},
                               {"<Time>18</Time>", ""},
                               {"<Question>", "<Q>"},
                               {"</Question>", "</Q>"}};
    for (auto& d : damage) {
        at = text.find(d[0], at);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::strlen(d[0]), d[1]);
    }
    loadWaiting({{"sortQuestions", false}, {"lives", 9}});
    ASSERT_FALSE(c->LoadXml(text));
    const size_t total = c->questions->size();
    zw::sendMessage(*c->gameObject(), "StartGame");
    size_t asked = 0;
    while (h.runUntil([&] { return (c->askingQuestion && c->timerRunning) || c->isGameOver; }, 30) && !c->isGameOver) {
        ++asked;
        if (current().answers) {
            int i = answerIndex(true);
            ASSERT_GE(i, 0);
            ASSERT_TRUE(h.tap("Canvas/Answer" + std::to_string(i)));
        }
        ASSERT_TRUE(h.runUntil([&] { return !c->timerRunning; }, 30));
        if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        ASSERT_LE(asked, total);
    }
    EXPECT_EQ(asked, total);
    h.seconds(1);
    EXPECT_TRUE(h.find("Canvas/VictoryScreen"));
    EXPECT_EQ((*c->players)[0].lives, 9 - 2);  // the record without answers and the one without time ran out
}

}  // namespace
