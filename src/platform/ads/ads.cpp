/*
 * Holds one ads layer for each engine context and prints a request's extras as text.
 */
#include "platform/ads/ads.h"

#include "platform/ads/simulated_ads.h"
#include "platform/core/engine.h"

namespace zw {

std::string AdRequest::describe() const {
    std::string out = "{";
    for (size_t i = 0; i < extras_.size(); ++i) out += (i ? ", " : "") + extras_[i].first + "=" + extras_[i].second;
    return out + "}";
}

namespace {
// The ads layer of one context.
struct AdsState {
    // Made together with the state, and setAds replaces null with a new SimulatedAds, so ads() can
    // dereference it unchecked.
    std::unique_ptr<Ads> layer = std::make_unique<SimulatedAds>();
};
std::unique_ptr<Ads>& current() { return Engine::current().state<AdsState>().layer; }
}  // namespace

Ads& ads() { return *current(); }

void setAds(std::unique_ptr<Ads> layer) { current() = layer ? std::move(layer) : std::make_unique<SimulatedAds>(); }

}  // namespace zw
