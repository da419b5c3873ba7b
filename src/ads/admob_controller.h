#pragma once
// The bottom banner. One banner serves the whole run: the first start of this component
// initialises the ads layer and fixes the banner size; every start asks for the banner, which is
// created only when none exists. A banner that fails to load is destroyed and forgotten, so the
// next scene that starts this component asks for a fresh one.
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

class AdmobController : public zw::Component {
public:
    // Shared by the whole run and kept across scene loads, in the engine context: the banner,
    // whether the ads layer was initialised, and the banner size fixed then.
    static zw::BannerHandle& bannerView();
    static int& init();
    static zw::AdSize& adaptiveSize();

    static void describe(zw::TypeBuilder<AdmobController>& b);

    void Start() override;
    // Creates and loads the banner if none exists.
    void RequestBanner();
    // The banner's load-failure handler; both arguments are ignored. It touches only the shared
    // state, so it may come after the component that asked for the banner is gone.
    static void HandleOnAdFailedToLoad(zw::BannerHandle sender, const std::string& args);
};
