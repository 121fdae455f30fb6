/*
 * Feeds scripted touches, mouse clicks, keys and sensor values into Input and checks what it
 * reports frame by frame. Each test queues events on src, calls StepFrames so that Input takes
 * them up, then reads the result through static calls. A press and its release queued together are
 * spread over successive frames, so neither edge is lost. The source, the multi-touch switch, the
 * compass switch and the UI query are state shared behind those static calls, and SetUp or the
 * test itself must put them in place first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The switch has no default, so a compiler that checks enum switches can warn when a phase is
// added. The "?" after it covers a value outside the enum and would show up in a failed
// comparison.
const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// "0:Began 1:Moved" for this frame's touches.
std::string Phases() {
    // A space goes in before each touch but the first, so a frame without touches gives "". The
    // order is that of Input::touches(), which makes landing order part of what the tests compare.
    std::string out;
    for (const Touch& t : Input::touches()) {
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
    }
    return out;
}

class InputTest : public testsupport::EngineTest {
  protected:
    // The base class goes first because a new engine starts with no source, so one installed
    // earlier would not last. The pointer is shared: the test goes on feeding events through src
    // after Input has it.
    void SetUp() override {
        EngineTest::SetUp();
        src = std::make_shared<ScriptedInputSource>();
        Input::SetSource(src);
    }
    std::shared_ptr<ScriptedInputSource> src;
};

// The frames run in order against one source, so a finger put down in one entry stays down in the
// next until an entry lifts or cancels it.
struct PhaseCase {
    const char* name;
    // Per frame: what the player does before the frame, and the phases it shows.
    std::vector<std::pair<std::function<void(ScriptedInputSource&)>, const char*>> frames;
};

// Going from kA to kB gives a delta of (130 - 100, 180 - 200) = (30, -20), the value the delta
// test expects.
const Vector2 kA{100, 200}, kB{130, 180};
auto Nothing = [](ScriptedInputSource&) {};

}  // namespace

TEST_F(InputTest, EachFingerGetsOnePhasePerFrameAndNoTapIsLost) {
    // A frame shows one phase per finger, so events queued together wait their turn. Two taps
    // queue down, up, down, up before one frame and need four frames to show Began, Ended, Began,
    // Ended; the empty fifth frame proves that nothing is left over.
    const std::vector<PhaseCase> cases = {
        {"down, still, move, up",
         {{[](auto& s) { s.FingerDown(0, kA); }, "0:Began"},
          {Nothing, "0:Stationary"},
          {[](auto& s) { s.FingerMove(0, kB); }, "0:Moved"},
          {[](auto& s) { s.FingerUp(0); }, "0:Ended"},
          {Nothing, ""}}},
        {"down and up before one frame",
         {{[](auto& s) { s.FingerDown(0, kA), s.FingerUp(0); }, "0:Began"},
          {Nothing, "0:Ended"},
          {Nothing, ""}}},
        {"two taps before one frame",
         {{[](auto& s) { s.FingerDown(0, kA), s.FingerUp(0), s.FingerDown(0, kA), s.FingerUp(0); },
           "0:Began"},
          {Nothing, "0:Ended"},
          {Nothing, "0:Began"},
          {Nothing, "0:Ended"},
          {Nothing, ""}}},
        {"down then move before one frame",
         {{[](auto& s) { s.FingerDown(0, kA), s.FingerMove(0, kB); }, "0:Began"},
          {Nothing, "0:Moved"},
          {Nothing, "0:Stationary"}}},
        {"move then up before one frame",
         {{[](auto& s) { s.FingerDown(0, kA); }, "0:Began"},
          {[](auto& s) { s.FingerMove(0, kB), s.FingerUp(0); }, "0:Moved"},
          {Nothing, "0:Ended"}}},
        {"cancel",
         {{[](auto& s) { s.FingerDown(3, kA); }, "3:Began"},
          {[](auto& s) { s.FingerCancel(3); }, "3:Canceled"},
          {Nothing, ""}}},
        {"two fingers in landing order",
         {{[](auto& s) { s.FingerDown(1, kA); }, "1:Began"},
          {[](auto& s) { s.FingerDown(0, kB); }, "1:Stationary 0:Began"},
          {[](auto& s) { s.FingerUp(1), s.FingerMove(0, kA); }, "1:Ended 0:Moved"},
          {Nothing, "0:Stationary"},
          {[](auto& s) { s.FingerUp(0); }, "0:Ended"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        src = std::make_shared<ScriptedInputSource>();
        Input::SetSource(src);
        // The "down then move" case ends with finger 0 still held. This step runs before the new
        // source has any events, so that finger cannot show up in the next case's first frame.
        StepFrames(1);  // let go of the previous case's fingers
        for (size_t i = 0; i < c.frames.size(); ++i) {
            c.frames[i].first(*src);
            StepFrames(1);
            EXPECT_EQ(Phases(), c.frames[i].second) << "frame " << i;
            EXPECT_EQ(Input::touchCount(), static_cast<int>(Input::touches().size()));
        }
    }
}

TEST_F(InputTest, TouchesCarryPixelPositionsDeltasAndTapCounts) {
    src->FingerDown(0, kA);
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).position, kA);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
    src->FingerMove(0, kB);
    StepFrames(1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20));
    EXPECT_FLOAT_EQ(t.deltaTime, static_cast<float>(testsupport::kFrame));
    // Moved and lifted before one frame: the move shows first, the finger ends where it went.
    src->FingerMove(0, kA), src->FingerUp(0);
    // Two steps are needed because the lift waits behind the move: the first frame shows Moved
    // from kB to kA, the second Ended at kA. Nothing travels in the second frame, so its delta is
    // (0, 0).
    StepFrames(2);
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, kA);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    EXPECT_EQ(t.tapCount, 1);

    // A quick second tap near the first counts 2; one far away starts again at 1.
    src->FingerDown(0, kA + Vector2(10, 0));
    // The first tap ended at kA, so this one lands 10 pixels away and continues the count. The
    // third follows quickly too, but 600 pixels from kA, so distance is what breaks the run.
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    src->FingerUp(0);
    StepFrames(1);
    src->FingerDown(0, kA + Vector2(600, 0));
    StepFrames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);

    // Out of range is an error, not a crash.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    // Exactly one error is expected, so the valid GetTouch calls above must not raise any.
    EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsSeen) {
    Input::SetMultiTouchEnabled(false);
    src->FingerDown(0, kA);
    src->FingerDown(1, kB);
    StepFrames(1);
    EXPECT_EQ(Phases(), "0:Began");
    src->FingerUp(0);
    StepFrames(1);
    EXPECT_EQ(Phases(), "0:Ended");
    // Finger 1 landed while 0 was reported: it stays hidden until it lifts.
    StepFrames(1);
    EXPECT_EQ(Phases(), "");
    // A hidden finger must not reach the mouse either: finger 1 is still down here, yet button 0
    // reads as released.
    EXPECT_FALSE(Input::GetMouseButton(0));
    src->FingerUp(1);
    StepFrames(1);
    EXPECT_EQ(Phases(), "");

    Input::SetMultiTouchEnabled(true);
    src->FingerDown(0, kA);
    src->FingerDown(1, kB);
    StepFrames(1);
    EXPECT_EQ(Phases(), "0:Began 1:Began");
}

TEST_F(InputTest, TheFirstTouchDrivesMouseButtonZeroAndThePosition) {
    src->FingerDown(0, kA);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(kA, 0));
    // No key is pressed in this test, so anyKey must also count the button that the touch holds
    // down.
    EXPECT_TRUE(Input::anyKey());

    src->FingerDown(1, {900, 900});  // a second finger does not move the mouse
    src->FingerMove(0, kB);
    StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(kB, 0));

    src->FingerUp(0);
    src->FingerUp(1);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepFrames(1);
    // The up edge lasts a single frame, so one more step with no new events clears it.
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(kB, 0));  // kept after the finger lifts
    EXPECT_FALSE(Input::anyKey());

    // Other buttons come from the source's mouse only; a quick click is not lost.
    src->MouseDown(1), src->MouseUp(1);
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, KeysHaveDownAndUpEdgesAndAQuickPressIsKept) {
    src->KeyDown(KeyCode::Escape), src->KeyUp(KeyCode::Escape);
    src->KeyDown(KeyCode::A);
    // Escape has two events queued and A one. This frame shows both as pressed; the next shows the
    // release of Escape while A is simply held.
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::A));
    EXPECT_TRUE(Input::anyKey());
    // anyKeyDown asks for a fresh press and anyKey for a held key. A has been down since the frame
    // before, so the two differ here.
    EXPECT_FALSE(Input::anyKeyDown());
    src->KeyUp(KeyCode::A);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputTest, TiltAndCompassAreSnapshottedAtTheStartOfTheFrame) {
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));  // lying flat, face up
    src->SetAcceleration({0, -1, 0});
    src->SetHeading(90, 92);
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));  // not until the next frame
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    EXPECT_EQ(Input::compass().magneticHeading, 0);  // compass off

    Input::compass().enabled = true;
    // Switching the compass on does not fill it in at once: like the tilt, the heading is read
    // when the next frame starts.
    EXPECT_EQ(Input::compass().magneticHeading, 0);
    // The shake is added to the set tilt for 2 frames: (0, -1, 0) + (3, 0, 0) = (3, -1, 0), and
    // the third step is back at (0, -1, 0).
    src->Shake({3, 0, 0}, 2);
    StepFrames(1);
    EXPECT_EQ(Input::compass().magneticHeading, 90);
    EXPECT_EQ(Input::compass().trueHeading, 92);
    EXPECT_EQ(Input::acceleration(), Vector3(3, -1, 0));
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(3, -1, 0));
    StepFrames(1);
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
}

TEST_F(InputTest, PointerOverUIAsksTheInstalledQueryAndStateDiesWithTheEngine) {
    EXPECT_FALSE(Input::IsPointerOverUI(0));
    // The call without an argument asks about the pointer id of mouse button 0. That id differs
    // from finger 0, which this query rejects.
    Input::SetPointerOverUIQuery([](int id) { return id == 2 || id == Input::MousePointerId(0); });
    EXPECT_TRUE(Input::IsPointerOverUI(2));
    EXPECT_TRUE(Input::IsPointerOverUI());
    EXPECT_FALSE(Input::IsPointerOverUI(0));

    // The switches are moved off their defaults and a finger is left down, so the checks below can
    // tell a real reset from values that never changed.
    Input::SetMultiTouchEnabled(false);
    Input::compass().enabled = true;
    src->FingerDown(0, kA);
    StepFrames(1);
    engine.reset();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::IsPointerOverUI(2));
    engine = std::make_unique<Engine>();
    EXPECT_EQ(Input::source(), nullptr);
    EXPECT_FALSE(Input::IsPointerOverUI(2));
    EXPECT_TRUE(Input::multiTouchEnabled());
    EXPECT_FALSE(Input::compass().enabled);
    // The new engine has no source, yet stepping must still work. Finger 0 is still down on src,
    // but src is no longer installed, so no touch appears.
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}
