#pragma once
// Ad and feature cadence, the remote record "ConfigAds".
#include "engine/Json.h"

namespace game {

struct ConfigAds {
    int StartToyCount = 0;                // toy starts per interstitial
    int HomeCount = 0;                    // returns home per interstitial
    int TimeCheckforNextAd = 0;           // seconds of interstitial cool-down
    int TimeCheckforNextFortune = 0;      // seconds between fortune cookies
    bool isResetSkinModelNewDay = false;  // item unlocks are remembered
    bool fortuneCookiesOn = false;
};

inline void Read(engine::JsonIn& in, ConfigAds& c) {
    in.Field("StartToyCount", c.StartToyCount);
    in.Field("HomeCount", c.HomeCount);
    in.Field("TimeCheckforNextAd", c.TimeCheckforNextAd);
    in.Field("TimeCheckforNextFortune", c.TimeCheckforNextFortune);
    in.Field("isResetSkinModelNewDay", c.isResetSkinModelNewDay);
    in.Field("fortuneCookiesOn", c.fortuneCookiesOn);
}

inline void Write(engine::JsonOut& out, const ConfigAds& c) {
    out.Field("StartToyCount", c.StartToyCount);
    out.Field("HomeCount", c.HomeCount);
    out.Field("TimeCheckforNextAd", c.TimeCheckforNextAd);
    out.Field("TimeCheckforNextFortune", c.TimeCheckforNextFortune);
    out.Field("isResetSkinModelNewDay", c.isResetSkinModelNewDay);
    out.Field("fortuneCookiesOn", c.fortuneCookiesOn);
}

}  // namespace game
