#pragma once
// Where packaged assets live: the folder set with setAssetDir, else ZW_ASSETS from the
// environment, else the source tree's own assets folder.
#include <string>

namespace zw {

std::string assetDir();
void setAssetDir(const std::string& dir);
// Full path of an asset below the asset folder; empty if `relative` tries to leave it.
std::string assetPath(const std::string& relative);

}  // namespace zw
