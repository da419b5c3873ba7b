/*
 * Finishes loads from a per-frame hook, so loadStarted never reports a result itself. It queues
 * each load with both of its delays and adds the hook if there is none. tick then takes out what
 * is due and reports success or failure by the settings as they stand at that moment.
 */
#include "platform/ads/simulated_ads.h"

#include <utility>

#include "platform/core/engine.h"

namespace zw {

SimulatedAds::SimulatedAds(SimulatedAdsSettings settings) : settings_(std::move(settings)) {}

SimulatedAds::~SimulatedAds() {
    // The hook captures this, so it must not outlive the object.
    if (hookId_) hooks_->remove(hookId_);
}

void SimulatedAds::loadStarted(Load kind, int id) {
    auto delay = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(settings_.delaySeconds));
    waiting_.push_back({kind, id, settings_.delayFrames, std::chrono::steady_clock::now() + delay});
    if (!hookId_) {
        hooks_ = &Engine::current().frameHooks();
        hookId_ = hooks_->add([this] { tick(); });
    }
}

void SimulatedAds::tick() {
    auto now = std::chrono::steady_clock::now();
    std::vector<Waiting> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        --it->framesLeft;
        if (it->framesLeft <= 0 && now >= it->due) {
            due.push_back(*it);
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    }
    // This comes before the results are reported: a handler that starts a load then finds hookId_
    // at 0 and adds a new hook.
    if (waiting_.empty() && hookId_) {
        hooks_->remove(hookId_);
        hookId_ = 0;
    }
    // Completing may start new loads (a failure handler that requests again): they wait anew.
    for (const Waiting& w : due) {
        switch (w.kind) {
            case Load::Initialization: finishInitialization(); break;
            case Load::Banner: finishBannerLoad(w.id, !settings_.failBannerLoads, settings_.failureDescription); break;
            case Load::Interstitial:
                finishInterstitialLoad(w.id, !settings_.failInterstitialLoads, settings_.failureDescription);
                break;
        }
    }
}

}  // namespace zw
