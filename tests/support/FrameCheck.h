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
// Whether a text reads: render with it and with it hidden, and look at the
// contrast of the pixels it changed (CompareRegion(...).maxContrast).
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
    double maxContrast = 1;     // highest luminance contrast ratio (1..21) between a pixel of a and the same one of b
};

// Compares the region (clipped to both frames) of two frames of the same size.
RegionDiff CompareRegion(const engine::FrameBuffer& a, const engine::FrameBuffer& b, FrameRect region,
                         int threshold = 24);
// Luminance contrast ratio of two colours, 1 (same) to 21 (black on white); 3 reads as large text.
double Contrast(engine::Color32 a, engine::Color32 b);
// Compares region ra of a with region rb of b, pixel by pixel from their top-left corners,
// over the size both share (two objects in one frame, say).
RegionDiff CompareRegions(const engine::FrameBuffer& a, FrameRect ra, const engine::FrameBuffer& b, FrameRect rb,
                          int threshold = 24);
// The mean colour of a region (alpha 255; black for an empty region).
engine::Color32 MeanColor(const engine::FrameBuffer& f, FrameRect region);
// Share of the region's pixels within tol (per channel) of c.
double ShareNear(const engine::FrameBuffer& f, FrameRect region, engine::Color32 c, int tol = 24);

// The mean position (frame pixels) of the region's pixels within tol of c; false when none is.
bool CentreOf(const engine::FrameBuffer& f, FrameRect region, engine::Color32 c, int tol, float& x, float& row);

// A rectangle grown by px on every side (negative shrinks).
FrameRect Grow(FrameRect r, int px);
// The smallest rectangle holding both (an empty one adds nothing).
FrameRect Union(FrameRect a, FrameRect b);
// Whether two rectangles share a pixel.
bool Overlap(FrameRect a, FrameRect b);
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
    // a renderer's world bounds through cam (null: of the enabled cameras that draw its
    // layer, the one drawn last, i.e. on top);
    FrameRect AreaOf(const engine::Renderer* r, const engine::Camera* cam = nullptr) const;
    // an object: its RectTransform when it has one, else the bounds of its enabled renderers
    // and its children's together. Empty when nothing shows.
    FrameRect AreaOf(const engine::GameObject* go) const;
    // Everything that shows of an object and its active children: the areas of their UI
    // graphics and enabled renderers together.
    FrameRect AreaOfTree(const engine::GameObject* go) const;
    // The meshes of an object and its children as one camera shows them (a toy's own camera,
    // where the default pick would be the shell's camera that draws every layer).
    FrameRect AreaOfMeshes(const engine::GameObject* go, const engine::Camera* cam) const;

    // A screen point (pixels, origin bottom left) on the frame.
    void ToFrame(float sx, float sy, int& x, int& row) const;

  private:
    engine::SoftwareRenderer renderer_;
};

}  // namespace testsupport
