/*
 * Keeps one bottom banner for the whole run, in state that lives in the engine context and not in
 * the component. Start sets up the ads layer once and then calls RequestBanner, which creates and
 * loads the banner. When loading fails, the handler takes itself off, destroys the banner and
 * clears the handle; that empty handle is what lets a later request create a new one.
 */
#include "ads/admob_controller.h"

#include "ads/ad_config.h"
#include "platform/core/engine.h"

namespace {
const zw::Registration<AdmobController> reg{"AdmobController"};

struct BannerRun {
    zw::BannerHandle bannerView{};
    int init = 0;
    zw::AdSize adaptiveSize{};
    int failureHandlerId = 0;
};

BannerRun& run() { return zw::engine().state<BannerRun>(); }
}  // namespace

zw::BannerHandle& AdmobController::bannerView() { return run().bannerView; }
int& AdmobController::init() { return run().init; }
zw::AdSize& AdmobController::adaptiveSize() { return run().adaptiveSize; }

void AdmobController::describe(zw::TypeBuilder<AdmobController>& b) {
    b.op("RequestBanner", &AdmobController::RequestBanner);
}

void AdmobController::Start() {
    BannerRun& r = run();
    if (r.init == 0) {
        // Nothing waits for the initialisation: the banner is asked for at once.
        zw::ads().initialize([] {});
        r.init = 1;
        r.adaptiveSize = zw::ads().anchoredAdaptiveBannerSize(zw::kAdFullWidth);
    }
    RequestBanner();
}

void AdmobController::RequestBanner() {
    BannerRun& r = run();
    if (r.bannerView) return;
    zw::Ads& ads = zw::ads();
    r.bannerView = ads.createBanner(adConfig().bannerId, r.adaptiveSize, zw::AdPosition::Bottom);
    // Added before loadBanner, so that a failure reported at once still finds its handler.
    r.failureHandlerId = ads.addBannerLoadFailedHandler(r.bannerView, &AdmobController::HandleOnAdFailedToLoad);
    ads.loadBanner(r.bannerView, zw::AdRequest::Builder().build());
}

void AdmobController::HandleOnAdFailedToLoad(zw::BannerHandle sender, const std::string&) {
    BannerRun& r = run();
    zw::Ads& ads = zw::ads();
    // Needs the id that RequestBanner stored, so it comes before the id is reset.
    ads.removeBannerLoadFailedHandler(sender, r.failureHandlerId);
    r.failureHandlerId = 0;
    if (r.bannerView) {
        ads.destroyBanner(r.bannerView);
        r.bannerView = {};
    }
}
