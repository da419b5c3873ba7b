#pragma once
// The ad unit identifiers of every placement, read once from assets/config/ads.json.
#include <string>

struct AdConfig {
    std::string bannerId;                // the bottom banner (AdmobController)
    std::string quizInterstitialId;      // the quiz controller's interstitial
    std::string matchingInterstitialId;  // the matching controller's interstitial
    std::string testId;                  // the stand-alone loader (AdmobInterstitial)
};

// The configuration, read from the asset folder on first use and kept for the run. A missing or
// malformed file, or a missing key, is logged as an error and leaves that identifier empty.
const AdConfig& adConfig();

// Reads a configuration from JSON text; problems are logged as adConfig() describes.
AdConfig parseAdConfig(const std::string& jsonText, const std::string& fileName);
