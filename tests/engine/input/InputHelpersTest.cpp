/*
 * Checks that the gesture helpers produce the intended touches, frame by frame. A gesture call
 * steps the engine itself; during those frames a component on the camera's object copies the
 * touches that its Update sees. The test then reads the copies by frame and finger. The log keeps
 * growing, so it is cleared between gestures. The expected pixels belong to a screen of 1080 x
 * 1920.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"

using namespace engine;
using namespace testsupport;

namespace {

// Keeps every frame's touches as Update saw them.
class TouchLog : public Component {
  public:
    // The outer index is the frame, the inner one the finger.
    std::vector<std::vector<Touch>> frames;
    void Update() override { frames.push_back(Input::touches()); }
};

class InputHelpersTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        // World() is given no camera, so its points go through the main one, which is found by
        // this tag.
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        log = go->AddComponent<TouchLog>();
        // Needs the running engine, so it comes after the base SetUp.
        input = std::make_unique<InputHelpers>(*engine);
    }
    Camera* cam = nullptr;
    // Hides the base fixture's member of the same name, the captured engine log.
    TouchLog* log = nullptr;
    std::unique_ptr<InputHelpers> input;
};

}  // namespace

TEST_F(InputHelpersTest, OneFingerStrokesLandWhereTheyAreAimedInEachSpace) {
    input->Tap(World({1, 2, 0}));
    // A tap takes two frames, one for Began and one for Ended.
    ASSERT_EQ(log->frames.size(), 2u);
    Vector3 s = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_EQ(log->frames[0][0].phase, TouchPhase::Began);
    EXPECT_NEAR(log->frames[0][0].position.x, s.x, 1e-3);
    EXPECT_NEAR(log->frames[0][0].position.y, s.y, 1e-3);
    EXPECT_EQ(log->frames[1][0].phase, TouchPhase::Ended);

    log->frames.clear();
    // 0.1 s is 6 frames of movement, with one frame before and one after. The ends are 0.2 x 1080
    // = 216 and 0.8 x 1080 = 864.
    input->Swipe(Viewport(0.2f, 0.5f), Viewport(0.8f, 0.5f), 0.1);
    ASSERT_EQ(log->frames.size(), 8u);  // Began, 6 moves, Ended
    // The summed deltas must give the full 864 - 216 = 648 pixels; a lost or doubled move would
    // change the total even if the end points were right.
    Vector2 travelled{0, 0};
    for (auto& f : log->frames) travelled += f[0].deltaPosition;
    EXPECT_EQ(log->frames[0][0].position, Vector2(216, 960));
    EXPECT_EQ(log->frames.back()[0].position, Vector2(864, 960));
    EXPECT_NEAR(travelled.x, 648, 1e-3);
    EXPECT_NEAR(travelled.y, 0, 1e-3);

    // A path with a corner is walked evenly by length: half way is the corner.
    log->frames.clear();
    // The path is 400 pixels long and takes 4 frames, so 100 pixels a frame: the corner is reached
    // at index 2 and the end at index 4. Index 5 is the Ended frame.
    input->Drag({Pixels(100, 100), Pixels(300, 100), Pixels(300, 300)}, 4 * kFrame);
    ASSERT_EQ(log->frames.size(), 6u);
    EXPECT_EQ(log->frames[2][0].position, Vector2(300, 100));
    EXPECT_EQ(log->frames[4][0].position, Vector2(300, 300));

    log->frames.clear();
    input->Hold(Pixels(50, 50), 0.5);
    // 0.5 s is 30 still frames, plus Began and Ended.
    EXPECT_EQ(log->frames.size(), 32u);
    EXPECT_EQ(log->frames[10][0].phase, TouchPhase::Stationary);
}

TEST_F(InputHelpersTest, TwoFingerGesturesMoveBothFingersTogether) {
    auto span = [](const std::vector<Touch>& f) { return Distance(f[0].position, f[1].position); };
    // Degrees from the x axis to the line from the first finger to the second, so the order of the
    // fingers matters.
    auto angle = [](const std::vector<Touch>& f) {
        return SignedAngle(Vector2(1, 0), f[1].position - f[0].position);
    };

    input->Pinch(Pixels(540, 960), 200, 600, 0.2);
    // Stops the test here if too little was recorded, before front() and back() are used.
    ASSERT_GE(log->frames.size(), 3u);
    EXPECT_EQ(log->frames.front()[0].phase, TouchPhase::Began);
    EXPECT_EQ(log->frames.front()[1].phase, TouchPhase::Began);
    EXPECT_NEAR(span(log->frames.front()), 200, 1e-3);
    EXPECT_NEAR(span(log->frames.back()), 600, 1e-3);
    EXPECT_EQ(log->frames.back()[1].phase, TouchPhase::Ended);

    log->frames.clear();
    input->Rotate(Viewport(0.5f, 0.5f), 0.4f, 90, 0.2);
    EXPECT_NEAR(angle(log->frames.front()), 0, 1e-2);
    EXPECT_NEAR(angle(log->frames.back()), 90, 1e-2);
    // A rotation must keep the fingers equally far apart; otherwise it would read as a pinch too.
    EXPECT_NEAR(span(log->frames.back()), span(log->frames.front()), 1e-2);

    log->frames.clear();
    input->Pan(World({0, 0, 0}), World({0, 2, 0}), 1, 0.1);
    // Equal deltas in each frame keep the distance and the angle fixed, which sets a pan apart
    // from the other two gestures.
    for (auto& f : log->frames) EXPECT_EQ(f[0].deltaPosition, f[1].deltaPosition);
    Vector3 up = cam->WorldToScreenPoint({0, 2, 0}) - cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(log->frames.back()[0].position.y - log->frames.front()[0].position.y, up.y, 1e-2);
}

TEST_F(InputHelpersTest, DeviceHelpersStepSoTheFrameSeesThem) {
    input->Tilt({0.3f, 0, -0.95f});
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, 0, -0.95f));
    input->Shake({0, 3, 0});
    // The shake is added to the tilt, 0 + 3 on y, and lasts one frame: after the next step the
    // plain tilt is back.
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, 3, -0.95f));
    input->Frames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0.3f, 0, -0.95f));
    Input::compass().enabled = true;
    input->Heading(270);
    EXPECT_EQ(Input::compass().magneticHeading, 270);
    // The helper steps the frame itself. GetKeyDown holds just for the frame of the press, so
    // another step before the check would miss it.
    input->KeyDown(KeyCode::Menu);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Menu));
    input->KeyUp(KeyCode::Menu);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Menu));
}
