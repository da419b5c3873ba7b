/*
 * Ties the quiz records and the Category component to scene data by listing their fields under
 * string keys. A question list reaches a Category in two ways: the FieldTraits read at the bottom
 * fills it while a scene loads, and LoadXml fills it later from XML text. Both XML routes end in
 * the shared question-list reader.
 */
#include "quiz/quiz_types.h"

#include "platform/ui/widgets.h"
#include "quiz/xml_reader.h"

namespace Owlery::Types {

namespace {
const zw::Registration<Category> regCategory{"Category"};
}  // namespace

void Answer::describe(zw::TypeBuilder<Answer>& b) {
    b.field("answer", &Answer::answer).field("isCorrect", &Answer::isCorrect);
}

void Question::describe(zw::TypeBuilder<Question>& b) {
    b.field("question", &Question::question)
        .field("image", &Question::image)
        .field("answers", &Question::answers)
        .field("followup", &Question::followup)
        .field("bonus", &Question::bonus)
        .field("time", &Question::time);
}

void Player::describe(zw::TypeBuilder<Player>& b) {
    b.field("name", &Player::name)
        .field("nameText", &Player::nameText)
        .field("score", &Player::score)
        .field("scoreCount", &Player::scoreCount)
        .field("scoreText", &Player::scoreText)
        .field("lives", &Player::lives)
        .field("livesBar", &Player::livesBar)
        .field("color", &Player::color);
}

void Category::describe(zw::TypeBuilder<Category>& b) {
    b.field("categoryName", &Category::categoryName)
        .field("categoryIcon", &Category::categoryIcon)
        .field("categoryColor", &Category::categoryColor)
        .field("questions", &Category::questions)
        .field("alreadyUsed", &Category::alreadyUsed)
        .field("categoryObject", &Category::categoryObject)
        .field("xmlRecords", &Category::xmlRecords)
        .field("index", &Category::index);
    b.op("LoadXml", &Category::LoadXml);
}

std::optional<std::string> Category::LoadXml(const std::string& xmlPath) {
    QuestionXmlOptions options;
    // Followup elements are skipped here, so questions loaded this way keep an empty followup; a
    // list named in scene data is read with the default options and does get them.
    options.readFollowup = false;
    // The reader counts in `index` itself: after three good records it is 3, and after a failure
    // in the third it stays at 2.
    options.counter = &index;
    if (auto problem = readQuestionXml(xmlPath, xmlRecords, questions, options)) return problem->describe();
    return std::nullopt;
}

}  // namespace Owlery::Types

namespace zw {

bool FieldTraits<ListRef<Owlery::Types::Question>>::read(const Json& v, ListRef<Owlery::Types::Question>& out,
                                                         LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return true;
    }
    if (v.is_string()) {
        std::string error;
        // A failed read leaves `out` null, and the reason goes to the load context.
        out = Owlery::readQuestionXmlFile(v.get<std::string>(), &error);
        if (!out) {
            ctx.error(error);
            return false;
        }
        return true;
    }
    // Lists are shared between copied objects, so the array fills a new list instead of the one
    // `out` held.
    out = makeList<Owlery::Types::Question>();
    return FieldTraits<std::vector<Owlery::Types::Question>>::read(v, *out, ctx);
}

}  // namespace zw
