/*
 * Provides the common base class of the ad tests, along with matching ids, settings and a builder
 * for scripted ads. SetUp loads the settings. A test then normally scripts the simulators, calls
 * Build or BuildWithConsentDone, and steps time before it checks anything. The member pointers are
 * filled by Build, and the journal helpers tell when an SDK call happened.
 */
#pragma once
// A small fake scene for the ad layer: the home controller's loading bar, status text
// and no-ads popup (the controller itself disabled, so its own start-up never runs),
// the ad services as the main scene holds them, and settings with distinct ad ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/sdk/SdkJournal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/GDPRController.h"
#include "game/ads/GoogleAdmobController.h"
#include "game/ads/MaxMediationController.h"
#include "game/shell/AdsController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"

namespace adstest {

// These constants repeat values from kSettings below and must be changed together with them. Tests
// script and look up ads by unit id, so a mismatch would leave a script unused.
inline const std::string kInter = "inter-unit";
inline const std::string kReward = "reward-unit";
inline const std::string kBanner = "banner-unit";
inline const std::string kMrec = "mrec-unit";
inline const std::string kOpen = "open-unit";
inline const std::string kAdjustToken = "adjusttoken1";
inline const std::string kTestDevice = "0123456789ABCDEF0123456789ABCDEF";

// The AdMob ids have no constants: the format tests spell out "admob-inter" and "admob-reward"
// themselves.
inline constexpr const char* kSettings = R"({
  "app": {"applicationId": "com.test.toybox", "privacyUrl": "https://test.invalid/privacy"},
  "max": {"sdkKey": "test-sdk-key", "rewardedId": "reward-unit", "interstitialId": "inter-unit",
          "bannerId": "banner-unit", "mrecId": "mrec-unit", "appOpenId": "open-unit"},
  "adjust": {"appToken": "adjusttoken1"},
  "admob": {"appId": "admob-app", "appOpenId": "admob-open", "rewardedId": "admob-reward",
            "interstitialId": "admob-inter", "bannerId": "admob-banner", "bigBannerId": "admob-big"},
  "testDevices": {"admobId": "0123456789ABCDEF0123456789ABCDEF",
                  "admobUuid": "01234567-89AB-CDEF-0123-456789ABCDEF", "consentIds": ["HASHED-1"]}
})";

// Which service objects the scene holds.
struct AdParts {
    bool mediation = true;
    bool appOpen = true;
    bool gdpr = true;
    bool admob = true;
    // The only part the fixture keeps no pointer to.
    bool googleAdmob = true;
    bool data = true;
    bool firebase = true;  // disabled: registered, but it never fetches
    bool facade = true;
};

class AdsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on missing
        // settings.
        ASSERT_TRUE(engine::Settings::LoadText(kSettings, "ads test settings"));
    }
    void TearDown() override {
        // The reverse of SetUp: the settings stay loaded until the base class has finished its own
        // teardown.
        EngineTest::TearDown();
        engine::Settings::Clear();
    }

    void Build(AdParts parts = {}) {
        // Lives until the end of the function, so the home controller's links and all chosen
        // services are in place before the scope closes.
        engine::BuildScope build;
        auto* homeObject = engine::GameObject::Create("HovantaController");
        homeObject->AddComponent<game::RegisteredSingletonInit>();
        home = homeObject->AddComponent<game::HovantaController>();
        home->SetEnabled(false);
        bar = engine::RectTransform::Create("loadingProgress");
        // The width starts at 0, and BarWidth reads that same value as the loading progress.
        bar->SetSizeDelta({0, 45.2f});
        home->loadingProgress = bar;
        status = engine::RectTransform::Create("txtLoadingStates")->gameObject()->AddComponent<engine::UIText>();
        home->txtLoadingStates = status;
        noAdsPopup = engine::GameObject::Create("PopupNoAds");
        noAdsPopup->SetActive(false);
        home->PopupNoAds = noAdsPopup;

        if (parts.data) data = Service<game::DataController>("DataController");
        if (parts.firebase) {
            firebase = Service<game::FirebaseController>("FirebaseController");
            // Tests that need fetched remote data set isFetchCompleted and the record by hand.
            firebase->SetEnabled(false);
        }
        if (parts.facade) ads = Service<game::AdsController>("AdsController");
        if (parts.appOpen) appOpen = Service<game::AppOpenAdController>("AppOpenAdController");
        if (parts.googleAdmob) Service<game::GoogleAdmobController>("GoogleAdmobController");
        // This controller and the GDPR one are created without the registration component that
        // Service adds to the others.
        if (parts.admob)
            admob = engine::GameObject::Create("AdmobAdsController")->AddComponent<game::AdmobAdsController>();
        if (parts.gdpr) gdpr = engine::GameObject::Create("GDPRController")->AddComponent<game::GDPRController>();
        if (parts.mediation) mediation = Service<game::MaxMediationController>("MaxMediationController");
    }

    // Mediation SDK initialised with consent already done: the formats are created and
    // the 800 bar starts in the frame of the SDK's answer.
    void BuildWithConsentDone(AdParts parts = {}) {
        Build(parts);
        // Uses the mediation pointer unchecked, so parts.mediation must stay true for this
        // variant.
        mediation->OnInitUMPSuccess();
    }

    // A service object with its registration component.
    template <class T>
    T* Service(const char* name) {
        auto* go = engine::GameObject::Create(name);
        // Added ahead of the service itself, the same order Build uses for the home controller.
        go->AddComponent<game::RegisteredSingletonInit>();
        return go->AddComponent<T>();
    }

    // Steps frame by frame until pred holds (at most `limit` seconds); the unscaled time then.
    template <class P>
    double RunUntil(P pred, double limit) {
        // The condition is tested before each step, so one that already holds costs no frame.
        // Reaching the limit is not reported as a failure; a caller that depends on the condition
        // has to check it afterwards.
        const double end = engine::Time::unscaledTime + limit;
        while (!pred() && engine::Time::unscaledTime < end) StepFrames(1);
        return engine::Time::unscaledTime;
    }

    static engine::sdk::SdkJournal& Journal() { return engine::sdk::SdkJournal::Instance(); }
    // Times of the journal records with exactly this text.
    static std::vector<double> TimesOf(const std::string& text) {
        std::vector<double> out;
        for (const auto& r : Journal().Records())
            if (r.text == text) out.push_back(r.time);
        return out;
    }
    // Gives -1 when there is no such record, so check for that before comparing two times: a
    // missing record would look like the earliest.
    static double FirstTime(const std::string& text) {
        auto times = TimesOf(text);
        return times.empty() ? -1 : times.front();
    }

    float BarWidth() const { return bar->sizeDelta().x; }

    // Plain pointers to objects the scene holds. They are null before Build and stay null for
    // parts that were switched off.
    game::HovantaController* home = nullptr;
    engine::RectTransform* bar = nullptr;
    engine::UIText* status = nullptr;
    engine::GameObject* noAdsPopup = nullptr;
    game::DataController* data = nullptr;
    game::FirebaseController* firebase = nullptr;
    game::AdsController* ads = nullptr;
    game::AppOpenAdController* appOpen = nullptr;
    game::AdmobAdsController* admob = nullptr;
    game::GDPRController* gdpr = nullptr;
    game::MaxMediationController* mediation = nullptr;
};

// One scripted outcome of a mediation ad.
inline engine::sdk::MaxAdBehaviour MaxAd(bool fill, double loadLatency = 0.5, double showDuration = 2) {
    // Fields not set here keep the simulator's defaults; tests change revenue, network or
    // placement on the returned copy. MaxAd(false, 1000) serves as a last outcome that gives no
    // further ad during a short test.
    engine::sdk::MaxAdBehaviour b;
    b.fill = fill;
    b.loadLatency = loadLatency;
    b.showDuration = showDuration;
    return b;
}

}  // namespace adstest
