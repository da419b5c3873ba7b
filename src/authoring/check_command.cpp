// zwquiz check: per file, readable (questions and the flawless score) or the reader's first
// error with its line and column, then the warnings by question number.
#include "authoring/commands.h"
#include "authoring/list_check.h"
#include "platform/core/assets.h"
#include "platform/core/numbers.h"
#include "platform/core/reflect.h"
#include "platform/sdl/fonts.h"

namespace authoring {

const char* const kAuthorUsage =
    "usage: zwquiz check [--strict] [--json] [--assets DIR] FILE...\n"
    "       zwquiz convert IN OUT      (CSV or TSV to a question list, or a question list to CSV or TSV)\n"
    "       zwquiz simulate [--rule RULE] [--games N] [--seed N] FILE...   (plays lists blind)\n"
    "See docs/question-lists.md.\n";

std::string placeOf(const zw::XmlError& e) {
    if (e.line <= 0) return "";
    std::string where = "第 " + std::to_string(e.line) + " 行";
    if (e.column > 0) where += "第 " + std::to_string(e.column) + " 欄";
    return where + "：";
}

namespace {

void printText(const ListReport& r, std::ostream& out) {
    if (!r.found) {
        out << r.file << "：無法讀取：找不到這個檔案，或是沒有權限打開\n";
        return;
    }
    if (r.error) {
        out << r.file << "：無法讀取：" << placeOf(*r.error) << r.error->message << "\n";
        return;
    }
    out << r.file << "：可以讀取，" << r.questions << " 題";
    if (r.perfect.played) {
        out << "；一位玩家全部答對可得 " << zw::formatFloat(r.perfect.score) << " 分（答對 " << r.perfect.rightAnswers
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

zw::Json asJson(const ListReport& r) {
    zw::Json j = {{"file", r.file}, {"readable", r.readable()}};
    if (!r.found) j["error"] = {{"message", "not found"}, {"line", 0}, {"column", 0}};
    if (r.error) j["error"] = {{"message", r.error->message}, {"line", r.error->line}, {"column", r.error->column}};
    if (!r.readable()) return j;
    j["questions"] = r.questions;
    if (r.perfect.played)
        j["perfectRun"] = {{"score", r.perfect.score}, {"rightAnswers", r.perfect.rightAnswers},
                           {"victory", r.perfect.victory}};
    j["warnings"] = zw::Json::array();
    for (const ListWarning& w : r.warnings)
        j["warnings"].push_back({{"record", w.record}, {"kind", w.kind}, {"message", w.message}});
    return j;
}

}  // namespace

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
                err << "zwquiz check: --assets needs a folder\n" << kAuthorUsage;
                return kCommandUsage;
            }
            zw::setAssetDir(args[++i]);
        } else if (a == "--") {
            files.insert(files.end(), args.begin() + long(i) + 1, args.end());
            break;
        } else if (a.rfind("-", 0) == 0 && a.size() > 1) {
            err << "zwquiz check: unknown option '" << a << "'\n" << kAuthorUsage;
            return kCommandUsage;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        err << "zwquiz check: name at least one question-list file\n" << kAuthorUsage;
        return kCommandUsage;
    }

    zw::GlyphCoverage glyphs;
    if (!glyphs.available()) err << "zwquiz check: 找不到遊戲的字型，沒有檢查字型畫不畫得出來\n";
    int unreadable = 0, warned = 0;
    zw::Json all = {{"files", zw::Json::array()}};
    for (const std::string& file : files) {
        ListReport r = checkListFile(file, &glyphs);
        unreadable += !r.readable();
        warned += !r.warnings.empty();
        if (json) all["files"].push_back(asJson(r));
        else printText(r, out);
    }
    if (json) out << all.dump(1) << "\n";
    if (unreadable) return kCommandFailed;
    return strict && warned ? kCommandFailed : kCommandOk;
}

}  // namespace authoring
