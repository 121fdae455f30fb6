/*
 * Tests a mesh that dents under a finger and springs back, first as plain vertex arithmetic and
 * then as a running object. MeshSpringVertices holds rest positions, displaced positions and
 * velocities: Push changes the velocities, and Step applies spring and damping and then moves the
 * vertices. In the scene tests MeshDeformerInputNew turns a held finger into pushes, sound, relax
 * ticks and optional vibration, while MeshDeformerNew writes the vertices back to the drawn mesh.
 * Dent measures the result as the largest distance from rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ToolkitFixture.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/toolkit/MeshDeformerInputNew.h"
#include "game/toolkit/MeshDeformerNew.h"
#include "game/toolkit/MeshSpringVertices.h"

using namespace engine;
using namespace game;
using testsupport::World;

namespace {

// One vertex at rest at the origin but displaced along x, with no velocity yet, so a single Step
// can be worked out by hand.
MeshSpringVertices OneVertexDisplaced(float by) {
    MeshSpringVertices v;
    v.Reset({{0, 0, 0}});
    v.displacedVertices[0] = {by, 0, 0};
    return v;
}

TEST(MeshSpringVerticesTest, SpringAndDamperStep) {
    MeshSpringVertices v = OneVertexDisplaced(0.1f);
    v.Step(0.02f, 1, 20, 5);
    // Step takes time, scale, spring and damping. The spring adds -0.1 x 20 x 0.02 = -0.04,
    // damping multiplies by 1 - 5 x 0.02 = 0.9, giving -0.036. The vertex then moves by -0.036 x
    // 0.02 = -0.00072, so the new velocity is used, not the old one.
    EXPECT_NEAR(v.vertexVelocities[0].x, -0.036f, 1e-6);
    EXPECT_NEAR(v.displacedVertices[0].x, 0.1f - 0.00072f, 1e-7);
}

TEST(MeshSpringVerticesTest, PushFallsOffWithDistance) {
    struct Case {
        const char* name;
        Vector3 vertex;
        float scale;
        Vector3 velocity;  // force 10, dt 0.1
    };
    // The added speed is force / (1 + d x d) x time, directed away from the push point, where d is
    // the distance times the scale. Half a unit at scale 2 gives d = 1, hence 0.5. At the push
    // point, or at scale 0, there is no direction, and the result must be zero rather than a
    // division by zero.
    const Case cases[] = {
        {"at the push point", {0, 0, 0}, 1, {0, 0, 0}},
        {"one unit away", {0, 1, 0}, 1, {0, 0.5f, 0}},  // 10 / (1 + 1) x 0.1
        {"half a unit, scale 2", {0, 0, -0.5f}, 2, {0, 0, -0.5f}},
        {"two units away", {2, 0, 0}, 1, {0.2f, 0, 0}},  // 10 / 5 x 0.1
        {"nothing to push at scale 0", {0, 1, 0}, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeshSpringVertices v;
        v.Reset({c.vertex});
        v.Push({0, 0, 0}, 10, c.scale, 0.1f);
        EXPECT_NEAR(Distance(v.vertexVelocities[0], c.velocity), 0, 1e-6);
    }
}

TEST(MeshSpringVerticesTest, LongFramesAndZeroScaleStayStable) {
    // Frames of 0.3 s would flip and grow the velocity without the clamp.
    MeshSpringVertices v = OneVertexDisplaced(0.1f);
    // Damping 5 over 0.3 s gives a factor of 1 - 1.5 = -0.5 if left unclamped, which reverses the
    // velocity at every step.
    for (int i = 0; i < 100; ++i) v.Step(0.3f, 1, 20, 5);
    EXPECT_TRUE(IsFinite(v.displacedVertices[0]));
    EXPECT_LE(std::abs(v.displacedVertices[0].x), 0.1f);
    for (int i = 0; i < 300; ++i) v.Step(1 / 60.f, 1, 20, 5);  // and it still settles at normal frame rates
    EXPECT_LT(std::abs(v.displacedVertices[0].x), 1e-3);

    MeshSpringVertices flat = OneVertexDisplaced(0.1f);
    // At scale 0 a step changes neither position nor velocity; dividing by the scale would give
    // infinite values.
    flat.Step(0.02f, 0, 20, 5);
    EXPECT_EQ(flat.displacedVertices[0], Vector3(0.1f, 0, 0));
    EXPECT_EQ(flat.vertexVelocities[0], Vector3(0, 0, 0));
}

class SqueezableMeshTest : public toolkittest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MakeCamera();
        MakeShell();
        auto* ball = GameObject::Create("Squishy");
        ball->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshes::Sphere();
        ball->AddComponent<SphereCollider>();
        deformer = ball->AddComponent<MeshDeformerNew>();

        auto* inputObject = GameObject::Create("SqueezeInput");
        squeeze = inputObject->AddComponent<MeshDeformerInputNew>();
        sound = inputObject->AddComponent<AudioSource>();
        sound->clip = AudioClip::Create("squeeze", 1);
        sound->loop = true;
        // The source starts disabled, so finding it enabled later proves that the hold switched it
        // on.
        sound->SetEnabled(false);
        squeeze->audioInput = sound;
        // Lets the components start, so that deformer->vertices() is filled before a test presses.
        StepFrames(1);
    }
    // How far the mesh is from its rest shape (largest vertex offset).
    float Dent() const {
        const auto& v = deformer->vertices();
        float most = 0;
        for (size_t i = 0; i < v.originalVertices.size(); ++i)
            most = std::max(most, Distance(v.displacedVertices[i], v.originalVertices[i]));
        return most;
    }
    MeshDeformerNew* deformer = nullptr;
    MeshDeformerInputNew* squeeze = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(SqueezableMeshTest, HoldingSqueezesWithSoundAndRelaxTicks) {
    input->Press(World({0, 0, 0}));
    input->Frames(95);  // held 1.6 s
    EXPECT_TRUE(sound->enabled());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_GT(Dent(), 0.01f);
    // The mesh drawn is this object's own copy, written back every frame.
    auto filter = deformer->gameObject()->GetComponent<MeshFilter>();
    EXPECT_TRUE(filter->ownsMesh());
    // The drawn mesh has to match the simulated vertices exactly, while the shared sphere must
    // differ from them: writing into the shared mesh would dent every object that uses it.
    EXPECT_EQ(filter->sharedMesh->vertices, deformer->vertices().displacedVertices);
    EXPECT_NE(filter->sharedMesh->vertices, PrimitiveMeshes::Shared(PrimitiveType::Sphere)->vertices);

    input->Release();
    EXPECT_FALSE(sound->enabled());
    // The ticks of the 1.6 s hold. Releasing adds no further one.
    ASSERT_EQ(RelaxCalls().size(), 3u);
    for (auto& call : RelaxCalls()) {
        EXPECT_EQ(call.countRate, 1);
        EXPECT_TRUE(call.isReduced);
        EXPECT_FLOAT_EQ(call.timeSpeed, 0.2f);
    }
    EXPECT_EQ(VibrateCount(), 0);  // haptics off by default
    // Five seconds without a finger, enough for the spring to bring the mesh back to rest.
    input->Frames(300);
    EXPECT_LT(Dent(), 1e-3);
}

TEST_F(SqueezableMeshTest, HapticPulsesAtMostEveryFiftyMilliseconds) {
    squeeze->enaVib = true;
    input->Hold(World({0, 0, 0}), 1.6);
    // 97 held frames: a pulse, then none for 0.05 s (3 frames), so 4 to 5 frames apart.
    EXPECT_LE(VibrateCount(), 25);
    // 97 / 5 = 19.4 and 97 / 4 = 24.25, so the two bounds allow for either spacing throughout.
    EXPECT_GE(VibrateCount(), 19);
}

TEST_F(SqueezableMeshTest, PauseSilencesAndStopsPushingButTheMeshSpringsBack) {
    input->Press(World({0, 0, 0}));
    input->Frames(10);
    float dented = Dent();
    // An ASSERT, because the comparison with a quarter of this value below means nothing if the
    // mesh was never dented.
    ASSERT_GT(dented, 0.01f);
    home->isGamePause = true;
    // The finger stays down for a whole second. If pushing went on during the pause, the dent
    // would not shrink to under a quarter.
    input->Frames(60);  // still holding
    EXPECT_FALSE(sound->enabled());
    EXPECT_LT(Dent(), dented / 4);
    input->Release();
    // Only 10 frames were held before the pause, too few for a relax tick, and the paused second
    // must not add any.
    EXPECT_TRUE(RelaxCalls().empty());
}

TEST_F(SqueezableMeshTest, ZeroScaleAndLongFramesLeaveTheMeshFinite) {
    // Scaled to nothing while pressed, which tries the push and spring steps with a zero scale
    // inside the running object.
    deformer->transform()->localScale = {0, 0, 0};
    input->Press(World({0, 0, 0}));
    input->Frames(10);
    deformer->transform()->localScale = {1, 1, 1};
    // Twenty frames of 0.3 s each, so the long step is combined with a continuing push, unlike the
    // arithmetic test above.
    engine->StepFrames(20, 0.3);  // a load hitch, finger still down
    input->Release();
    auto mesh = deformer->gameObject()->GetComponent<MeshFilter>()->sharedMesh;
    // ASSERT ends the test at the first bad value instead of reporting every vertex. The normals
    // are checked as well, since they are computed from the shape and can fail on collapsed
    // triangles even when the positions are finite.
    for (const Vector3& p : mesh->vertices) ASSERT_TRUE(IsFinite(p));
    for (const Vector3& n : mesh->normals) ASSERT_TRUE(IsFinite(n));
    EXPECT_LT(Dent(), 1.f);
}

}  // namespace
