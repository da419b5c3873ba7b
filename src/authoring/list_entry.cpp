#include "authoring/list_entry.h"

namespace authoring {

std::string imageNameOf(const zw::XmlNode& record) {
    std::string name;
    for (const zw::XmlNode& child : record.children())
        if (child.isElement() && child.name() == "Image") name = child.textContent();
    return name;
}

std::vector<ListEntry> entriesOf(const std::vector<Owlery::Types::Question>& questions,
                                 const std::vector<zw::XmlNode>& records) {
    std::vector<ListEntry> out;
    out.reserve(questions.size());
    for (size_t k = 0; k < questions.size(); ++k) {
        const Owlery::Types::Question& q = questions[k];
        ListEntry e;
        e.question = q.question;
        e.followup = q.followup;
        e.image = k < records.size() ? imageNameOf(records[k]) : std::string();
        e.bonus = int(q.bonus);
        e.time = int(q.time);
        if (q.answers)
            for (const auto& a : *q.answers) e.answers.push_back({a.answer, a.isCorrect});
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace authoring
