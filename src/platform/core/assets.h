#pragma once
// Where packaged assets live, for the current context: the folder set with setAssetDir, else
// ZW_ASSETS from the environment, else the installed assets found from the executable's own
// folder (bin/../share/zwquiz, or games/../share/games/zwquiz in the package), else the folder the
// build gives (the source tree's assets in a build tree; on the web, the page's preloaded /assets).
#include <map>
#include <string>

namespace zw {

class Engine;

// A context's assets of one kind, looked up by name; it starts over when the asset folder
// changes. Keep one as context state: engine.state<AssetCache<SpriteRef>>().
template <class V>
class AssetCache {
public:
    std::map<std::string, V>& entries(const Engine& engine);

private:
    std::map<std::string, V> entries_;
    int ofAssets_ = -1;  // the asset generation the entries belong to
};

std::string assetDir();
void setAssetDir(const std::string& dir);  // empty: back to the default
// Whether the running program is an installed copy (it has installed assets beside it), which
// its user starts by name rather than from a source tree.
bool isInstalledCopy();
// Full path of an asset below the asset folder; empty if `relative` tries to leave it.
std::string assetPath(const std::string& relative);

int assetGenerationOf(const Engine& engine);
template <class V>
std::map<std::string, V>& AssetCache<V>::entries(const Engine& engine) {
    if (ofAssets_ != assetGenerationOf(engine)) {
        entries_.clear();
        ofAssets_ = assetGenerationOf(engine);
    }
    return entries_;
}

}  // namespace zw
