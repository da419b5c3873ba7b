#include <fstream>
#include <sstream>

#include "authoring/commands.h"
#include "fuzz/targets.h"
#include "fuzz/work_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace zwfuzz {

int sheetFile(const std::uint8_t* data, std::size_t size) {
    resetWorkFolder();
    InWorkFolder here;
    zw::Engine context;  // as main() runs the commands
    zw::setLogToStderr(false);
    // The same bytes as each kind of file convert tells apart by name: a workbook, a CSV file,
    // a text file (tab-separated, or UTF-16, or a question list).
    for (const char* name : {"in.xlsx", "in.csv", "in.txt"}) {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        std::ostringstream out, err;
        authoring::convertCommand({name, "out.xml"}, out, err);
    }
    return 0;
}

}  // namespace zwfuzz

ZW_FUZZ_ENTRY(zwfuzz::sheetFile)
