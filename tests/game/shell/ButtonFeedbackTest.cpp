/*
 * Checks the feedback components on their own in a small test canvas: a button that shrinks and
 * clicks, and a popup that grows in. SetUp builds the services they call on, an audio controller
 * and a home controller whose start-up is switched off. The tests then send presses and releases,
 * or switch the popup on and off, and compare scale, alpha, played clips and log lines at chosen
 * moments of the animation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"
#include "game/shell/ButtonClickAudio.h"
#include "game/shell/HovantaController.h"
#include "game/shell/PopupShow.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/RegisteredSingletonInit.h"

using namespace engine;
using namespace game;

class ButtonFeedbackTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        {
            // Holds back the components' wake-up until they are wired together, so the audio
            // controller wakes with its source already set.
            BuildScope build;
            auto* go = GameObject::Create("Services");
            go->AddComponent<RegisteredSingletonInit>();
            home = go->AddComponent<HovantaController>();
            home->SetEnabled(false);  // its start-up sequence isn't under test
            audio = go->AddComponent<AudioController>();
            auto* sfx = GameObject::Create("SFX", go->transform())->AddComponent<AudioSource>();
            sfx->playOnAwake = false;
            audio->sfxSource = sfx;
        }
        // Has to follow the closed scope, or the wake-up would overwrite it.
        home->isConnected = true;  // as after a passed start-up check (Awake clears it)
    }
    int Played(const char* clip) { return AudioMixer::Current()->PlayCount(clip); }

    HovantaController* home = nullptr;
    AudioController* audio = nullptr;
    std::shared_ptr<AudioClip> click = AudioClip::Create("click", 0.1f);
};

TEST_F(ButtonFeedbackTest, PressShrinksReleaseRestoresAndClickSounds) {
    auto* image = Box("Play", canvas, 540, 960, 200, 100);
    // A start scale other than 1 shows that the release restores the button's own size.
    image->transform()->localScale = {1.2f, 1.2f, 1};
    auto* button = image->gameObject()->AddComponent<Button>();
    auto* feedback = image->gameObject()->AddComponent<ButtonClickAudio>();
    feedback->btnClickAudio = click;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    StepFrames(1);
    EXPECT_EQ(feedback->startValue, Vector3(1.2f, 1.2f, 1));

    Down(540, 960);
    // Catches the shrink halfway; 0.05 + 0.06 = 0.11 s is enough to finish it.
    StepSeconds(0.05);
    EXPECT_LT(image->transform()->localScale.x, 1.2f);
    EXPECT_GT(image->transform()->localScale.x, 0.8f);
    StepSeconds(0.06);
    // The target is 0.8 itself and not 0.8 of the start scale, which would be 0.96.
    EXPECT_EQ(image->transform()->localScale, Vector3(0.8f, 0.8f, 1));
    Up();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Played("click"), 1);
    StepFrames(1);                           // the check answers a frame later
    EXPECT_EQ(log.Count("Co Internet"), 1);  // the sound let the home screen re-check
    StepSeconds(0.11);
    EXPECT_EQ(image->transform()->localScale, Vector3(1.2f, 1.2f, 1));

    // Its listener goes with it; the button's own stay.
    Destroy(feedback);
    // Destruction takes effect with the frame, so the listener count is read after it.
    StepFrames(1);
    EXPECT_EQ(button->onClick.RuntimeListenerCount(), 1);
    Tap(540, 960);
    // The tap still reaches the button's own listener, while the sound count below stays at 1.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Played("click"), 1);
}

TEST_F(ButtonFeedbackTest, OptionsSkipScaleSoundAndRecheck) {
    auto* image = Box("Close", canvas, 540, 960, 200, 100);
    image->gameObject()->AddComponent<Button>();
    auto* feedback = image->gameObject()->AddComponent<ButtonClickAudio>();
    feedback->isNoScale = true;
    feedback->isNoCheckInternet = true;
    feedback->btnClickAudio = click;
    StepFrames(1);
    Down(540, 960);
    // Well past the shrink's length, so an unchanged scale means that no shrink was started.
    StepSeconds(0.2);
    EXPECT_EQ(image->transform()->localScale, Vector3(1, 1, 1));
    Up();
    EXPECT_EQ(Played("click"), 1);
    // A re-check would answer one frame later, so the absence of its lines means something only
    // after this step.
    StepFrames(1);
    EXPECT_EQ(log.Count("CheckConnectInternet"), 0);
    EXPECT_EQ(log.Count("Co Internet"), 0);

    feedback->btnClickAudio = nullptr;  // a silent button
    Tap(540, 960);
    EXPECT_EQ(Played("click"), 1);
}

TEST_F(ButtonFeedbackTest, PopupReplaysItsEntranceEachTimeItOpens) {
    auto* popup = Box("PopUpSetting", canvas, 540, 960, 600, 800)->gameObject();
    // Switched off before PopupShow is added, so that adding the component doesn't count as
    // opening the popup.
    popup->SetActive(false);
    auto* group = popup->AddComponent<CanvasGroup>();
    auto* show = popup->AddComponent<PopupShow>();
    show->showClip = AudioClip::Create("whoosh", 0.3f);
    StepFrames(1);
    EXPECT_EQ(Played("whoosh"), 0);
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        popup->SetActive(true);
        // Read without stepping a frame: opening the popup plays the sound and resets scale and
        // alpha within the SetActive call. On the second round this shows that the finished state
        // of the first is cleared.
        EXPECT_EQ(Played("whoosh"), time);
        EXPECT_EQ(popup->transform()->localScale, Vector3(0.8f, 0.8f, 0.8f));
        EXPECT_EQ(group->alpha, 0);
        StepSeconds(0.1);
        EXPECT_GT(group->alpha, 0);
        EXPECT_LT(group->alpha, 1);
        // Brings the total to 0.21 s, by which time the entrance has finished.
        StepSeconds(0.11);
        EXPECT_EQ(popup->transform()->localScale, Vector3(1, 1, 1));
        EXPECT_EQ(group->alpha, 1);
        popup->SetActive(false);
    }
}
