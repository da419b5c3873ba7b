/*
 * Keeps the banner in static state shared by every instance. Start sets the size before
 * RequestBanner reads it, and RequestBanner attaches the failure handler before it loads. That
 * handler clears the handle, which is what lets a later RequestBanner get past its guard.
 */
#include "ads/admob_controller.h"

#include "ads/ad_config.h"

namespace {
const zw::Registration<AdmobController> reg{"AdmobController"};
}  // namespace

void AdmobController::describe(zw::TypeBuilder<AdmobController>& b) { b.op("RequestBanner", &AdmobController::RequestBanner); }

void AdmobController::Start() {
    if (init == 0) {
        // Nothing waits for the initialisation: the banner is asked for at once.
        zw::ads().initialize([] {});
        init = 1;
        adaptiveSize = zw::ads().anchoredAdaptiveBannerSize(zw::kAdFullWidth);
    }
    RequestBanner();
}

void AdmobController::RequestBanner() {
    if (bannerView) return;
    zw::Ads& ads = zw::ads();
    bannerView = ads.createBanner(adConfig().bannerId, adaptiveSize, zw::AdPosition::Bottom);
    failureHandlerId_ = ads.addBannerLoadFailedHandler(bannerView, &AdmobController::HandleOnAdFailedToLoad);
    ads.loadBanner(bannerView, zw::AdRequest::Builder().build());
}

void AdmobController::HandleOnAdFailedToLoad(zw::BannerHandle sender, const std::string&) {
    zw::Ads& ads = zw::ads();
    ads.removeBannerLoadFailedHandler(sender, failureHandlerId_);
    failureHandlerId_ = 0;
    if (bannerView) {
        ads.destroyBanner(bannerView);
        bannerView = {};
    }
}

// Only the fields are cleared: no banner is destroyed and no handler removed here, so the old
// handles are simply dropped.
void AdmobController::ResetRun() {
    bannerView = {};
    init = 0;
    adaptiveSize = {};
    failureHandlerId_ = 0;
}
