#pragma once
// The ads layer that game code calls: SDK initialisation, a banner anchored to a screen edge
// and full-screen interstitials, each loaded with a request.
//
// There is no real advertising service in this build. zw::ads(), the current context's layer,
// is, unless the app or a test sets another, a SimulatedAds (simulated_ads.h): loads complete after a delay and it can be set
// to fail. RecordingAds (recording_ads.h) lets a test decide every outcome and read every call.
//
// Everything runs on the main loop; handlers and callbacks are called from a frame hook (the
// loop's services phase) or from the test that resolves a load, never from another thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/screen.h"

namespace zw {

// Pass as the width of anchoredAdaptiveBannerSize for a banner as wide as the screen.
constexpr int kAdFullWidth = -1;
// Height of an adaptive banner, in pixels of the reference screen (kReferenceWidth wide).
constexpr int kAdaptiveBannerHeight = 50;

struct AdSize {
    int width = 0;  // reference-screen pixels
    int height = 0;
    friend bool operator==(AdSize, AdSize) = default;
};

enum class AdPosition { Top, Bottom };

// Extra key-value pairs that go with an ad request, in the order added.
class AdRequest {
public:
    class Builder {
    public:
        Builder& addExtra(std::string key, std::string value) {
            extras_.emplace_back(std::move(key), std::move(value));
            return *this;
        }
        AdRequest build() const { return AdRequest(extras_); }

    private:
        std::vector<std::pair<std::string, std::string>> extras_;
    };

    AdRequest() = default;
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }
    // "{}" or "{key=value, key=value}"
    std::string describe() const;

private:
    explicit AdRequest(std::vector<std::pair<std::string, std::string>> extras) : extras_(std::move(extras)) {}
    std::vector<std::pair<std::string, std::string>> extras_;
};

// Handles name an ad to the layer; a default-constructed handle names none.
struct BannerHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(BannerHandle, BannerHandle) = default;
};
struct InterstitialHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(InterstitialHandle, InterstitialHandle) = default;
};

// A banner on screen, in reference-screen pixels, for the renderer to draw.
struct BannerView {
    BannerHandle banner;
    std::string adUnitId;
    int x = 0, y = 0, width = 0, height = 0;
};

using AdsInitCallback = std::function<void()>;
// Called when a banner load fails: the banner and a description of the failure.
using BannerLoadFailedHandler = std::function<void(BannerHandle sender, const std::string& description)>;

class Ads {
public:
    virtual ~Ads() = default;

    virtual void initialize(AdsInitCallback onComplete) = 0;
    // Size of a banner for the current orientation; kAdFullWidth means the whole screen width.
    virtual AdSize anchoredAdaptiveBannerSize(int width) = 0;

    virtual BannerHandle createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    // Returns an id for removeBannerLoadFailedHandler.
    virtual int addBannerLoadFailedHandler(BannerHandle banner, BannerLoadFailedHandler handler) = 0;
    virtual void removeBannerLoadFailedHandler(BannerHandle banner, int handlerId) = 0;
    // The banner appears when its ad arrives.
    virtual void loadBanner(BannerHandle banner, const AdRequest& request) = 0;
    // Takes the banner off the screen and frees it; its handle names nothing afterwards.
    virtual void destroyBanner(BannerHandle banner) = 0;

    virtual InterstitialHandle createInterstitial(const std::string& adUnitId) = 0;
    // Starts loading; may be called again on the same handle to retry.
    virtual void loadInterstitial(InterstitialHandle interstitial, const AdRequest& request) = 0;
    virtual bool isLoaded(InterstitialHandle interstitial) = 0;
    // Shows a loaded ad over the game; the ad is used up (isLoaded turns false).
    virtual void showInterstitial(InterstitialHandle interstitial) = 0;

    // For the renderer and input: what is on screen now.
    virtual std::vector<BannerView> visibleBanners() const = 0;
    virtual bool isInterstitialShowing() const = 0;
    // The player closed the shown interstitial.
    virtual void closeInterstitial() = 0;
};

// The current context's ads layer; a SimulatedAds until another is set.
Ads& ads();
// Replaces it; nullptr puts a fresh SimulatedAds with default settings in place.
void setAds(std::unique_ptr<Ads> layer);

}  // namespace zw
