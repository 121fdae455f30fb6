#pragma once
// A main scene with the services the shell's small features lean on: the home
// controller, the remote records (built-in values), the save data, the ad facade and
// the mediation service behind it on the simulated SDK (consent done). Toy parts are
// built by each test on top.
//
// The rewarded unit fills only when a test asks (SetVideoReady); the other formats
// never answer, so no other ad gets in the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/CanvasProcessRelax.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/sdk/FirebaseAnalytics.h"
#include "engine/sdk/FirebaseSimulator.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/sdk/SdkJournal.h"
#include "game/ads/AdsFixture.h"
#include "game/ads/MaxMediationController.h"
#include "game/resources/BuiltInRecords.h"
#include "game/shell/AdsController.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"

namespace testsupport {

class ServicesTest : public EngineTest {
protected:
    using MaxSimulator = engine::sdk::MaxSimulator;
    using RewardTiming = engine::sdk::RewardTiming;

    void SetUp() override {
        EngineTest::SetUp();
        game::CanvasProcessRelax::recordCalls = true;
        ASSERT_TRUE(engine::Settings::LoadText(adstest::kSettings, "services test settings"));
        using Format = MaxSimulator::Format;
        MaxSimulator::Script(Format::Interstitial, adstest::kInter, {adstest::MaxAd(false, kNever)});
        MaxSimulator::Script(Format::AppOpen, adstest::kOpen, {adstest::MaxAd(false, kNever)});
        MaxSimulator::Script(Format::Banner, adstest::kBanner, {adstest::MaxAd(false, kNever)});
        MaxSimulator::Script(Format::MRec, adstest::kMrec, {adstest::MaxAd(false, kNever)});
        MaxSimulator::Script(Format::Rewarded, adstest::kReward, {NoVideo()});
        game::AddBuiltInRecords();
        {
            engine::BuildScope build;
            auto* go = engine::GameObject::Create("Services");
            go->AddComponent<game::RegisteredSingletonInit>();
            home = go->AddComponent<game::HovantaController>();
            firebase = go->AddComponent<game::FirebaseController>();
            data = go->AddComponent<game::DataController>();
            ads = go->AddComponent<game::AdsController>();
            mediation = go->AddComponent<game::MaxMediationController>();
            firebase->runningToyId = [] {
                auto* h = game::HovantaController::Instance();
                return h ? h->nameToySelect : std::string();
            };
            noAds = engine::GameObject::Create("PopupNoAds", go->transform());
            noAds->SetActive(false);
            home->PopupNoAds = noAds;
        }
        mediation->OnInitUMPSuccess();
        StepSeconds(1.5);  // remote records settled, ad formats created
        ASSERT_TRUE(mediation->IsCanInitAds());
        eventsBefore = engine::sdk::FirebaseSimulator::AnalyticsEvents().size();
        journalBefore = Journal().Size();
        log.Clear();
    }
    void TearDown() override {
        game::CanvasProcessRelax::recordCalls = false;
        EngineTest::TearDown();
        engine::Settings::Clear();
    }

    // The "source" of each event of that name logged since the set-up.
    std::vector<std::string> Sources(const std::string& event) const {
        std::vector<std::string> out;
        const auto& all = engine::sdk::FirebaseSimulator::AnalyticsEvents();
        for (size_t i = eventsBefore; i < all.size(); ++i)
            if (const auto& e = all[i]; e.name == event)
                for (auto& p : e.parameters)
                    if (p.Name == "source") out.push_back(std::get<std::string>(p.Value));
        return out;
    }

    // Whether the mediation holds a rewarded video. Ready: exactly one video is loaded,
    // which the player watches to its end, or skips (RewardTiming::Never); the loads
    // after it find none. Steps frames until the mediation's ready state matches.
    void SetVideoReady(bool ready, RewardTiming reward = RewardTiming::BeforeHidden) {
        using Format = MaxSimulator::Format;
        using State = MaxSimulator::AdState;
        ASSERT_NE(MaxSimulator::State(adstest::kReward), State::Showing) << "a video is still on screen";
        if (mediation->IsVideoRewardAdsReady()) {
            ASSERT_TRUE(ready && reward == readyReward) << "another kind of video is loaded already";
            return;
        }
        if (!ready) {
            MaxSimulator::Script(Format::Rewarded, adstest::kReward, {NoVideo()});
            return;
        }
        engine::sdk::MaxAdBehaviour video = adstest::MaxAd(true, 0, -1);  // up until closed
        video.reward = reward;
        MaxSimulator::Script(Format::Rewarded, adstest::kReward, {video, NoVideo()});
        // Asked at once rather than at the mediation's next retry, which may be a minute off.
        RunUntil([&] {
            if (MaxSimulator::State(adstest::kReward) == State::Idle) mediation->LoadRewardedVideo();
            return mediation->IsVideoRewardAdsReady();
        });
        ASSERT_TRUE(mediation->IsVideoRewardAdsReady()) << "the loaded video never came";
        readyReward = reward;
    }

    // The video on screen plays to its end: its reward and its close come through the SDK.
    void EarnReward() { EndVideo(true); }
    // The player closes the video on screen: only its close comes.
    void CloseVideo() { EndVideo(false); }

    // How many times a rewarded video was asked of the SDK since the set-up.
    size_t VideoShows() const { return Journal().Texts("Max.ShowRewardedAd(", journalBefore).size(); }

    static engine::sdk::SdkJournal& Journal() { return engine::sdk::SdkJournal::Instance(); }

    game::HovantaController* home = nullptr;
    game::FirebaseController* firebase = nullptr;
    game::DataController* data = nullptr;
    game::AdsController* ads = nullptr;
    game::MaxMediationController* mediation = nullptr;
    engine::GameObject* noAds = nullptr;
    size_t eventsBefore = 0;
    size_t journalBefore = 0;

private:
    static constexpr double kNever = 1e6;  // a load latency no test reaches

    // A load that finds no video, answered soon.
    static engine::sdk::MaxAdBehaviour NoVideo() { return adstest::MaxAd(false, 0.1); }

    void EndVideo(bool rewarded) {
        ASSERT_EQ(MaxSimulator::State(adstest::kReward), MaxSimulator::AdState::Showing) << "no video on screen";
        ASSERT_EQ(readyReward != RewardTiming::Never, rewarded)
            << (rewarded ? "this video was loaded to be skipped" : "this video was loaded to reward");
        const std::string unit = "(" + adstest::kReward + ")";
        const int rewards = Journal().Count("Max.Rewarded.OnAdReceivedRewardEvent" + unit);
        const int hides = Journal().Count("Max.Rewarded.OnAdHiddenEvent" + unit);
        ASSERT_TRUE(MaxSimulator::CloseAd(adstest::kReward));
        RunUntil([&] {
            return Journal().Count("Max.Rewarded.OnAdHiddenEvent" + unit) > hides &&
                   (!rewarded || Journal().Count("Max.Rewarded.OnAdReceivedRewardEvent" + unit) > rewards);
        });
        EXPECT_EQ(Journal().Count("Max.Rewarded.OnAdHiddenEvent" + unit), hides + 1);
        EXPECT_EQ(Journal().Count("Max.Rewarded.OnAdReceivedRewardEvent" + unit), rewards + (rewarded ? 1 : 0));
    }

    // Steps frame by frame until pred holds, at most a few seconds.
    template <class P>
    void RunUntil(P pred) {
        const double end = engine::Time::unscaledTime + 5;
        while (!pred() && engine::Time::unscaledTime < end) StepFrames(1);
    }

    RewardTiming readyReward = RewardTiming::BeforeHidden;
};

}  // namespace testsupport
