#include <string>
#include <vector>

#include "fuzz/targets.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "quiz/xml_reader.h"

namespace zwfuzz {

int questionList(const std::uint8_t* data, std::size_t size) {
    static zw::Engine* context = new zw::Engine;  // the log and the image lookups live in it
    (void)context;
    zw::setLogToStderr(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<zw::XmlNode> records;
    zw::ListRef<Owlery::Types::Question> questions;
    // The controller's reading (follow-ups, four answer buttons), then a category's.
    Owlery::QuestionXmlOptions controller;
    controller.answerButtons = 4;
    Owlery::readQuestionXml(text, records, questions, controller);
    int counter = 0;
    Owlery::QuestionXmlOptions category;
    category.readFollowup = false;
    category.counter = &counter;
    Owlery::readQuestionXml(text, records, questions, category);
    // Walk what was read, as the question cycle would.
    std::size_t total = 0;
    if (questions)
        for (const auto& q : *questions) {
            total += q.question.size() + q.followup.size();
            if (q.answers)
                for (const auto& a : *q.answers) total += a.answer.size() + a.isCorrect;
        }
    for (const zw::XmlNode& r : records) total += r.textContent().size();
    return total == std::size_t(-1);
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::questionList)
