/*
 * Checks when a renderer counts as seen by the camera and when its object is told about a change.
 * The fixture places one sprite in front of a camera, and a small component counts the messages.
 * Visibility is worked out while a frame is stepped, so each move needs a step before it is
 * checked. The counters add up over a whole test, which makes the order of the moves part of the
 * expected values.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class SeenLog : public Component {
public:
    int seen = 0, lost = 0;
    void OnBecameVisible() override { ++seen; }
    void OnBecameInvisible() override { ++lost; }
};

}  // namespace

class Visibility : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* camGo = GameObject::Create("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;  // 5.625 x 10 units in view
        pad = GameObject::Create("Pad");
        sr = pad->AddComponent<SpriteRenderer>();
        sr->sprite = ArtCatalogue::Get("circle_green");  // 1 x 1 unit
        seen = pad->AddComponent<SeenLog>();
    }
    Camera* cam = nullptr;
    GameObject* pad = nullptr;
    SpriteRenderer* sr = nullptr;
    SeenLog* seen = nullptr;
};

TEST_F(Visibility, RenderersStartInvisibleAndReportEnteringAndLeavingTheView) {
    EXPECT_FALSE(sr->isVisible());
    StepFrames(1);
    EXPECT_TRUE(sr->isVisible());
    EXPECT_EQ(seen->seen, 1);
    StepFrames(5);
    EXPECT_EQ(seen->seen, 1);  // once, not every frame

    // Half outside still counts as seen; wholly outside does not.
    pad->transform()->SetPosition({3.2f, 0, 0});
    // The view reaches 2.8125 to each side and the sprite is 0.5 wide from its centre. At 3.2 its
    // left edge is at 2.7, still inside, while at 3.4 it is at 2.9 and out of view.
    StepFrames(1);
    EXPECT_EQ(seen->lost, 0);
    pad->transform()->SetPosition({3.4f, 0, 0});
    StepFrames(1);
    EXPECT_EQ(seen->lost, 1);
    EXPECT_FALSE(sr->isVisible());

    pad->transform()->SetPosition({0, 4, 0});
    StepFrames(1);
    EXPECT_EQ(seen->seen, 2);
    // Behind the camera, disabled, or on a layer the camera does not draw.
    pad->transform()->SetPosition({0, 0, -20});
    StepFrames(1);
    EXPECT_EQ(seen->lost, 2);
    pad->transform()->SetPosition({0, 0, 0});
    // Coming back into view here is the third sighting, which the next loss depends on.
    StepFrames(1);
    sr->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(seen->lost, 3);
    sr->SetEnabled(true);
    // This step makes the sprite visible again, for the fourth sighting. Without it there would be
    // no change to report when the layer is masked out.
    StepFrames(1);
    pad->layer = 8;
    // Clears just bit 8, so the other layers are still drawn.
    cam->cullingMask = ~(1 << 8);
    StepFrames(1);
    EXPECT_EQ(seen->lost, 4);
    EXPECT_EQ(seen->seen, 4);
}

TEST_F(Visibility, PerspectiveViewAndAnObjectMadeInactiveByItsHandler) {
    cam->orthographic = false;                    // 60 degrees: at 10 units, 5.77 up
    pad->transform()->SetPosition({0, 6.3f, 0});  // lower edge 5.8
    StepFrames(1);
    EXPECT_FALSE(sr->isVisible());
    // The lower edge is now at 5.4, below the limit of 5.77, although the centre is still above
    // it.
    pad->transform()->SetPosition({0, 5.9f, 0});
    StepFrames(1);
    EXPECT_TRUE(sr->isVisible());

    class HideWhenLost : public Component {
    public:
        // Deactivates the object from inside the message itself, so the visibility pass must cope
        // with a renderer that goes away while it is being reported.
        void OnBecameInvisible() override { gameObject()->SetActive(false); }
    };
    pad->AddComponent<HideWhenLost>();
    pad->transform()->SetPosition({50, 0, 0});
    StepFrames(1);
    EXPECT_FALSE(pad->activeSelf());
    // Becoming inactive right after the loss does not report the same loss twice.
    EXPECT_EQ(seen->lost, 1);
    StepFrames(3);
    pad->SetActive(true);
    pad->transform()->SetPosition({0, 0, 0});
    StepFrames(1);
    // Activated again and back in view, the sprite is reported as newly seen, so no visible state
    // was left over from before.
    EXPECT_EQ(seen->seen, 2);
}
