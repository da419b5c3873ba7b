/*
 * Tests the two ad implementations and the layer that hands one out. SimulatedAds finishes loads
 * by itself as frame hooks run, so its tests step frames and look at the state before and after
 * the delay. RecordingAds finishes nothing until the test says so and keeps a log of the calls
 * made to it, which is compared as text. Each test creates its own zw::Engine first, because the
 * hooks and the current ads object belong to it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ads/ads.h"
#include "platform/ads/recording_ads.h"
#include "platform/ads/simulated_ads.h"
#include "platform/core/engine.h"

using namespace std::chrono_literals;

namespace {

// With the seconds set to zero only the frame count decides when a load ends, so the outcome does
// not depend on the speed of the machine.
zw::SimulatedAdsSettings framesOnly(int frames) {
    zw::SimulatedAdsSettings s;
    s.delayFrames = frames;
    s.delaySeconds = 0;
    return s;
}

// Steps time for the simulated ads without a running game loop; a zw::Engine must exist when it is
// called.
void frames(int n) {
    for (int i = 0; i < n; ++i) zw::runFrameHooks();
}

}  // namespace

TEST(SimulatedAds, LoadsCompleteAfterTheirDelayInFrames) {
    zw::Engine context;  // the frame hooks and the ads layer are its state
    zw::SimulatedAds ads(framesOnly(3));
    int initialized = 0;
    ads.initialize([&] { ++initialized; });
    // The full-width constant is a request, not a size: the result has the reference width and the
    // fixed adaptive height.
    zw::AdSize size = ads.anchoredAdaptiveBannerSize(zw::kAdFullWidth);
    EXPECT_EQ(size, (zw::AdSize{zw::kReferenceWidth, zw::kAdaptiveBannerHeight}));
    zw::BannerHandle banner = ads.createBanner("banner-unit", size, zw::AdPosition::Bottom);
    ads.loadBanner(banner, zw::AdRequest::Builder().build());
    zw::InterstitialHandle inter = ads.createInterstitial("inter-unit");
    ads.loadInterstitial(inter, zw::AdRequest::Builder().addExtra("max_ad_content_rating", "T").build());

    // Two of the three delay frames: initialization, banner and interstitial must all still be
    // waiting. The single frame after the checks is the third and finishes them together.
    frames(2);
    EXPECT_EQ(initialized, 0);
    EXPECT_TRUE(ads.visibleBanners().empty());
    EXPECT_FALSE(ads.isLoaded(inter));
    frames(1);
    EXPECT_EQ(initialized, 1);
    ASSERT_EQ(ads.visibleBanners().size(), 1u);
    zw::BannerView view = ads.visibleBanners()[0];
    EXPECT_EQ(view.banner, banner);
    EXPECT_EQ(view.adUnitId, "banner-unit");
    EXPECT_EQ(view.x, 0);
    // y is measured from the top of the screen, so a bottom banner starts one banner height above
    // the lower edge.
    EXPECT_EQ(view.y, zw::kReferenceHeight - zw::kAdaptiveBannerHeight);
    EXPECT_EQ(view.width, zw::kReferenceWidth);
    EXPECT_EQ(view.height, zw::kAdaptiveBannerHeight);
    EXPECT_TRUE(ads.isLoaded(inter));

    ads.showInterstitial(inter);
    EXPECT_TRUE(ads.isInterstitialShowing());
    EXPECT_FALSE(ads.isLoaded(inter));  // a shown ad is used up
    frames(10);
    EXPECT_TRUE(ads.isInterstitialShowing());  // until the player closes it
    ads.closeInterstitial();
    EXPECT_FALSE(ads.isInterstitialShowing());

    ads.destroyBanner(banner);
    EXPECT_TRUE(ads.visibleBanners().empty());
    // Further frames must not run the initialization callback a second time.
    frames(5);
    EXPECT_EQ(initialized, 1);
}

TEST(SimulatedAds, DelayInRealSecondsAlsoCounts) {
    zw::Engine context;  // the frame hooks and the ads layer are its state
    zw::SimulatedAdsSettings s;
    s.delayFrames = 1;
    // Both delays must pass: the one frame is over almost at once, so the 0.05 seconds decide
    // here.
    s.delaySeconds = 0.05;
    zw::SimulatedAds ads(s);
    // Taken before the load is requested, so the time measured at the end cannot come out shorter
    // than the load's own delay.
    auto start = std::chrono::steady_clock::now();
    zw::InterstitialHandle inter = ads.createInterstitial("u");
    ads.loadInterstitial(inter, {});
    // The two-second limit keeps a load that never finishes from hanging the test; the expectation
    // after the loop then fails instead.
    while (!ads.isLoaded(inter) && std::chrono::steady_clock::now() - start < 2s) {
        zw::runFrameHooks();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(ads.isLoaded(inter));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(SimulatedAds, FailingLoadsCallTheBannerHandlerAndLeaveInterstitialsUnloaded) {
    zw::Engine context;  // the frame hooks and the ads layer are its state
    zw::SimulatedAdsSettings s = framesOnly(1);
    s.failBannerLoads = true;
    s.failInterstitialLoads = true;
    zw::SimulatedAds ads(s);
    zw::BannerHandle banner = ads.createBanner("b", ads.anchoredAdaptiveBannerSize(zw::kAdFullWidth),
                                               zw::AdPosition::Bottom);
    // Like the game's handler: detach itself, then destroy the banner.
    int calls = 0;
    // Declared before the handler, which captures it by reference: the id is known only once the
    // add call has returned, and the handler first needs it when the load fails in a later frame.
    int handlerId = 0;
    std::string description;
    handlerId = ads.addBannerLoadFailedHandler(banner, [&](zw::BannerHandle sender, const std::string& why) {
        ++calls;
        description = why;
        ads.removeBannerLoadFailedHandler(sender, handlerId);
        ads.destroyBanner(sender);
    });
    int other = 0;
    // Registered second on the same banner, to show that destroying the banner inside the first
    // handler stops the ones still to be called.
    ads.addBannerLoadFailedHandler(banner, [&](zw::BannerHandle, const std::string&) { ++other; });
    ads.loadBanner(banner, {});
    zw::InterstitialHandle inter = ads.createInterstitial("i");
    ads.loadInterstitial(inter, {});
    // More frames than the delay of one, so a failure reported repeatedly would show up in
    // `calls`.
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(other, 0);  // the banner was gone before its turn came
    EXPECT_EQ(description, s.failureDescription);
    EXPECT_TRUE(ads.visibleBanners().empty());
    EXPECT_FALSE(ads.isLoaded(inter));
    ads.showInterstitial(inter);  // not loaded: nothing happens
    EXPECT_FALSE(ads.isInterstitialShowing());

    // Changes the settings of the live object. The failed load has not used up the handle, so the
    // same interstitial can load on the next try.
    ads.settings().failInterstitialLoads = false;
    ads.loadInterstitial(inter, {});  // retry on the same handle
    frames(1);
    EXPECT_TRUE(ads.isLoaded(inter));
}

TEST(RecordingAds, TheTestDecidesEachOutcomeAndReadsEveryCall) {
    zw::Engine context;  // the frame hooks and the ads layer are its state
    zw::RecordingAds ads;
    ads.initialize([] {});
    zw::AdSize size = ads.anchoredAdaptiveBannerSize(zw::kAdFullWidth);
    zw::BannerHandle banner = ads.createBanner("banner-unit", size, zw::AdPosition::Bottom);
    int failures = 0;
    int handler = ads.addBannerLoadFailedHandler(banner, [&](zw::BannerHandle, const std::string&) { ++failures; });
    ads.loadBanner(banner, zw::AdRequest::Builder().build());
    zw::InterstitialHandle inter = ads.createInterstitial("quiz-unit");
    zw::AdRequest rated = zw::AdRequest::Builder().addExtra("max_ad_content_rating", "T").build();
    ads.loadInterstitial(inter, rated);

    // Far beyond the delays used with the simulated ads, to show that frames have no effect on
    // this implementation.
    frames(100);  // nothing completes by itself
    EXPECT_TRUE(ads.isInitializationPending());
    EXPECT_EQ(ads.pendingBannerLoads(), std::vector<zw::BannerHandle>{banner});
    EXPECT_EQ(ads.pendingInterstitialLoads(), std::vector<zw::InterstitialHandle>{inter});
    EXPECT_FALSE(ads.isLoaded(inter));

    EXPECT_TRUE(ads.failBannerLoad(banner, "no fill"));
    // The first call settled the load, so this one reports false and must not reach the handler
    // again; `failures` stays at 1.
    EXPECT_FALSE(ads.failBannerLoad(banner));  // no longer waiting
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(ads.completeInterstitialLoad(inter));
    EXPECT_TRUE(ads.isLoaded(inter));
    ads.showInterstitial(inter);
    ads.removeBannerLoadFailedHandler(banner, handler);
    ads.destroyBanner(banner);
    EXPECT_TRUE(ads.completeInitialization());
    // Initialization can be completed only once; the second attempt finds nothing pending.
    EXPECT_FALSE(ads.completeInitialization());

    std::vector<std::string> log;
    for (const zw::AdCall& c : ads.calls()) log.push_back(c.describe());
    // The expected text is built from the ids actually handed out, so the test does not rely on
    // how handles are numbered.
    const std::string b = "banner#" + std::to_string(banner.id);
    const std::string i = "interstitial#" + std::to_string(inter.id);
    // The order is that of the calls above. The two isLoaded entries come from the checks before
    // and after the load was completed. Calls with which the test steers or inspects the recorder,
    // such as failBannerLoad and pendingBannerLoads, do not appear.
    const std::vector<std::string> expected = {
        "initialize(callback)",
        "anchoredAdaptiveBannerSize(full width)",
        "createBanner(banner-unit, 720x50, bottom, " + b + ")",
        "addBannerLoadFailedHandler(" + b + ", handler#" + std::to_string(handler) + ")",
        "loadBanner(" + b + ", {})",
        "createInterstitial(quiz-unit, " + i + ")",
        "loadInterstitial(" + i + ", {max_ad_content_rating=T})",
        "isLoaded(" + i + ")",
        "isLoaded(" + i + ")",
        "showInterstitial(" + i + ")",
        "removeBannerLoadFailedHandler(" + b + ", handler#" + std::to_string(handler) + ")",
        "destroyBanner(" + b + ")",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(ads.count("isLoaded"), 2);
    // Argument 0 is the interstitial handle, argument 1 the request with its extras.
    EXPECT_EQ(ads.callsNamed("loadInterstitial").at(0).args.at(1), "{max_ad_content_rating=T}");
    // Nothing has closed the ad since it was shown.
    EXPECT_TRUE(ads.isInterstitialShowing());
}

TEST(AdsLayer, TheContextsDefaultIsTheSimulatedOne) {
    zw::Engine context;  // the frame hooks and the ads layer are its state
    // Null selects the default implementation, which the cast identifies by its actual type.
    zw::setAds(nullptr);
    EXPECT_NE(dynamic_cast<zw::SimulatedAds*>(&zw::ads()), nullptr);
    auto recording = std::make_unique<zw::RecordingAds>();
    // Taken before ownership moves into the layer, to read the log afterwards. It is used only
    // while the layer still holds the object, so not after the next setAds.
    zw::RecordingAds* r = recording.get();
    zw::setAds(std::move(recording));
    zw::ads().createInterstitial("x");
    EXPECT_EQ(r->count("createInterstitial"), 1);
    zw::setAds(nullptr);
    EXPECT_NE(dynamic_cast<zw::SimulatedAds*>(&zw::ads()), nullptr);
}
