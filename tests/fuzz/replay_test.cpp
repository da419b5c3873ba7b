// Every input that ever made a fuzz target fail, kept under fuzz/regressions/TARGET/, replayed on
// this build: a crash, a leak or undefined behaviour (this test runs with UBSan halting) fails it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/targets.h"

// Undefined behaviour stops the process here, as in the fuzzer, instead of only printing.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

namespace {

namespace fs = std::filesystem;

void replay(const std::string& target, int (*run)(const std::uint8_t*, std::size_t)) {
    const fs::path kept = fs::path(ZW_TEST_DIR) / ".." / "fuzz" / "regressions";
    ASSERT_TRUE(fs::is_directory(kept)) << kept;
    const fs::path dir = kept / target;
    if (!fs::is_directory(dir)) return;  // nothing found yet for this target
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

TEST(FuzzRegressions, QuestionListInputsRunClean) { replay("question_list", zwfuzz::questionList); }
TEST(FuzzRegressions, SceneInputsRunClean) { replay("scene", zwfuzz::sceneFile); }
TEST(FuzzRegressions, RunnerScriptInputsRunClean) { replay("runner_script", zwfuzz::runnerScript); }
TEST(FuzzRegressions, AuthoringCommandInputsRunClean) { replay("authoring_commands", zwfuzz::authoringCommands); }
TEST(FuzzRegressions, SheetFileInputsRunClean) { replay("sheet_file", zwfuzz::sheetFile); }
TEST(FuzzRegressions, StoreFileInputsRunClean) { replay("store_file", zwfuzz::storeFile); }

}  // namespace
