/*
 * Checks that touches scripted through the input layer reach canvas buttons, and that the
 * pointer-over-UI query answers for a finger that is down.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"

using namespace engine;
using testsupport::Pixels;

class UiFromInput : public testsupport::EngineTest {};

TEST_F(UiFromInput, ScriptedTapClicksButtonAndPointerOverUiAnswers) {
    testsupport::InputHelpers input(*engine);
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* rt = RectTransform::Create("Button", canvas);
    rt->SetSizeDelta({200, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    EventSystem::current();

    // The button covers x 440 to 640 and y 910 to 1010, so this tap hits and the later one at
    // (100, 100) misses.
    input.Tap(Pixels(540, 960));  // the canvas centre
    StepFrames(1);
    EXPECT_EQ(clicks, 1);
    input.Tap(Pixels(100, 100));
    StepFrames(1);
    EXPECT_EQ(clicks, 1);

    input.Press(Pixels(540, 960));
    EXPECT_TRUE(Input::IsPointerOverUI(0));
    // The press is still held, so the answer has to follow the finger's present position, not
    // where it went down.
    input.MoveTo(Pixels(100, 100));
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    input.Release();
}
