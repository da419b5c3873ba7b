#include "platform/ads/ads.h"

#include "platform/ads/simulated_ads.h"

namespace zw {

std::string AdRequest::describe() const {
    std::string out = "{";
    for (size_t i = 0; i < extras_.size(); ++i) out += (i ? ", " : "") + extras_[i].first + "=" + extras_[i].second;
    return out + "}";
}

namespace {
// Never destroyed, so that no frame hook outlives the hook list at exit.
std::unique_ptr<Ads>& current() {
    static auto* layer = new std::unique_ptr<Ads>(std::make_unique<SimulatedAds>());
    return *layer;
}
}  // namespace

Ads& ads() { return *current(); }

void setAds(std::unique_ptr<Ads> layer) {
    current() = layer ? std::move(layer) : std::make_unique<SimulatedAds>();
}

}  // namespace zw
