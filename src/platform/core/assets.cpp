#include "platform/core/assets.h"

#include <cstdlib>

namespace zw {
namespace {
std::string& overrideDir() {
    static std::string d;
    return d;
}
}  // namespace

std::string assetDir() {
    if (!overrideDir().empty()) return overrideDir();
    if (const char* env = std::getenv("ZW_ASSETS"); env && *env) return env;
#ifdef ZW_ASSET_DIR
    return ZW_ASSET_DIR;
#else
    return "assets";
#endif
}

void setAssetDir(const std::string& dir) { overrideDir() = dir; }

std::string assetPath(const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos) return {};
    return assetDir() + "/" + relative;
}

}  // namespace zw
