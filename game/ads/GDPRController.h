#pragma once
// The consent step: update the consent information, show the form when one is
// required, then start the attribution and AdMob SDKs (AdmobAdsController.InitAds),
// whose completion lets the mediation service create its formats. A 30-s real-time
// fallback ends the step when the consent SDK has not, so start-up always goes on.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/sdk/ConsentTypes.h"

namespace game {

class GDPRController : public engine::Component {
public:
    static constexpr double kLoadTooLongSeconds = 30;

    static inline engine::Ref<GDPRController> instance;
    static GDPRController* Instance() { return instance.get(); }

    bool isDebug = false;                    // the consent SDK's debug mode (scene value)
    bool doneLoaded = false;                 // the step has ended
    std::function<void()> callback;          // ends the step
    std::vector<std::string> testDeviceIds;  // hashed test devices for the debug mode (settings)
    std::function<void()> pauseFunc;         // time scale 0
    std::function<void()> resumeFunc;        // time scale 1
    std::function<void()> callBack;          // the caller's action, at the end of the step
    bool initedIronsource = false;           // nothing reads it

    void Start() override;

    void ShowUMP(std::function<void()> callBack = nullptr);
    void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc, std::function<void()> resumeFunc);
    void Init();
    void OnConsentInfoUpdated(const std::optional<engine::sdk::FormError>& error);
    void OnConsentFormAnswered(const std::optional<engine::sdk::FormError>& error);
    void InitUMPCallBack();
    void PauseGame();
    void ResumeGame();

private:
    engine::Coroutine IELoadToLong();
    void OnStepEnded();
};

}  // namespace game
