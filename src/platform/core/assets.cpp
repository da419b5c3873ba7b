#include "platform/core/assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/engine.h"

namespace zw {

namespace {

// The asset folder of an installed copy: ZW_INSTALLED_ASSETS (the asset folder as seen from the
// folder of programs, "../share/zwquiz" or "../share/games/zwquiz") taken from the running
// executable's own folder, if that folder has scenes in it. Empty when there is none, as in a
// build tree.
std::string installedAssetDir() {
#if defined(ZW_INSTALLED_ASSETS) && defined(__linux__) && !defined(__EMSCRIPTEN__)
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = (exe.parent_path() / ZW_INSTALLED_ASSETS).lexically_normal();
    if (!fs::is_directory(dir / "scenes", ec)) return {};
    return dir.string();
#else
    return {};
#endif
}

// Where the executable lives does not change while it runs: looked up once.
const std::string& installedAssets() {
    static const std::string installed = installedAssetDir();
    return installed;
}

}  // namespace

bool isInstalledCopy() { return !installedAssets().empty(); }

std::string Engine::assetDir() const {
    if (!assetDir_.empty()) return assetDir_;
    if (const char* env = std::getenv("ZW_ASSETS"); env && *env) return env;
    if (!installedAssets().empty()) return installedAssets();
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
