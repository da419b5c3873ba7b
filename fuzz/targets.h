#pragma once
// The fuzz targets: each takes one input and must return 0 without crashing, leaking, hanging or
// reaching undefined behaviour, whatever the bytes. The libFuzzer programs (the fuzz preset) call
// them through LLVMFuzzerTestOneInput; the replay test of the normal build calls them on every
// input kept under fuzz/regressions/.
#include <cstddef>
#include <cstdint>

namespace zwfuzz {

// The question-list reader, as the controller and a category read a list.
int questionList(const std::uint8_t* data, std::size_t size);
// The scene and prefab loader (with the prefabs of assets/), and the clip reader on the same text.
int sceneFile(const std::uint8_t* data, std::size_t size);
// The runner's script reader, played against a small headless scene (shot and dump lines are
// read but never written).
int runnerScript(const std::uint8_t* data, std::size_t size);
// The authors' commands (check, convert) on a command line of one word a line, in a folder of
// their own with a few files.
int authoringCommands(const std::uint8_t* data, std::size_t size);
// convert on a spreadsheet file of those bytes (a workbook, CSV, tab-separated or UTF-16 text).
int sheetFile(const std::uint8_t* data, std::size_t size);
// The store file reader (the file the browser's store carries over from earlier builds).
int storeFile(const std::uint8_t* data, std::size_t size);

}  // namespace zwfuzz

#ifdef ZW_FUZZ_ENTRY_POINT
#define ZW_FUZZ_ENTRY(fn) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fn(data, size); }
#else
#define ZW_FUZZ_ENTRY(fn)
#endif
