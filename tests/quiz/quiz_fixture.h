#pragma once
// A small quiz scene holding every object the controller looks up (tests/quiz/fixtures), loaded
// through the headless harness with the controller's fields set per test, and helpers that play
// it through taps and frames.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/headless/harness.h"
#include "platform/store/prefs.h"
#include "quiz/game_controller.h"

namespace quiztest {

using Owlery::OWLGameController;
using zw::Json;

inline Json fixtureScene() {
    std::ifstream in(std::string(ZW_TEST_DIR) + "/quiz/fixtures/quiz_fixture.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
}

// A question with `answers` answers "A0".., the ones in `correct` right.
inline Json question(const std::string& text, float bonus, float time = 10, int answers = 4, std::vector<int> correct = {0},
                     const std::string& followup = "") {
    Json q = {{"question", text}, {"bonus", bonus}, {"time", time}};
    if (!followup.empty()) q["followup"] = followup;
    Json list = Json::array();
    for (int i = 0; i < answers; ++i) {
        bool right = std::find(correct.begin(), correct.end(), i) != correct.end();
        list.push_back({{"answer", "A" + std::to_string(i)}, {"isCorrect", right}});
    }
    q["answers"] = list;
    return q;
}

class QuizTest : public ::testing::Test {
protected:
    zw::Harness h;
    zw::RecordingAds* ads = nullptr;
    OWLGameController* c = nullptr;

    void SetUp() override {
        auto recording = std::make_unique<zw::RecordingAds>();
        ads = recording.get();
        zw::setAds(std::move(recording));
        zw::setPrefs(nullptr);
        zw::setAudioOutput(nullptr);
    }
    void TearDown() override {
        zw::setAds(nullptr);
        zw::setPrefs(nullptr);
    }

    // The fixture scene with these controller fields (and optional changes to the scene itself).
    static Json scene(const Json& fields, const std::function<void(Json&)>& edit = {}) {
        Json s = fixtureScene();
        for (auto& o : s["objects"])
            if (o["name"] == "GameController")
                for (auto& comp : o["components"])
                    if (comp["type"] == "OWLGameController")
                        for (auto it = fields.begin(); it != fields.end(); ++it) comp[it.key()] = it.value();
        if (edit) edit(s);
        return s;
    }

    OWLGameController* load(const Json& fields, const std::function<void(Json&)>& edit = {},
                            const std::string& name = "TestScene") {
        h.loadText(scene(fields, edit).dump(), name);
        c = controller();
        h.frame();
        return c;
    }

    OWLGameController* controller() {
        zw::GameObject* gc = h.engine().find("GameController");
        return gc ? gc->getComponent<OWLGameController>() : nullptr;
    }

    // Runs until a question is open (true) or the game has ended.
    bool waitForQuestion(double maxSeconds = 10) {
        h.runUntil([&] { return (c->askingQuestion && c->timerRunning) || c->isGameOver; }, maxSeconds);
        return c->askingQuestion && c->timerRunning && !c->isGameOver;
    }

    const OWLGameController::Question& current() { return (*c->questions)[size_t(c->currentQuestion)]; }

    // The first answer of that kind whose button can still be chosen.
    int answerIndex(bool right) {
        const auto& answers = *current().answers;
        for (size_t i = 0; i < answers.size() && i < c->answerObjects.size(); ++i) {
            auto* b = c->answerObjects[i]->getComponent<zw::Button>();
            if (answers[i].isCorrect == right && b->interactable) return int(i);
        }
        return -1;
    }

    // Taps a right or a wrong answer of the open question.
    void answer(bool right) {
        int i = answerIndex(right);
        ASSERT_GE(i, 0) << "no " << (right ? "right" : "wrong") << " answer";
        ASSERT_TRUE(h.tap("Canvas/Answer" + std::to_string(i)));
    }

    // Goes on past a result: the continue button when it is shown, then waits for the next question.
    bool next() {
        if (h.find("Canvas/QuestionPanel/ButtonContinue")) h.tap("Canvas/QuestionPanel/ButtonContinue");
        return waitForQuestion();
    }

    std::string text(const std::string& path) {
        zw::GameObject* o = h.engine().find(path);
        auto* t = o ? o->getComponent<zw::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }

    int played(const std::string& clip) {
        int n = 0;
        if (auto* rec = zw::recordingAudio())
            for (auto& p : rec->played) n += p.clip == clip;
        return n;
    }
};

}  // namespace quiztest
