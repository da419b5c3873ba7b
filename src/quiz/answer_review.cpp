/*
 * Builds the review list from the game controller's question history. Show() finds the controller
 * by tag, clears the old rows, copies the template once per history entry and has fillRow() write
 * the texts and marks. The same test of the last pick decides a row's mark, its ink and its share
 * of the total, so these agree.
 */
#include "quiz/answer_review.h"

#include "components/alive.h"
#include "components/controller_helpers.h"
#include "platform/core/engine.h"
#include "platform/core/numbers.h"
#include "platform/ui/widgets.h"
#include "quiz/game_controller.h"
#include "quiz/quiz_ui.h"

namespace Owlery {

namespace {
const zw::Registration<OWLAnswerReview> reg{"OWLAnswerReview"};

constexpr zw::Color kRightInk{0.1f, 0.525f, 0.3f, 1};
constexpr zw::Color kWrongInk{0.85f, 0.23f, 0.25f, 1};

// Puts the separator only between parts: "A" and "B" give "A、B", and an empty list gives an empty
// string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "、") + p;
    return out;
}

// Compares the whole answer text exactly, so a difference in case or spacing counts as wrong.
bool isRight(const AskedQuestion& q, const std::string& pick) {
    for (const std::string& r : q.rightAnswers)
        if (pick == r) return true;
    return false;
}

// Right when the last answer picked was one of the right ones (a wrong pick before it cost bonus).
bool answeredRight(const AskedQuestion& q) { return !q.picked.empty() && isRight(q, q.picked.back()); }
}  // namespace

// The strings are written out separately from the members, so renaming a member does not change
// the name it is registered under.
void OWLAnswerReview::describe(zw::TypeBuilder<OWLAnswerReview>& b) {
    b.field("reviewScreen", &OWLAnswerReview::reviewScreen)
        .field("content", &OWLAnswerReview::content)
        .field("rowTemplate", &OWLAnswerReview::rowTemplate)
        .field("summary", &OWLAnswerReview::summary)
        .field("closeButton", &OWLAnswerReview::closeButton)
        .field("gameControllerTag", &OWLAnswerReview::gameControllerTag);
    b.op("Show", &OWLAnswerReview::Show).op("Hide", &OWLAnswerReview::Hide);
}

int OWLAnswerReview::rowCount() const {
    int n = 0;
    if (content)
        for (zw::GameObject* child : content->children()) n += child != rowTemplate && !child->destroyed();
    return n;
}

void OWLAnswerReview::Show() {
    zw::GameObject* target = gameControllerTag.empty() ? nullptr : engine().findWithTag(gameControllerTag);
    const OWLGameController* controller = target ? target->getComponent<OWLGameController>() : nullptr;
    // Leaves before anything is touched, so an earlier review stays as it was when one of these is
    // missing.
    if (!controller || !reviewScreen || !content || !rowTemplate) return;

    for (zw::GameObject* child : content->children())
        if (child != rowTemplate) {
            child->setActive(false);  // out of the layout at once; it goes at the end of the frame
            engine().destroy(child);
        }
    // Hidden here whatever state it was in; each copy is switched on by itself below.
    rowTemplate->setActive(false);

    const auto& history = controller->round().history;
    const bool severalPlayers = controller->numberOfPlayers > 1;
    int right = 0;
    for (size_t i = 0; i < history.size(); ++i) {
        zw::GameObject* row = engine().instantiate(*rowTemplate, content);
        // Names count from 1, like the number shown in the row: index 0 becomes "Row1".
        row->name = "Row" + zw::formatInt(int(i) + 1);
        row->setActive(true);
        fillRow(*row, int(i) + 1, history[i], severalPlayers, *controller);
        right += answeredRight(history[i]);
    }
    // With 7 of 10 right this reads "答對 7 / 10 題"; an empty history gives 0 / 0.
    setText(summary, "答對 " + zw::formatInt(right) + " / " + zw::formatInt(int(history.size())) + " 題");

    reviewScreen->setActive(true);
    // Drops the vertical scroll offset left from an earlier viewing and keeps the horizontal
    // position.
    content->setAnchoredPosition({content->anchoredPosition().x, 0});
    // Keys and gamepads start on the close button; a finger gets no focus ring.
    if (zw::EventSystem* events = zw::EventSystem::current())
        events->SetSelectedGameObject(controller->keyboardControls && alive(closeButton) ? closeButton : nullptr);
}

void OWLAnswerReview::Hide() {
    // The rows stay in place until the next Show() replaces them.
    if (reviewScreen) reviewScreen->setActive(false);
}

// Writes one history entry into a fresh copy of the template; `number` is the 1-based position
// shown to the player.
void OWLAnswerReview::fillRow(zw::GameObject& row, int number, const AskedQuestion& asked, bool severalPlayers,
                              const OWLGameController& controller) const {
    // False when nothing was picked, so an unanswered question is marked wrong.
    const bool ok = answeredRight(asked);
    setChildText(&row, "Number/Text", zw::formatInt(number));
    setChildText(&row, "Question", asked.question);

    // With more than one pick, each says how it went; a single one is told by the row's mark.
    std::vector<std::string> picked;
    // A timeout counts as an entry: "A" picked wrongly before time ran out makes 1 + 1 = 2 and
    // reads "A（錯）、超時". A single pick "A" stays plain.
    const bool several = asked.picked.size() + (asked.timedOut ? 1 : 0) > 1;
    for (const std::string& p : asked.picked) picked.push_back(several ? p + (isRight(asked, p) ? "（對）" : "（錯）") : p);
    if (asked.timedOut) picked.push_back("超時");
    std::string who = "你的答案：";
    // The player index is checked against the list before use; outside it, the row keeps the
    // general "你的答案：".
    if (severalPlayers && controller.players && asked.player >= 0 && asked.player < int(controller.players->size()))
        who = (*controller.players)[size_t(asked.player)].name + " 的答案：";
    // Reached with an empty list only when there was neither a pick nor a timeout.
    setChildText(&row, "Picked", who + (picked.empty() ? std::string("沒有作答") : joined(picked)));
    if (auto* label = textOf(row.find("Picked"))) label->color = ok ? kRightInk : kWrongInk;

    setChildText(&row, "Right", "正確答案：" + joined(asked.rightAnswers));
    setChildText(&row, "Followup", asked.followup);
    // Both marks are set on each row, so exactly one shows whatever the template had switched on.
    showChild(&row, "MarkRight", ok);
    showChild(&row, "MarkWrong", !ok);
}

}  // namespace Owlery
