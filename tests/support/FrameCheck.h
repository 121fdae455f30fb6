#pragma once
// Rendering checks for tests on the main-scene fixture: draws the current frame
// of the running scene with the same software renderer (and size) the app's
// screenshots use, finds where an object shows on that frame, and compares a
// region of two frames.
//
//   testsupport::FrameCheck frames;
//   auto before = frames.Render("before");          // a copy of the frame
//   ... the player's action, a few frames ...
//   auto after = frames.Render("after");
//   auto area = frames.AreaOf(markObject);           // UI rect, sprite or mesh bounds
//   EXPECT_GT(testsupport::CompareRegion(before, after, area).changedShare, 0.2);
//
// With TOYBOX_TEST_FRAMES=/some/folder every rendered frame is also written
// there as "<Suite>.<Test>-<label>.png" (a label used twice overwrites).
//
// Areas are frame pixels: x to the right, rows down from the top (as the PNG
// shows them), max exclusive, clipped to the frame.
#include <string>

#include "engine/render/Color32.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/Rasterizer.h"
#include "engine/renderer/SoftwareRenderer.h"

namespace engine {
class Camera;
class GameObject;
class Renderer;
class RectTransform;
}  // namespace engine

namespace testsupport {

using FrameRect = engine::PixelRect;

struct RegionDiff {
    int pixels = 0;             // pixels in the region
    double meanAbs = 0;         // mean absolute difference per colour channel, 0..255
    double changedShare = 0;    // share of pixels whose largest channel difference exceeds the threshold
};

// Compares the region (clipped to both frames) of two frames of the same size.
RegionDiff CompareRegion(const engine::FrameBuffer& a, const engine::FrameBuffer& b, FrameRect region,
                         int threshold = 24);
// The mean colour of a region (alpha 255; black for an empty region).
engine::Color32 MeanColor(const engine::FrameBuffer& f, FrameRect region);
// Share of the region's pixels within tol (per channel) of c.
double ShareNear(const engine::FrameBuffer& f, FrameRect region, engine::Color32 c, int tol = 24);

// A rectangle grown by px on every side (negative shrinks).
FrameRect Grow(FrameRect r, int px);
// The whole frame.
FrameRect Whole(const engine::FrameBuffer& f);

class FrameCheck {
  public:
    FrameCheck(int width = engine::SoftwareRenderer::kDefaultWidth,
               int height = engine::SoftwareRenderer::kDefaultHeight);

    // Draws the current frame and returns a copy; written as a PNG when TOYBOX_TEST_FRAMES is set.
    engine::FrameBuffer Render(const std::string& label);
    engine::SoftwareRenderer& renderer() { return renderer_; }

    // Where an object shows on the frame:
    // a UI rectangle (through its canvas's event camera);
    FrameRect AreaOf(const engine::RectTransform* rt) const;
    // a renderer's world bounds through cam (null: the enabled camera that draws its layer,
    // the main one first);
    FrameRect AreaOf(const engine::Renderer* r, const engine::Camera* cam = nullptr) const;
    // an object: its RectTransform when it has one, else the bounds of its enabled renderers
    // and its children's together. Empty when nothing shows.
    FrameRect AreaOf(const engine::GameObject* go) const;

    // A screen point (pixels, origin bottom left) on the frame.
    void ToFrame(float sx, float sy, int& x, int& row) const;

  private:
    engine::SoftwareRenderer renderer_;
};

}  // namespace testsupport
