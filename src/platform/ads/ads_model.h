#pragma once
// The state that every ads layer of ours shares: banners and interstitials with their load
// state, failure handlers, what is on screen. Subclasses decide when a started load (and the
// initialisation) completes, by calling the finish... operations.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ads.h"

namespace zw {

class AdsModel : public Ads {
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
    std::vector<BannerView> visibleBanners() const override;
    bool isInterstitialShowing() const override { return showing_ != 0; }
    void closeInterstitial() override { showing_ = 0; }

    // The interstitial on screen, or none.
    InterstitialHandle shownInterstitial() const { return {showing_}; }
    bool isInitialized() const { return initialized_; }

protected:
    enum class Load { Initialization, Banner, Interstitial };
    // A load (or the initialisation, id 0) has started and waits for a finish... call.
    virtual void loadStarted(Load kind, int id) = 0;

    // Each returns false if nothing of that kind and id is waiting.
    bool finishInitialization();
    bool finishBannerLoad(int id, bool success, const std::string& description);
    bool finishInterstitialLoad(int id, bool success, const std::string& description);

    bool isInitializing() const { return initStarted_ && !initialized_; }
    std::vector<int> loadingBanners() const;
    std::vector<int> loadingInterstitials() const;

private:
    struct Banner {
        std::string adUnitId;
        AdSize size;
        AdPosition position = AdPosition::Bottom;
        bool loading = false;
        bool hasAd = false;
        std::vector<std::pair<int, BannerLoadFailedHandler>> failureHandlers;
    };
    struct Interstitial {
        std::string adUnitId;
        bool loading = false;
        bool loaded = false;
    };

    std::map<int, Banner> banners_;
    std::map<int, Interstitial> interstitials_;
    std::vector<AdsInitCallback> initCallbacks_;
    bool initStarted_ = false;
    bool initialized_ = false;
    int nextId_ = 1;
    int nextHandlerId_ = 1;
    int showing_ = 0;
};

}  // namespace zw
