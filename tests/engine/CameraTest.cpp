/*
 * Checks how the camera converts between screen, viewport and world space, and when preferences
 * are written out. The camera tests get their tagged camera from Make, placed at z = -10, so the
 * plane z = 0 lies 10 units in front of it. That depth travels in the z of a screen point, which
 * is what lets a point be projected and then recovered.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "support/EngineFixture.h"

using namespace engine;

class Cameras : public testsupport::EngineTest {
protected:
    Camera* Make(bool ortho) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        return cam;
    }
};

TEST_F(Cameras, OrthographicMapsScreenToWorldAndBack) {
    Camera* cam = Make(true);
    EXPECT_EQ(Camera::main(), cam);
    // Portrait 1080 x 1920 with size 5: the view is 2.8125 wide each side, 5 high.
    Vector3 w = cam->ScreenToWorldPoint({1080, 1920, 10});
    EXPECT_NEAR(w.x, 2.8125f, 1e-4);
    EXPECT_NEAR(w.y, 5.f, 1e-4);
    EXPECT_NEAR(w.z, 0.f, 1e-4);
    Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 540, 1e-3);
    EXPECT_NEAR(s.y, 960, 1e-3);
    EXPECT_NEAR(s.z, 10, 1e-4);
    // Pixel x = 0 is the left edge, so an orthographic ray starts at -2.8125 there and still
    // points straight along +z.
    Ray r = cam->ScreenPointToRay({0, 0, 0});
    EXPECT_NEAR(r.direction.z, 1, 1e-5);
    EXPECT_NEAR(r.origin.x, -2.8125f, 1e-4);
}

TEST_F(Cameras, PerspectiveRoundTripsThroughTheRay) {
    Camera* cam = Make(false);
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-2, -1, 5)}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(Distance(back, p), 0, 1e-3);
        Ray ray = cam->ScreenPointToRay(s);
        Vector3 toP = Normalized(p - ray.origin);
        // Both vectors have unit length, so a dot product of 1 means the ray passes through p,
        // wherever along that line its origin lies.
        EXPECT_NEAR(Dot(toP, ray.direction), 1, 1e-4);
    }
    Vector3 vp = cam->ScreenToViewportPoint({540, 480, 0});
    EXPECT_NEAR(vp.x, 0.5f, 1e-5);
    EXPECT_NEAR(vp.y, 0.25f, 1e-5);
}

TEST_F(Cameras, PreferencesFlushAtTheEndOfAChangingFrameAndOnPause) {
    int before = PlayerPrefs::WriteCount();
    StepFrames(2);
    EXPECT_EQ(PlayerPrefs::WriteCount(), before);
    // A thousand changes within one frame must cost a single write, made when the frame ends.
    for (int i = 0; i < 1000; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), i);
    StepFrames(1);
    EXPECT_EQ(PlayerPrefs::WriteCount(), before + 1);
    PlayerPrefs::SetInt("x", 1);
    // No frame is stepped here, so the second write can come only from the pause itself.
    engine->SetPaused(true);
    EXPECT_EQ(PlayerPrefs::WriteCount(), before + 2);
    EXPECT_FALSE(PlayerPrefs::IsDirty());
}
