/*
 * Tracks each ad from creation through loading to the screen. A load call marks its entry as
 * loading and tells the subclass through loadStarted; the subclass later calls the matching finish
 * operation, which clears the mark and settles the outcome. Banners appear as soon as an ad has
 * arrived, while an interstitial waits for showInterstitial. Calls with an unknown handle change
 * nothing.
 */
#include "platform/ads/ads_model.h"

#include <algorithm>

#include "platform/core/log.h"

namespace zw {

void AdsModel::initialize(AdsInitCallback onComplete) {
    if (initialized_) {
        if (onComplete) onComplete();
        return;
    }
    // Callers that come while the initialisation runs queue here and share its one completion. An
    // empty callback is queued too and skipped at the end.
    initCallbacks_.push_back(std::move(onComplete));
    if (!initStarted_) {
        // Set before loadStarted, so that a subclass may finish from inside that call.
        initStarted_ = true;
        loadStarted(Load::Initialization, 0);
    }
}

bool AdsModel::finishInitialization() {
    if (!initStarted_ || initialized_) return false;
    // Set before the callbacks run: one that calls initialize again is then answered at once. The
    // exchange empties the queue first, so each callback runs once.
    initialized_ = true;
    for (auto& callback : std::exchange(initCallbacks_, {}))
        if (callback) callback();
    return true;
}

AdSize AdsModel::anchoredAdaptiveBannerSize(int width) {
    // Zero and negative widths count as full width, and wider requests are cut to the reference
    // width.
    int w = width == kAdFullWidth || width <= 0 ? kReferenceWidth : std::min(width, kReferenceWidth);
    return {w, kAdaptiveBannerHeight};
}

BannerHandle AdsModel::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    // Banners and interstitials draw from the same counter, so no two ads share an id. It starts
    // at 1 because 0 means no ad.
    int id = nextId_++;
    banners_[id] = Banner{adUnitId, size, position, false, false, {}};
    return {id};
}

int AdsModel::addBannerLoadFailedHandler(BannerHandle banner, BannerLoadFailedHandler handler) {
    auto it = banners_.find(banner.id);
    // 0 is never a real handler id, as those start at 1.
    if (it == banners_.end()) return 0;
    int id = nextHandlerId_++;
    it->second.failureHandlers.emplace_back(id, std::move(handler));
    return id;
}

void AdsModel::removeBannerLoadFailedHandler(BannerHandle banner, int handlerId) {
    auto it = banners_.find(banner.id);
    if (it == banners_.end()) return;
    std::erase_if(it->second.failureHandlers, [&](const auto& h) { return h.first == handlerId; });
}

void AdsModel::loadBanner(BannerHandle banner, const AdRequest&) {
    auto it = banners_.find(banner.id);
    if (it == banners_.end()) {
        logWarning("Ads: loadBanner on a banner that does not exist");
        return;
    }
    // A second call during a load is ignored; the running load answers for both.
    if (it->second.loading) return;
    it->second.loading = true;
    loadStarted(Load::Banner, banner.id);
}

// A load still under way goes with the banner: finishBannerLoad then finds no entry and returns
// false.
void AdsModel::destroyBanner(BannerHandle banner) { banners_.erase(banner.id); }

bool AdsModel::finishBannerLoad(int id, bool success, const std::string& description) {
    auto it = banners_.find(id);
    if (it == banners_.end() || !it->second.loading) return false;
    // Cleared before the handlers run, so that one of them can call loadBanner to retry. A failure
    // leaves hasAd alone, so a banner that already shows an ad keeps it.
    it->second.loading = false;
    if (success) {
        it->second.hasAd = true;
        return true;
    }
    // A handler may remove handlers or destroy the banner: look each one up again before calling.
    std::vector<int> ids;
    // Only handlers present now are called; one added by another handler waits for the next
    // failure.
    for (auto& h : it->second.failureHandlers) ids.push_back(h.first);
    for (int handlerId : ids) {
        auto b = banners_.find(id);
        if (b == banners_.end()) break;
        auto& handlers = b->second.failureHandlers;
        auto h = std::find_if(handlers.begin(), handlers.end(), [&](const auto& e) { return e.first == handlerId; });
        if (h == handlers.end()) continue;
        // A copy, because a handler that removes itself would otherwise destroy the function being
        // run.
        BannerLoadFailedHandler call = h->second;
        if (call) call(BannerHandle{id}, description);
    }
    return true;
}

InterstitialHandle AdsModel::createInterstitial(const std::string& adUnitId) {
    int id = nextId_++;
    interstitials_[id] = Interstitial{adUnitId, false, false};
    return {id};
}

void AdsModel::loadInterstitial(InterstitialHandle interstitial, const AdRequest&) {
    auto it = interstitials_.find(interstitial.id);
    if (it == interstitials_.end()) {
        logWarning("Ads: loadInterstitial on an interstitial that does not exist");
        return;
    }
    // An ad that is loaded but not yet shown is kept, not loaded again.
    if (it->second.loading || it->second.loaded) return;
    it->second.loading = true;
    loadStarted(Load::Interstitial, interstitial.id);
}

bool AdsModel::finishInterstitialLoad(int id, bool success, const std::string& description) {
    auto it = interstitials_.find(id);
    if (it == interstitials_.end() || !it->second.loading) return false;
    it->second.loading = false;
    it->second.loaded = success;
    if (!success) logInfo("Ads: interstitial " + it->second.adUnitId + " failed to load: " + description);
    return true;
}

bool AdsModel::isLoaded(InterstitialHandle interstitial) {
    auto it = interstitials_.find(interstitial.id);
    return it != interstitials_.end() && it->second.loaded;
}

void AdsModel::showInterstitial(InterstitialHandle interstitial) {
    auto it = interstitials_.find(interstitial.id);
    if (it == interstitials_.end() || !it->second.loaded) {
        logWarning("Ads: showInterstitial on an interstitial that is not loaded");
        return;
    }
    // Only one interstitial shows at a time. This comes before loaded is cleared, so the refused
    // ad is not used up.
    if (showing_) return;
    it->second.loaded = false;
    showing_ = interstitial.id;
}

std::vector<BannerView> AdsModel::visibleBanners() const {
    std::vector<BannerView> out;
    for (const auto& [id, b] : banners_) {
        if (!b.hasAd) continue;
        int w = std::clamp(b.size.width, 0, kReferenceWidth);
        int h = std::max(b.size.height, 0);
        // y counts down from the top edge, so a bottom banner 50 high starts at kReferenceHeight -
        // 50.
        int y = b.position == AdPosition::Bottom ? kReferenceHeight - h : 0;
        // Centred: a banner 200 narrower than the screen gets x = 100.
        out.push_back({BannerHandle{id}, b.adUnitId, (kReferenceWidth - w) / 2, y, w, h});
    }
    return out;
}

std::vector<int> AdsModel::loadingBanners() const {
    std::vector<int> out;
    for (const auto& [id, b] : banners_)
        if (b.loading) out.push_back(id);
    return out;
}

std::vector<int> AdsModel::loadingInterstitials() const {
    std::vector<int> out;
    for (const auto& [id, i] : interstitials_)
        if (i.loading) out.push_back(id);
    return out;
}

}  // namespace zw
