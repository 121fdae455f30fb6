/*
 * Tests the fortune cookie logic of the home controller on hand-built objects: when the offer
 * shows, what closing it or watching its video changes, and how the crack popup plays.
 * CheckFortuneCookies decides on the offer from the running toy, the feature switch, the day of
 * the last reward and the time since the last stamp. Closing renews the stamp, while a rewarded
 * video also blocks the offer until the next midnight and opens the crack popup with a message.
 * Several tests set the wall clock by hand to move between these moments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/AnimationClip.h"
#include "engine/ui/UIText.h"
#include "game/shell/PopUpCrackEnjoy.h"
#include "game/shell/ServicesFixture.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/Utils.h"

using namespace engine;
using namespace game;

class FortuneCookiesTest : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The scope lasts to the end of SetUp, so the popup, the sound service and the home
        // controller are fully wired before it closes.
        BuildScope build;
        offer = GameObject::Create("PopUpFortuneCookies");
        // Both popups start hidden, so a visible one later is the work of the code under test.
        offer->SetActive(false);
        home->PopUpFortuneCookies = offer;
        home->iconVdCookies = GameObject::Create("IconVideo", offer->transform());
        home->iconVdCookies->SetActive(false);
        crack = GameObject::Create("PopUpCrackEnjoy");
        crack->SetActive(false);
        home->PopUpCrackEnjoy = crack;
        popup = crack->AddComponent<PopUpCrackEnjoy>();
        popup->btnEnjoy = GameObject::Create("BtnEnjoy", crack->transform());
        popup->btnClose = GameObject::Create("BtnClose", crack->transform());
        popup->openCookiesClip = AnimationClip::Create("OpenCookies", 1.0f);
        popup->CrackClip = AudioClip::Create("Crack", 0.4f);
        home->txtContentFortuneCookies = GameObject::Create("Message", crack->transform())->AddComponent<UIText>();
        // A marker text that is in no message list. It shows whether a reward has written a
        // message.
        home->txtContentFortuneCookies->text = "(none)";
        // The sound service of the main scene.
        auto* sound = GameObject::Create("Audio");
        sound->AddComponent<RegisteredSingletonInit>();
        auto* audio = sound->AddComponent<AudioController>();
        auto* sfx = GameObject::Create("SFX", sound->transform())->AddComponent<AudioSource>();
        // The source must stay silent until the popup asks for its sound.
        sfx->playOnAwake = false;
        audio->sfxSource = sfx;

        // These values open the gates that the config and the running toy control, so each test
        // only has to close the one it is about.
        firebase->configAds.fortuneCookiesOn = true;
        firebase->configAds.TimeCheckforNextFortune = 3600;
        home->nameToySelect = "MENU";
    }
    static void At(int day, int hour, int minute) { WallClock::SetManual({2026, 12, day, hour, minute, 0, 0}); }
    bool Offered() const { return offer->activeSelf(); }
    // The closing of the offer, when it shows.
    void CloseIfShown() {
        if (Offered()) home->OnClickCloseFortuneCookies();
    }
    // The video must be ready before the click, as a click without one opens the no-ads popup
    // instead.
    void Watch() {
        SetVideoReady(true);
        home->OnClickShowVideoFortuneCookies();
        EarnReward();
    }

    GameObject* offer = nullptr;
    GameObject* crack = nullptr;
    PopUpCrackEnjoy* popup = nullptr;
};

// Starts from a row where every condition holds and breaks one condition per row.
TEST_F(FortuneCookiesTest, ConditionsInOrder) {
    struct Case {
        const char* name;
        std::string toy;
        bool featureOn;
        // Offset of the stored day limit from now: -1 means it passed a second ago, 3600 that it
        // lies an hour ahead.
        double dayRewardFromNow;  // seconds
        double stampAgo;          // seconds
        bool shown;
        const char* dayLog;  // "" when the day test isn't reached
    };
    // The empty day logs show that the toy and the feature switch are tested before the day.
    // "closed lately" does log a new day, so the interval comes after it. The last row, at 3600
    // seconds exactly, shows that the limit itself already counts as passed.
    const Case cases[] = {
        {"all met", "MENU", true, -1, 4000, true, "New Day"},
        {"a toy runs", "BIA", true, -1, 4000, false, ""},
        {"feature off", "MENU", false, -1, 4000, false, ""},
        {"watched today", "MENU", true, 3600, 4000, false, "Not New Day"},
        {"closed lately", "MENU", true, -1, 1800, false, "New Day"},
        {"interval exactly", "MENU", true, -1, 3600, true, "New Day"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An offer shown by the previous row would otherwise make this row look as if it had shown
        // one.
        offer->SetActive(false);
        home->iconVdCookies->SetActive(false);
        home->nameToySelect = c.toy;
        firebase->configAds.fortuneCookiesOn = c.featureOn;
        data->gameData.fortuneCookiesDayReward = Utils::ConvertToUnixTime(WallClock::Now()) + c.dayRewardFromNow;
        data->gameData.fortuneCookiesTimeStap = ToolHelper::ConvertToUnixTimeNow() - c.stampAgo;
        log.Clear();
        // Events pile up over the rows, so only the difference counts.
        const size_t before = Sources("ads_showed").size();
        home->CheckFortuneCookies();
        EXPECT_EQ(Offered(), c.shown);
        EXPECT_EQ(home->iconVdCookies->activeSelf(), c.shown);
        EXPECT_EQ(Sources("ads_showed").size() - before, c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(Sources("ads_showed").back(), "FortuneCookies");
        }
        EXPECT_EQ(log.Contains("New Day") || log.Contains("Not New Day"), *c.dayLog != 0);
        if (*c.dayLog) {
            EXPECT_TRUE(log.Contains(c.dayLog));
        }
    }
}

// With an interval of 3600 seconds, an offer closed at 10:00 is still held back at 10:30, after
// 1800 seconds, and is back at 11:01, after 3660.
TEST_F(FortuneCookiesTest, ClosedOfferReturnsAfterTheInterval) {
    At(27, 10, 0);
    home->CheckFortuneCookies();
    ASSERT_TRUE(Offered());
    std::string saved, after;
    // Read before the closing, to prove afterwards that closing writes nothing to the file.
    ASSERT_TRUE(Files::ReadAllText(dataDir / "data.dat", saved));
    home->OnClickCloseFortuneCookies();
    EXPECT_FALSE(Offered());
    EXPECT_DOUBLE_EQ(data->gameData.fortuneCookiesTimeStap, ToolHelper::ConvertToUnixTimeNow());
    ASSERT_TRUE(Files::ReadAllText(dataDir / "data.dat", after));
    EXPECT_EQ(after, saved);  // the stamp waits for the next save

    At(27, 10, 30);
    home->CheckFortuneCookies();
    EXPECT_FALSE(Offered());
    At(27, 11, 1);
    home->CheckFortuneCookies();
    EXPECT_TRUE(Offered());
}

TEST_F(FortuneCookiesTest, WatchedCookieWaitsForMidnight) {
    // The reward at 23:50 also renews the stamp. With the fixture's 3600 seconds the offer would
    // stay away until 00:50, while 600 seconds end at midnight, so the check at 00:05 can succeed.
    firebase->configAds.TimeCheckforNextFortune = 600;
    At(27, 23, 50);
    home->CheckFortuneCookies();
    ASSERT_TRUE(Offered());
    Watch();
    EXPECT_FALSE(Offered());
    EXPECT_TRUE(crack->activeSelf());
    // The limit is the coming midnight and not 24 hours after the reward: ten minutes later in
    // this case.
    EXPECT_DOUBLE_EQ(data->gameData.fortuneCookiesDayReward, Utils::ConvertToUnixTime({2026, 12, 28, 0, 0, 0, 0}));
    // Saved at once.
    data->LoadData();
    EXPECT_DOUBLE_EQ(data->gameData.fortuneCookiesDayReward, Utils::ConvertToUnixTime({2026, 12, 28, 0, 0, 0, 0}));

    crack->SetActive(false);
    At(27, 23, 59);
    home->CheckFortuneCookies();
    EXPECT_FALSE(Offered());
    At(28, 0, 5);
    home->CheckFortuneCookies();
    EXPECT_TRUE(Offered());
}

// Goes through the three outcomes of the video button in turn on the same offer: no video, a video
// without reward, and a rewarded one. Only the last may touch the stamp or the offer.
TEST_F(FortuneCookiesTest, RewardPath) {
    home->CheckFortuneCookies();
    ASSERT_TRUE(Offered());
    const double stamp = data->gameData.fortuneCookiesTimeStap;

    // No video: the no-ads popup over the offer, nothing else.
    SetVideoReady(false);
    home->OnClickShowVideoFortuneCookies();
    EXPECT_TRUE(noAds->activeSelf());
    EXPECT_TRUE(Offered());
    EXPECT_FALSE(crack->activeSelf());
    EXPECT_EQ(data->gameData.fortuneCookiesTimeStap, stamp);
    EXPECT_EQ(VideoShows(), 0u);

    // Closed without reward: nothing either.
    SetVideoReady(true, RewardTiming::Never);
    home->OnClickShowVideoFortuneCookies();
    CloseVideo();
    EXPECT_TRUE(Offered());
    EXPECT_FALSE(crack->activeSelf());
    EXPECT_EQ(data->gameData.fortuneCookiesTimeStap, stamp);
    EXPECT_TRUE(Sources("ads_viewed").empty());

    SetVideoReady(true);
    home->OnClickShowVideoFortuneCookies();
    EarnReward();
    EXPECT_FALSE(Offered());
    EXPECT_FALSE(noAds->activeSelf());
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_DOUBLE_EQ(data->gameData.fortuneCookiesTimeStap, ToolHelper::ConvertToUnixTimeNow());
    bool known = false;
    for (auto& f : firebase->fortuneCookiesDatas) known |= f.message == home->txtContentFortuneCookies->text;
    EXPECT_TRUE(known) << home->txtContentFortuneCookies->text;
    // The unrewarded and the rewarded video make two shows. The first click had no video to show.
    EXPECT_EQ(VideoShows(), 2u);
    EXPECT_EQ(Sources("ads_viewed"), std::vector<std::string>{"FortuneCookies"});
    EXPECT_TRUE(log.Contains("Send event Firbase: ads_viewed value: FortuneCookies"));
}

// Calls the reward directly, without a video. If the three messages are equally likely, 60 draws
// miss one of them less than once in ten billion runs.
TEST_F(FortuneCookiesTest, MessagesAreDrawnAcrossTheList) {
    firebase->fortuneCookiesDatas = {{1, "a"}, {2, "b"}, {3, "c"}};
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        home->RewardFortuneCookies();
        seen.insert(home->txtContentFortuneCookies->text);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

// Without messages the reward still counts: the popup opens and the day is used up, but the old
// text stays in place.
TEST_F(FortuneCookiesTest, EmptyMessageListLogsAndKeepsTheText) {
    firebase->fortuneCookiesDatas.clear();
    home->CheckFortuneCookies();
    Watch();
    EXPECT_TRUE(crack->activeSelf());
    EXPECT_EQ(home->txtContentFortuneCookies->text, "(none)");
    EXPECT_TRUE(log.Contains("No fortune cookie messages"));
    EXPECT_GT(data->gameData.fortuneCookiesDayReward, 0);
}

TEST_F(FortuneCookiesTest, CrackPopupShowsButtonsAfterTheAnimationAndSoundsAtPointSix) {
    struct Case {
        float clip;
    };
    // Two clip lengths separate the timings: the buttons follow the clip, while the sound comes at
    // 0.6 seconds either way. With the 0.3 second clip it therefore comes after the buttons.
    for (const Case c : {Case{1.0f}, Case{0.3f}}) {
        SCOPED_TRACE(c.clip);
        popup->openCookiesClip = AnimationClip::Create("OpenCookies", c.clip);
        // Clears the sounds of the previous round, or the count would be above zero from the
        // start.
        AudioMixer::Current()->ClearRecord();
        crack->SetActive(true);
        EXPECT_FALSE(popup->btnEnjoy->activeSelf());
        EXPECT_FALSE(popup->btnClose->activeSelf());
        double t = 0;
        double buttonsAt = -1, crackAt = -1;
        // Runs past the longer clip and the sound, and leaves time for the buttons to grow to full
        // size.
        while (t < 1.5) {
            StepFrames(1);
            t += testsupport::kFrame;
            // Takes only the first frame with the button. At that moment its scale must still be
            // zero, as it grows in from nothing.
            if (buttonsAt < 0 && popup->btnEnjoy->activeSelf()) {
                buttonsAt = t;
                EXPECT_TRUE(popup->btnClose->activeSelf());
                EXPECT_EQ(popup->btnEnjoy->transform()->localScale, Vector3(0, 0, 0));
            }
            if (crackAt < 0 && AudioMixer::Current()->PlayCount("Crack") > 0) crackAt = t;
        }
        // Time is only sampled once per frame, so two frames of difference are allowed.
        EXPECT_NEAR(buttonsAt, c.clip, 2 * testsupport::kFrame);
        EXPECT_NEAR(crackAt, 0.6, 2 * testsupport::kFrame);
        EXPECT_EQ(AudioMixer::Current()->PlayCount("Crack"), 1);
        EXPECT_EQ(popup->btnEnjoy->transform()->localScale, Vector3(1, 1, 1));
        // Hidden again, so that the next round's activation starts the popup from the beginning.
        crack->SetActive(false);
    }
}
