/*
 * Creates an interstitial from the configured testId, stores its handle in the component and then
 * loads it; describe registers the request as a named operation.
 */
#include "ads/admob_interstitial.h"

#include "ads/ad_config.h"

namespace {
const zw::Registration<AdmobInterstitial> reg{"AdmobInterstitial"};
}  // namespace

void AdmobInterstitial::describe(zw::TypeBuilder<AdmobInterstitial>& b) {
    b.op("RequestInterstitial", &AdmobInterstitial::RequestInterstitial);
}

void AdmobInterstitial::RequestInterstitial() {
    zw::Ads& ads = zw::ads();
    interstitial = ads.createInterstitial(adConfig().testId);
    ads.loadInterstitial(interstitial, zw::AdRequest::Builder().build());
}
