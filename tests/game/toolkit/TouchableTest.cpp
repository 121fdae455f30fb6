/*
 * Plays scripted touches and mouse clicks on a box pad and compares the events it raises, frame by
 * frame, with an expected text. SetUp makes the camera and a default pad; MakePad replaces that
 * pad, hooks a named note to its events and clears the log, so a script's first frame is the first
 * one in the text. Most checks go through the frame log, while the others read the pad's tocco
 * record, the last swipe vector or the engine log. The UI test installs a query that outlives a
 * single script, so it has to take it away again at its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ToolkitFixture.h"
#include "engine/input/Input.h"
#include "engine/physics3d/BoxCollider.h"
#include "game/toolkit/Touchable.h"

using namespace engine;
using namespace game;
using testsupport::InputHelpers;
using testsupport::World;

namespace {

// The base class supplies the input helper and the frame log. The camera is made before the pad
// because world points in the scripts become pixels through it: at size 5 the view is 10 units
// high and 5.625 wide, so x runs from -2.8125 to 2.8125 and the pad covers -1 to 1.
class TouchableTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MakeCamera();
        MakePad([](Touchable&) {});
    }
    // A 2 x 2 pad at the origin, its front face at z = -0.5, every event noted by name.
    void MakePad(const std::function<void(Touchable&)>& settings) {
        // SetUp has already made a pad, so a test that wants other settings must drop that one
        // first; two pads at the origin would both note their events in the same log.
        if (touchable) Destroy(touchable->gameObject());
        auto* pad = GameObject::Create("Pad");
        pad->layer = kLayer;
        pad->AddComponent<BoxCollider>()->size = {2, 2, 1};
        touchable = pad->AddComponent<Touchable>();
        touchable->layerMask = kMask;
        // Runs after the layer mask is set, so a case may override it, and before the listeners
        // and the first frame, so the pad never runs with other settings.
        settings(*touchable);
        // The listener keeps the bare pointer to the name, not a copy of the text. That holds for
        // string literals, which live as long as the program.
        auto note = [this](const char* name) { return [this, name](const Tocco&) { frames->Note(name); }; };
        touchable->onFirstEnter.AddSceneListener(note("FirstEnter"));
        touchable->onEnter.AddSceneListener(note("Enter"));
        touchable->onExit.AddSceneListener(note("Exit"));
        touchable->onPress.AddSceneListener(note("Press"));
        touchable->onKeep.AddSceneListener(note("Keep"));
        touchable->onBeginDrag.AddSceneListener(note("BeginDrag"));
        touchable->onDrag.AddSceneListener(note("Drag"));
        touchable->onTap.AddSceneListener(note("Tap"));
        touchable->onDoubleTap.AddSceneListener(note("DoubleTap"));
        touchable->onRelease.AddSceneListener(note("Release"));
        // onSwipe hands over a Vector3 instead of a Tocco, so it can't use the note helper; the
        // vector is kept for the test that checks its value.
        touchable->onSwipe.AddSceneListener([this](Vector3 d) {
            frames->Note("Swipe");
            swipe = d;
        });
        // One frame passes with no finger down, and the Clear after it drops that frame's "-" so
        // it does not lead the expected texts.
        StepFrames(1);
        frames->Clear();
    }
    Touchable* touchable = nullptr;
    Vector3 swipe{0, 0, 0};
};

// One row of the table: settings shape a new pad, script plays the input, and expected is the
// whole log. A "*n" counts whole frames, so "Keep Drag*11" is eleven frames that each hold both
// Keep and Drag.
struct TimelineCase {
    const char* name;
    std::function<void(Touchable&)> settings;
    std::function<void(InputHelpers&)> script;
    const char* expected;  // frames joined by " | ", "-" for a quiet frame, "X*n" for a run
};

auto Defaults = [](Touchable&) {};
// Gives a script that clicks at a world point, turned into pixels when the script runs. Press and
// lift are each followed by a frame, hence two frames in the log. The mouse stays present
// afterwards, so later rows of the table run with one attached but no button down.
auto Mouse(const Vector3& world) {
    return [world](InputHelpers& in) {
        Vector2 px = World(world).ToPixels();
        in.source().SetMousePresent(true);
        in.source().SetMousePosition(px);
        in.source().MouseDown(0);
        in.Frames();
        in.source().MouseUp(0);
        in.Frames();
    };
}

TEST_F(TouchableTest, EventOrderWithinFrames) {
    // Scripts step at 60 frames a second: a swipe of 0.2 s gives 12 frames after the press, one
    // with BeginDrag and eleven with Drag. The slow drag moves 2.6 units in 30 steps; step 11 is
    // at 0.953, still on the pad, and step 12 at 1.04 is past the edge, so Exit comes after 1 + 10
    // keep frames.
    const TimelineCase cases[] = {
        {"tap", Defaults,
         [](InputHelpers& in) {
             in.Tap(World({0, 0, 0}));
         },
         "FirstEnter Enter Press | Tap Release"},
        {"double tap", Defaults,
         [](InputHelpers& in) {
             in.Tap(World({0, 0, 0}));
             in.Frames(3);
             in.Tap(World({0.1f, 0, 0}));
         },
         "FirstEnter Enter Press | Tap Release | -*3 | FirstEnter Enter Press | Tap DoubleTap Release"},
        {"double tap alone", [](Touchable& t) { t.doppioTapEscludeSingleTap = true; },
         [](InputHelpers& in) {
             // With this setting the first tap still raises Tap, since no second one is known yet;
             // it is the second tap that raises DoubleTap without Tap.
             in.Tap(World({0, 0, 0}));
             in.Frames(3);
             in.Tap(World({0, 0, 0}));
         },
         "FirstEnter Enter Press | Tap Release | -*3 | FirstEnter Enter Press | DoubleTap Release"},
        {"second tap too late", Defaults,
         [](InputHelpers& in) {
             in.Tap(World({0, 0, 0}));
             in.Frames(16);  // press 0.283 s after the release
             in.Tap(World({0, 0, 0}));
         },
         "FirstEnter Enter Press | Tap Release | -*16 | FirstEnter Enter Press | Tap Release"},
        {"slide on: no press, so no tap", Defaults,
         [](InputHelpers& in) {
             // 2.5 lies beyond the pad's edge at 1 but inside the view. A finger that comes down
             // there and slides on gets the enter events and Keep, yet no Press, and without a
             // press its lift is no tap.
             in.Press(World({2.5f, 0, 0}));
             in.MoveTo(World({0, 0, 0}));
             in.Release();
         },
         "- | FirstEnter Enter Keep | Release"},
        {"flick", Defaults,
         [](InputHelpers& in) {
             in.Swipe(World({-0.5f, 0, 0}), World({0.5f, 0, 0}), 0.2);
         },
         "FirstEnter Enter Press | Keep BeginDrag | Keep Drag*11 | Swipe Release"},
        {"slow drag off the object", Defaults,
         [](InputHelpers& in) {
             in.Swipe(World({0, 0, 0}), World({2.6f, 0, 0}), 0.5);
         },
         "FirstEnter Enter Press | Keep BeginDrag | Keep Drag*10 | Exit Keep Drag | Keep Drag*18 | Release"},
        {"hold too long for a tap", Defaults,
         [](InputHelpers& in) {
             in.Hold(World({0, 0, 0}), 0.3);
         },
         "FirstEnter Enter Press | Keep*18 | Release"},
        {"cancelled touch still taps", Defaults,
         [](InputHelpers& in) {
             in.Press(World({0, 0, 0}));
             in.Cancel();
         },
         "FirstEnter Enter Press | Tap Release"},
        {"mouse: the press frame is a keep frame", Defaults, Mouse({0, 0, 0}),
         "FirstEnter Enter Press Keep | Tap Release"},
        {"mouse ignored when touch only", [](Touchable& t) { t.sorgenteInput = Touchable::SorgenteInput::TouchOnly; },
         Mouse({0, 0, 0}), "-*2"},
        {"another finger", Defaults,
         [](InputHelpers& in) {
             in.Tap(World({0, 0, 0}), 1);
         },
         "-*2"},
        {"screen mode: anywhere is the object", [](Touchable& t) { t.tipoInput = Touchable::TipoInput::Screen; },
         [](InputHelpers& in) {
             // Far off the pad but inside the view, whose top is at y = 5.
             in.Tap(World({2.5f, 4, 0}));
         },
         "FirstEnter Enter Press | Tap Release"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new pad per row keeps the record of one row, such as a tap waiting for its second, out
        // of the next. The input helper is shared, so a script has to end with its fingers up.
        MakePad(c.settings);
        c.script(*input);
        EXPECT_EQ(frames->Text(), c.expected);
    }
}

TEST_F(TouchableTest, OverUIThePointerNeitherEntersNorLeaves) {
    bool overUI = true;
    // The query holds a reference to the local overUI, so the test can switch the answer between
    // frames.
    Input::SetPointerOverUIQuery([&](int) { return overUI; });
    input->Tap(World({0, 0, 0}));
    EXPECT_EQ(frames->Text(), "- | Release");  // never on the object: no press

    frames->Clear();
    overUI = false;
    input->Press(World({0, 0, 0}));
    overUI = true;  // a panel slides over the finger, which then leaves the pad
    // At 2.5 the finger is past the edge, but the UI covers it, so the pad keeps its last state.
    // Exit comes with the next move, once the UI is gone.
    input->MoveTo(World({2.5f, 0, 0}));
    EXPECT_TRUE(touchable->tocco.isOnGameObject);
    overUI = false;
    input->MoveTo(World({2.6f, 0, 0}));
    input->Release();
    EXPECT_EQ(frames->Text(), "FirstEnter Enter Press | Keep BeginDrag | Exit Keep Drag | Swipe Release");
    // The query refers to a local of this test and must not stay installed after it returns.
    Input::SetPointerOverUIQuery(nullptr);
}

TEST_F(TouchableTest, RecordTracksViewportAndHitPoints) {
    std::vector<Vector3> keepDeltas;
    touchable->onKeep.AddListener([&](const Tocco& t) { keepDeltas.push_back(t.delta); });
    input->Swipe(World({-0.5f, 0, 0}), World({0.5f, 0, 0}), 0.2);

    // Read after the lift: the start and end points remain in the record, while tempoTocco is
    // already back at 0.
    const Tocco& t = touchable->tocco;
    EXPECT_NEAR(t.posizioneInizialeWorld.x, -0.5f, 1e-3);
    EXPECT_NEAR(t.posizioneInizialeWorld.z, -0.5f, 1e-3);  // on the front face
    EXPECT_NEAR(t.posizioneFinaleWorld.x, 0.5f, 1e-3);
    EXPECT_NEAR(swipe.x, 1, 1e-3);
    EXPECT_NEAR(swipe.y, 0, 1e-3);
    EXPECT_NEAR(swipe.z, 0, 1e-3);
    // One world unit across a 5.625-unit-wide view, in viewport units.
    EXPECT_NEAR(t.posizioneFinale.x - t.posizioneIniziale.x, 1 / 5.625f, 1e-3);
    // delta trails the pointer: zero in the first keep, one step after.
    ASSERT_EQ(keepDeltas.size(), 12u);
    // The swipe takes 12 steps of 1/12 unit, about 0.0148 of the view's width. The first keep
    // still reports the press point, so its delta is zero and the first step shows up in the
    // second keep.
    EXPECT_EQ(keepDeltas[0], Vector3(0, 0, 0));
    EXPECT_NEAR(keepDeltas[1].x, 1 / 5.625f / 12, 1e-4);
    EXPECT_EQ(t.tempoTocco, 0);  // reset at the release
}

TEST_F(TouchableTest, DebugLogNamesEachEvent) {
    touchable->DEBUG_ON = true;
    // The comparison below is exact, so whatever was logged before the tap has to go.
    log.Clear();
    input->Tap(World({0, 0, 0}));
    std::vector<std::string> texts;
    for (auto& e : log.Entries()) texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"FirstEnter", "Enter", "Press", "Tap", "Release"}));
}

}  // namespace
