/*
 * Opens each built toy from its home-screen cell and checks that it gives the same feedback as the
 * shell. The first half walks the toy's whole object tree and compares which components sit
 * together. The second presses one visible button with a simulated finger and follows its scale
 * and click sound. The test runs once per toy id, each time from a fresh boot.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioMixer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/shell/ButtonClickAudio.h"
#include "game/shell/CanvasDynamicAdjust.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toys/ToyRegistry.h"
#include "support/InputHelpers.h"
#include "support/MainSceneFixture.h"

using namespace engine;
using namespace game;

namespace {

// The six built toys, opened from their cells: their drawn buttons click and shrink, and
// their canvases follow the screen's shape.
class ToyFeedback : public testsupport::MainSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The registry is refilled after the base set-up and before the test boots, so the cells open
    // the catalogue's toys and nothing registered earlier.
    void SetUp() override {
        MainSceneTest::SetUp();
        ToyRegistry::Clear();
        ToyRegistry::RegisterCatalogue();
    }
};

TEST_P(ToyFeedback, ButtonsClickAndCanvasesFit) {
    const std::string id = GetParam();
    testsupport::InputHelpers input(*engine);
    BootToHome();
    home()->PopUpFortuneCookies->SetActive(false);
    ASSERT_TRUE(OpenToyFromCell(id));
    GameObject* toy = controller()->scenaAttiva.get();

    // Passing true includes inactive objects, so screens the toy hasn't opened yet are checked
    // too.
    for (auto* scaler : toy->GetComponentsInChildren<CanvasScaler>(true))
        EXPECT_NE(scaler->gameObject()->GetComponent<CanvasDynamicAdjust>(), nullptr) << scaler->gameObject()->name;
    ButtonClickAudio* pressed = nullptr;
    for (auto* button : toy->GetComponentsInChildren<Button>(true)) {
        auto* feedback = button->gameObject()->GetComponent<ButtonClickAudio>();
        // Compares two yes-or-no answers, so it fails both for a drawn button without feedback and
        // for an undrawn one that has it.
        EXPECT_EQ(feedback != nullptr, button->gameObject()->GetComponent<Image>() != nullptr)
            << button->gameObject()->name << ": drawn buttons only";
        // Takes the first button that is active in the hierarchy, as a finger can't reach a hidden
        // one.
        if (feedback && !pressed && button->gameObject()->activeInHierarchy()) pressed = feedback;
    }
    if (!pressed) return;  // CARO and BIA play without drawn buttons

    // A finger on it: it shrinks, and the click sounds at the release.
    auto* canvas = pressed->gameObject()->GetComponentInParent<Canvas>();
    // An overlay canvas is converted without a camera; the other modes need the camera that draws
    // them to find the button's pixel.
    const Camera* cam =
        canvas && canvas->renderMode != RenderMode::ScreenSpaceOverlay ? canvas->worldCamera.get() : nullptr;
    const Vector2 px = RectTransformUtility::WorldToScreenPoint(cam, pressed->transform()->position());
    // Kept for the last check, which expects this scale back after the release.
    const float scale = pressed->transform()->localScale.x;
    AudioMixer::Current()->ClearRecord();
    input.Press(testsupport::Pixels(px.x, px.y));
    StepSeconds(0.15);
    EXPECT_NEAR(pressed->transform()->localScale.x, 0.8f * scale, 1e-3) << pressed->gameObject()->name;
    input.Release();
    EXPECT_EQ(AudioMixer::Current()->PlayCount("ButtonClick"), 1) << pressed->gameObject()->name;
    StepSeconds(0.2);
    EXPECT_NEAR(pressed->transform()->localScale.x, scale, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(BuiltToys, ToyFeedback,
                         ::testing::Values("SPIN", "BANSON", "CARO", "POPIT", "KEYBOARD", "BIA"));

}  // namespace
