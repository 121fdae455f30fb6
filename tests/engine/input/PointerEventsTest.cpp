/*
 * Checks which mouse-style callbacks objects receive from touches, a mouse and several cameras. An
 * input helper changes the input and steps a frame, the engine asks the picker registered in SetUp
 * what lies under the pointer, and the recorders on the hit object append their events to one
 * global list. Take() joins that list into a string and empties it, so it must be called between
 * steps or events run together. The camera tests reuse the same scene and add a second camera.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PointerTargets.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"

using namespace engine;
using testsupport::InputHelpers;
using testsupport::World;

namespace {

// Kept outside the recorders so that the events of one that destroys itself can still be read.
std::vector<std::string> gEvents;

// Stands in for a physics collider: a square on the z = 0 plane.
class FakeBox : public Component {
  public:
    float halfSize = 1;
};

class Recorder : public Component {
  public:
    std::string label;
    // Set to make the object die inside its own callback; the event is logged first, so it still
    // counts.
    bool destroyOnDown = false;
    void OnMouseDown() override {
        Log("Down");
        if (destroyOnDown) Destroy(gameObject());
    }
    void OnMouseUp() override { Log("Up"); }
    void OnMouseUpAsButton() override { Log("UpAsButton"); }
    void OnMouseEnter() override { Log("Enter"); }
    void OnMouseExit() override { Log("Exit"); }
    void OnMouseOver() override { Log("Over"); }
    void OnMouseDrag() override { Log("Drag"); }

  private:
    void Log(const char* e) { gEvents.push_back(label + "." + e); }
};

class PointerEventsTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is global and outlives a test, so leftovers are dropped here.
        gEvents.clear();
        auto* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographic = true;
        engine->System<PointerTargets>().Add([](const Ray& ray, PointerHit& hit) {
            // A ray that runs along the plane or away from the camera's forward side has no usable
            // crossing; this also keeps the division below from dividing by zero.
            if (ray.direction.z <= 0) return false;
            // Distance to the z = 0 plane: from z = -10 with a direction of z = 1, t is 10.
            float t = -ray.origin.z / ray.direction.z;
            Vector3 p = ray.GetPoint(t);
            for (auto* box : FindObjectsOfType<FakeBox>()) {
                Vector3 c = box->transform()->position();
                // Edges count as inside. The first box found wins without comparing distances, so
                // the pointer positions in the tests must lie in one box at most.
                if (std::abs(p.x - c.x) <= box->halfSize && std::abs(p.y - c.y) <= box->halfSize) {
                    hit = {box->gameObject(), box, t};
                    return true;
                }
            }
            return false;
        });
        // A is kept because tests add components to it or destroy it; B is just a second place to
        // go.
        a = Make("A", kA);
        Make("B", kB);
        input = std::make_unique<InputHelpers>(*engine);
    }
    Recorder* Make(const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<FakeBox>();
        auto* r = go->AddComponent<Recorder>();
        r->label = name;
        return r;
    }
    // This frame's events, space separated.
    static std::string Take() {
        std::string out;
        for (auto& e : gEvents) out += (out.empty() ? "" : " ") + e;
        gEvents.clear();
        return out;
    }

    // With a half size of 1, A covers x from -2.5 to -0.5 and B from 0.5 to 2.5, so there is a gap
    // between them. kNowhere lies above both.
    const Vector3 kA{-1.5f, 0, 0}, kB{1.5f, 0, 0}, kNowhere{0, 4, 0};
    Recorder* a = nullptr;
    std::unique_ptr<InputHelpers> input;
};

struct Step {
    std::function<void(InputHelpers&)> act;  // steps one frame
    // Must match in full and in order; "" means that no callback came at all.
    const char* events;
};
// The steps run in order on one helper, so a step starts with the finger or button state the last
// one left.
struct PointerCase {
    const char* name;
    std::vector<Step> steps;
};


TEST_F(PointerEventsTest, EventOrderFollowsPressDragReleaseAndHover) {
    // These return the action instead of doing it. The point is captured by value because the step
    // runs long after this call has ended.
    auto at = [](Vector3 p) { return [p](InputHelpers& h) { h.Press(World(p)); }; };
    auto to = [](Vector3 p) { return [p](InputHelpers& h) { h.MoveTo(World(p)); }; };
    auto hold = [](InputHelpers& h) { h.Frames(1); };
    auto lift = [](InputHelpers& h) { h.Release(); };
    auto cancel = [](InputHelpers& h) { h.Cancel(); };
    auto mouseTo = [](Vector3 p) {
        return [p](InputHelpers& h) {
            // Setting the source doesn't step the engine, unlike the touch helpers, so the frame
            // is stepped by hand.
            h.source().SetMousePosition(World(p).ToPixels());
            h.Frames(1);
        };
    };
    auto button = [](bool down) {
        return [down](InputHelpers& h) {
            down ? h.source().MouseDown(0) : h.source().MouseUp(0);
            h.Frames(1);
        };
    };
    // Down comes before Enter, and UpAsButton before Up. Drag and Up go to the object that was
    // pressed, even when the finger is over B; UpAsButton needs the release to be over it as well.
    // A lifted finger ends in Exit because the pointer is gone, while a mouse stays and goes on
    // with Over.
    const std::vector<PointerCase> cases = {
        {"tap", {{at(kA), "A.Down A.Enter A.Over"}, {lift, "A.UpAsButton A.Up A.Exit"}, {hold, ""}}},
        {"hold and drag",
         {{at(kA), "A.Down A.Enter A.Over"},
          {hold, "A.Drag A.Over"},
          {to(kA + Vector3(0.5f, 0, 0)), "A.Drag A.Over"},
          {lift, "A.UpAsButton A.Up A.Exit"}}},
        {"release elsewhere",
         {{at(kA), "A.Down A.Enter A.Over"},
          {to(kB), "A.Drag A.Exit B.Enter B.Over"},
          {lift, "A.Up B.Exit"}}},
        {"leave and come back before release",
         {{at(kA), "A.Down A.Enter A.Over"},
          {to(kNowhere), "A.Drag A.Exit"},
          {to(kA), "A.Drag A.Enter A.Over"},
          {lift, "A.UpAsButton A.Up A.Exit"}}},
        {"slide on without a press", {{at(kNowhere), ""}, {to(kA), "A.Enter A.Over"}, {lift, "A.Exit"}}},
        {"canceled touch is no click", {{at(kA), "A.Down A.Enter A.Over"}, {cancel, "A.Up A.Exit"}}},
        {"no finger, no pointer", {{hold, ""}}},
        {"real mouse hovers",
         {{[](InputHelpers& h) { h.source().SetMousePresent(true), h.Frames(1); }, ""},
          {mouseTo(kA), "A.Enter A.Over"},
          {button(true), "A.Down A.Over"},
          {button(false), "A.UpAsButton A.Up A.Over"},
          {mouseTo(kNowhere), "A.Exit"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input = std::make_unique<InputHelpers>(*engine);  // fresh source: all fingers up, no mouse
        // Lets the engine react to the new source; Take() then drops what that caused, so step 0
        // starts with an empty list.
        input->Frames(2);
        Take();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i].act(*input);
            EXPECT_EQ(Take(), c.steps[i].events) << "step " << i;
        }
    }
}

TEST_F(PointerEventsTest, EveryEnabledComponentHearsAndDeadTargetsAreSkipped) {
    auto* second = a->gameObject()->AddComponent<Recorder>();
    second->label = "A2";
    auto* off = a->gameObject()->AddComponent<Recorder>();
    off->label = "Off";
    // Sits on the same object as the other two, so its label missing from the events below shows
    // that disabled components are passed over.
    off->SetEnabled(false);
    input->Press(World(kA));
    // An event goes to all enabled components of the object before the next event begins, in the
    // order they were added.
    EXPECT_EQ(Take(), "A.Down A2.Down A.Enter A2.Enter A.Over A2.Over");
    input->Release();
    Take();

    // The pressed object dies in its own down: nothing more reaches it, nothing crashes.
    a->destroyOnDown = true;
    input->Press(World(kA));
    // A2 is on the same object and doesn't hear this Down either: once the first component
    // destroys the object, the remaining calls are skipped at once, not at the end of the frame.
    EXPECT_EQ(Take(), "A.Down");
    input->Frames(1);
    input->Release();
    EXPECT_EQ(Take(), "");

    // Without a main camera there is nothing to point at.
    Vector2 overB = World(kB).ToPixels();
    // The pixels over B were worked out first, while the camera could still project them.
    GameObject::Find("Main Camera")->SetActive(false);
    input->Tap(testsupport::Pixels(overB.x, overB.y));
    EXPECT_EQ(Take(), "");
}

// A toy's own camera over the shell's: the highest camera whose viewport holds the
// pointer and whose culling mask shows the collider picks it; otherwise the next one.
struct CameraCase {
    const char* name;
    float depth;
    // Bit n shows layer n, so ~0 shows all layers and ~(1 << 8) all but layer 8.
    int cullingMask;
    Rect viewport;
    bool enabled;
    // Label of the box that should be hit, T through the toy's camera or M through the main one.
    const char* expected;
};

class PointerCameraTest : public PointerEventsTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(PointerCameraTest, TheTopCameraThatSeesAColliderPicksIt) {
    const CameraCase& c = GetParam();
    // A and B end at x = -0.5 and 0.5, so at x = 0 the ray meets M alone.
    Make("M", {0, 0, 0});  // under the screen's centre through the main camera
    // Twenty units aside and straight in front of the toy camera. The same screen point thus hits
    // a different box through each camera, and the label tells which camera picked.
    Recorder* toyBox = Make("T", {20, 0, 0});
    toyBox->gameObject()->layer = 8;
    auto* toyCam = GameObject::Create("ToyCamera");
    toyCam->transform()->SetPosition({20, 0, -10});
    auto* cam = toyCam->AddComponent<Camera>();
    cam->orthographic = true;
    cam->depth = c.depth;
    // The picker from SetUp doesn't look at layers, so hiding T depends on the mask being applied
    // outside it.
    cam->cullingMask = c.cullingMask;
    // Given as fractions of the screen: a left edge of 0.6 is pixel 648 of 1080, to the right of
    // the tap at 540.
    cam->rect = c.viewport;
    cam->SetEnabled(c.enabled);
    input->Tap(testsupport::Pixels(540, 960));
    // "T.Down" is 6 characters. Just the first event matters here; the rest of the tap is cut off.
    EXPECT_EQ(Take().substr(0, 6), std::string(c.expected) + ".Down") << c.name;
}

// The first case lets the toy camera win, and the others change one value each so that the main
// camera gets the tap. The names become part of the test names, so they must be unique and hold no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerCameraTest,
    ::testing::Values(CameraCase{"AboveTheMain", 1, ~0, {0, 0, 1, 1}, true, "T"},
                      CameraCase{"ItsMaskHidesTheLayer", 1, ~(1 << 8), {0, 0, 1, 1}, true, "M"},
                      CameraCase{"ThePointerIsOutsideItsViewport", 1, ~0, {0.6f, 0, 0.4f, 1}, true, "M"},
                      CameraCase{"BelowTheMain", -1, ~0, {0, 0, 1, 1}, true, "M"},
                      CameraCase{"Disabled", 1, ~0, {0, 0, 1, 1}, false, "M"}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

}  // namespace
