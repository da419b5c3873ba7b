#pragma once
// An ads layer for tests: it records every call made to it, with its arguments, and leaves
// every load (and the initialisation) waiting until the test completes or fails it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads_model.h"

namespace zw {

struct AdCall {
    std::string name;               // the operation, e.g. "loadInterstitial"
    std::vector<std::string> args;  // e.g. {"interstitial#2", "{max_ad_content_rating=T}"}
    // "loadInterstitial(interstitial#2, {max_ad_content_rating=T})"
    std::string describe() const;
};

class RecordingAds final : public AdsModel {
public:
    void initialize(AdsInitCallback onComplete) override;
    AdSize anchoredAdaptiveBannerSize(int width) override;
    BannerHandle createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    int addBannerLoadFailedHandler(BannerHandle banner, BannerLoadFailedHandler handler) override;
    void removeBannerLoadFailedHandler(BannerHandle banner, int handlerId) override;
    void loadBanner(BannerHandle banner, const AdRequest& request) override;
    void destroyBanner(BannerHandle banner) override;
    InterstitialHandle createInterstitial(const std::string& adUnitId) override;
    void loadInterstitial(InterstitialHandle interstitial, const AdRequest& request) override;
    bool isLoaded(InterstitialHandle interstitial) override;
    void showInterstitial(InterstitialHandle interstitial) override;
    void closeInterstitial() override;

    const std::vector<AdCall>& calls() const { return calls_; }
    std::vector<AdCall> callsNamed(std::string_view name) const;
    int count(std::string_view name) const;
    void clearCalls() { calls_.clear(); }

    // What waits for the test to decide.
    bool isInitializationPending() const { return isInitializing(); }
    std::vector<BannerHandle> pendingBannerLoads() const;
    std::vector<InterstitialHandle> pendingInterstitialLoads() const;

    // Each returns false if that load is not waiting.
    bool completeInitialization() { return finishInitialization(); }
    bool completeBannerLoad(BannerHandle banner) { return finishBannerLoad(banner.id, true, {}); }
    bool failBannerLoad(BannerHandle banner, const std::string& description = "No fill") {
        return finishBannerLoad(banner.id, false, description);
    }
    bool completeInterstitialLoad(InterstitialHandle i) { return finishInterstitialLoad(i.id, true, {}); }
    bool failInterstitialLoad(InterstitialHandle i, const std::string& description = "No fill") {
        return finishInterstitialLoad(i.id, false, description);
    }

private:
    void loadStarted(Load, int) override {}
    void record(std::string name, std::vector<std::string> args) { calls_.push_back({std::move(name), std::move(args)}); }

    std::vector<AdCall> calls_;
};

}  // namespace zw
