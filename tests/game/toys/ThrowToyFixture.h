#pragma once
// The throwing toys' tests: the real main scene, the toy opened from its home-screen
// cell, swipes in pixels, and what the player gets counted (sounds, pulses, relax
// ticks, continue ticks). Leaving compares the home screen with how it was before.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/physics3d/Physics.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"
#include "support/Storm.h"

namespace testsupport {

class ThrowToyTest : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        game::ToyRegistry::RegisterCatalogue();
        input = std::make_unique<InputHelpers>(*engine);
    }
    void TearDown() override {
        input.reset();
        MainSceneTest::TearDown();
    }

    // Boots to the home screen (no interstitials in the way) and opens the toy.
    void BootAndOpen(const std::string& id) {
        BootToHome();
        remote()->configAds.StartToyCount = 100;
        remote()->configAds.HomeCount = 100;
        // The fortune cookie may greet the first visit home: close it first.
        if (home()->PopUpFortuneCookies && home()->PopUpFortuneCookies->activeInHierarchy()) {
            home()->OnClickCloseFortuneCookies();
            StepSeconds(0.5);
        }
        atHome = Storm::CaptureHome(*engine);
        ASSERT_TRUE(OpenToyFromCell(id));
    }
    void Reopen(const std::string& id) { ASSERT_TRUE(OpenToyFromCell(id)); }
    // Back home, then long enough for any of the toy's waits to have run out.
    void LeaveAndExpectNothingBehind(double waitAfter = 5) {
        ASSERT_TRUE(PressBack());
        StepSeconds(waitAfter);
        const auto problems = Storm::CompareHome(atHome, Storm::CaptureHome(*engine));
        for (const auto& p : problems) ADD_FAILURE() << p;
        EXPECT_EQ(engine::Physics::gravity, engine::Vector3(0, -9.81f, 0));
        EXPECT_EQ(ErrorCount(), 0);
    }

    template <class T>
    T* Find() const {
        return engine::FindObjectOfType<T>(true);
    }

    // An upward swipe of dy pixels (dx to the side) from low on the screen.
    void Swipe(float dx, float dy, double seconds = 0.1) {
        input->Swipe(Pixels(540, 300), Pixels(540 + dx, 300 + dy), seconds);
    }

    int Plays(const std::string& clip) const { return engine::AudioMixer::Current()->PlayCount(clip); }
    int Pulses() const { return engine::Haptics::Current()->count(); }
    int ContinueTicks() const { return home()->countIntQuota; }
    // The toy's relax ticks, SetRelax(1, true, 0.2) (the gauge also notes its own drains).
    int RelaxTicks() const {
        auto* gauge = Find<game::CanvasProcessRelax>();
        if (!gauge) return 0;
        int n = 0;
        for (const auto& call : gauge->relaxCalls) {
            EXPECT_TRUE(call.countRate != 1 || (call.isReduced && call.timeSpeed == 0.2f));
            n += call.countRate == 1;
        }
        return n;
    }

    std::unique_ptr<InputHelpers> input;
    Storm::HomeState atHome;
};

}  // namespace testsupport
