#pragma once
// A stand-alone interstitial loader with the test ad unit: RequestInterstitial creates an
// interstitial and loads it with a plain request. It never shows the ad. Scenes can wire the
// operation to a button or another event.
#include "platform/ads/ads.h"
#include "platform/core/component.h"

class AdmobInterstitial : public zw::Component {
public:
    zw::InterstitialHandle interstitial{};

    static void describe(zw::TypeBuilder<AdmobInterstitial>& b);

    void RequestInterstitial();
};
