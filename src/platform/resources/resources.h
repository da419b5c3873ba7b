#pragma once
// Packaged image resources looked up by path, the way question lists name their pictures.
#include <optional>
#include <string>

namespace zw {

// "Images/apple" -> <asset dir>/images/apple.png if that file exists. The first path segment
// names the folder "images" in any letter case; the rest is taken exactly as written and must
// stay inside that folder. No such file (or an empty name, as in "Images/") gives nothing.
// The asset folder is zw::assetDir() (platform/core/assets.h). Decoding is the renderer's job.
std::optional<std::string> findImageResource(std::string path);

}  // namespace zw
