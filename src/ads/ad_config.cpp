/*
 * Turns a small JSON object into an AdConfig. The first call of adConfig() loads the file and
 * hands its text to parseAdConfig(), which takes each identifier through readId(). Problems are
 * logged and leave fields empty, so callers get a usable struct either way.
 */
#include "ads/ad_config.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/log.h"

namespace {

void readId(const nlohmann::json& j, const char* key, std::string& out, const std::string& fileName) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) {
        zw::logError(fileName + ": no text value for \"" + key + "\"");
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

AdConfig parseAdConfig(const std::string& jsonText, const std::string& fileName) {
    AdConfig config;
    // The false turns exceptions off: malformed text yields a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        zw::logError(fileName + ": not a JSON object of ad unit identifiers");
        return config;
    }
    readId(j, "bannerId", config.bannerId, fileName);
    readId(j, "quizInterstitialId", config.quizInterstitialId, fileName);
    readId(j, "matchingInterstitialId", config.matchingInterstitialId, fileName);
    readId(j, "testId", config.testId, fileName);
    return config;
}

const AdConfig& adConfig() {
    // Initialised once, so a failed read is also kept and not tried again.
    static const AdConfig config = [] {
        const std::string name = "config/ads.json";
        std::ifstream in(zw::assetPath(name), std::ios::binary);
        if (!in) {
            zw::logError(name + ": cannot be read");
            return AdConfig{};
        }
        std::ostringstream text;
        text << in.rdbuf();
        return parseAdConfig(text.str(), name);
    }();
    return config;
}
