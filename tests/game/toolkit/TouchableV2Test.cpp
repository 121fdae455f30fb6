/*
 * Checks the multi-finger pad by comparing its events, noted as finger id and name, with an
 * expected text per frame. Unlike a fixture with a ready pad, SetUp makes just the camera, so a
 * test calls MakePad before it touches anything. MakePad can bind chosen events at run time
 * instead of as scene listeners, because the component treats the two differently for some events.
 * Later tests look at the swipe directions, the UI query, tap pairing between fingers, mouse ids,
 * and listeners that clear the pad's lists in the middle of a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "ToolkitFixture.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics3d/BoxCollider.h"
#include "game/toolkit/TouchableV2.h"

using namespace engine;
using namespace game;
using testsupport::At;
using testsupport::InputHelpers;
using testsupport::Viewport;
using testsupport::World;

namespace {

// The default for runtimeOnly: with no names in it, the pad's events get scene listeners.
const std::set<std::string> kNone;

// The members are public because the table's functions call MakePad through a TouchableV2Test
// reference, and a test body is a subclass, which may not reach protected members that way.
class TouchableV2Test : public toolkittest::ToolkitTest {
public:
    enum class Pad { Box3D, Box2D };

    void SetUp() override {
        ToolkitTest::SetUp();
        MakeCamera();
    }

    // A 2 x 2 pad at the origin. Every finger event is noted as "<finger>:<name>";
    // the names in runtimeOnly get a run-time listener instead of a scene one.
    TouchableV2* MakePad(Pad kind = Pad::Box3D, const std::function<void(TouchableV2&)>& settings = nullptr,
                         const std::set<std::string>& runtimeOnly = kNone) {
        // One pad at a time: an old one left at the origin would add its own events to the shared
        // log.
        if (pad) Destroy(pad->gameObject());
        auto* go = GameObject::Create("Pad");
        go->layer = kLayer;
        if (kind == Pad::Box3D)
            go->AddComponent<BoxCollider>()->size = {2, 2, 1};
        else
            go->AddComponent<BoxCollider2D>()->SetSize({2, 2});
        pad = go->AddComponent<TouchableV2>();
        pad->layerMask = kMask;
        // The default is an empty std::function, and calling that would throw.
        if (settings) settings(*pad);
        // Hooks one event to the log. The listener copies the name and keeps the fixture pointer,
        // so it stays valid after MakePad returns, though bind itself refers to locals.
        auto bind = [&](EventoToccoV2& ev, const std::string& name) {
            auto fn = [this, name](const ToccoV2& t) { frames->Note(std::to_string(t.fingerId) + ":" + name); };
            // The kind of listener decides whether some events are raised at all, as the run-time
            // rows of the table show.
            if (runtimeOnly.count(name))
                ev.AddListener(fn);
            else
                ev.AddSceneListener(fn);
        };
        EventiTocco& e = pad->eventiTocco;
        bind(e.onPress, "Press");
        bind(e.onEnter, "Enter");
        bind(e.onKeep, "Keep");
        bind(e.onExit, "Exit");
        bind(e.onRelease, "Release");
        bind(e.onBeginDrag, "BeginDrag");
        bind(e.onDrag, "Drag");
        bind(e.onTap, "Tap");
        bind(e.onLongPress, "LongPress");
        bind(e.onSwipe, "Swipe");
        bind(e.onDoubleTap, "DoubleTap");
        StepFrames(1);
        frames->Clear();
        return pad;
    }

    // Null until the first MakePad, then the latest pad. Listeners that go through this member
    // reach the pad that is current when they run.
    TouchableV2* pad = nullptr;
};

// One row: make builds the pad, script plays the fingers, expected is the log. The pointer make
// returns is not used by the loop, since MakePad also stores it in the fixture.
struct FingerCase {
    const char* name;
    std::function<TouchableV2*(TouchableV2Test&)> make;
    std::function<void(InputHelpers&)> script;
    const char* expected;
};

// Built before any test runs, when no camera exists, so these hold world points; pixels are worked
// out at the time of use. kOff, at 2.5, is past the pad's edge at 1 but still in the view.
const At kOn = World({0, 0, 0});
const At kOff = World({2.5f, 0, 0});

// Within a frame the order is Enter, Press, Keep, and then Release before Tap. Here the press
// frame is also a keep frame, for touch as for mouse.
TEST_F(TouchableV2Test, EventOrderPerFinger) {
    using P = TouchableV2Test::Pad;
    auto standard = [](TouchableV2Test& t) { return t.MakePad(); };
    // Shared by two rows, so that the way DoubleTap is bound is the sole difference between them.
    auto doubleTap = [](InputHelpers& in) {
        in.Tap(kOn);
        in.Frames(3);
        in.Tap(kOn);
    };
    // Holding for 0.6 s gives 36 frames after the press: 28 plain keeps, one with LongPress, then
    // 7. LongPress thus falls in the thirtieth frame of contact, counting the press frame, which
    // is 0.5 s of frames, and it does not repeat.
    const FingerCase cases[] = {
        {"tap", standard, [](InputHelpers& in) { in.Tap(kOn); }, "0:Enter 0:Press 0:Keep | 0:Release 0:Tap"},
        {"tap on a 2D collider", [](TouchableV2Test& t) { return t.MakePad(P::Box2D); },
         [](InputHelpers& in) { in.Tap(kOn); }, "0:Enter 0:Press 0:Keep | 0:Release 0:Tap"},
        {"double tap", standard, doubleTap,
         "0:Enter 0:Press 0:Keep | 0:Release 0:Tap | -*3 | 0:Enter 0:Press 0:Keep | 0:Release 0:DoubleTap"},
        {"double tap bound at run time only: two taps",
         [](TouchableV2Test& t) { return t.MakePad(P::Box3D, nullptr, {"DoubleTap"}); }, doubleTap,
         "0:Enter 0:Press 0:Keep | 0:Release 0:Tap | -*3 | 0:Enter 0:Press 0:Keep | 0:Release 0:Tap"},
        {"second tap after the pending one expired", standard,
         [](InputHelpers& in) {
             in.Tap(kOn);
             // Half a second of quiet frames is enough for the waiting tap to lapse, so the next
             // one counts as a first tap again.
             in.Frames(30);
             in.Tap(kOn);
         },
         "0:Enter 0:Press 0:Keep | 0:Release 0:Tap | -*30 | 0:Enter 0:Press 0:Keep | 0:Release 0:Tap"},
        {"long press once", standard, [](InputHelpers& in) { in.Hold(kOn, 0.6); },
         "0:Enter 0:Press 0:Keep | 0:Keep*28 | 0:Keep 0:LongPress | 0:Keep*7 | 0:Release"},
        {"a drag first: no long press", standard,
         [](InputHelpers& in) {
             // Moves 0.025 unit per frame, so the drag begins at the third step, 0.075 from the
             // press. The finger stays down past the long press time, but a drag has begun and
             // LongPress is not raised.
             in.Swipe(kOn, World({0.9f, 0, 0}), 0.6);
         },
         "0:Enter 0:Press 0:Keep | 0:Keep*2 | 0:Keep 0:BeginDrag 0:Drag | 0:Keep 0:Drag*33 | 0:Release"},
        {"slide on, lift off", standard,
         [](InputHelpers& in) {
             // A finger that lands off the pad is followed all the same: it raises Keep from its
             // first frame, Enter when it slides on, and Release at the end, without Press or Tap.
             // In the twenty still frames Drag pauses while Keep goes on.
             in.Press(kOff);
             in.MoveTo(kOn);
             in.MoveTo(World({-2.5f, 0, 0}));
             in.Frames(20);
             in.Release();
         },
         "0:Keep | 0:Enter 0:Keep 0:BeginDrag 0:Drag | 0:Exit 0:Keep 0:Drag | 0:Keep*20 | 0:Release"},
        {"third finger ignored", standard,
         [](InputHelpers& in) {
             // Uses the input source directly, because the helper's Press steps a frame by itself
             // and the three fingers must land in the same one.
             in.source().FingerDown(0, World({-0.5f, 0, 0}).ToPixels());
             in.source().FingerDown(1, World({0, 0, 0}).ToPixels());
             in.source().FingerDown(2, World({0.5f, 0, 0}).ToPixels());
             in.Frames();
             for (int f = 0; f < 3; ++f) in.source().FingerUp(f);
             in.Frames();
         },
         "0:Enter 0:Press 1:Enter 1:Press 0:Keep 1:Keep | 0:Release 0:Tap 1:Release 1:Tap"},
        {"the seven conditional events with run-time listeners only",
         [](TouchableV2Test& t) {
             // With no scene listener on these seven, the component skips them: the swipe, the
             // hold and both lifts leave just Enter, Press and Keep, and the lift frames read "-".
             return t.MakePad(P::Box3D, nullptr,
                              {"Release", "BeginDrag", "Drag", "Tap", "LongPress", "Swipe", "DoubleTap"});
         },
         [](InputHelpers& in) {
             in.Swipe(kOn, World({0.9f, 0, 0}), 0.1);
             in.Hold(kOn, 0.6);
         },
         "0:Enter 0:Press 0:Keep | 0:Keep*6 | - | 0:Enter 0:Press 0:Keep | 0:Keep*36 | -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(*this);
        c.script(*input);
        EXPECT_EQ(frames->Text(), c.expected);
    }
}

TEST_F(TouchableV2Test, SwipeCarriesItsDirections) {
    MakePad();
    Vector3 screen, world;
    // This run-time listener is reached because MakePad has already put a scene listener on
    // onSwipe; alone it would not be called.
    pad->eventiTocco.onSwipe.AddListener([&](const ToccoV2& t) {
        screen = t.direzioneSwipeScreen;
        world = t.direzioneSwipeWorld;
    });
    input->Swipe(World({-0.5f, 0, 0}), World({0.5f, 0.5f, 0}), 0.2);
    EXPECT_EQ(frames->Text(),
              "0:Enter 0:Press 0:Keep | 0:Keep 0:BeginDrag 0:Drag | 0:Keep 0:Drag*11 | 0:Swipe 0:Release");
    // The directions are the full way from press to lift, not unit vectors. The world one is (1,
    // 0.5); the screen one divides by the view's size, 1 / 5.625 across and 0.5 / 10 = 0.05 up.
    EXPECT_NEAR(world.x, 1, 1e-3);
    EXPECT_NEAR(world.y, 0.5f, 1e-3);
    EXPECT_NEAR(screen.x, 1 / 5.625f, 1e-3);
    EXPECT_NEAR(screen.y, 0.05f, 1e-3);
}

TEST_F(TouchableV2Test, OverUIA3DObjectIsLeft) {
    MakePad();
    bool overUI = false;
    // Answers for finger 0 alone, and through a reference to overUI, so the test can cover and
    // uncover the finger without moving it.
    Input::SetPointerOverUIQuery([&](int id) { return overUI && id == 0; });
    input->Press(kOn);
    overUI = true;
    input->Frames();
    overUI = false;
    input->Frames();
    input->Release();
    // The still finger gets Exit when the UI covers it and Enter when it is uncovered. Press does
    // not come a second time, and the lift still counts as a tap.
    EXPECT_EQ(frames->Text(), "0:Enter 0:Press 0:Keep | 0:Exit 0:Keep | 0:Enter 0:Keep | 0:Release 0:Tap");

    // A 2D object takes no UI test, nor does a 3D one that lets the finger through.
    for (auto make : {std::function<void()>([&] { MakePad(Pad::Box2D); }), std::function<void()>([&] {
                          MakePad(Pad::Box3D, [](TouchableV2& t) { t.canPassThroughUI = true; });
                      })}) {
        make();
        overUI = true;
        input->Tap(kOn);
        EXPECT_EQ(frames->Text(), "0:Enter 0:Press 0:Keep | 0:Release 0:Tap");
    }
    // Takes the query away before the local it refers to goes out of scope.
    Input::SetPointerOverUIQuery(nullptr);
}

// Waiting taps belong to the pad and not to a finger: finger 1 completes the pair finger 0 began.
// The list is empty afterwards, so the pair has been used up and no later tap can join it.
TEST_F(TouchableV2Test, PendingTapOfOneFingerMatchesAnother) {
    MakePad();
    input->Tap(kOn, 0);
    input->Tap(kOn, 1);
    EXPECT_EQ(frames->Text(),
              "0:Enter 0:Press 0:Keep | 0:Release 0:Tap | 1:Enter 1:Press 1:Keep | 1:Release 1:DoubleTap");
    EXPECT_TRUE(pad->listaIstanzeTap.empty());
}

TEST_F(TouchableV2Test, MouseButtonsAreFingersZeroAndTwo) {
    MakePad();
    input->source().SetMousePresent(true);
    input->source().SetMousePosition(kOn.ToPixels());
    // Button 1 appears as finger 2 and gives the same two frames as a touch.
    input->source().MouseDown(1);
    input->Frames();
    input->source().MouseUp(1);
    input->Frames();
    EXPECT_EQ(frames->Text(), "2:Enter 2:Press 2:Keep | 2:Release 2:Tap");
}

TEST_F(TouchableV2Test, ListenersMayEmptyTheListsBeingWalked) {
    // Switched off by the first finger's keep while both are walked: the second
    // finger's frame is skipped, nothing dangles, and no stale finger is left.
    MakePad();
    // Disabling the pad empties both lists while the component is still going through them. Both
    // fingers had entered and pressed before the first Keep, which is why the expected text has
    // finger 1's Press but not its Keep.
    pad->eventiTocco.onKeep.AddListener([this](const ToccoV2& t) {
        if (t.fingerId == 0) pad->SetEnabled(false);
    });
    input->source().FingerDown(0, World({-0.5f, 0, 0}).ToPixels());
    input->source().FingerDown(1, World({0.5f, 0, 0}).ToPixels());
    input->Frames();
    EXPECT_TRUE(pad->listaTocchi.empty());
    EXPECT_TRUE(pad->listaGestures.empty());
    EXPECT_EQ(frames->Text(), "0:Enter 0:Press 1:Enter 1:Press 0:Keep");

    // Switched off by the release of one finger while the touches are read.
    MakePad();
    pad->eventiTocco.onRelease.AddListener([this](const ToccoV2&) { pad->SetEnabled(false); });
    input->Press(World({0, 0, 0}), 0);
    // Finger 0 lifts and finger 1 lands in the same frame, so the pad is switched off with a touch
    // still to be read. The list must end up empty, with finger 1 not added after the switch-off.
    input->source().FingerUp(0);
    input->source().FingerDown(1, World({0.5f, 0, 0}).ToPixels());
    input->Frames();
    EXPECT_TRUE(pad->listaTocchi.empty());

    // The pending taps emptied by the double tap's own listener: the other spot's
    // pending tap is gone with them.
    MakePad();
    pad->eventiTocco.onDoubleTap.AddListener([this](const ToccoV2&) { pad->listaIstanzeTap.clear(); });
    // Half a unit from kOn, too far for the two spots to pair: the tap on kOn after this one is a
    // plain Tap. Of the four taps the third completes kOn's pair and its listener clears the list,
    // so the fourth, back on this spot, finds no partner and is a Tap again.
    const auto spot = World({0.5f, 0, 0});
    input->Tap(spot);
    input->Tap(kOn);
    input->Tap(kOn);
    input->Tap(spot);
    EXPECT_EQ(frames->Text(),
              "0:Enter 0:Press 0:Keep | 0:Release 0:Tap | 0:Enter 0:Press 0:Keep | 0:Release 0:Tap | "
              "0:Enter 0:Press 0:Keep | 0:Release 0:DoubleTap | 0:Enter 0:Press 0:Keep | 0:Release 0:Tap");
}

}  // namespace
