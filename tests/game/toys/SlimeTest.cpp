/*
 * Checks the slime toy at two levels: the spring arithmetic on a single vertex without a scene,
 * then the whole toy in the booted game. In the toy, MeshDeformerInput turns a held finger into
 * pushes on MeshDeformer, whose springs keep a velocity per vertex and pull the mesh back to its
 * rest shape, while SlimeController swaps the texture on the material. Scene tests call Open
 * first, because it fills the pointers and the error baseline that the helpers read. Sounds,
 * ticks, pulses and errors are judged as running totals or live state, mostly compared with a
 * value taken earlier in the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/fx/Haptics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/Controller.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toys/Slime/MeshDeformer.h"
#include "game/toys/Slime/MeshDeformerInput.h"
#include "game/toys/Slime/Scene.h"
#include "game/toys/Slime/SlimeController.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;

namespace {

// The spring core on its own: one vertex, no scene.
struct OneVertex {
    MeshDeformer d;
    explicit OneVertex(const Vector3& displaced, const Vector3& velocity = kZero3) {
        // Reset puts both the rest place and the vertex at the origin, so the displaced position
        // set next is also the spring's stretch.
        d.springs.Reset({kZero3});
        d.springs.displacedVertices[0] = displaced;
        d.springs.vertexVelocities[0] = velocity;
    }
    Vector3 at() const { return d.springs.displacedVertices[0]; }
    Vector3 velocity() const { return d.springs.vertexVelocities[0]; }
};

TEST(SlimeVertexStep, MatchesTheWorkedExamples) {
    struct Case {
        const char* name;
        Vector3 displaced, velocity;
        float dt;
        Vector3 wantVelocity, wantAt;
    };
    // springForce 20, damping 5: v = (v - x * 20 dt) * (1 - 5 dt); x += v dt.
    const Case cases[] = {
        {"pulled back", {1, 0, 0}, kZero3, 0.02f, {-0.36f, 0, 0}, {0.9928f, 0, 0}},
        {"moving out", {0, 0.5f, 0}, {0, 1, 0}, 0.02f, {0, 0.72f, 0}, {0, 0.5144f, 0}},
        {"at rest", kZero3, kZero3, 0.02f, kZero3, kZero3},
        // A long frame stops the vertex instead of flinging it past its rest place.
        {"long frame", {1, 0, 0}, {3, 0, 0}, 0.333f, kZero3, {1, 0, 0}},
    };
    // Velocity changes before position, and the new velocity moves the vertex. Pulled back: (0 - 1
    // * 0.4) * 0.9 = -0.36, then 1 - 0.36 * 0.02 = 0.9928. In the long frame 1 - 5 * 0.333 is
    // negative, so the damping factor has to stop at 0; the vertex then waits at 1 for the next
    // step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneVertex v(c.displaced, c.velocity);
        v.d.StepVertices(c.dt);
        EXPECT_NEAR(Distance(v.velocity(), c.wantVelocity), 0, 1e-5f);
        EXPECT_NEAR(Distance(v.at(), c.wantAt), 0, 1e-5f);
    }
}

// A push sends each vertex straight away from the point with force / (2 + d^2) x dt; the
// vertex at the point itself gets nothing.
TEST(SlimeVertexStep, PushesFallOffWithDistance) {
    struct Case {
        Vector3 vertex;
        Vector3 wantVelocity;
    };
    const float dt = 0.02f;
    // At distance 1 the speed gained is 10 / (2 + 1) * 0.02, about 0.067. The last case is so
    // close to the point that it counts as being on it, since no reliable direction is left to
    // push along.
    const Case cases[] = {{{1, 0, 0}, {10.f / 3 * dt, 0, 0}},
                          {{0, -2, 0}, {0, -10.f / 6 * dt, 0}},
                          {{0, 0, 3}, {0, 0, 10.f / 11 * dt}},
                          {{0, 0, 0}, kZero3},
                          {{0.000001f, 0, 0}, kZero3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertex.x << " " << c.vertex.y << " " << c.vertex.z);
        OneVertex v(c.vertex);
        // The rest place moves onto the vertex as well, so the spring is unstretched and the
        // distance to the point is the same from either position.
        v.d.springs.originalVertices[0] = c.vertex;
        v.d.springs.Push(kZero3, 10, v.d.uniformScale, dt, MeshDeformer::kFalloffBase);
        EXPECT_NEAR(Distance(v.velocity(), c.wantVelocity), 0, 1e-6f);
    }
}

TEST(SlimeVertexStep, LongFramesStayBounded) {
    OneVertex v({1, 0, 0}, {0, 20, 0});
    // The two lengths lie on either side of 0.2 s, where 1 - 5 dt reaches zero. At 0.19 s a
    // twentieth of the speed survives, at 0.333 s none does, so alternating them mixes moving and
    // stopped steps.
    for (int i = 0; i < 200; ++i) v.d.StepVertices(i % 2 ? 0.333f : 0.19f);
    EXPECT_TRUE(IsFinite(v.at()));
    EXPECT_LT(Magnitude(v.at()), 2);
}

class SlimeTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("SLIME", "Slime", &BuildSlime);
    }

    // Results go into fields because gtest's fatal assertions need a function that returns void.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("SLIME")) << "the toy never opened";
        ctrl = controller()->scenaAttiva->GetComponent<SlimeController>();
        fingers = controller()->scenaAttiva->GetComponent<MeshDeformerInput>();
        ASSERT_NE(ctrl, nullptr);
        ASSERT_NE(fingers, nullptr);
        GameObject* blob = scene().FindByName("Slime");
        ASSERT_NE(blob, nullptr);
        slime = blob->GetComponent<MeshDeformer>();
        gauge = CanvasProcessRelax::Instance();
        ASSERT_NE(gauge, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        // Taken after the two settling frames, so errors logged while the toy opens are not
        // counted by ToyErrors.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    // Aims half a unit above the slime's position and projects that through the camera the toy's
    // own input uses, so the pixel and the toy's view agree. dx shifts the point in world units,
    // not pixels.
    testsupport::At OnSlime(float dx = 0) const {
        const Vector3 p = fingers->cam->WorldToScreenPoint(slime->transform()->position() + Vector3(dx, 0.5f, 0));
        return testsupport::Pixels(p.x, p.y);
    }
    // How far the mesh is from its rest shape (largest vertex offset, mesh space).
    float Dent() const {
        float most = 0;
        // Reads the mesh rather than the springs' displaced vertices, so a dent counts only once
        // it has been written to the mesh. Both arrays must keep the same vertex order.
        const auto& mesh = slime->deformingMesh->vertices;
        for (size_t i = 0; i < mesh.size(); ++i)
            most = std::max(most, Distance(mesh[i], slime->springs.originalVertices[i]));
        return most;
    }
    bool Squishing() const {
        for (const AudioVoice& v : AudioMixer::Current()->Voices())
            if (v.clip == "SlimeSquish") return true;
        return false;
    }
    // Only calls with a countRate of 1 count as ticks. The total keeps growing, so tests compare
    // two readings.
    int Ticks() const {
        int n = 0;
        for (const auto& call : gauge->relaxCalls) n += call.countRate == 1;
        return n;
    }
    int Pulses() const { return Haptics::Current()->count(); }
    // Invokes the button on the icon's parent directly, without a touch. The index starts at 0, so
    // Click(2) chooses the texture reported as SLIME_3.
    void Click(int i) const {
        ctrl->iconRewards[static_cast<size_t>(i)]->transform()->parent()->gameObject()->GetComponent<Button>()->onClick.Invoke();
    }

    // Borrowed from the scene and valid only while the toy is open; after leaving, call Open again
    // before using them.
    SlimeController* ctrl = nullptr;
    MeshDeformerInput* fingers = nullptr;
    MeshDeformer* slime = nullptr;
    CanvasProcessRelax* gauge = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(SlimeTest, OpensWithTheFirstTextureAndTheDeformerStillToFind) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "SLIME");
    // A fatal failure inside Open returns from Open alone, so the pointer is checked again before
    // it is used here.
    ASSERT_NE(slime, nullptr);
    EXPECT_FALSE(fingers->deformer);
    EXPECT_EQ(ctrl->material->mainTexture(), ctrl->texture2Ds[0]);
    EXPECT_FALSE(ctrl->iconRewards[0]->activeSelf());
    EXPECT_TRUE(ctrl->iconRewards[1]->activeSelf());
    EXPECT_FLOAT_EQ(slime->springForce, 20);
    EXPECT_FLOAT_EQ(slime->damping, 5);
    EXPECT_FLOAT_EQ(fingers->force, 10);
    EXPECT_FLOAT_EQ(fingers->timeRelax, 0.5f);
    EXPECT_EQ(Dent(), 0);
    EXPECT_EQ(ToyErrors(), 0);
}

// The first touch finds the slime and pushes nothing; holding on then dents it, with the
// squish, a relax tick every half second and pulses; lifting it springs back.
TEST_F(SlimeTest, AHeldFingerDentsTheSlimeWhichSpringsBackAfterwards) {
    Open();
    const int ticks = Ticks(), pulses = Pulses();
    input->Press(OnSlime());
    EXPECT_EQ(fingers->deformer.get(), slime);
    EXPECT_TRUE(fingers->isPlayClipMove);
    StepFrames(1);  // the deformer's own step of this frame sees no push yet
    EXPECT_EQ(Dent(), 0);
    // The previous frame's push is held as velocity; this frame's step turns it into an offset.
    input->Frames(1);
    EXPECT_GT(Dent(), 0);
    input->Frames(70);  // about 1.2 s held
    EXPECT_TRUE(Squishing());
    // Ticks fall at 0.5 s and 1.0 s of holding; the third would need 1.5 s.
    EXPECT_EQ(Ticks() - ticks, 2);
    EXPECT_GE(Pulses() - pulses, 3);
    const float held = Dent();
    EXPECT_GT(held, 0.05f);
    EXPECT_LT(held, 1.f);  // it settles where the push balances the springs
    input->Release();
    EXPECT_FALSE(fingers->isPlayClipMove);
    EXPECT_FALSE(Squishing());
    StepSeconds(3);
    // The springs approach rest gradually, hence a small tolerance instead of zero.
    EXPECT_LT(Dent(), 1e-3f);
    EXPECT_EQ(ToyErrors(), 0);
}

// A finger lifted off every collider leaves the press running until the pause ends it.
TEST_F(SlimeTest, ReleasingOffTheSlimeKeepsThePressUntilThePause) {
    Open();
    input->Press(OnSlime());
    input->MoveTo(testsupport::Viewport(0.02f, 0.98f));
    input->Release();
    const int ticks = Ticks();
    StepSeconds(0.6);
    EXPECT_TRUE(fingers->isPlayClipMove);
    home()->isGamePause = true;
    StepFrames(1);
    EXPECT_FALSE(fingers->isPlayClipMove);
    EXPECT_FALSE(Squishing());
    // Paused, a finger on the slime pushes nothing and sounds nothing.
    StepSeconds(2);
    // The two seconds before this let any dent from the first press spring out, so a dent found
    // below could only come from the finger held under the pause.
    const int pulses = Pulses();
    input->Hold(OnSlime(), 0.5);
    EXPECT_LT(Dent(), 1e-3f);
    EXPECT_EQ(Pulses(), pulses);
    EXPECT_FALSE(Squishing());
    // The 0.6 s before the pause has room for one tick. The 2.5 s after it would add about five
    // more if the clock kept running.
    EXPECT_LE(Ticks() - ticks, 1);
}

// A locked texture costs its video; the earned one goes on the slime's material.
TEST_F(SlimeTest, ALockedTextureIsEarnedByItsVideo) {
    remote()->configAds.isResetSkinModelNewDay = true;
    Open();
    const int shown = JournalCount("Max.ShowRewardedAd(");
    Click(2);
    StepFrames(2);
    // The click alone changes nothing; the texture waits for the video to finish, which the next
    // five seconds allow for.
    EXPECT_EQ(ctrl->material->mainTexture(), ctrl->texture2Ds[0]);
    StepSeconds(5);
    EXPECT_EQ(JournalCount("Max.ShowRewardedAd("), shown + 1);
    EXPECT_EQ(CountEvent("model_SLIME", "SLIME_3"), 1);
    EXPECT_EQ(ctrl->material->mainTexture(), ctrl->texture2Ds[2]);
    EXPECT_FALSE(ctrl->iconRewards[2]->activeSelf());
    EXPECT_TRUE(home()->GetItemSkinReward(2, ""));
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(SlimeTest, PauseStopsTheOfferClock) {
    Open();
    auto* offer = ModelOfferControl::Instance();
    ASSERT_NE(offer, nullptr);
    StepSeconds(1);
    home()->isGamePause = true;
    // Read after the flag is set with no frame in between, so exact equality is a fair test of a
    // stopped clock.
    const float counted = offer->countFQuota;
    StepSeconds(1);
    EXPECT_EQ(offer->countFQuota, counted);
    home()->isGamePause = false;
    StepSeconds(1);
    EXPECT_GT(offer->countFQuota, counted);
}

TEST_F(SlimeTest, LeavingMidSquishLeavesNothingBehind) {
    Open();
    input->Press(OnSlime());
    input->Frames(5);
    ASSERT_TRUE(Squishing());
    ASSERT_TRUE(PressBack());
    // The finger lifts only after the toy has gone, so the release must not need any of its
    // objects.
    input->Release();
    StepSeconds(1);
    EXPECT_FALSE(Squishing());
    EXPECT_TRUE(scene().FindObjectsOfType<SlimeController>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<MeshDeformer>(true).empty());
    // The baseline comes after the first visit, so whatever the game creates once and keeps is in
    // both counts. The second visit must then return to exactly these numbers.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    // A new visit starts from an undented mesh, although the last one was left in mid squish.
    EXPECT_EQ(Dent(), 0);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: a held finger visibly dents the slime.
TEST_F(SlimeTest, TheRenderedFrameShowsTheDent) {
    Open();
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    // Measured once on the undented slime and used for both pictures, so the comparison covers the
    // same pixels.
    const testsupport::FrameRect area = frames.AreaOfMeshes(slime->gameObject(), fingers->cam.get());
    ASSERT_FALSE(area.empty());
    input->Press(OnSlime());
    input->Frames(30);
    const auto after = frames.Render("dented");
    // More than 3% of the pixels in that area must differ after half a second of holding.
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.03);
    input->Release();
}

}  // namespace
