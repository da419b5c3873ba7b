#pragma once
// Ad handles and requests as fields of components: run-time state only. A scene leaves them
// empty (null); a state dump shows which interstitial and which request a component holds.
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/field_traits.h"

namespace zw {

template <>
struct FieldTraits<InterstitialHandle> {
    static bool read(const Json& v, InterstitialHandle& out, LoadContext& ctx) {
        if (!v.is_null()) return typeError<InterstitialHandle>(v, ctx, "null (ad handles are not scene data)");
        out = {};
        return true;
    }
    static Json write(const InterstitialHandle& h) {
        return h ? Json("interstitial#" + std::to_string(h.id)) : Json(nullptr);
    }
    static void copy(InterstitialHandle& d, const InterstitialHandle& s, const CopyMap&) { d = s; }
};

template <>
struct FieldTraits<AdRequest> {
    static bool read(const Json& v, AdRequest& out, LoadContext& ctx) {
        if (!v.is_null()) return typeError<AdRequest>(v, ctx, "null (ad requests are not scene data)");
        out = {};
        return true;
    }
    static Json write(const AdRequest& r) { return r.describe(); }
    static void copy(AdRequest& d, const AdRequest& s, const CopyMap&) { d = s; }
};

}  // namespace zw
