// The quiz game in progress, saved where it settles and taken back on the next start.
//
// The controller's state in a saved game (SavedGame::state): a stage byte (0: the category wheel
// shows, between two categories or before the first; 1: a question is on screen, open or with
// its result), the round's own bytes (Round::write: the order of the questions, the counters,
// the players' scores and lives, the question asked with its answers' order, the time left),
// the players' names, whether the progress row's tabs were built and the colour of each of its
// children (0 as built, 1 right, 2 wrong), the wheel's part (category_selector.cpp; empty in a
// level), and the question and its answers as they were on screen (for the state dump).
//
// Taken back, the scene is set up as usual, the wheel (if any) from its part, and one frame
// later the round is read onto the list it was played on: a level's list as read from its file,
// the wheel's category, a list the player brought, read or fetched again. A list that is not the
// one the game was played on (Round::read checks its fingerprint) drops the saved game, back on
// the start menu with its line. Then the question is shown as it stood, with its wrong picks or
// its result, and the pause screen opens over it, so the player chooses when the clock runs.
#include <algorithm>

#include "components/controller_helpers.h"
#include "menus/pause_menu.h"
#include "platform/core/byte_codec.h"
#include "platform/core/dump_sections.h"
#include "platform/core/log.h"
#include "platform/core/numbers.h"
#include "quiz/category_selector.h"
#include "quiz/custom_list.h"
#include "quiz/game_controller.h"
#include "quiz/quiz_ui.h"

namespace Owlery {

namespace {

enum Stage : std::uint8_t { kAtTheWheel = 0, kQuestion = 1 };
enum TabMark : std::uint8_t { kTabAsBuilt = 0, kTabRight = 1, kTabWrong = 2 };

std::uint8_t tabMark(zw::GameObject* tab) {
    auto* image = tab ? tab->getComponent<zw::Image>() : nullptr;
    if (!image) return kTabAsBuilt;
    const zw::Color c = image->color;
    if (c.r == 0 && c.g == 1 && c.b == 0 && c.a == 1) return kTabRight;
    if (c.r == 1 && c.g == 0 && c.b == 0 && c.a == 1) return kTabWrong;
    return kTabAsBuilt;
}

struct QuizState {
    std::uint8_t stage = kQuestion;
    std::string round;
    std::vector<std::string> names;
    bool tabsBuilt = false;
    std::vector<std::uint8_t> tabs;
    std::string wheel;
    std::string question;
    std::vector<std::string> answers;

    std::string write() const {
        zw::ByteWriter o;
        o.byte(stage);
        o.text(round);
        o.texts(names);
        o.byte(tabsBuilt);
        o.varint(tabs.size());
        for (std::uint8_t t : tabs) o.byte(t);
        o.text(wheel);
        o.text(question);
        o.texts(answers);
        return std::move(o.s);
    }
    static std::optional<QuizState> read(std::string_view bytes) {
        zw::ByteReader in{bytes};
        QuizState s;
        s.stage = in.byte();
        s.round = in.text();
        s.names = in.texts();
        s.tabsBuilt = in.byte() != 0;
        s.tabs.resize(in.count());
        for (std::uint8_t& t : s.tabs) t = in.byte();
        s.wheel = in.text();
        s.question = in.text();
        s.answers = in.texts();
        if (!in.done() || s.stage > kQuestion) return std::nullopt;
        return s;
    }
};

OWLCategorySelector* wheelOfScene() {
    std::vector<OWLCategorySelector*> all = zw::engine().findComponents<OWLCategorySelector>(true);
    return all.empty() ? nullptr : all.front();
}

}  // namespace

void OWLGameController::beginSaving() {
    if (saving_) return;
    discardSavedGame();
    saving_ = true;
    saves_ = 0;
}

void OWLGameController::DiscardSavedGame() {
    if (!saving_) return;
    saving_ = false;
    discardSavedGame();
}

bool OWLGameController::wheelGoesOn() const {
    const OWLCategorySelector* wheel = wheelOfScene();
    return wheel && wheel->currentCategory < wheel->categoriesToVictory &&
           wheel->currentCategory < int(wheel->categories.size());
}

void OWLGameController::endOfGame() {
    if (wheelGoesOn()) return;
    DiscardSavedGame();
}

const std::string* OWLGameController::wheelToResume() const { return resume_ ? &resumeWheel_ : nullptr; }

void OWLGameController::SaveGame() {
    if (!saving_ || resume_) return;
    toRound();
    OWLCategorySelector* wheel = wheelOfScene();
    QuizState s;
    s.stage = wheel && wheel->gameObject()->activeInHierarchy() ? kAtTheWheel : kQuestion;
    s.round = round_.write();
    if (players)
        for (const Player& p : *players) s.names.push_back(p.name);
    s.tabsBuilt = progressObject && progressTabObject;
    if (s.tabsBuilt)
        for (int i = 0; i < progressObject->childCount(); ++i) s.tabs.push_back(tabMark(progressObject->child(i)));
    if (wheel) s.wheel = wheel->savedPart();
    if (const Question* q = s.stage == kQuestion ? currentQuestionRecord() : nullptr) {
        s.question = q->question;
        if (q->answers)
            for (const Answer& a : *q->answers) s.answers.push_back(a.answer);
    }

    SavedGame g;
    g.kind = wheel ? SavedGame::Kind::Wheel : SavedGame::Kind::Quiz;
    g.scene = engine().sceneName();
    if (engine().findComponent<OWLCustomList>()) g.list = OWLCustomList::chosen();
    // 「生活常識 第 4 題」: the level's title and the question on screen, counted from 1.
    zw::GameObject* titleLabel = engine().find("Canvas/LevelTitle");
    g.title = titleLabel && textOf(titleLabel) ? textOf(titleLabel)->text : engine().sceneName();
    if (wheel) g.title += " " + wheel->categoryInPlay(s.stage == kAtTheWheel);
    const int asked = questionLimit > 0 ? std::min(questionLimitCount, questionLimit) : int(round_.history.size());
    if (s.stage == kQuestion && asked > 0) g.title += " 第 " + zw::formatInt(asked) + " 題";
    g.serial = ++saves_;
    g.state = s.write();
    storeSavedGame(g);
}

zw::Task OWLGameController::Resume() {
    const SavedGame game = *resume_;
    std::optional<QuizState> saved = QuizState::read(game.state);
    resumeWheel_ = saved ? saved->wheel : std::string();
    if (startCanvas) startCanvas->setActive(game.kind == SavedGame::Kind::Wheel);
    // The wheel takes its part at its set-up, in this frame.
    co_await zw::NextFrame();
    OWLCategorySelector* wheel = wheelOfScene();
    // What cannot go on as it was goes, and the start menu says so.
    auto drop = [&](const std::string& line, const std::string& why) {
        resume_.reset();
        dropResume(line, why);
        engine().loadScene(kStartMenuScene);
    };
    if (!saved) {
        drop(droppedLine(SavedGame::Problem::Damaged), "its quiz state does not read");
        co_return;
    }
    if (game.kind == SavedGame::Kind::Wheel && (!wheel || !wheel->resumed())) {
        drop(kListChangedLine, "the scene's categories are not those it was played with");
        co_return;
    }

    if (!xmlWebAddress.empty()) {
        // Fetched again: the run's copy may have been played already, in another order.
        questionsFromWeb(xmlWebAddress) = zw::makeList<Question>();
        co_await takeWebList();
        // Nothing came: the error screen says why, and the game stays saved for another try.
        if (!listReady_) {
            resume_.reset();
            co_return;
        }
    }
    zw::ListRef<Question> list = saved->stage == kQuestion && wheel ? wheel->listInPlay() : questions;
    std::string why;
    std::optional<Round> read = Round::read(saved->round, list, &why);
    if (!read) {
        drop(why == Round::kAnotherList ? kListChangedLine : droppedLine(SavedGame::Problem::Damaged), why);
        co_return;
    }
    if (startCanvas) startCanvas->setActive(saved->stage == kAtTheWheel);

    // The rules it was played by, which the fields hand to the round at every step.
    const RoundRules& rules = read->rules;
    playInTurns = rules.playInTurns;
    lives = rules.lives;
    maximumMistakes = rules.maximumMistakes;
    bonusLoss = rules.bonusLoss;
    firstQuestion = rules.firstQuestion;
    randomizeQuestions = rules.randomizeQuestions;
    sortQuestions = rules.sortQuestions;
    randomizeAnswers = rules.randomizeAnswers;
    timeFactor = rules.timeFactor;

    // The players' rows as the start screen's number set them up, then their names and the
    // round's scores and lives, shown where they had come to rest.
    SetNumberOfPlayers(float(read->numberOfPlayers));
    round_ = std::move(*read);
    fromRound();
    const int slots = players ? int(players->size()) : 0;
    for (int i = 0; i < slots; ++i) {
        Player& p = (*players)[size_t(i)];
        if (i < int(saved->names.size())) p.name = saved->names[size_t(i)];
        if (i >= numberOfPlayers) continue;
        p.score = i < int(round_.players.size()) ? round_.players[size_t(i)].shown : 0.0f;
        if (p.scoreText) setText(p.scoreText, zw::formatPoints(p.score));
        if (auto* label = p.nameText ? textOf(p.nameText) : nullptr) label->text = p.name;
        if (p.livesBar) {
            zw::GameObject* bar = p.livesBar->gameObject();
            bar->setSizeDelta({p.lives * livesBarWidth, bar->sizeDelta().y});
        }
    }
    if (playersObject && currentPlayerRecord() && currentPlayerRecord()->nameText)
        playersObject->setAnchoredPosition({-200.0f * float(currentPlayer) - 100.0f, playersObject->anchoredPosition().y});

    if (saved->tabsBuilt) {
        zw::GameObject* row = engine().find("ProgressObject");
        showProgressRow(row, row ? engine().find("ProgressObject/Text") : nullptr);
        if (progressObject) {
            for (int i = 0; i < progressObject->childCount() && i < int(saved->tabs.size()); ++i)
                if (saved->tabs[size_t(i)] != kTabAsBuilt)
                    setImageColor(progressObject->child(i), saved->tabs[size_t(i)] == kTabRight ? zw::Color{0, 1, 0, 1}
                                                                                                : zw::Color{1, 0, 0, 1});
            if (progressTabObject)
                progressObject->setAnchoredPosition({progressTabSize * (0.5f - float(questionLimitCount)),
                                                     progressObject->anchoredPosition().y});
        }
    }
    if (questionLimit > 0 && progressTextObject)
        setText(progressTextObject, zw::formatInt(questionLimitCount) + "/" + zw::formatInt(questionLimit));

    if (saved->stage == kQuestion) {
        showQuestion(false);
        for (int i : round_.wrongPicks)
            if (i >= 0 && i < int(answerObjects.size())) {
                if (auto* b = answerObjects[size_t(i)]->getComponent<zw::Button>()) b->interactable = false;
                showChild(answerObjects[size_t(i)], "MarkWrong", true);
            }
        if (!askingQuestion) showResult();
        UpdateTime();
        if (isGameOver) StartCoroutine(round_.ending == RoundEnding::Victory ? Victory(0) : GameOver(1));
    }

    saving_ = true;
    saves_ = game.serial;
    resume_.reset();
    if (auto* pause = engine().findComponent<OWLPauseMenu>()) pause->Open();
    else SaveGame();
}

nlohmann::ordered_json describeSavedQuiz(std::string_view state) {
    using J = nlohmann::ordered_json;
    std::optional<QuizState> s = QuizState::read(state);
    std::optional<Round> r = s ? Round::peek(s->round) : std::nullopt;
    if (!r) return J{{"problem", "damaged"}};
    J players = J::array();
    for (int i = 0; i < r->numberOfPlayers && i < int(r->players.size()); ++i) {
        const RoundPlayer& p = r->players[size_t(i)];
        players.push_back({{"name", i < int(s->names.size()) ? s->names[size_t(i)] : ""},
                           {"score", zw::dumpNumber(p.score)},
                           {"shown", zw::dumpNumber(p.shown)},
                           {"lives", zw::dumpNumber(p.lives)}});
    }
    const char* endings[] = {"none", "gameOver", "victory"};
    return J{{"stage", s->stage == kQuestion ? "question" : "wheel"},
             {"question", s->question},
             {"answers", s->answers},
             {"questionIndex", r->currentQuestion},
             {"asked", r->questionLimitCount},
             {"history", r->history.size()},
             {"asking", r->askingQuestion},
             {"timerRunning", r->timerRunning},
             {"timeLeft", zw::dumpNumber(r->timeLeft)},
             {"bonus", zw::dumpNumber(r->bonus)},
             {"mistakes", r->mistakeCount},
             {"wrongPicks", r->wrongPicks},
             {"currentPlayer", r->currentPlayer},
             {"players", std::move(players)},
             {"ending", endings[size_t(r->ending)]}};
}

}  // namespace Owlery
