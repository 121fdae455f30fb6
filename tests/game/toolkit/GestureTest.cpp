/*
 * Plays two- and three-finger strokes on a touch pad and checks which gesture events fire, in
 * which order and in which frame. MakePad builds the pad and notes each event by name in the frame
 * recorder; a stroke then drives the input, and the recorder's text is compared with the expected
 * sequence. Some tests also add their own listeners to read values from the gesture itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ToolkitFixture.h"
#include "engine/physics3d/BoxCollider.h"
#include "game/toolkit/Gesture.h"
#include "game/toolkit/TouchableV2.h"

using namespace engine;
using namespace game;
using testsupport::At;
using testsupport::InputHelpers;
using testsupport::Pixels;
using testsupport::Viewport;

namespace {

class GestureTest : public toolkittest::ToolkitTest {
public:
    void SetUp() override {
        ToolkitTest::SetUp();
        MakeCamera();
    }

    // A pad filling the view; the gesture events are noted by name.
    TouchableV2* MakePad(const std::function<void(TouchableV2&)>& settings = nullptr, bool bindScene = true) {
        // Tests that loop call this once per case; an old pad left in the view would compete for
        // the same touches.
        if (pad) Destroy(pad->gameObject());
        auto* go = GameObject::Create("Pad");
        go->layer = kLayer;
        go->AddComponent<BoxCollider>()->size = {6, 10, 1};
        pad = go->AddComponent<TouchableV2>();
        pad->layerMask = kMask;
        if (settings) settings(*pad);
        auto bind = [&](EventoGesture& ev, const char* name) {
            auto note = [this, name](const Gesture&) { frames->Note(name); };
            // Scene listeners decide whether events fire at all: with none bound, listeners added
            // at run time stay silent. Tests that add their own listener therefore keep the
            // default.
            if (bindScene)
                ev.AddSceneListener(note);
            else
                ev.AddListener(note);
        };
        EventiGesture& e = pad->eventiGestures;
        bind(e.onGestureBegin, "Begin");
        bind(e.onGestureKeep, "Keep");
        bind(e.onPinchBegin, "PinchBegin");
        bind(e.onPinchChanged, "Pinch");
        bind(e.onPanBegin, "PanBegin");
        bind(e.onPanChanged, "Pan");
        bind(e.onRotateBegin, "RotateBegin");
        bind(e.onRotateChanged, "Rotate");
        bind(e.onGestureEnd, "End");
        StepFrames(1);
        // Discards the setup frame, so the recorded text starts with the stroke.
        frames->Clear();
        return pad;
    }

    TouchableV2* pad = nullptr;
};

// Finger 0 and finger 1 on a line through the view's centre, half a span apart
// each side; the line points from finger 1 to finger 0 at `degrees` (0 = screen
// right, counter-clockwise), over 12 frames from `fromDegrees`.
std::function<void(InputHelpers&)> Turn(float fromDegrees, float toDegrees, float spanViewportX = 0.2f) {
    return [=](InputHelpers& in) {
        // With the default span the radius is 0.2 * 1080 / 2 = 108 pixels around (540, 960), the
        // centre of the view.
        float r = spanViewportX * 1080 / 2;
        in.Stroke(
            2,
            [=](int i, float t) {
                float a = std::lerp(fromDegrees, toDegrees, t) * Mathf::Deg2Rad;
                float s = i == 0 ? 1.f : -1.f;
                return Pixels(540 + s * r * std::cos(a), 960 + s * r * std::sin(a));
            },
            0.2);
    };
}

// Two fingers 0.2 apart pan right by 0.05, then spread to 0.3, each over 12 frames.
std::function<void(InputHelpers&)> PanThenSpread() {
    return [](InputHelpers& in) {
        in.Stroke(
            2,
            [](int i, float t) {
                // The first half of the stroke moves only the shift, from 0 to 0.05; the second
                // only the half gap, from 0.1 to 0.15. Pan and pinch are thus never driven in the
                // same frame.
                float shift = std::min(t * 2, 1.f) * 0.05f, half = 0.1f + std::max(t * 2 - 1, 0.f) * 0.05f;
                return Viewport(0.5f + shift + (i == 0 ? -half : half), 0.5f);
            },
            0.4);
    };
}

// In the expected text a bar separates frames, *n repeats a frame n times and a lone dash is a
// frame without events.
struct GestureCase {
    const char* name;
    bool exclusive;
    std::function<void(InputHelpers&)> script;
    const char* expected;
};

// The frame counts pin down the thresholds. A pinch of 0.05 over 12 frames grows by 0.0042 a frame
// and begins on the 8th move, at 0.033. A pan of 0.033 also begins on its 8th move, at 0.022, and
// the faster pan of 0.05 on its 5th, at 0.021. A turn begins between 3.9 and 4.1 degrees.
TEST_F(GestureTest, RecognitionOrderWithinFrames) {
    const GestureCase cases[] = {
        {"pinch apart by 0.05", false, [](InputHelpers& in) { in.Pinch(Viewport(0.5f, 0.5f), 0.2f, 0.25f, 0.2); },
         "Begin Keep | Keep*7 | Keep PinchBegin | Keep Pinch*4 | End"},
        {"pan by 0.033", false,
         [](InputHelpers& in) { in.Pan(Viewport(0.5f, 0.5f), Viewport(0.533f, 0.5f), 0.2f, 0.2); },
         "Begin Keep | Keep*7 | Keep PanBegin | Keep Pan*4 | End"},
        {"turn of 3.9 degrees: nothing", false, Turn(0, 3.9f), "Begin Keep | Keep*12 | End"},
        {"turn of 4.1 degrees: rotate begins", false, Turn(0, 4.1f), "Begin Keep | Keep*11 | Keep RotateBegin | End"},
        {"jitter across the downward line is no turn", false, Turn(-91, -89), "Begin Keep | Keep*12 | End"},
        {"pan, then spread", false, PanThenSpread(),
         "Begin Keep | Keep*4 | Keep PanBegin | Keep Pan*7 | Keep*3 | Keep PinchBegin | Keep Pinch*8 | End"},
        {"exclusive: a pan stays a pan", true, PanThenSpread(),
         "Begin Keep | Keep*4 | Keep PanBegin | Keep Pan*7 | Keep*12 | End"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakePad([&](TouchableV2& t) { t.permettiSoloUnGestureAllaVolta = c.exclusive; });
        c.script(*input);
        EXPECT_EQ(frames->Text(), c.expected);
    }
}

TEST_F(GestureTest, TurnAcrossTheDownwardLineReadsAsTheSmallTurnItIs) {
    MakePad();
    std::vector<float> deltas, angles;
    pad->eventiGestures.onGestureKeep.AddListener([&](const Gesture& g) {
        deltas.push_back(g.deltaRotazione);
        angles.push_back(g.rotazione);
    });
    // The line from finger 1 to finger 0 points down the screen (angle +-180) halfway through.
    Turn(-100, -80)(*input);
    EXPECT_EQ(frames->Text(), "Begin Keep | Keep*2 | Keep RotateBegin | Keep Rotate*9 | End");
    // One Keep for each frame before End: 1 + 2 + 1 + 9 = 13.
    ASSERT_EQ(deltas.size(), 13u);
    float sum = 0;
    for (float d : deltas) {
        // Each of the 12 moves turns 20 / 12 = 1.67 degrees. A plain difference of angles would
        // jump by almost 360 where the sign flips.
        EXPECT_LT(std::abs(d), 2.f);
        sum += d;
    }
    EXPECT_NEAR(sum, 20, 1e-2);
    EXPECT_NEAR(std::abs(angles.front()), 170, 1e-2);
    EXPECT_NEAR(std::abs(angles.back()), 170, 1e-2);
    EXPECT_LT(angles.front() * angles.back(), 0);  // it did cross
}

TEST_F(GestureTest, LiftingEitherFingerEndsIt) {
    for (int first : {0, 1}) {
        SCOPED_TRACE(first);
        MakePad();
        auto& src = input->source();
        // Both fingers land before a frame runs, so the gesture begins in the first one.
        src.FingerDown(0, Viewport(0.4f, 0.5f).ToPixels());
        src.FingerDown(1, Viewport(0.6f, 0.5f).ToPixels());
        input->Frames();
        input->Release(first);
        EXPECT_TRUE(pad->listaGestures.empty());
        input->Release(1 - first);
        EXPECT_EQ(frames->Text(), "Begin Keep | End | -");
    }
}

TEST_F(GestureTest, RunTimeListenersAloneAreNotCalled) {
    MakePad(nullptr, false);
    input->Pinch(Viewport(0.5f, 0.5f), 0.2f, 0.3f, 0.1);
    // A stroke of 0.1 s takes 8 frames: landing, 6 moves and the lift.
    EXPECT_EQ(frames->Text(), "-*8");
}

TEST_F(GestureTest, NeverHoldsALiftedFinger) {
    MakePad([](TouchableV2& t) { t.tocchiMassimiConsentiti = 3; });
    std::vector<std::pair<int, int>> begun;
    pad->eventiGestures.onGestureBegin.AddListener([&](const Gesture& g) {
        begun.push_back({g.tocco_1->fingerId, g.tocco_2->fingerId});
    });
    auto& src = input->source();
    for (int f = 0; f < 3; ++f) src.FingerDown(f, Viewport(0.3f + 0.2f * f, 0.5f).ToPixels());
    input->Frames();
    input->Release(0);  // one of the gesture's two: it ends, the other two carry on
    // Fingers 1 and 2 form a new gesture in the same frame in which the old one ends, hence End
    // Begin Keep together.
    ASSERT_EQ(pad->listaGestures.size(), 1u);
    const Gesture& g = *pad->listaGestures.front();
    for (const auto& finger : {g.tocco_1, g.tocco_2}) {
        // The gesture must point at touches still in the pad's live list, not at the one just
        // lifted.
        auto live = std::find(pad->listaTocchi.begin(), pad->listaTocchi.end(), finger);
        EXPECT_NE(live, pad->listaTocchi.end());
    }
    input->Release(2);  // one finger left: no gesture
    EXPECT_TRUE(pad->listaGestures.empty());
    input->Release(1);
    EXPECT_EQ(begun, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(frames->Text(), "Begin Keep | End Begin Keep | End | -");
}

}  // namespace
