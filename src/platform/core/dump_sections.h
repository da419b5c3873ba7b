#pragma once
// Parts of the runner's state dump (platform/headless/state_dump.h) that the game adds: a key
// and what the game says under it at the moment of the dump (the game saved in progress, so
// that a test can compare it with the game taken back). Registered at static initialisation,
// like the component types: metadata, which no context changes.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/numbers.h"

namespace zw {

// A float as the dump writes every number: the shortest decimal that reads back as the same float.
inline nlohmann::ordered_json dumpNumber(float f) {
    if (!std::isfinite(f)) return nullptr;
    return std::strtod(formatFloat(f).c_str(), nullptr);
}

using DumpSection = std::function<nlohmann::ordered_json()>;

inline std::vector<std::pair<std::string, DumpSection>>& dumpSections() {
    static std::vector<std::pair<std::string, DumpSection>> sections;
    return sections;
}

struct DumpSectionRegistration {
    DumpSectionRegistration(std::string key, DumpSection section) {
        dumpSections().emplace_back(std::move(key), std::move(section));
    }
};

}  // namespace zw
