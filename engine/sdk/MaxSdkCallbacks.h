#pragma once
// Events of the ad mediation SDK, per format, as the game subscribes to them:
//   MaxSdkCallbacks::Interstitial.OnAdLoadedEvent += [](const std::string& adUnitId,
//                                                      const MaxSdkBase::AdInfo& adInfo) { ... };
// Every event arrives from the SDK queue on the main thread.
#include <string>

#include "engine/sdk/MaxSdkBase.h"
#include "engine/sdk/SdkEvent.h"

namespace engine::sdk {

struct MaxFullscreenAdEvents {
    using AdInfo = MaxSdkBase::AdInfo;
    using ErrorInfo = MaxSdkBase::ErrorInfo;
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdDisplayedEvent;
    SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;

    void Clear();
};

struct MaxRewardedAdEvents : MaxFullscreenAdEvents {
    SdkEvent<const std::string&, const MaxSdkBase::Reward&, const AdInfo&> OnAdReceivedRewardEvent;

    void Clear();
};

// Banner and medium-rectangle events.
struct MaxAdViewEvents {
    using AdInfo = MaxSdkBase::AdInfo;
    using ErrorInfo = MaxSdkBase::ErrorInfo;
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdClickedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdExpandedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdCollapsedEvent;

    void Clear();
};

class MaxSdkCallbacks {
  public:
    static inline SdkEvent<const MaxSdkBase::SdkConfiguration&> OnSdkInitializedEvent;
    static inline MaxFullscreenAdEvents Interstitial;
    static inline MaxRewardedAdEvents Rewarded;
    static inline MaxFullscreenAdEvents AppOpen;
    static inline MaxAdViewEvents Banner;
    static inline MaxAdViewEvents MRec;

    static void ClearAll();  // tests: drop every subscriber
};

}  // namespace engine::sdk
