/*
 * Runs the consent step of start-up through the User Messaging Platform, then passes control on to
 * the ad start-up. ShowUMP starts a timed fallback and the consent request; the answer travels
 * from Init through OnConsentInfoUpdated and OnConsentFormAnswered to the stored callback, which
 * ends in OnStepEnded. That path and the fallback meet in InitUMPCallBack, and doneLoaded tells
 * the fallback that an answer came first. The members callBack and callback differ only in case:
 * the first is the caller's continuation, the second the handler that ends the step.
 */
#include "game/ads/GDPRController.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/sdk/ConsentForm.h"
#include "engine/sdk/ConsentInformation.h"
#include "engine/sdk/SystemInfo.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/MaxMediationController.h"

namespace game {

using engine::Debug;

void GDPRController::Start() {
    // Awake has already claimed the slot for the first controller, so a second one destroys its
    // own game object and returns before it can replace it.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;  // one scene for the whole app: nothing to keep across loads
}

void GDPRController::ShowUMP(std::function<void()> callBack) {
    // The fallback goes first: whatever fails below, start-up still goes on.
    StartCoroutine(IELoadToLong());
    try {
        Debug::Log("LoadingFirstOpen UMP");
        this->callBack = std::move(callBack);
        Debug::Log("It's " + engine::sdk::SystemInfo::DeviceUniqueIdentifier());
        Debug::Log("UMP start");
        if (auto* mediation = MaxMediationController::Instance()) mediation->OnInitStart();
        // The SDK may answer after this component is gone, so the lambda holds a Ref and checks it
        // before calling.
        engine::Ref<GDPRController> self(this);
        InitUMP(
            [self] {
                if (auto* s = self.get()) s->OnStepEnded();
            },
            [] { engine::Time::timeScale = 0; }, [] { engine::Time::timeScale = 1; });
    } catch (const std::exception& e) {
        // The fallback coroutine is already running, so an exception raised before any answer
        // leaves it to finish the step.
        Debug::LogError(e.what());
    }
}

void GDPRController::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                             std::function<void()> resumeFunc) {
    // The handlers are stored before Init, because the consent reply reads callback.
    this->callback = std::move(callback);
    this->pauseFunc = std::move(pauseFunc);
    this->resumeFunc = std::move(resumeFunc);
    Init();
}

void GDPRController::Init() {
    engine::sdk::ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    // The forced EEA geography lets the form be tried from elsewhere; it applies to the devices
    // listed in testDeviceIds.
    if (isDebug) {
        engine::sdk::ConsentDebugSettings debug;
        debug.DebugGeography = engine::sdk::DebugGeography::EEA;
        debug.TestDeviceHashedIds = testDeviceIds;
        request.ConsentDebugSettings = debug;
    }
    engine::Ref<GDPRController> self(this);
    engine::sdk::ConsentInformation::Update(request, [self](const std::optional<engine::sdk::FormError>& error) {
        if (auto* s = self.get()) s->OnConsentInfoUpdated(error);
    });
}

void GDPRController::OnConsentInfoUpdated(const std::optional<engine::sdk::FormError>& error) {
    if (error) {
        // A failed update ends the step just as an answer does, so start-up goes on without a
        // form.
        if (callback) callback();
        return;
    }
    engine::Ref<GDPRController> self(this);
    // Where no form is required, the SDK calls back without showing one and without an error, so
    // that case is also settled in OnConsentFormAnswered.
    engine::sdk::ConsentForm::LoadAndShowConsentFormIfRequired(
        [self](const std::optional<engine::sdk::FormError>& formError) {
            if (auto* s = self.get()) s->OnConsentFormAnswered(formError);
        });
}

void GDPRController::OnConsentFormAnswered(const std::optional<engine::sdk::FormError>& error) {
    if (error) {
        if (callback) callback();
        return;
    }
    // Declined: the step stays open until the fallback ends it.
    if (engine::sdk::ConsentInformation::CanRequestAds()) {
        // Written only when ads may be requested; the error paths and the fallback leave the key
        // as it was.
        engine::PlayerPrefs::SetInt("UMPed", 1);
        if (callback) callback();
    }
}

// Not guarded by doneLoaded: an answer after the fallback starts the SDKs once more.
void GDPRController::OnStepEnded() {
    // Set before the hand-over, so the fallback finds it true when its wait ends and does nothing.
    doneLoaded = true;
    Debug::Log("UMP doneLoaded");
    InitUMPCallBack();
}

// AdMob is started before the mediation controller begins its own timeout, and the caller's
// continuation comes last. callBack stays stored, so a second pass runs it again, while the
// mediation controller ignores the repeat through its own flag.
void GDPRController::InitUMPCallBack() {
    Debug::Log("UMP complete");
    if (auto* admob = AdmobAdsController::Instance()) admob->InitAds();
    if (auto* mediation = MaxMediationController::Instance()) mediation->OnConsentStepEnded();
    if (callBack) callBack();
}

engine::Coroutine GDPRController::IELoadToLong() {
    // Real seconds, because the pause handler sets the time scale to 0 and a scaled wait would
    // then stand still.
    co_await engine::WaitForSecondsRealtime(kLoadTooLongSeconds);
    if (!doneLoaded) {
        doneLoaded = true;
        InitUMPCallBack();
    }
}

// Does nothing until InitUMP has stored a handler; with the one from ShowUMP it sets the time
// scale to 0.
void GDPRController::PauseGame() {
    if (pauseFunc) pauseFunc();
}

void GDPRController::ResumeGame() {
    if (resumeFunc) resumeFunc();
}

}  // namespace game
