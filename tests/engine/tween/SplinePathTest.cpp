/*
 * Checks spline paths in two ways: by sampling points and tangents at a percentage of the path's
 * length, and by letting a tween carry a rocket along one. The table cases run on an untransformed
 * path; the later tests move, turn, scale, degenerate or destroy it. Follow tests take
 * path->GetPoint as the reference for where the rocket should be, so they rest on the table cases
 * being right.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/SplinePath.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// One row of the table: a path, the share of its length to sample and the results expected there.
// tol applies to the point only.
struct SplineCase {
    const char* name;
    std::vector<Vector3> points;
    bool closed;
    float percent;
    Vector3 point;
    Vector3 tangent;
    float tol;
};

class SplineTable : public testsupport::EngineTest, public ::testing::WithParamInterface<SplineCase> {};

TEST_P(SplineTable, PointAndTangentAtShareOfLength) {
    const SplineCase& c = GetParam();
    auto* path = GameObject::Create("path")->AddComponent<SplinePath>();
    path->points = c.points;
    path->closed = c.closed;
    ExpectNear(path->GetPoint(c.percent), c.point, c.tol);
    // The tangent tolerance is fixed, and loose enough for diagonals written as 0.707.
    ExpectNear(path->GetTangent(c.percent), c.tangent, 0.02f);
}

// Four points on a circle of radius 5, counter-clockwise.
const std::vector<Vector3> kRing{{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}};
const std::vector<Vector3> kArch{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
// Uneven spacing: a share is of length, not of points.
const std::vector<Vector3> kLine{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};

// LineHalf expects x = 5, half of the 10 units, where counting by points would give the middle
// point at x = 1. Open paths clamp, so 140 gives the end; closed ones wrap, so 125 equals 25 and
// -25 equals 75, the fourth point. The eighth of the ring is the Catmull-Rom midpoint of its first
// two points: x = (9 * 5 + 5) / 16 = 3.125, inside the circle's 3.536.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SplineTable,
    ::testing::Values(
        SplineCase{"LineStart", kLine, false, 0, {0, 0, 0}, {1, 0, 0}, 1e-4f},
        SplineCase{"LineHalf", kLine, false, 50, {5, 0, 0}, {1, 0, 0}, 1e-3f},
        SplineCase{"LineEnd", kLine, false, 100, {10, 0, 0}, {1, 0, 0}, 1e-4f},
        SplineCase{"LinePastEndClamps", kLine, false, 140, {10, 0, 0}, {1, 0, 0}, 1e-4f},
        SplineCase{"ArchStart", kArch, false, 0, {0, 0, 0}, {0.707f, 0.707f, 0}, 1e-4f},
        SplineCase{"ArchTop", kArch, false, 50, {5, 5, 0}, {1, 0, 0}, 1e-3f},
        SplineCase{"ArchEnd", kArch, false, 100, {10, 0, 0}, {0.707f, -0.707f, 0}, 1e-4f},
        SplineCase{"RingStart", kRing, true, 0, {5, 0, 0}, {0, 1, 0}, 1e-4f},
        SplineCase{"RingQuarter", kRing, true, 25, {0, 5, 0}, {-1, 0, 0}, 1e-3f},
        SplineCase{"RingEighthCutsTheCorner", kRing, true, 12.5f, {3.125f, 3.125f, 0}, {-0.707f, 0.707f, 0}, 0.02f},
        SplineCase{"RingFullIsBackAtStart", kRing, true, 100, {5, 0, 0}, {0, 1, 0}, 1e-3f},
        SplineCase{"RingWraps", kRing, true, 125, {0, 5, 0}, {-1, 0, 0}, 1e-3f},
        SplineCase{"RingWrapsBelowZero", kRing, true, -25, {0, -5, 0}, {1, 0, 0}, 1e-3f}),
    [](const auto& info) { return std::string(info.param.name); });

class SplinePathTest : public testsupport::EngineTest {
protected:
    SplinePath* MakeArch() {
        auto* path = GameObject::Create("path")->AddComponent<SplinePath>();
        path->points = kArch;
        return path;
    }
};

TEST_F(SplinePathTest, MovesTurnsAndScalesWithItsTransform) {
    SplinePath* path = MakeArch();
    float local = path->Length();
    EXPECT_GT(local, 14.f);  // longer than the two chords, 14.14
    path->transform()->SetPosition({0, -40, 0});
    path->transform()->SetEulerAngles({0, 0, 90});
    path->transform()->localScale = {2, 2, 2};
    ExpectNear(path->GetPoint(0), {0, -40, 0}, 1e-3f);
    // Scale, then rotation, then position: (5, 5) doubles to (10, 10), turns to (-10, 10) and
    // shifts by -40 in y to (-10, -30). The tangent turns too but keeps length 1.
    ExpectNear(path->GetPoint(50), {-10, -30, 0}, 1e-2f);  // (5, 5) turned a quarter and doubled
    ExpectNear(path->GetTangent(50), {0, 1, 0}, 1e-2f);
    EXPECT_NEAR(path->Length(), 2 * local, 0.05f);
}

TEST_F(SplinePathTest, DegeneratePathsGiveTheirPointAndNoDirection) {
    auto* path = GameObject::Create("path")->AddComponent<SplinePath>();
    ExpectNear(path->GetPoint(50), {0, 0, 0}, 0);
    path->points = {{1, 2, 3}};
    ExpectNear(path->GetPoint(50), {1, 2, 3}, 0);
    ExpectNear(path->GetTangent(50), {0, 0, 0}, 0);
    // Coinciding points make a path of zero length; dividing a share by that length would give
    // NaN, which fails the near checks.
    path->points = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    ExpectNear(path->GetPoint(30), {1, 2, 3}, 1e-5f);
    EXPECT_NEAR(path->Length(), 0, 1e-4f);
}

TEST_F(SplinePathTest, FollowGoesAtEvenSpeedFacingAlongThePath) {
    SplinePath* path = MakeArch();
    Transform* rocket = GameObject::Create("rocket")->transform();
    int done = 0;
    Tween::FollowSpline(rocket, path, 1, 0, 100, PathOrient::Forward).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    StepSeconds(0.5);
    // A frame covers more than 14 / 60 = 0.23 units, so this tolerates less than one frame of lag.
    ExpectNear(rocket->position(), path->GetPoint(50), 0.2f);
    ExpectNear(rocket->forward(), path->GetTangent(50), 0.05f);
    StepSeconds(0.55);
    ExpectNear(rocket->position(), {10, 0, 0}, 1e-3f);
    ExpectNear(rocket->forward(), {0.707f, -0.707f, 0}, 0.02f);
    EXPECT_EQ(done, 1);
}

TEST_F(SplinePathTest, AFollowerFacingAlongAPathStraightUpKeepsItsRoll) {
    auto* path = GameObject::Create("path")->AddComponent<SplinePath>();
    path->points = {{0, -40, 0}, {0, -10, 0}, {0.5f, 10, 0}, {8, 20, 0}};
    Transform* rocket = GameObject::Create("rocket")->transform();
    Tween::FollowSpline(rocket, path, 2, 0, 100, PathOrient::Forward);
    // One frame first, so that the reference up vector comes from the path and not from the
    // rocket's initial pose.
    StepFrames(1);
    Vector3 up = rocket->up();
    for (int i = 0; i < 120; ++i) {
        StepFrames(1);
        // Facing nearly along world up leaves the roll undefined if world up is the reference, and
        // it could flip. A dot product above 0.9 allows at most about 26 degrees of change per
        // frame.
        ASSERT_GT(Dot(rocket->up(), up), 0.9f) << "frame " << i;
        up = rocket->up();
    }
}

TEST_F(SplinePathTest, FollowFromAShareAndAPathMovedMidFlight) {
    SplinePath* path = MakeArch();
    Transform* rocket = GameObject::Create("rocket")->transform();
    Tween::FollowSpline(rocket, path, 1, 50, 100).SetEase(Ease::Linear);
    StepFrames(2);
    ExpectNear(rocket->position(), path->GetPoint(51.7f), 0.1f);
    StepSeconds(0.25);
    path->transform()->SetPosition({3, 0, 0});
    StepFrames(1);
    // 2 + 15 + 1 frames have passed, 0.3 s in all, so the share is 50 + 50 * 0.3 = 65, sampled on
    // the path after its move.
    Vector3 want = path->GetPoint(50 + 50 * (0.25f + 3 / 60.f));
    ExpectNear(rocket->position(), want, 0.15f);
    EXPECT_GT(Distance(rocket->position(), want - Vector3(3, 0, 0)), 2.9f);  // carried along by the move
}

TEST_F(SplinePathTest, FollowEndsSilentlyWhenThePathIsDestroyed) {
    SplinePath* path = MakeArch();
    Transform* rocket = GameObject::Create("rocket")->transform();
    int done = 0;
    TweenHandle h = Tween::FollowSpline(rocket, path, 1).OnComplete([&] { ++done; });
    StepSeconds(0.3);
    Vector3 at = rocket->position();
    Destroy(path->gameObject());
    StepSeconds(1);
    // Zero tolerance: the rocket must neither drift on nor jump to the path's end.
    ExpectNear(rocket->position(), at, 0);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
