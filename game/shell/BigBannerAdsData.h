#pragma once
// The remote big-banner record "BigBannerAdsData": whether the 300 x 250 banner
// may show, and how long the fake loading screen lasts while the gate is open.
// Read after each completed fetch, never cached.
#include "engine/Json.h"

namespace game {

struct BigBannerAdsData {
    bool active = false;
    float timeDelay = 0;  // seconds
};

inline void Read(engine::JsonIn& in, BigBannerAdsData& b) {
    in.Field("active", b.active);
    in.Field("timeDelay", b.timeDelay);
}

inline void Write(engine::JsonOut& out, const BigBannerAdsData& b) {
    out.Field("active", b.active);
    out.Field("timeDelay", b.timeDelay);
}

}  // namespace game
