/*
 * Drives a slider, a toggle and a scroll view both through their setters and through scripted
 * pointers, then checks values, change events and content positions. Each pointer helper of the
 * fixture steps a frame, so a press, every move and the release are seen separately and results
 * can be read straight after the call. The scroll tests share a fixture whose content is 600 units
 * taller than its view, the distance behind most of their numbers.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class WidgetTest : public uitest::UiTest {};

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnChange) {
    Image* bg = Box("slider", canvas, 540, 500, 400, 40);
    auto* slider = bg->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("fill", bg);
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetMaxValue(100);
    slider->SetValue(150);
    EXPECT_EQ(slider->value(), 100);
    slider->SetValue(100);  // no change, no event
    slider->SetValue(-5);
    EXPECT_EQ(slider->value(), 0);
    slider->wholeNumbers = true;
    slider->SetValue(42.6f);
    EXPECT_EQ(slider->value(), 43);
    // The fill shows the value through its right anchor: 43 of 100 is 0.43.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.43f);
    slider->SetMaxValue(20);  // the range shrinks under the value
    EXPECT_EQ(slider->value(), 20);
    // Clamped and rounded values are what listeners receive, and a value pushed down by a smaller
    // maximum is reported too. The first SetMaxValue adds no entry.
    EXPECT_EQ(seen, (std::vector<float>{100, 0, 43, 20}));
    slider->SetValueWithoutNotify(5);
    EXPECT_EQ(seen.size(), 4u);

    // Press at a quarter of the width, drag to three quarters.
    Down(340 + 100, 500);
    // The slider spans x 340 to 740 and its range is now 0 to 20, so 100 of 400 units gives 5 and
    // 300 gives 15.
    EXPECT_EQ(slider->value(), 5);
    MoveTo(340 + 300, 500);
    Up();
    EXPECT_EQ(slider->value(), 15);
    slider->interactable = false;
    // One unit inside the right edge; an interactable slider would round 19.95 up to 20 here.
    Tap(340 + 400 - 1, 500);
    EXPECT_EQ(slider->value(), 15);
}

TEST_F(WidgetTest, ToggleFlipsOnClick) {
    Image* box = Box("toggle", canvas, 200, 200, 80, 80);
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = Box("check", box, 200, 200, 40, 40);
    // The check lies over the middle of the box, where the taps land, so it is taken out of hit
    // testing.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(200, 200);
    // The toggle starts on, so the first tap turns it off and disables the check graphic.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    Tap(200, 200);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check->enabled());
}

class ScrollTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A 400 x 400 view at the lower-left of the screen over content 400 x 1000, top-aligned.
        Image* view = Box("view", canvas, 200, 200, 400, 400);
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = RectTransform::Create("content", view);
        // Anchored along the view's top edge, the content takes the view's width from a size delta
        // of 0. Its anchored y is 0 at the top and grows to 1000 - 400 = 600 at the bottom.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
    }
    void Drag(float fromY, float toY, int steps = 4) {
        Down(200, fromY);
        // The last step lands exactly on toY, so content inside its limits moves by the full
        // distance: 100 to 300 scrolls 200.
        for (int i = 1; i <= steps; ++i) MoveTo(200, fromY + (toY - fromY) * i / steps);
        Up();
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DragScrollsAndClamps) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
    Drag(100, 300);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.f / 600, 1e-4f);
    // Each drag covers 340, so two of them from 200 would reach 880 and have to stop at 600.
    Drag(50, 390);
    Drag(50, 390);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);  // the bottom of the content reached
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    Drag(390, 50);
    Drag(390, 50);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    EXPECT_EQ(content->anchoredPosition().x, 0);  // horizontal is off
}

TEST_F(ScrollTest, NormalizedPositionIsClampedAndDisabledIgnoresDrag) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 600 unit range.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
    scroll->SetVerticalNormalizedPosition(-3);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    // An oversized value clamps to 1, the top, so the disabled drag below is measured from y 0.
    scroll->SetNormalizedPosition({0, 7});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetEnabled(false);
    Drag(100, 300);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    scroll->SetEnabled(true);
    Drag(100, 300);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
}

TEST_F(ScrollTest, InertiaGlidesAndElasticSpringsBack) {
    scroll->inertia = true;
    Drag(100, 200, 2);
    float released = content->anchoredPosition().y;
    StepFrames(10);
    float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, released);
    // The glide has to end at exactly zero velocity, not just slow down.
    StepSeconds(5);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));

    scroll->movementType = ScrollRect::MovementType::Elastic;
    // With inertia off, only the elastic spring can move the content after release.
    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(1);
    Down(200, 300);
    MoveTo(200, 200);
    MoveTo(200, 100);  // pulls the top of the content down past the view's top
    float stretched = content->anchoredPosition().y;
    EXPECT_LT(stretched, 0);
    EXPECT_GT(stretched, -200);  // rubber band: less than the finger moved
    Up();
    StepSeconds(2);
    // The spring closes in on the edge gradually, hence the half unit tolerance.
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}

}  // namespace
