#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/Renderer.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toys/SinhTo/Blender.h"
#include "game/toys/SinhTo/FruitStand.h"
#include "game/toys/SinhTo/Scene.h"
#include "game/toys/SinhTo/SmoothieKnife.h"
#include "game/toys/ToyRegistry.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"
#include "support/Storm.h"

using namespace engine;
using namespace game;
using testsupport::Pixels;

namespace {

constexpr const char* kToy = "SINHTO";

class SinhToTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy(kToy, "SinhTo", &BuildSinhTo);
    }

    void Open() {
        ASSERT_TRUE(OpenToyFromCell(kToy));
        ASSERT_NE(stand(), nullptr);
        StepSeconds(0.5);
        ASSERT_TRUE(stand()->current);
    }
    FruitStand* stand() const { return FindObjectOfType<FruitStand>(); }
    SmoothieKnife* knife() const { return FindObjectOfType<SmoothieKnife>(); }
    Camera* cam() const { return stand()->transform()->parent()->gameObject()->GetComponentInChildren<Camera>(); }
    testsupport::At Screen(const Vector3& world) const {
        const Vector3 s = cam()->WorldToScreenPoint(world);
        return Pixels(s.x, s.y);
    }
    std::vector<GameObject*> Pieces() const {
        std::vector<GameObject*> out;
        for (auto* c : FindObjectsOfType<MeshCollider>())
            if (c->gameObject()->tag == Blender::kFruitTag) out.push_back(c->gameObject());
        return out;
    }
    // Parks the knife above the fruit, then swipes it down through it.
    void SwipeDown() {
        const Vector3 fruit = stand()->transform()->position();
        input->Drag({Screen(fruit + Vector3(0.2f, 1.2f, 0)), Screen(fruit + Vector3(0.2f, 1.2f, 0))}, 0.6);
        input->Drag({Screen(fruit + Vector3(0.2f, 1.2f, 0)), Screen(fruit + Vector3(0.2f, -0.9f, 0))}, 0.5);
        StepFrames(2);
    }
};

// A swipe down through the fruit cuts it in two; the halves fall into the blender, which
// blends them away and fills up a little; then a new fruit comes.
TEST_F(SinhToTest, ASwipeCutsTheFruitIntoHalvesThatTheBlenderTakes) {
    Open();
    Ref<GameObject> fruit(stand()->current.get());
    const std::string name = fruit->name;
    auto* blender = FindObjectOfType<Blender>();
    const float level = blender->smoothie->localScale.y;
    SwipeDown();
    EXPECT_FALSE(fruit);
    auto halves = Pieces();
    ASSERT_EQ(halves.size(), 2u);
    for (GameObject* half : halves) {
        EXPECT_EQ(half->name.rfind(name, 0), 0u);
        EXPECT_TRUE(half->GetComponent<MeshCollider>()->convex);
        EXPECT_FALSE(half->GetComponent<Rigidbody>()->isKinematic);
    }
    // Cut top to bottom: the halves lie left and right of the blade's way.
    EXPECT_GT(std::fabs(halves[0]->GetComponent<Renderer>()->bounds().center.x -
                        halves[1]->GetComponent<Renderer>()->bounds().center.x),
              0.3f);
    ASSERT_TRUE(StepUntil([&] { return Pieces().empty(); }, 3)) << "the blender takes both halves";
    EXPECT_EQ(blender->blended, 2);
    EXPECT_GT(blender->smoothie->localScale.y, level);
    ASSERT_TRUE(StepUntil([&] { return stand()->current.get() != nullptr; }, 2));
    EXPECT_EQ(stand()->served, 1);
    EXPECT_EQ(ErrorCount(), 0);
}

// The swept plane in the fruit's own space: through the entry tip, its normal the swept
// one carried into the fruit's space, flipped when it points down; a sweep that leaves
// where it entered gives a zero normal, which the library refuses, leaving the fruit.
TEST_F(SinhToTest, TheSweptPlaneLiesInTheFruitsSpaceAndNeverPointsDown) {
    Open();
    GameObject* fruit = stand()->current.get();
    fruit->transform()->localRotation = Euler({0, 90, 0});
    fruit->transform()->localScale = {2, 1, 1};
    const Vector3 c = fruit->transform()->position();
    SmoothieKnife* k = knife();
    struct Case {
        const char* name;
        Vector3 enterTip, enterBase, exitTip;
        Vector3 localNormal;  // expected
    };
    // A sweep in the world plane x = c.x (normal along world x): the fruit turned 90 about y
    // sees world x as its -z (or z), whatever the scale; swept either way, the normal
    // points the same way or flips to keep y >= 0.
    const std::vector<Case> cases = {
        {"down", c + Vector3(0, 1, 1), c + Vector3(0, 1, -1), c + Vector3(0, -1, 1), {0, 0, -1}},
        {"up", c + Vector3(0, -1, 1), c + Vector3(0, -1, -1), c + Vector3(0, 1, 1), {0, 0, 1}},
        {"tilted, flipped", c + Vector3(0, 1, 1), c + Vector3(0, 1, -1), c + Vector3(-1, 0, 1), {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        k->_triggerEnterTipPosition = cs.enterTip;
        k->_triggerEnterBasePosition = cs.enterBase;
        k->_triggerExitTipPosition = cs.exitTip;
        const CutPlane plane = k->SweptPlane(fruit->transform());
        EXPECT_NEAR(Magnitude(plane.normal), 1, 1e-4f);
        EXPECT_GE(plane.normal.y, 0);
        if (cs.localNormal != Vector3(0, 0, 0)) {
            EXPECT_NEAR(Distance(plane.normal, cs.localNormal), 0, 1e-4f);
        }
        const Vector3 p = fruit->transform()->InverseTransformPoint(cs.enterTip);
        EXPECT_NEAR(plane.GetDistanceToPoint(p), 0, 1e-4f);
    }
    k->_triggerEnterTipPosition = k->_triggerExitTipPosition = k->_triggerEnterBasePosition = c;
    EXPECT_EQ(k->SweptPlane(fruit->transform()).normal, Vector3(0, 0, 0));
}

// Cuts the library refuses leave the object where it was: a degenerate sweep through the
// fruit, and the blade leaving an object without the slicing marker.
TEST_F(SinhToTest, ARefusedCutLeavesTheObjectWhole) {
    Open();
    Ref<GameObject> fruit(stand()->current.get());
    SmoothieKnife* k = knife();
    const Vector3 c = fruit->transform()->position();
    k->_triggerEnterTipPosition = k->_triggerEnterBasePosition = c;
    k->_tip->transform()->SetPosition(c);  // the exit tip where it entered
    k->OnTriggerExit(fruit->GetComponent<Collider>());
    StepFrames(1);
    EXPECT_TRUE(fruit);
    EXPECT_TRUE(log.Contains(MeshSlicer::kZeroNormal));
    EXPECT_TRUE(Pieces().empty());

    log.Clear();
    GameObject* wall = scene().FindByName("WallLeft");
    ASSERT_NE(wall, nullptr);
    k->OnTriggerExit(wall->GetComponent<Collider>());
    StepFrames(1);
    EXPECT_NE(scene().FindByName("WallLeft"), nullptr);
    EXPECT_EQ(ErrorCount(), 0) << "the blade passes what it may not cut";
    EXPECT_TRUE(fruit);
}

TEST_F(SinhToTest, LeavingMidCutLeavesNothingBehind) {
    Open();
    SwipeDown();
    ASSERT_EQ(Pieces().size(), 2u);
    ASSERT_TRUE(PressBack());
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(LeftBehind(), "");
    EXPECT_EQ(ErrorCount(), 0);
    Open();
    EXPECT_EQ(stand()->served, 0);
    ASSERT_TRUE(PressBack());
    EXPECT_EQ(LeftBehind(), "");
}

// On screen: the whole fruit, then its two halves apart, showing their flesh-coloured caps.
TEST_F(SinhToTest, TheFrameShowsTheFruitCutInTwo) {
    Open();
    testsupport::FrameCheck frames;
    GameObject* fruit = stand()->current.get();
    const auto area = frames.AreaOfMeshes(fruit, cam());
    ASSERT_FALSE(area.empty());
    auto whole = frames.Render("whole");
    SwipeDown();
    StepFrames(4);
    auto cut = frames.Render("cut");
    EXPECT_GT(testsupport::CompareRegion(whole, cut, area).changedShare, 0.1);
}

}  // namespace
