/*
 * Checks two jelly simulations at three levels: single formulas, components on bare engine
 * objects, and the finished toy driven by finger input. JellyMesh keeps one springy point per
 * vertex and deforms a clone of the mesh, so its wobble is read as the distance between clone and
 * original. Jellybody hangs its mesh on rigid nodes joined by spring joints, so its shape is read
 * from the node positions. The toy tests share two jelly pointers and an error baseline that Open
 * sets, so it has to run before the helpers that read them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/physics3d/SpringJoint.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/tween/Tween.h"
#include "game/shell/Controller.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/MultiDragRigidbody3D.h"
#include "game/toys/Thach/JellyMesh.h"
#include "game/toys/Thach/Jellybody.h"
#include "game/toys/Thach/Scene.h"
#include "game/toys/ToyRegistry.h"
#include "support/EngineFixture.h"
#include "support/FrameCheck.h"
#include "support/InputHelpers.h"
#include "support/ToyTest.h"

using namespace engine;
using namespace game;
using game::Softbodies::Jellybody;

namespace {

TEST(JellyPoint, StepsTowardItsTargetAndSnapsWhenSettled) {
    struct Case {
        const char* name;
        Vector3 from, velocity, target;
        float m, s, d;
        Vector3 want;
    };
    // The third case can tell a snap from a plain step: a step alone would move the point 0.0001 x
    // 0.75 to z 0.999975, which is 0.000025 short and outside the 0.00001 tolerance. The last case
    // sits exactly on its target but still has speed, so it must not be held there: 0.01 x 0.75
    // carries it to 1.0075.
    const Case cases[] = {
        // Force 1, velocity (0 + 1) x 0.75, one step of it.
        {"first step", kZero3, kZero3, {1, 0, 0}, 1, 1, 0.75f, {0.75f, 0, 0}},
        // Force 2 / mass 2 = 1; velocity (0.5 + 1) x 0.5.
        {"heavier, moving", {0, 1, 0}, {0, 0.5f, 0}, {0, 3, 0}, 2, 1, 0.5f, {0, 1.75f, 0}},
        {"snaps when nearly there", {1, 0, 0.9999f}, kZero3, {1, 0, 1}, 1, 1, 0.75f, {1, 0, 1}},
        {"moving on past it", {1, 0, 1}, {0, 0, 0.01f}, {1, 0, 1}, 1, 1, 0.75f, {1, 0, 1.0075f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JellyMesh::JellyVertex p;
        p.Position = c.from;
        p.velocity = c.velocity;
        p.Shake(c.target, c.m, c.s, c.d);
        EXPECT_NEAR(Distance(p.Position, c.want), 0, 1e-5f);
    }
}

TEST(JellyPoint, BlendGrowsFromTheBottomToTheTop) {
    struct Case {
        const char* name;
        float top, height, y, intensity, want;
    };
    // The bottom is top minus height, so y 1 with top 2 and height 2 lies halfway and gives 0.5.
    // Intensity scales that share and the result is held to 0..1: 0.5 x 3 = 1.5 becomes 1, and y
    // -1 would be -0.5 and becomes 0. A height of 0 has to give 0, where dividing by it would
    // yield 0/0 at y 1 and minus infinity at y 0.5.
    const Case cases[] = {
        {"top", 2, 2, 2, 1, 1},       {"bottom", 2, 2, 0, 1, 0},        {"middle", 2, 2, 1, 1, 0.5f},
        {"intensity 0", 2, 2, 2, 0, 0}, {"clamped", 2, 2, 1, 3, 1},     {"below", 2, 2, -1, 1, 0},
        {"no height", 1, 0, 1, 1, 0}, {"no height, under", 1, 0, 0.5f, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float blend = JellyMesh::Blend(c.top, c.height, c.y, c.intensity);
        EXPECT_FALSE(std::isnan(blend));
        EXPECT_NEAR(blend, c.want, 1e-6f);
    }
}

// The two components on bare objects of the engine, without the shell.
class JellyParts : public testsupport::EngineTest {
protected:
    // The template is switched off, so it is not one more loose ball in the scene beside the
    // body's own nodes.
    GameObject* NodeTemplate() {
        auto* node = GameObject::Create("Node");
        node->AddComponent<SphereCollider>()->radius = 0.05f;
        node->AddComponent<Rigidbody>()->mass = 0.1f;
        node->SetActive(false);
        return node;
    }
    // The settings are filled in before a frame runs; callers then step at least one frame before
    // they read nodes or springs. The gravity flag reaches the nodes alone: the core never falls,
    // so with gravity on the nodes sag against it and the mesh really deforms.
    Jellybody* Body(std::shared_ptr<Mesh> mesh, bool onTriangles, bool gravity = false) {
        auto* go = GameObject::Create("Jelly");
        go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        go->AddComponent<MeshRenderer>();
        go->AddComponent<Rigidbody>()->useGravity = false;
        auto* body = go->AddComponent<Jellybody>();
        body->_jellyVertex = NodeTemplate();
        body->_jellyVertex->GetComponent<Rigidbody>()->useGravity = gravity;
        body->_springsOnTriangles = onTriangles;
        body->_spring = 100;
        body->_damper = 1;
        return body;
    }
    // Counts the joint components found on the nodes themselves, as a check independent of the
    // body's _springs list. That list holds just the node-to-node springs, so this total is larger
    // by one core joint per node.
    static int Joints(const Jellybody* body) {
        int n = 0;
        for (const auto& node : body->_jellyVertices)
            if (node) n += static_cast<int>(node->GetComponents<SpringJoint>().size());
        return n;
    }
    // Four separate corners give four nodes; the caller picks the triangles and so decides in
    // which order an edge's two ends appear.
    static std::shared_ptr<Mesh> Quad(std::vector<int> triangles) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        mesh->SetTriangles(std::move(triangles));
        return mesh;
    }
};

TEST_F(JellyParts, SeamVerticesShareANodeAndMoveTogether) {
    Jellybody* body = Body(PrimitiveMeshes::Box(kOne3), true, true);
    StepFrames(2);
    // A box has 6 faces x 4 corners = 24 vertices but 8 distinct positions, so each node carries
    // the 3 vertices of the faces that meet there.
    EXPECT_EQ(body->_vCount, 24);
    ASSERT_EQ(body->_distinctVCount, 8);
    for (const auto& [node, vertices] : body->_jellyVertexToMeshVertex) {
        EXPECT_EQ(vertices.size(), 3u) << "node " << node;
        EXPECT_TRUE(std::is_sorted(vertices.begin(), vertices.end()));
        // The tolerance is loose because gravity is already on during the two frames before this
        // check.
        const Vector3 at = body->_originalMesh->vertices[static_cast<size_t>(vertices.front())];
        EXPECT_NEAR(Distance(body->_jellyVertices[static_cast<size_t>(node)]->transform()->localPosition, at), 0,
                    1e-2f);
    }
    StepSeconds(1);  // the nodes fall and move
    // Compared exactly, without a tolerance: vertices of one node must receive the very same
    // position, or a crack could open along the seam.
    for (const auto& [node, vertices] : body->_jellyVertexToMeshVertex)
        for (int v : vertices)
            EXPECT_EQ(body->_originalMesh->vertices[static_cast<size_t>(v)],
                      body->_originalMesh->vertices[static_cast<size_t>(vertices.front())]);
}

TEST_F(JellyParts, JointCountsFollowTheJoiningRule) {
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        bool onTriangles;
        int springs;  // node-to-node; each node also gets one to the core
    };
    // Pairs are ordered, so joining all of them counts (a,b) and (b,a) apart: 8 x 7 = 56 for the
    // cube. On triangles, corners a, b, c give (a,b), (a,c), (b,c), and a pair already present is
    // not added again. With the core joints the two triangle cases come to 5 + 4 = 9 and 6 + 4 =
    // 10.
    const Case cases[] = {
        {"all pairs, cube", PrimitiveMeshes::Box(kOne3), false, 8 * 7},
        {"all pairs, quad", Quad({0, 1, 2, 0, 2, 3}), false, 4 * 3},
        // (0,1) (0,2) (1,2), then (0,2) again, (0,3) (2,3).
        {"triangles, shared edge", Quad({0, 1, 2, 0, 2, 3}), true, 5},
        // The shared edge comes back reversed as (2,1): a new ordered pair.
        {"triangles, reversed edge", Quad({0, 1, 2, 2, 1, 3}), true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Jellybody* body = Body(c.mesh, c.onTriangles);
        StepFrames(1);
        EXPECT_EQ(static_cast<int>(body->_springs.size()), c.springs);
        EXPECT_EQ(Joints(body), c.springs + body->_distinctVCount);
        Destroy(body->gameObject());
        StepFrames(1);
    }
}

// Nodes start on their vertices and the springs rest there: without gravity nothing moves.
TEST_F(JellyParts, ABodyAtRestKeepsItsShape) {
    Jellybody* body = Body(PrimitiveMeshes::Box(kOne3), false);
    StepFrames(1);
    // This has to be a copy, taken once the first frame has built the body: the same mesh is read
    // again below, and a reference would compare it with itself.
    const std::vector<Vector3> start = body->_originalMesh->vertices;
    StepSeconds(2);
    for (size_t i = 0; i < start.size(); ++i)
        EXPECT_NEAR(Distance(body->_originalMesh->vertices[i], start[i]), 0, 1e-3f) << "vertex " << i;
}

class JellyMeshParts : public testsupport::EngineTest {
protected:
    JellyMesh* Pudding() {
        auto* go = GameObject::Create("Pudding");
        go->AddComponent<MeshFilter>()->sharedMesh = PrimitiveMeshes::Sphere(0.5f, 12, 8);
        go->AddComponent<MeshRenderer>();
        return go->AddComponent<JellyMesh>();
    }
    // Both meshes are compared in local space, index by index, so moving the object as a whole
    // adds nothing; what remains is deformation.
    float Offset(const JellyMesh* j) const {
        float most = 0;
        for (size_t i = 0; i < j->OriginalMesh->vertices.size(); ++i)
            most = std::max(most, Distance(j->MeshClone->vertices[i], j->OriginalMesh->vertices[i]));
        return most;
    }
    // The points live in world space, so each is measured against its rest vertex carried through
    // the current transform. This sees the points move even when the shown mesh does not.
    float PointsFromRest(const JellyMesh* j) const {
        float most = 0;
        for (const auto& p : j->jv)
            most = std::max(most, Distance(p.Position, j->transform()->TransformPoint(
                                                           j->OriginalMesh->vertices[static_cast<size_t>(p.ID)])));
        return most;
    }
};

// Moved, the top lags behind; Intensity 0 shows the rest shape while the points still
// chase; Sleep shows the rest shape and stops the points.
TEST_F(JellyMeshParts, TheTopLagsUnlessIntensityIsZeroOrItSleeps) {
    struct Case {
        const char* name;
        float intensity;
        bool sleep;
        bool shows, pointsMove;
    };
    const Case cases[] = {{"plain", 1, false, true, true},
                          {"intensity 0", 0, false, false, true},
                          {"sleeping", 1, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JellyMesh* j = Pudding();
        StepFrames(2);
        // Were clone and original one mesh, Offset would compare it with itself and read 0
        // whatever happened.
        EXPECT_NE(j->MeshClone, j->OriginalMesh);
        EXPECT_EQ(j->jv.size(), j->OriginalMesh->vertices.size());
        j->Intensity = c.intensity;
        j->Sleep = c.sleep;
        // The object jumps 1 unit at once, so a point that has not reacted is 1 from its rest
        // place. After the single short frame below, a largest distance under 0.8 means that even
        // the slowest point has started to follow, while a sleeping jelly still reads 1.
        j->transform()->SetPosition({1, 0, 0});
        engine->StepFrames(1, 0.02);
        EXPECT_EQ(Offset(j) > 0.05f, c.shows);
        EXPECT_EQ(PointsFromRest(j) < 0.8f, c.pointsMove);
        for (const Vector3& v : j->MeshClone->vertices) EXPECT_TRUE(IsFinite(v));
        // Holds for all three cases: the plain one must have calmed down, the other two must not
        // have begun to show an offset.
        StepSeconds(2);
        EXPECT_LT(Offset(j), 1e-3f) << "settles back to its shape";
        Destroy(j->gameObject());
        StepFrames(1);
    }
}

class ThachTest : public testsupport::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        BootWithToy("THACH", "Thach", &BuildThach);
    }

    // Looks both jellies up afresh on each visit, since those of an earlier visit are gone once
    // the toy is left. The two frames at the end let them build their points and nodes before a
    // test reads them.
    void Open() {
        ASSERT_TRUE(OpenToyFromCell("THACH")) << "the toy never opened";
        GameObject* toy = controller()->scenaAttiva.get();
        pudding = toy->GetComponentInChildren<JellyMesh>();
        drop = toy->GetComponentInChildren<Jellybody>();
        ASSERT_NE(pudding, nullptr);
        ASSERT_NE(drop, nullptr);
        if (GameObject* cookie = scene().FindByName("PopUpFortuneCookies")) cookie->SetActive(false);
        StepFrames(2);
        // Errors logged up to here are left out of ToyErrors, which counts what the test itself
        // causes.
        errorsAtOpen = ErrorCount();
    }
    int ToyErrors() const { return ErrorCount() - errorsAtOpen; }

    // Projects at the moment of the call through the main camera, so a point on a moving jelly has
    // to be worked out again after it moves.
    static testsupport::At Screen(const Vector3& world) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return testsupport::Pixels(p.x, p.y);
    }
    Vector3 PuddingTop() const { return pudding->transform()->TransformPoint({0, 1.2f, 0}); }
    // The average of the node positions stands for the jelly's place, because the nodes are what
    // gets dragged and flung. It needs at least one node, as it divides by their count.
    Vector3 DropCentre() const {
        Vector3 sum = kZero3;
        for (int n = 0; n < drop->_distinctVCount; ++n)
            sum += drop->_jellyVertices[static_cast<size_t>(n)]->transform()->position();
        return sum / static_cast<float>(drop->_distinctVCount);
    }
    // The widest spread of the small jelly's nodes: a collapsed jelly has none.
    float DropSpan() const {
        float most = 0;
        for (int a = 0; a < drop->_distinctVCount; ++a)
            for (int b = 0; b < drop->_distinctVCount; ++b)
                most = std::max(most, Distance(drop->_jellyVertices[static_cast<size_t>(a)]->transform()->position(),
                                               drop->_jellyVertices[static_cast<size_t>(b)]->transform()->position()));
        return most;
    }
    // Measured in the mesh's own space, so dragging the pudding along does not count as lag, just
    // the bending of its shape.
    float PuddingLag() const {
        float most = 0;
        for (size_t i = 0; i < pudding->OriginalMesh->vertices.size(); ++i)
            most = std::max(most, Distance(pudding->MeshClone->vertices[i], pudding->OriginalMesh->vertices[i]));
        return most;
    }
    // Tests a single world point, not an extent. The upper limit of 4.8 leaves room for a jelly
    // lifted off the plate.
    static bool OnPlate(const Vector3& p) { return std::abs(p.x) < 2.6f && p.y > -1.95f && p.y < 4.8f && std::abs(p.z) < 1.4f; }

    // Both are valid from Open until the toy is left.
    JellyMesh* pudding = nullptr;
    Jellybody* drop = nullptr;
    int errorsAtOpen = 0;
};

TEST_F(ThachTest, OpensWithBothJelliesStandingOnThePlate) {
    Open();
    EXPECT_EQ(home()->nameToySelect, "THACH");
    EXPECT_TRUE(drop->_springsOnTriangles);
    // More than 8 nodes rules out a plain box, and fewer nodes than vertices shows that seam
    // vertices were merged.
    EXPECT_GT(drop->_distinctVCount, 8);
    EXPECT_LT(drop->_distinctVCount, drop->_vCount);
    const float span = DropSpan();
    StepSeconds(3);
    // The band works both ways: a span of 1 may end between 0.85 and 1.15, so collapsing and
    // swelling both fail.
    EXPECT_NEAR(DropSpan(), span, 0.15f * span) << "the small jelly keeps its shape at rest";
    EXPECT_LT(PuddingLag(), 0.02f);
    EXPECT_TRUE(OnPlate(pudding->transform()->position()));
    EXPECT_TRUE(OnPlate(DropCentre()));
    EXPECT_EQ(ToyErrors(), 0);
}

// The main action: a finger drags the pudding across the plate; its top lags behind and
// wobbles back once it stops.
TEST_F(ThachTest, DraggingThePuddingMovesItAndItsTopLags) {
    Open();
    const Vector3 start = pudding->transform()->position();
    const Vector3 grab = pudding->transform()->TransformPoint({0, 0.6f, 0});
    input->Press(Screen(grab));
    float lag = 0;
    // The targets count from the grab point saved at the start, not from where the pudding is now,
    // so the finger ends 20 x 0.06 = 1.2 units away. Lag is sampled after each move because its
    // peak may have passed by the end of the drag.
    for (int i = 1; i <= 20; ++i) {
        input->MoveTo(Screen(grab + Vector3(0.06f * static_cast<float>(i), 0, 0)));
        lag = std::max(lag, PuddingLag());
    }
    // The finger rests before lifting, which gives the pudding time to catch up with it.
    input->Frames(20);
    input->Release();
    EXPECT_GT(pudding->transform()->position().x - start.x, 0.4f);
    EXPECT_GT(lag, 0.03f);
    StepSeconds(4);
    EXPECT_LT(PuddingLag(), 0.02f);
    EXPECT_EQ(ToyErrors(), 0);
}

// The small jelly is pulled by one node; it stretches, then gathers back to its shape.
TEST_F(ThachTest, DraggingTheSmallJellyStretchesItAndItGathersBack) {
    Open();
    StepSeconds(1);
    const float span = DropSpan();
    const Vector3 centre = DropCentre();
    // Press and drag start from the same point, worked out from the centre saved before the touch,
    // so the path does not shift as the jelly stretches. It runs 0.8 toward negative x and 1.5 -
    // 0.4 = 1.1 up.
    input->Press(Screen(centre + Vector3(0, 0.4f, -0.6f)));
    input->Drag({Screen(centre + Vector3(0, 0.4f, -0.6f)), Screen(centre + Vector3(-0.8f, 1.5f, -0.6f))}, 0.6);
    StepSeconds(4);
    EXPECT_NEAR(DropSpan(), span, 0.2f * span);
    EXPECT_TRUE(OnPlate(DropCentre()));
    EXPECT_EQ(ToyErrors(), 0);
}

// Fast flings of both jellies toward every side: they stay on the plate.
TEST_F(ThachTest, FlungJelliesStayOnThePlate) {
    Open();
    const Vector3 targets[] = {{-6, 0, 0}, {6, 6, 0}, {0, 8, 0}, {6, -2, 0}};
    // The small jelly is flung the opposite way each time: the first round pulls the pudding
    // toward x -6 and the small jelly toward x +6, both ends far outside the 2.6 limit. Positions
    // are read anew each round because the last fling moved them.
    for (const Vector3& to : targets) {
        const Vector3 p = pudding->transform()->TransformPoint({0, 0.6f, 0});
        input->Drag({Screen(p), Screen(p + to)}, 0.1);
        const Vector3 d = DropCentre();
        input->Drag({Screen(d), Screen(d - to)}, 0.1);
    }
    StepSeconds(4);
    EXPECT_TRUE(OnPlate(pudding->transform()->position()));
    EXPECT_TRUE(OnPlate(DropCentre()));
    // The centre can lie on the plate while one node has been thrown off, so the nodes are checked
    // one by one.
    for (const auto& node : drop->_jellyVertices) {
        if (!node) continue;
        EXPECT_TRUE(OnPlate(node->transform()->position()));
    }
    EXPECT_EQ(ToyErrors(), 0);
}

TEST_F(ThachTest, LeavingMidDragLeavesNothingBehind) {
    Open();
    // The finger is still down when the toy closes and lifts afterwards at home, when the pudding
    // it held no longer exists.
    input->Press(Screen(pudding->transform()->TransformPoint({0, 0.6f, 0})));
    input->Frames(5);
    ASSERT_TRUE(PressBack());
    input->Release();
    StepSeconds(1);
    // Passing true includes inactive objects, so a switched-off leftover is found too.
    EXPECT_TRUE(scene().FindObjectsOfType<JellyMesh>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<Jellybody>(true).empty());
    EXPECT_TRUE(scene().FindObjectsOfType<SpringJoint>(true).empty());
    // The baseline is taken after a first full visit, so anything set up once and kept is already
    // in it. The second visit must bring the counts back to exactly these numbers; a leak that
    // grows with each visit fails.
    const int objectsAtHome = scene().ObjectCount();
    const int timersAtHome = scene().TimerCount();
    const int coroutinesAtHome = scene().CoroutineCount();
    const int tweensAtHome = Tween::TotalActiveTweens();

    Open();
    // The new pudding starts in its rest shape, with no wobble carried over from the interrupted
    // drag.
    EXPECT_LT(PuddingLag(), 0.02f);
    ASSERT_TRUE(PressBack());
    StepSeconds(1);
    EXPECT_EQ(scene().ObjectCount(), objectsAtHome);
    EXPECT_EQ(scene().TimerCount(), timersAtHome);
    EXPECT_EQ(scene().CoroutineCount(), coroutinesAtHome);
    EXPECT_EQ(Tween::TotalActiveTweens(), tweensAtHome);
}

// On the rendered frames: the dragged pudding shows in a new place.
TEST_F(ThachTest, TheRenderedFrameShowsTheDraggedJelly) {
    Open();
    testsupport::FrameCheck frames;
    const auto before = frames.Render("before");
    // The area is fixed before the drag, so it covers where the pudding stood; moving it 20 x 0.08
    // = 1.6 units uncovers the background there.
    const testsupport::FrameRect area = frames.AreaOf(pudding->gameObject());
    ASSERT_FALSE(area.empty());
    const Vector3 grab = pudding->transform()->TransformPoint({0, 0.6f, 0});
    input->Press(Screen(grab));
    for (int i = 1; i <= 20; ++i) input->MoveTo(Screen(grab + Vector3(0.08f * static_cast<float>(i), 0, 0)));
    // Rendered while the finger still holds the pudding, before letting go could change its place.
    const auto after = frames.Render("dragged");
    input->Release();
    EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.2);
}

}  // namespace
