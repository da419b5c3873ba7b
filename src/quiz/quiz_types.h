#pragma once
// The quiz's records (a question with its answers, a player slot) and the Category component,
// plus how a question list is written in scene data: a JSON array of question objects, or the
// name of a question-list XML file below the asset folder ("questions/ZW_Game7.xml").
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/ui/sprite.h"
#include "platform/xml/xml.h"

namespace zw {
class Image;
}

namespace Owlery::Types {

struct Answer {
    std::string answer;  // empty when the list gave no text
    bool isCorrect = false;
    static void describe(zw::TypeBuilder<Answer>& b);
};

struct Question {
    std::string question;
    zw::SpriteRef image;
    zw::ListRef<Answer> answers;  // null: the question has no answer list
    std::string followup;
    float bonus = 0;
    float time = 0;
    static void describe(zw::TypeBuilder<Question>& b);
};

struct Player {
    std::string name = "Player 1";
    zw::GameObject* nameText = nullptr;
    float score = 0;       // as displayed; -1 marks a slot not in play
    float scoreCount = 0;  // earned; `score` runs up to it
    zw::GameObject* scoreText = nullptr;
    float lives = 3;
    zw::Image* livesBar = nullptr;
    zw::Color color{0, 0, 0, 0};
    static void describe(zw::TypeBuilder<Player>& b);
};

// One category of the category wheel, with its own question list.
class Category : public zw::Component {
public:
    std::string categoryName;
    zw::SpriteRef categoryIcon;
    zw::Color categoryColor{0, 0, 0, 0};
    zw::ListRef<Question> questions;
    bool alreadyUsed = false;
    zw::GameObject* categoryObject = nullptr;
    std::vector<zw::XmlNode> xmlRecords;
    int index = 0;

    static void describe(zw::TypeBuilder<Category>& b);

    // Fills `questions` from question-list XML text (the argument is the document, not a path).
    // Returns the parser's description of the problem when the text cannot be read.
    std::optional<std::string> LoadXml(const std::string& xmlPath);
};

}  // namespace Owlery::Types

namespace zw {

// XML nodes are run-time state only: a scene can leave them empty, a dump names each node.
template <>
struct FieldTraits<XmlNode> {
    static bool read(const Json& v, XmlNode& out, LoadContext& ctx) {
        if (!v.is_null()) return typeError<XmlNode>(v, ctx, "null (XML nodes are not scene data)");
        out = XmlNode();
        return true;
    }
    static Json write(const XmlNode& n) { return n ? Json(n.name()) : Json(nullptr); }
    static void copy(XmlNode& d, const XmlNode& s, const CopyMap&) { d = s; }
};

// A question list: an array of question objects, or the name of a question-list XML file below
// the asset folder, read by the quiz's own reader. Null is no list.
template <>
struct FieldTraits<ListRef<Owlery::Types::Question>> {
    static bool read(const Json& v, ListRef<Owlery::Types::Question>& out, LoadContext& ctx);
    static Json write(const ListRef<Owlery::Types::Question>& v) {
        return v ? FieldTraits<std::vector<Owlery::Types::Question>>::write(*v) : Json(nullptr);
    }
    // A copy of an object holds the same list: question lists are shared, never copied.
    static void copy(ListRef<Owlery::Types::Question>& d, const ListRef<Owlery::Types::Question>& s, const CopyMap&) {
        d = s;
    }
};

}  // namespace zw
