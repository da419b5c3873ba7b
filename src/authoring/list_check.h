#pragma once
// The check of a question-list file for its author: read by the game's own reader, as a
// level's list is read, then looked over for what reads fine but plays badly.
#include <optional>
#include <string>
#include <vector>

#include "authoring/perfect_run.h"
#include "platform/xml/xml.h"
#include "quiz/quiz_types.h"

namespace zw {
class GlyphCoverage;
}

namespace authoring {

struct ListWarning {
    int record = 0;    // 1-based question number; 0: the list as a whole
    std::string kind;  // a stable name: "no-records", "no-answers", "empty-answer", ...
    std::string message;
};

struct ListReport {
    std::string file;
    bool found = true;                  // false: no such file, or it cannot be opened
    std::string unopenable;             // why it cannot be opened, in words (when not found)
    std::optional<zw::XmlError> error;  // the reader's first error: the list cannot be read
    int questions = 0;
    PerfectRun perfect;
    std::vector<ListWarning> warnings;
    bool readable() const { return found && !error; }
};

// Reads and looks over one file. `glyphs` asks the game's font; null skips that look.
ListReport checkListFile(const std::string& path, const zw::GlyphCoverage* glyphs);

// The follow-up rule: a follow-up gives its question away when one of the right answers, with
// blanks at either end left out, appears in it (Latin letters compared without regard to
// case). Returns the first such answer as written.
std::optional<std::string> rightAnswerInFollowup(const Owlery::Types::Question& q);

}  // namespace authoring
