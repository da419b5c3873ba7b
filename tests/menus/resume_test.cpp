// A game in progress goes on after the game is closed: the start menu offers it, its scene takes
// it back as it stood under the pause screen, and what cannot go on is dropped with one line.
// Each run of the game is a context of its own on one store file, as a restart is.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "matching/game_controller.h"
#include "menus/saved_game.h"
#include "platform/core/byte_codec.h"
#include "platform/headless/harness.h"
#include "platform/store/file_prefs.h"
#include "platform/ui/widgets.h"
#include "quiz/custom_list.h"
#include "quiz/game_controller.h"

namespace fs = std::filesystem;
using namespace zw;
using Owlery::OWLGameController;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zw-resume-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string textAt(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    auto* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<no " + path + ">";
}

bool interactable(Harness& h, const std::string& path) {
    GameObject* o = h.find(path);
    auto* b = o ? o->getComponent<Button>() : nullptr;
    return b && b->interactable;
}

// One run of the game on the store file, from the scene given, as the player starts it.
struct GameRun {
    Harness h;
    explicit GameRun(const std::string& store, const std::string& scene = "ZW_StartMenu") {
        setLogToStderr(false);
        setPrefs(std::make_unique<FilePrefs>(store));
        EXPECT_TRUE(h.load(scene));
        h.frames(3);
    }
    OWLGameController* quiz() { return h.engine().findComponent<OWLGameController>(); }
    // The answer button of a right (or a wrong) answer of the question on screen.
    std::string answer(bool right) {
        OWLGameController* c = quiz();
        const auto& q = (*c->questions)[size_t(c->currentQuestion)];
        for (size_t i = 0; i < q.answers->size(); ++i)
            if ((*q.answers)[i].isCorrect == right) return "Canvas/Answer" + std::to_string(i);
        return "";
    }
    void startLevel() {
        ASSERT_TRUE(h.tap("Canvas/StartScreen/ButtonStart"));
        ASSERT_TRUE(h.runUntil([&] { return quiz()->askingQuestion && quiz()->timerRunning; }, 10));
    }
    // On to the next question, through the continue button where the result waits for it.
    void nextQuestion() {
        ASSERT_TRUE(h.runUntil([&] {
            if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
            return quiz()->askingQuestion && quiz()->timerRunning;
        }, 10));
    }
    // From the start menu, through its entry 「繼續上次的遊戲」, into the game under its pause screen.
    void resume() {
        ASSERT_TRUE(h.tap("Canvas/Buttons/ResumeButton"));
        ASSERT_TRUE(h.runUntil([&] { return h.engine().sceneName() != "ZW_StartMenu" && h.engine().timeScale() == 0; }, 10));
        h.frames(2);
    }
    std::optional<SavedGame> saved() { return loadSavedGame(); }
};

// A question list file of `n` questions, the first answer right; `tag` changes every text.
void writeList(const std::string& path, int n, const std::string& tag = "") {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Questions>\n";
    for (int i = 1; i <= n; ++i)
        out << "<record><Question>問題" << tag << i << "</Question><Answers><Answer IsCorrect=\"true\">對" << i
            << "</Answer><Answer IsCorrect=\"false\">錯" << i << "</Answer></Answers><Bonus>100</Bonus>"
            << "<Time>20</Time></record>\n";
    out << "</Questions>\n";
}

}  // namespace

TEST(SavedGameRecord, ReadsBackWhatWasWrittenAndNeverACutChangedOrForeignRecord) {
    SavedGame g;
    g.kind = SavedGame::Kind::Matching;
    g.scene = "ZW_GameImageImageH";
    g.list = "/題目/動物.xml";
    g.title = "配對遊戲 困難 第 2 關";
    g.serial = 300;
    g.state = std::string("\0\x01state", 7);
    const std::string bytes = g.write();
    std::optional<SavedGame> back = SavedGame::read(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, g.kind);
    EXPECT_EQ(back->scene, g.scene);
    EXPECT_EQ(back->list, g.list);
    EXPECT_EQ(back->title, g.title);
    EXPECT_EQ(back->serial, g.serial);
    EXPECT_EQ(back->state, g.state);

    SavedGame::Problem problem = SavedGame::Problem::None;
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(SavedGame::read(bytes.substr(0, n), &problem)) << "cut to " << n;
        EXPECT_EQ(problem, SavedGame::Problem::Damaged) << "cut to " << n;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string changed = bytes;
        changed[at] = char(changed[at] ^ 0x10);
        EXPECT_FALSE(SavedGame::read(changed, &problem)) << "byte " << at;
        EXPECT_EQ(problem, SavedGame::Problem::Damaged) << "byte " << at;
    }
    // Sound records of another layout, or written by another version of the game.
    auto sealed = [](std::uint64_t layout, const std::string& version) {
        ByteWriter o;
        o.s = "ZWSG";
        o.varint(layout);
        o.text(version);
        o.byte(1);
        for (const char* t : {"ZW_Game1", "", "生活常識 第 1 題"}) o.text(t);
        o.varint(1);
        o.text("");
        o.seal();
        return o.s;
    };
    ASSERT_TRUE(SavedGame::read(sealed(1, SavedGame::versionOfThisBuild())));
    for (const std::string& other : {sealed(2, SavedGame::versionOfThisBuild()), sealed(1, "0.9.0")}) {
        EXPECT_FALSE(SavedGame::read(other, &problem));
        EXPECT_EQ(problem, SavedGame::Problem::OtherVersion);
    }
}

// Level 1: one right answer, then a wrong pick on the second question and two seconds of its
// clock. The next start offers it by name; taken back, it stands as it was under the pause,
// and goes on from there.
TEST(Resume, AQuizLevelGoesOnFromTheQuestionAsItStood) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    std::string question, wrong;
    std::vector<std::string> answers;
    float timeLeft = 0, score = 0;
    {
        GameRun run(store, "ZW_Game1");
        EXPECT_FALSE(run.saved());  // nothing before the game begins
        run.startLevel();
        ASSERT_TRUE(run.h.tap(run.answer(true)));
        run.nextQuestion();
        wrong = run.answer(false);
        ASSERT_TRUE(run.h.tap(wrong));
        run.h.seconds(2);
        question = textAt(run.h, "Canvas/QuestionPanel/Text");
        for (int i = 0; i < 4; ++i) answers.push_back(textAt(run.h, "Canvas/Answer" + std::to_string(i) + "/Text"));
        std::optional<SavedGame> saved = run.saved();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->title, "生活常識 第 2 題");
        timeLeft = run.quiz()->timeLeft;
        score = (*run.quiz()->players)[0].scoreCount;
        EXPECT_GT(score, 0);
        // The window goes out of sight: the pause opens, and the game is saved as it is now.
        run.h.setHidden(true);
        run.h.frames(2);
        run.h.setHidden(false);
        timeLeft = run.quiz()->timeLeft;
    }
    GameRun run(store);
    ASSERT_TRUE(run.h.find("Canvas/Buttons/ResumeButton"));
    EXPECT_EQ(textAt(run.h, "Canvas/Buttons/ResumeButton/GameName"), "生活常識 第 2 題");
    EXPECT_FALSE(run.h.find("Canvas/Subtitle"));
    run.resume();
    EXPECT_EQ(run.h.engine().sceneName(), "ZW_Game1");
    EXPECT_TRUE(run.h.find("PauseScreen"));
    EXPECT_FALSE(run.h.find("Canvas/StartScreen"));
    EXPECT_EQ(textAt(run.h, "Canvas/QuestionPanel/Text"), question);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(textAt(run.h, "Canvas/Answer" + std::to_string(i) + "/Text"), answers[size_t(i)]);
    EXPECT_FALSE(interactable(run.h, wrong));
    EXPECT_TRUE(run.h.find(wrong + "/MarkWrong"));
    EXPECT_EQ(run.quiz()->timeLeft, timeLeft);
    EXPECT_EQ((*run.quiz()->players)[0].scoreCount, score);
    EXPECT_EQ(textAt(run.h, "Canvas/TimerIcon/Text"), std::to_string(int(std::nearbyint(timeLeft))));

    // The clock stands until 繼續; then the right answer pays the bonus halved by the wrong pick.
    run.h.seconds(1);
    EXPECT_EQ(run.quiz()->timeLeft, timeLeft);
    ASSERT_TRUE(run.h.tap("PauseScreen/ButtonContinue"));
    run.h.seconds(1);
    EXPECT_LT(run.quiz()->timeLeft, timeLeft);
    const float bonus = run.quiz()->bonus;
    ASSERT_TRUE(run.h.tap(run.answer(true)));
    EXPECT_EQ((*run.quiz()->players)[0].scoreCount, score + bonus);
    EXPECT_EQ(run.saved()->title, "生活常識 第 2 題");
}

// What the player does with a game decides whether it is offered again.
TEST(Resume, LeavingRestartingOrFinishingAGameDiscardsItAndStartingAnotherReplacesIt) {
    struct Case {
        const char* name;
        std::function<void(GameRun&)> then;
        std::optional<std::string> scene;  // of the game offered afterwards, if any
    };
    const Case cases[] = {
        {"主選單 from the pause", [](GameRun& r) { r.h.key(Key::Escape), r.h.tap("PauseScreen/ButtonMenu"), r.h.seconds(1); }, {}},
        {"重新開始 from the pause", [](GameRun& r) { r.h.key(Key::Escape), r.h.tap("PauseScreen/ButtonRestart"), r.h.seconds(1); }, {}},
        {"the pause's 繼續", [](GameRun& r) { r.h.key(Key::Escape), r.h.tap("PauseScreen/ButtonContinue"); }, "ZW_CustomList"},
        {"the game won",
         [](GameRun& r) {
             r.h.tap(r.answer(true));
             r.h.tap("Canvas/QuestionPanel/ButtonContinue");
             r.h.seconds(3);
             EXPECT_TRUE(r.h.find("Canvas/VictoryScreen"));
         },
         {}},
        {"a matching game started",
         [](GameRun& r) {
             r.h.load("ZW_GameImageImageE");
             r.h.frames(2);
         },
         "ZW_GameImageImageE"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        const std::string store = dir.file("prefs.sqlite");
        writeList(dir.file("one.xml"), 1);
        {
            GameRun run(store, "ZW_StartMenu");
            std::string why;
            ASSERT_TRUE(Owlery::OWLCustomList::choose(dir.file("one.xml"), why)) << why;
            ASSERT_TRUE(run.h.load("ZW_CustomList"));
            run.h.frames(2);
            run.startLevel();
            ASSERT_TRUE(run.saved());
            EXPECT_EQ(run.saved()->list, fs::canonical(dir.file("one.xml")).string());
            k.then(run);
        }
        GameRun run(store);
        std::optional<SavedGame> offered = run.saved();
        EXPECT_EQ(offered ? std::optional<std::string>(offered->scene) : std::nullopt, k.scene);
        EXPECT_EQ(run.h.find("Canvas/Buttons/ResumeButton") != nullptr, k.scene.has_value());
    }
}

// Each thing that keeps a game from going on as it was drops it: its one line stands on the start
// menu, in the entry's place, and the game is never played.
TEST(Resume, WhatCannotGoOnIsDroppedWithItsLineOnTheStartMenu) {
    struct Case {
        const char* name;
        std::function<void(TempDir&, const std::string& store)> harm;
        const char* line;
    };
    auto editRecord = [](const std::string& store, const std::function<void(std::string&)>& edit) {
        Engine context;
        FilePrefs p(store);
        std::string bytes = p.getBytes(kSavedGameKey).value_or("");
        edit(bytes);
        p.setBytes(kSavedGameKey, bytes);
    };
    const Case cases[] = {
        {"a damaged record", [&](TempDir&, const std::string& s) { editRecord(s, [](std::string& b) { b[b.size() / 2] ^= 1; }); },
         "上次的遊戲無法繼續：紀錄已損壞"},
        {"a cut record", [&](TempDir&, const std::string& s) { editRecord(s, [](std::string& b) { b.resize(b.size() - 3); }); },
         "上次的遊戲無法繼續：紀錄已損壞"},
        {"a record of another version",
         [&](TempDir&, const std::string& s) {
             editRecord(s, [](std::string& b) {
                 const std::string ours = SavedGame::versionOfThisBuild();
                 b.replace(b.find(ours), ours.size(), std::string(ours.size(), '9'));
                 b.resize(b.size() - 4);
                 b.append(4, '\0');
                 const std::uint32_t crc = crc32(std::string_view(b).substr(0, b.size() - 4));
                 for (int i = 0; i < 4; ++i) b[b.size() - 4 + size_t(i)] = char(crc >> (8 * i));
             });
         },
         "上次的遊戲無法繼續：紀錄來自另一個版本的遊戲"},
        {"a list changed since", [](TempDir& d, const std::string&) { writeList(d.file("list.xml"), 3, "改"); },
         "上次的遊戲無法繼續：題目已經改變"},
        {"a list that is gone", [](TempDir& d, const std::string&) { fs::remove(d.file("list.xml")); },
         "上次的遊戲無法繼續：題目檔案讀不到了"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempDir dir;
        const std::string store = dir.file("prefs.sqlite");
        writeList(dir.file("list.xml"), 3);
        {
            GameRun run(store);
            std::string why;
            ASSERT_TRUE(Owlery::OWLCustomList::choose(dir.file("list.xml"), why)) << why;
            ASSERT_TRUE(run.h.load("ZW_CustomList"));
            run.h.frames(2);
            run.startLevel();
            ASSERT_TRUE(run.saved());
        }
        k.harm(dir, store);
        GameRun run(store);
        if (run.h.find("Canvas/Buttons/ResumeButton")) {
            ASSERT_TRUE(run.h.tap("Canvas/Buttons/ResumeButton"));
            run.h.seconds(2);
        }
        EXPECT_EQ(run.h.engine().sceneName(), "ZW_StartMenu");
        EXPECT_FALSE(run.h.find("Canvas/Buttons/ResumeButton"));
        EXPECT_TRUE(run.h.find("Canvas/Resume/Notice"));
        EXPECT_EQ(textAt(run.h, "Canvas/Resume/Notice"), k.line);
        EXPECT_FALSE(run.saved());
        EXPECT_FALSE(hasSavedGame());
        // Said once: the next visit of the start menu shows the subtitle again.
        ASSERT_TRUE(run.h.load("ZW_StartMenu"));
        run.h.frames(2);
        EXPECT_FALSE(run.h.find("Canvas/Resume/Notice"));
        EXPECT_TRUE(run.h.find("Canvas/Subtitle"));
    }
}

// The matching board after three picks (a pair found, a wrong pair, one card picked) comes back
// card for card: the same cards in the same places, the pair found, the card picked.
TEST(Resume, AMatchingBoardComesBackCardForCard) {
    TempDir dir;
    const std::string store = dir.file("prefs.sqlite");
    auto order = [](Harness& h, const char* group) {
        std::vector<std::string> names;
        for (GameObject* c : h.find(group)->children())
            if (c->activeSelf()) names.push_back(c->name);
        return names;
    };
    std::vector<std::string> first, second;
    float score = 0;
    std::string picked;
    {
        GameRun run(store, "ZW_GameImageImageE");
        first = order(run.h, "Canvas/FirstGroup");
        second = order(run.h, "Canvas/SecondGroup");
        ASSERT_GE(first.size(), 3u);
        ASSERT_TRUE(run.h.tap("Canvas/FirstGroup/" + first[0]));
        ASSERT_TRUE(run.h.tap("Canvas/SecondGroup/" + first[0]));
        ASSERT_TRUE(run.h.tap("Canvas/FirstGroup/" + first[1]));
        ASSERT_TRUE(run.h.tap("Canvas/SecondGroup/" + first[2]));
        picked = first[2];
        ASSERT_TRUE(run.h.tap("Canvas/FirstGroup/" + picked));
        run.h.seconds(1);
        auto* c = run.h.engine().findComponent<Elkwood::ELKGameController>();
        score = c->score;
        EXPECT_GT(score, 0);
        EXPECT_EQ(run.saved()->title, "配對遊戲 簡單 第 1 關");
    }
    GameRun run(store);
    EXPECT_EQ(textAt(run.h, "Canvas/Buttons/ResumeButton/GameName"), "配對遊戲 簡單 第 1 關");
    run.resume();
    EXPECT_EQ(run.h.engine().sceneName(), "ZW_GameImageImageE");
    EXPECT_TRUE(run.h.find("Canvas/PauseCanvas"));
    EXPECT_EQ(order(run.h, "Canvas/FirstGroup"), first);
    EXPECT_EQ(order(run.h, "Canvas/SecondGroup"), second);
    EXPECT_FALSE(interactable(run.h, "Canvas/FirstGroup/" + first[0]));
    EXPECT_FALSE(interactable(run.h, "Canvas/SecondGroup/" + first[0]));
    Elkwood::ELKGameController* c = run.h.engine().findComponents<Elkwood::ELKGameController>(true).front();
    EXPECT_EQ(c->score, score);
    ASSERT_FALSE(c->firstOfPair);
    EXPECT_EQ(c->firstObject, run.h.engine().find("Canvas/FirstGroup/" + picked));
    // Going on, the picked card's partner makes a pair.
    ASSERT_TRUE(run.h.tap("Canvas/PauseCanvas/Panel/Resume"));
    ASSERT_TRUE(run.h.tap("Canvas/SecondGroup/" + picked));
    EXPECT_EQ(c->score, score + c->bonusPerLevel);
}
