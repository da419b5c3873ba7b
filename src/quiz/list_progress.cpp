#include "quiz/list_progress.h"

#include <cstdio>

#include "platform/web/web_request.h"
#include "quiz/quiz_ui.h"

namespace Owlery {

namespace {

const zw::Registration<OWLListProgress> reg{"OWLListProgress"};

// A size as a player reads it: bytes below a kilobyte, whole KB below a megabyte, MB with one
// decimal above.
std::string sizeText(double bytes) {
    char buf[32];
    if (bytes < 1024.0) std::snprintf(buf, sizeof buf, "%.0f 位元組", bytes);
    else if (bytes < 1024.0 * 1024.0) std::snprintf(buf, sizeof buf, "%.0f KB", bytes / 1024.0);
    else std::snprintf(buf, sizeof buf, "%.1f MB", bytes / (1024.0 * 1024.0));
    return buf;
}

}  // namespace

void OWLListProgress::describe(zw::TypeBuilder<OWLListProgress>& b) {
    b.field("controller", &OWLListProgress::controller).field("label", &OWLListProgress::label);
}

void OWLListProgress::Awake() {
    if (zw::Text* t = textOf(label)) authored_ = t->text;
}

void OWLListProgress::Update() {
    const zw::WebRequest* fetch = controller ? controller->listFetch() : nullptr;
    setText(label,
            fetch && fetch->bytesReceived() > 0 ? progressText(fetch->bytesReceived(), fetch->expectedBytes()) : authored_);
}

// The card goes when the list has come (or failed): the next wait starts from the scene's text.
void OWLListProgress::OnDisable() { setText(label, authored_); }

std::string OWLListProgress::progressText(std::size_t received, long long expected) {
    std::string text = "已收到 " + sizeText(double(received));
    // A server may announce less than it sends: then the size is as unknown as with no announcement.
    if (expected <= 0 || (long long)(received) > expected) return text;
    // Whole percents, rounded down: 100% only once every byte is in.
    return text + "／共 " + sizeText(double(expected)) + "（" + std::to_string((long long)(received)*100 / expected) + "%）";
}

}  // namespace Owlery
