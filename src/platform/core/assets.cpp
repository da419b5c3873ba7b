#include "platform/core/assets.h"

#include <cstdlib>

#include "platform/core/engine.h"

namespace zw {

std::string Engine::assetDir() const {
    if (!assetDir_.empty()) return assetDir_;
    if (const char* env = std::getenv("ZW_ASSETS"); env && *env) return env;
#ifdef ZW_ASSET_DIR
    return ZW_ASSET_DIR;
#else
    return "assets";
#endif
}

void Engine::setAssetDir(std::string dir) {
    assetDir_ = std::move(dir);
    ++assetGeneration_;
}

int assetGenerationOf(const Engine& engine) { return engine.assetGeneration(); }

std::string assetDir() { return Engine::current().assetDir(); }
void setAssetDir(const std::string& dir) { Engine::current().setAssetDir(dir); }

std::string assetPath(const std::string& relative) {
    if (relative.empty() || relative[0] == '/' || relative.find("..") != std::string::npos) return {};
    return assetDir() + "/" + relative;
}

}  // namespace zw
