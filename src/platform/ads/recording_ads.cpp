/*
 * Writes down each call with its arguments as text and passes it on to AdsModel, which keeps the
 * real state. Tests read the calls back by name or count, and find the loads still waiting for an
 * outcome through the pending lists. Calls are recorded whether or not the model acts on them, so
 * a count tells attempts, not loads started or ads shown.
 */
#include "platform/ads/recording_ads.h"

#include <algorithm>

namespace zw {
namespace {
// These overloads give handles, sizes and positions one spelling in the record; tests that compare
// argument text depend on it.
std::string name(BannerHandle b) { return "banner#" + std::to_string(b.id); }
std::string name(InterstitialHandle i) { return "interstitial#" + std::to_string(i.id); }
std::string name(AdSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
std::string name(AdPosition p) { return p == AdPosition::Bottom ? "bottom" : "top"; }
}  // namespace

// A banner load without extras reads "loadBanner(banner#1, {})".
std::string AdCall::describe() const {
    std::string out = name + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

void RecordingAds::initialize(AdsInitCallback onComplete) {
    // Recorded before the callback is moved away, and before the model can run it: once
    // initialised, it calls back at once, and calls made from there should come later in the
    // record.
    record("initialize", {onComplete ? "callback" : "no callback"});
    AdsModel::initialize(std::move(onComplete));
}

AdSize RecordingAds::anchoredAdaptiveBannerSize(int width) {
    // Only kAdFullWidth is written as "full width"; a width of 0 is recorded as "0", though the
    // model treats it alike.
    record("anchoredAdaptiveBannerSize", {width == kAdFullWidth ? "full width" : std::to_string(width)});
    return AdsModel::anchoredAdaptiveBannerSize(width);
}

BannerHandle RecordingAds::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    // The model goes first here, since the new id is part of the record.
    BannerHandle b = AdsModel::createBanner(adUnitId, size, position);
    record("createBanner", {adUnitId, name(size), name(position), name(b)});
    return b;
}

int RecordingAds::addBannerLoadFailedHandler(BannerHandle banner, BannerLoadFailedHandler handler) {
    // The id exists only after the model's call. For an unknown banner the record says
    // "handler#0".
    int id = AdsModel::addBannerLoadFailedHandler(banner, std::move(handler));
    record("addBannerLoadFailedHandler", {name(banner), "handler#" + std::to_string(id)});
    return id;
}

void RecordingAds::removeBannerLoadFailedHandler(BannerHandle banner, int handlerId) {
    record("removeBannerLoadFailedHandler", {name(banner), "handler#" + std::to_string(handlerId)});
    AdsModel::removeBannerLoadFailedHandler(banner, handlerId);
}

void RecordingAds::loadBanner(BannerHandle banner, const AdRequest& request) {
    // A repeat during a running load is recorded too, though the model ignores it.
    record("loadBanner", {name(banner), request.describe()});
    AdsModel::loadBanner(banner, request);
}

void RecordingAds::destroyBanner(BannerHandle banner) {
    record("destroyBanner", {name(banner)});
    AdsModel::destroyBanner(banner);
}

InterstitialHandle RecordingAds::createInterstitial(const std::string& adUnitId) {
    InterstitialHandle i = AdsModel::createInterstitial(adUnitId);
    record("createInterstitial", {adUnitId, name(i)});
    return i;
}

void RecordingAds::loadInterstitial(InterstitialHandle interstitial, const AdRequest& request) {
    record("loadInterstitial", {name(interstitial), request.describe()});
    AdsModel::loadInterstitial(interstitial, request);
}

bool RecordingAds::isLoaded(InterstitialHandle interstitial) {
    // Questions count as calls as well, so code that polls isLoaded adds an entry each time.
    record("isLoaded", {name(interstitial)});
    return AdsModel::isLoaded(interstitial);
}

void RecordingAds::showInterstitial(InterstitialHandle interstitial) {
    record("showInterstitial", {name(interstitial)});
    AdsModel::showInterstitial(interstitial);
}

void RecordingAds::closeInterstitial() {
    record("closeInterstitial", {});
    AdsModel::closeInterstitial();
}

// Returns copies in the order recorded, which later calls do not change. The name must match
// exactly.
std::vector<AdCall> RecordingAds::callsNamed(std::string_view callName) const {
    std::vector<AdCall> out;
    for (const AdCall& c : calls_)
        if (c.name == callName) out.push_back(c);
    return out;
}

int RecordingAds::count(std::string_view callName) const {
    return int(std::count_if(calls_.begin(), calls_.end(), [&](const AdCall& c) { return c.name == callName; }));
}

// Ascending by id, the order of the model's map, which is the order of creation and not that in
// which the loads began.
std::vector<BannerHandle> RecordingAds::pendingBannerLoads() const {
    std::vector<BannerHandle> out;
    for (int id : loadingBanners()) out.push_back({id});
    return out;
}

std::vector<InterstitialHandle> RecordingAds::pendingInterstitialLoads() const {
    std::vector<InterstitialHandle> out;
    for (int id : loadingInterstitials()) out.push_back({id});
    return out;
}

}  // namespace zw
