#pragma once
// The authors' commands under a fuzz target: a folder of the target's own, holding the same few
// files at the start of every input, in which the commands run, so that the files they read and
// write are only ever these.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zwfuzz {

inline const std::filesystem::path& workFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zw-fuzz-authoring-XXXXXX").string();
        return std::filesystem::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// The folder as every input finds it: a list, a spreadsheet, a broken list and a folder.
inline void resetWorkFolder() {
    namespace fs = std::filesystem;
    const fs::path& folder = workFolder();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
    std::ofstream(folder / "list.xml") << "<quiz><record><Question>貓</Question><Bonus>100</Bonus><Time>10</Time>"
                                          "<Answers><Answer c=\"True\">a</Answer><Answer c=\"False\">b</Answer>"
                                          "</Answers></record></quiz>";
    std::ofstream(folder / "list.csv") << "題目,答案1,答案2,正確,加分,時間\n貓,a,b,1,100,10\n";
    std::ofstream(folder / "broken.xml") << "<quiz><record>";
    fs::create_directory(folder / "folder", ec);
}

// The work folder is the process's working folder while one of these lives.
struct InWorkFolder {
    std::filesystem::path before = std::filesystem::current_path();
    InWorkFolder() { std::filesystem::current_path(workFolder()); }
    ~InWorkFolder() { std::filesystem::current_path(before); }
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;
};

}  // namespace zwfuzz
