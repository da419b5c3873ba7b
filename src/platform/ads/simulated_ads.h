#pragma once
// The ads layer of this build: clearly marked test ads, no network. Every load (and the
// initialisation) completes once both its delay in frames and its delay in real seconds have
// passed, counted by a frame hook that exists only while something is waiting. Loads can be set
// to fail. The renderer draws visibleBanners() and, while isInterstitialShowing(), a full-screen
// test ad with a close button that calls closeInterstitial().
#include <chrono>
#include <string>
#include <vector>

#include "platform/ads/ads_model.h"
#include "platform/core/frame_hooks.h"

namespace zw {

struct SimulatedAdsSettings {
    int delayFrames = 1;
    double delaySeconds = 1.0;  // real time, not game time: a paused game still gets its ads
    bool failBannerLoads = false;
    bool failInterstitialLoads = false;
    std::string failureDescription = "No fill (simulated)";
};

class SimulatedAds final : public AdsModel {
public:
    explicit SimulatedAds(SimulatedAdsSettings settings = {});
    ~SimulatedAds() override;

    // May be changed at any time: delays count for loads started afterwards, failure switches
    // for loads that complete afterwards.
    SimulatedAdsSettings& settings() { return settings_; }

private:
    struct Waiting {
        Load kind;
        int id;
        int framesLeft;
        std::chrono::steady_clock::time_point due;
    };
    void loadStarted(Load kind, int id) override;
    void tick();

    SimulatedAdsSettings settings_;
    std::vector<Waiting> waiting_;
    FrameHooks* hooks_ = nullptr;  // of the context the hook was added to
    int hookId_ = 0;
};

}  // namespace zw
