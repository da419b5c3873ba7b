// zwquiz check: per file, readable (questions and the flawless score) or the reader's first
// error with its line and column, then the warnings by question number.
#include "authoring/commands.h"
#include "authoring/list_check.h"
#include "platform/core/assets.h"
#include "platform/core/numbers.h"
#include "platform/core/reflect.h"
#include "platform/sdl/fonts.h"
#include "quiz/list_messages.h"
#include "authoring/text.h"

namespace authoring {

const char* const kAuthorUsage =
    "用法：zwquiz check [--strict] [--json] [--assets 資料夾] 題目清單...\n"
    "        用遊戲自己的讀取程式檢查題目清單（.xml）\n"
    "      zwquiz convert 輸入檔 輸出檔\n"
    "        試算表（.xlsx、.ods、.csv、.tsv、.txt）轉成題目清單（.xml），或把題目清單轉成試算表\n"
    "      zwquiz convert --template 檔案.xlsx（或 .csv）\n"
    "        寫出一份題目試算表的範本：欄位名稱和一題範例\n"
    "      zwquiz simulate [--rule RULE] [--games N] [--seed N] 題目清單...\n"
    "        讓不看題目的玩家玩這份清單（plays lists blind）\n"
    "詳細說明：遊戲說明文件裡的 question-lists.md（原始碼的 docs/question-lists.md）\n";

namespace {

// A file that could not be opened or read gets one line with the reason and nothing more.
// Otherwise one summary line is built up in pieces, and the warnings follow, indented.
void printText(const ListReport& r, std::ostream& out) {
    const std::string file = shownName(r.file);
    if (!r.found) {
        out << file << "：無法讀取：" << r.unopenable << "\n";
        return;
    }
    if (r.error) {
        out << file << "：無法讀取：" << Owlery::describeInWords(*r.error) << "\n";
        return;
    }
    out << file << "：可以讀取，" << r.questions << " 題";
    if (r.perfect.played) {
        out << "；一位玩家全部答對可得 " << zw::formatPoints(r.perfect.score) << " 分（答對 " << r.perfect.rightAnswers
            << " 題" << (r.perfect.victory ? "後過關" : "，沒有過關") << "）";
    }
    if (!r.warnings.empty()) out << "；" << r.warnings.size() << " 個警告";
    out << "\n";
    for (const ListWarning& w : r.warnings) {
        out << "  ";
        if (w.record > 0) out << "第 " << w.record << " 題：";
        out << w.message << "\n";
    }
}

// File names are shown as shownName() writes them, so that a name that is not UTF-8 can be written.
zw::Json asJson(const ListReport& r) {
    zw::Json j = {{"file", shownName(r.file)}, {"readable", r.readable()}};
    if (!r.found) j["error"] = {{"message", "not found"}, {"line", 0}, {"column", 0}, {"words", r.unopenable}};
    if (r.error)
        j["error"] = {{"message", r.error->message},
                      {"line", r.error->line},
                      {"column", r.error->column},
                      {"words", Owlery::describeInWords(*r.error)}};
    // An unreadable file's object stops here, so questions, perfectRun and warnings are absent
    // from it, not zero or empty.
    if (!r.readable()) return j;
    j["questions"] = r.questions;
    if (r.perfect.played)
        j["perfectRun"] = {
            {"score", r.perfect.score}, {"rightAnswers", r.perfect.rightAnswers}, {"victory", r.perfect.victory}};
    // Made an array before the loop, so that a list without warnings still has the key, with [].
    j["warnings"] = zw::Json::array();
    for (const ListWarning& w : r.warnings)
        j["warnings"].push_back({{"record", w.record}, {"kind", w.kind}, {"message", w.message}});
    return j;
}

}  // namespace

// Goes through all the words before checking any list, so a usage error returns 2 with nothing
// checked. Options may stand between file names.
int checkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool strict = false, json = false;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--strict") {
            strict = true;
        } else if (a == "--json") {
            json = true;
        } else if (a == "--assets") {
            if (i + 1 >= args.size()) {
                err << "zwquiz check：--assets 後面要寫一個資料夾\n" << kAuthorUsage;
                return kCommandUsage;
            }
            zw::setAssetDir(args[++i]);
        } else if (a == "--") {
            // Everything after -- is a file name, so a list called -a.xml can still be given.
            files.insert(files.end(), args.begin() + long(i) + 1, args.end());
            break;
        } else if (a.rfind("-", 0) == 0 && a.size() > 1) {
            err << "zwquiz check：不認得的選項「" << shownName(a) << "」\n" << kAuthorUsage;
            return kCommandUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        err << "zwquiz check：請寫出要檢查的題目清單檔案\n" << kAuthorUsage;
        return kCommandUsage;
    }

    // Made after the options are read, so that --assets has already been applied, and shared by
    // all the files. Without the font the check goes on, and the note alone does not change the
    // exit status.
    zw::GlyphCoverage glyphs;
    if (!glyphs.available()) err << "zwquiz check：找不到遊戲的字型，沒有檢查字型畫不畫得出來\n";
    int unreadable = 0, warned = 0;
    zw::Json all = {{"files", zw::Json::array()}};
    for (const std::string& file : files) {
        ListReport r = checkListFile(file, &glyphs);
        // Adds 0 or 1, so both counters count files: a list with five warnings raises warned by 1.
        unreadable += !r.readable();
        warned += !r.warnings.empty();
        // JSON is gathered and written as one document after the loop; text appears as each file
        // is done.
        if (json) all["files"].push_back(asJson(r));
        else printText(r, out);
    }
    // Every text in it is UTF-8 by now; should one not be, it is written with replacement
    // characters rather than ending the command.
    if (json) out << all.dump(1, ' ', false, zw::Json::error_handler_t::replace) << "\n";
    // One unreadable file fails the command, though the others were still checked. Three readable
    // files, one of them with warnings, give 0, or 1 with --strict.
    if (unreadable) return kCommandFailed;
    return strict && warned ? kCommandFailed : kCommandOk;
}

}  // namespace authoring
