// The run-wide banner: one initialisation, one banner across scenes, a fresh banner after a failure.
#include <gtest/gtest.h>

#include "ads/ad_config.h"
#include "ads/admob_controller.h"
#include "ads/admob_interstitial.h"
#include "platform/ads/recording_ads.h"
#include "platform/headless/harness.h"

using namespace zw;

namespace {

const char* kAdScene = R"({"objects": [{"name": "Ads", "components": [{"type": "AdmobController"}]}]})";

// A fresh run: a new engine context, with a recording ads layer and no banner or initialisation yet.
struct BannerTest : ::testing::Test {
    // The raw pointer is taken before the move, because setAds receives the layer itself while the
    // tests still need to read its calls and fire its callbacks.
    void SetUp() override {
        auto layer = std::make_unique<RecordingAds>();
        ads = layer.get();
        setAds(std::move(layer));
    }
    // GoogleTest runs TearDown before the fixture's members are destroyed, so the layer is
    // replaced while the harness still exists; ads must not be used after it.
    void TearDown() override { setAds(nullptr); }
    void scene(const char* name) {
        h.loadText(kAdScene, name);
        h.frame();
    }
    Harness h;
    RecordingAds* ads = nullptr;
};

// Scene A must make one initialisation and one banner; the log is then cleared, so that whatever
// scene B asked for would show up alone.
TEST_F(BannerTest, TwoScenesInARowInitialiseOnceAndShareOneBanner) {
    scene("A");
    ASSERT_EQ(ads->count("initialize"), 1);
    ASSERT_EQ(ads->count("createBanner"), 1);
    BannerHandle banner = AdmobController::bannerView();
    ASSERT_TRUE(banner);
    EXPECT_EQ(AdmobController::init(), 1);
    AdCall create = ads->callsNamed("createBanner")[0];
    // An ASSERT, since the three lines after it index args and would read past the end of a
    // shorter list.
    ASSERT_GE(create.args.size(), 3u);
    EXPECT_EQ(create.args[0], adConfig().bannerId);
    EXPECT_EQ(create.args[1], std::to_string(kReferenceWidth) + "x" + std::to_string(kAdaptiveBannerHeight));
    EXPECT_EQ(create.args[2], "bottom");
    EXPECT_EQ(ads->count("addBannerLoadFailedHandler"), 1);
    AdCall load = ads->callsNamed("loadBanner")[0];
    EXPECT_EQ(load.args.back(), "{}");  // a plain request
    // Nothing waited for the initialisation: the banner was asked for before it completed.
    EXPECT_TRUE(ads->isInitializationPending());

    ads->completeInitialization();
    ads->completeBannerLoad(banner);
    ads->clearCalls();
    scene("B");
    // The streamed text is evaluated only when the check fails, so calls()[0] is not read from an
    // empty list.
    EXPECT_TRUE(ads->calls().empty()) << ads->calls()[0].describe();
    EXPECT_EQ(AdmobController::bannerView(), banner);
    EXPECT_EQ(ads->visibleBanners().size(), 1u);
}

TEST_F(BannerTest, AFailedBannerIsDestroyedAndTheNextSceneAsksForANewOne) {
    scene("A");
    BannerHandle first = AdmobController::bannerView();
    ASSERT_TRUE(ads->failBannerLoad(first));
    EXPECT_FALSE(AdmobController::bannerView());
    EXPECT_EQ(ads->count("destroyBanner"), 1);
    EXPECT_EQ(ads->count("removeBannerLoadFailedHandler"), 1);
    // Nothing retries within the scene.
    h.frames(30);
    EXPECT_EQ(ads->count("createBanner"), 1);

    ads->clearCalls();
    scene("B");
    // Only the banner is forgotten after a failure: the initialisation counts for the run and is
    // not repeated.
    EXPECT_EQ(ads->count("initialize"), 0);
    ASSERT_EQ(ads->count("createBanner"), 1);
    EXPECT_EQ(ads->count("loadBanner"), 1);
    BannerHandle second = AdmobController::bannerView();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    ASSERT_TRUE(ads->completeBannerLoad(second));
    ASSERT_EQ(ads->visibleBanners().size(), 1u);
    EXPECT_EQ(ads->visibleBanners()[0].banner, second);
}

// The scene with the controller is replaced before the load fails, so the handler has to work
// without the scene that asked for the banner.
TEST_F(BannerTest, TheFailureHandlerArrivingAfterItsSceneIsGoneStillForgetsTheBanner) {
    scene("A");
    BannerHandle banner = AdmobController::bannerView();
    h.loadText(R"({"objects": [{"name": "NoAds"}]})", "Plain");
    h.frame();
    ASSERT_TRUE(ads->failBannerLoad(banner));
    EXPECT_FALSE(AdmobController::bannerView());
    EXPECT_TRUE(ads->visibleBanners().empty());
}

TEST_F(BannerTest, TheStandAloneLoaderLoadsTheTestUnitWithAPlainRequestAndNeverShows) {
    h.loadText(R"({"objects": [{"name": "Loader", "components": [{"type": "AdmobInterstitial"}]}]})");
    h.frame();
    EXPECT_TRUE(ads->calls().empty());  // it loads only on request
    auto* loader = h.find("Loader")->getComponent<AdmobInterstitial>();
    ASSERT_TRUE(loader->call("RequestInterstitial"));
    ASSERT_EQ(ads->count("createInterstitial"), 1);
    EXPECT_EQ(ads->callsNamed("createInterstitial")[0].args[0], adConfig().testId);
    ASSERT_EQ(ads->count("loadInterstitial"), 1);
    EXPECT_EQ(ads->callsNamed("loadInterstitial")[0].args.back(), "{}");
    // The load is completed first, so that an ad is ready during the five frames and its not being
    // shown means something.
    ASSERT_TRUE(ads->completeInterstitialLoad(loader->interstitial));
    h.frames(5);
    EXPECT_EQ(ads->count("showInterstitial"), 0);
}

TEST(AdConfig, EveryPlacementHasItsOwnTestIdentifier) {
    Engine context;
    const AdConfig& c = adConfig();
    std::vector<std::string> ids = {c.bannerId, c.quizInterstitialId, c.matchingInterstitialId, c.testId};
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i].find("test"), std::string::npos) << ids[i];
        // j stays below i, so each pair is compared once and no identifier with itself: 4
        // identifiers make 6 comparisons.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
}

TEST(AdConfig, AMalformedFileOrMissingKeyIsLoggedAndLeavesThatIdentifierEmpty) {
    Engine context;
    LogCapture log;
    // testId is there but is a number, and quizInterstitialId is missing: both are logged as
    // errors, while the valid bannerId is still read.
    AdConfig c = parseAdConfig(R"({"bannerId": "b", "testId": 3})", "ads.json");
    EXPECT_EQ(c.bannerId, "b");
    EXPECT_EQ(c.testId, "");
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"testId\""));
    EXPECT_TRUE(log.contains(LogLevel::Error, "\"quizInterstitialId\""));
    log.clear();
    EXPECT_EQ(parseAdConfig("{not json", "ads.json").bannerId, "");
    // Text that does not parse gives one error for the whole file, not one for each key.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

}  // namespace
