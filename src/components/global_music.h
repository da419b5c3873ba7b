#pragma once
// The music object that outlives scene loads. The first one of the run survives; every music
// object that a later scene brings destroys itself as it wakes, so the music plays on.
#include <string>

#include "platform/core/component.h"

class GlobalMusicBase : public zw::Component {
public:
    std::string musicTag = "Music";
    // A music object survives beside others only when every music object present has a value above 0.
    float instanceTime = 0;

    static void describe(zw::TypeBuilder<GlobalMusicBase>& b);

    void Awake() override;
    void Start() override;
};

namespace Owlery {
class OWLGlobalMusic : public GlobalMusicBase {
public:
    static void describe(zw::TypeBuilder<OWLGlobalMusic>& b) { b.base<GlobalMusicBase>(); }
};
}  // namespace Owlery

namespace Elkwood {
class ELKGlobalMusic : public GlobalMusicBase {
public:
    static void describe(zw::TypeBuilder<ELKGlobalMusic>& b) { b.base<GlobalMusicBase>(); }
};
}  // namespace Elkwood
