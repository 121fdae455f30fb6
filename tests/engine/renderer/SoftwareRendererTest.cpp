/*
 * Renders small scenes into a quarter-size frame and checks the colours at chosen pixels, or whole
 * frames against other frames. The fixtures create the camera, and a canvas for the UI tests; a
 * test adds objects, steps the engine, draws and reads the result. Expected colours come from
 * simple geometry, from a calculation for each pixel, or from a second renderer that starts with
 * nothing kept. That last comparison guards what a renderer carries from frame to frame, such as
 * known meshes and depth, which must not alter the picture. ScreenPixel counts rows from the
 * bottom, Pixel from the top.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/renderer/SpriteShapes.h"
#include "engine/renderer/TextPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A quarter of the 1080 x 1920 screen: an orthographic camera 10 units tall
// gives 48 pixels per world unit, the origin at pixel (135, 240).
constexpr int kW = 270, kH = 480;
constexpr float kPx = 48.f;
const Color32 kBg{20, 40, 60, 255};

// Alpha is not compared. The default tolerance of 6 levels absorbs rounding in blending and colour
// conversion; tests that need more or less pass their own.
bool Near(Color32 a, Color32 b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// The longest text, four values of 255, takes 20 characters and the terminator, well within the
// buffer.
std::string Show(Color32 c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace

// Base of the renderer tests: one orthographic camera at z = -10 and a renderer that lives as long
// as the test. Because successive Frame calls reuse it, the state it keeps from earlier frames is
// under test as well.
class SoftwareRendererTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->backgroundColor = kBg.ToColor();
    }

    // Art names may carry a size in hundredths of a unit, as in rect_red_400 for 4 units; without
    // a number the shape is one unit wide. Sprites start on the default layer, which a culling
    // mask of 1 << 3 leaves out.
    SpriteRenderer* AddSprite(const std::string& art, Vector3 pos, int order = 0, Color tint = Color::White()) {
        auto* go = GameObject::Create(art);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = ArtCatalogue::Get(art);
        sr->sortingOrder = order;
        sr->color = tint;
        return sr;
    }

    MeshRenderer* AddCube(Vector3 pos, Color c, float size = 1) {
        GameObject* go = CreatePrimitive(PrimitiveType::Cube, "Cube");
        go->transform()->SetPosition(pos);
        go->transform()->localScale = {size, size, size};
        auto* mr = go->GetComponent<MeshRenderer>();
        // An unlit material, so the pixels show the colour given here whatever lights are in the
        // scene.
        mr->SetMaterial(Material::Create("Unlit/Color", c));
        return mr;
    }

    // Steps the engine before drawing, so objects moved, added or destroyed since the last call
    // are taken in. The reference belongs to the renderer; a test that compares two of its frames
    // copies the first.
    const FrameBuffer& Frame() {
        StepFrames(1);
        return renderer.Render();
    }
    // World point to the pixel it lands on (orthographic camera at the origin).
    Color32 At(const FrameBuffer& f, float wx, float wy) {
        // Rows count from the bottom, so y grows upward as in the world: (2, 0) is pixel (231,
        // 240) and (-0.5, -0.5) is (111, 216).
        return f.ScreenPixel(static_cast<int>(kW / 2 + wx * kPx), static_cast<int>(kH / 2 + wy * kPx));
    }

    Camera* cam = nullptr;
    SoftwareRenderer renderer{kW, kH};
};

TEST_F(SoftwareRendererTest, EmptySceneClearsToTheCameraColourAndBlackWithoutOne) {
    const FrameBuffer& f = Frame();
    EXPECT_EQ(f.width(), kW);
    EXPECT_EQ(f.height(), kH);
    EXPECT_TRUE(Near(f.Pixel(0, 0), kBg));
    EXPECT_TRUE(Near(f.Pixel(kW - 1, kH - 1), kBg));
    // One colour throughout counts as no detail. Later tests use this to rule out comparing two
    // empty pictures.
    EXPECT_FALSE(f.HasDetail());
    cam->SetEnabled(false);
    // No enabled camera is left, so nothing sets a background and the frame is exactly black.
    const FrameBuffer& g = Frame();
    EXPECT_EQ(g.Pixel(5, 5), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(renderer.stats().cameras, 0);
}

// A camera under a later one: its picture shows wherever the later camera leaves it, and its
// own effect callback runs however much of it is covered.
TEST_F(SoftwareRendererTest, ACameraUnderALaterCameraShowsWhereverThatOneLeavesItsPicture) {
    // 4 x 4 units around the origin, so a point half a unit off the centre lies on it.
    AddSprite("rect_red_400", {0, 0, 0});
    auto* go = GameObject::Create("Cover");
    go->transform()->SetPosition({0, 0, -10});
    auto* cover = go->AddComponent<Camera>();
    cover->orthographic = true;
    cover->depth = 1;
    cover->backgroundColor = Color(0, 0, 0);
    cover->cullingMask = 1 << 3;  // sees nothing in the scene
    const Color32 red{230, 51, 51, 255}, black{0, 0, 0, 255};
    struct Case {
        const char* name;
        Rect rect;
        bool depthOnly;
        int x, y;  // screen pixel looked at
        Color32 expect;
    };
    // Traced for the left half: the cover owns columns 0 to 134, and the pixel at 135 + 24 = 159
    // lies outside it, so red stays. With a height of 0.98 the cover ends near row 470, and row
    // 479 keeps the first camera's background.
    const Case cases[] = {
        {"whole viewport cleared", {0, 0, 1, 1}, false, kW / 2 + 24, kH / 2 + 24, black},
        {"whole viewport, depth only", {0, 0, 1, 1}, true, kW / 2 + 24, kH / 2 + 24, red},
        {"left half cleared", {0, 0, 0.5f, 1}, false, kW / 2 + 24, kH / 2 + 24, red},
        {"all but the top rows cleared", {0, 0, 1, 0.98f}, false, kW / 2, kH - 1, kBg},
    };
    for (const Case& c : cases) {
        cover->rect = c.rect;
        cover->clearDepthOnly = c.depthOnly;
        for (bool callback : {false, true}) {
            int runs = 0;
            cam->imageEffect = nullptr;
            // Leaves the pixels alone and counts its calls. One call a frame is expected even
            // where the later camera hides the picture completely.
            if (callback) cam->imageEffect = [&runs](unsigned char*, int, int) { ++runs; };
            SoftwareRenderer fresh{kW, kH};  // nothing left from an earlier frame
            StepFrames(1);
            const FrameBuffer& f = fresh.Render();
            EXPECT_TRUE(Near(f.ScreenPixel(c.x, c.y), c.expect, 10))
                << c.name << (callback ? ", with a callback: " : ": ") << Show(f.ScreenPixel(c.x, c.y));
            EXPECT_EQ(runs, callback ? 1 : 0) << c.name;
        }
    }
}

TEST_F(SoftwareRendererTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    AddSprite("rect_red_400", {0, 0, 0});
    auto* go = GameObject::Create("Inset");
    go->transform()->SetPosition({0, 0, -10});
    auto* inset = go->AddComponent<Camera>();
    inset->orthographic = true;
    inset->depth = 1;
    // The viewport starts at pixel (135, 240). Of the points tested, (202, 360) lies within it,
    // (67, 120) and (111, 216) outside.
    inset->rect = {0.5f, 0.5f, 0.5f, 0.5f};  // upper right quarter
    inset->backgroundColor = Color(0, 0, 0);
    inset->cullingMask = 1 << 3;  // sees nothing in the scene
    const FrameBuffer& f = Frame();
    EXPECT_EQ(renderer.stats().cameras, 2);
    EXPECT_TRUE(Near(f.ScreenPixel(kW * 3 / 4, kH * 3 / 4), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(f.ScreenPixel(kW / 4, kH / 4), kBg));
    EXPECT_TRUE(Near(At(f, -0.5f, -0.5f), {230, 51, 51, 255}, 10));
    // Keeping the colour below, the inset draws the scene small over the first camera's picture.
    inset->clearDepthOnly = true;
    // Now it sees the sprite too. Its view of 10 units fits into 240 rows, 24 pixels a unit, so
    // the 4-unit square covers 96 pixels around (202, 360), and the corner pixel (267, 477) shows
    // the picture below.
    inset->cullingMask = ~0;
    const FrameBuffer& g = Frame();
    EXPECT_TRUE(Near(g.ScreenPixel(kW - 3, kH - 3), kBg));
    EXPECT_TRUE(Near(g.ScreenPixel(kW * 3 / 4, kH * 3 / 4), {230, 51, 51, 255}, 10));
    // The same scene at another resolution lands on the same places.
    renderer.Resize(kW * 2, kH * 2);
    // The scale doubles to 96 pixels a unit with the centre at (270, 480): (230, 440) is 40 pixels
    // off it each way, within the square and outside the inset.
    const FrameBuffer& big = Frame();
    EXPECT_EQ(big.width(), kW * 2);
    EXPECT_TRUE(Near(big.ScreenPixel(kW - 40, kH - 40), {230, 51, 51, 255}, 10));
    EXPECT_TRUE(Near(big.ScreenPixel(20, 20), kBg));
}

// Each placeholder shape: its colour at a point inside, the background at a point outside.
TEST_F(SoftwareRendererTest, PlaceholderShapesCoverTheirOutline) {
    struct Case {
        const char* art;
        Vector2 inside, outside;
    };
    // Points are in units from the centre of a one-unit shape. The circle has radius 0.5: (0.3,
    // 0.3) is 0.42 away and inside, (0.42, 0.42) is 0.59 away. For the diamond the sum of both
    // counts: 0.4 is inside, 0.7 outside. The ring's outside point is its hole.
    const Case cases[] = {
        {"rect_red", {0.45f, 0.45f}, {0.56f, 0}},
        {"rounded_red", {0, 0.45f}, {0.47f, 0.47f}},
        {"circle_red", {0.3f, 0.3f}, {0.42f, 0.42f}},
        {"triangle_red", {0, 0.3f}, {0.35f, 0.3f}},
        {"ring_red", {0.42f, 0}, {0, 0}},
        {"star_red", {0, 0.4f}, {0.3f, 0.35f}},
        {"heart_red", {-0.25f, 0.25f}, {0, 0.45f}},
        {"diamond_red", {0.2f, 0.2f}, {0.35f, 0.35f}},
    };
    Color red;
    ASSERT_TRUE(ArtCatalogue::PaletteColor("red", red));
    Color32 want(red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.art);
        auto* sr = AddSprite(c.art, {0, 0, 0});
        const FrameBuffer& f = Frame();
        EXPECT_TRUE(Near(At(f, c.inside.x, c.inside.y), want)) << Show(At(f, c.inside.x, c.inside.y));
        EXPECT_TRUE(Near(At(f, c.outside.x, c.outside.y), kBg)) << Show(At(f, c.outside.x, c.outside.y));
        // Removed so the next shape is drawn on a bare background.
        Destroy(sr->gameObject());
    }
}

// Every pixel of a shape, drawn whole rows at a time, against its coverage worked out
// pixel by pixel from the same distances: small and large, stretched, turned.
TEST_F(SoftwareRendererTest, ShapesMatchTheirDistancesAtEveryPixel) {
    struct Case {
        const char* shape;
        float w, h, degrees;
    };
    const Case cases[] = {
        {"rounded", 3.1f, 1.7f, 0}, {"rounded", 0.9f, 2.3f, 33}, {"circle", 4.3f, 4.3f, 0},
        {"circle", 3.7f, 1.9f, 61}, {"circle", 0.23f, 0.23f, 0}, {"ring", 4.1f, 4.1f, 12},
        {"ring", 2.9f, 1.6f, 0},    {"triangle", 3.3f, 2.8f, 0}, {"triangle", 2.1f, 3.9f, 140},
        {"diamond", 4.2f, 3.1f, 0}, {"diamond", 1.3f, 1.2f, 71}, {"star", 4.4f, 4.4f, 9},
        {"star", 0.4f, 0.35f, 0},   {"heart", 3.6f, 3.2f, 0},    {"heart", 2.2f, 2.9f, 205},
    };
    const Color32 c{230, 51, 51, 255};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.shape) + " " + std::to_string(k.w) + " x " + std::to_string(k.h) + " at " +
                     std::to_string(k.degrees));
        // Off the pixel grid, so no pixel centre sits on the quad's edge.
        const Vector2 at{0.0137f, -0.0291f};
        auto* sr = AddSprite(std::string(k.shape) + "_red", {at.x, at.y, 0});
        sr->transform()->localScale = {k.w, k.h, 1};
        sr->transform()->SetEulerAngles({0, 0, k.degrees});
        const FrameBuffer& f = Frame();
        const SpriteShape shape = sr->sprite->shape;
        // Half sizes in pixels: 3.1 x 1.7 units give 74.4 and 40.8, and minH is then 40.8.
        const float hw = k.w * kPx / 2, hh = k.h * kPx / 2, minH = std::min(hw, hh);
        // The opposite of the sprite's turn, which takes a pixel's offset back into the upright
        // shape.
        const float a = -k.degrees * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
        int worst = 0, wx = 0, wy = 0;
        for (int row = 0; row < kH; ++row)
            for (int x = 0; x < kW; ++x) {
                // The pixel centre in the sprite's own pixels, y up.
                const float px = x + 0.5f - kW / 2.f - at.x * kPx, py = kH / 2.f - (row + 0.5f) - at.y * kPx;
                // Pixel rows count from the top, which is why py above is subtracted from the
                // middle: the turn needs y pointing up.
                const float lx = px * ca - py * sa, ly = px * sa + py * ca;
                // Distance to the outline in pixels, larger further out; a value of 1 already
                // gives no coverage.
                float d;
                if (std::fabs(lx) > hw || std::fabs(ly) > hh) {
                    d = 1;  // off the quad: not drawn
                } else if (shape == SpriteShape::RoundedRect) {
                    // The corner radius is 0.22 of the shorter side: 0.22 * 81.6, about 18 pixels,
                    // for the first case.
                    d = shapes::RoundedBox(lx, ly, hw, hh, 0.22f * 2 * minH);
                } else {
                    // The field is looked up in a square from -1 to 1, so its result is scaled by
                    // the shorter half side to become pixels.
                    d = shapes::DistanceField::For(shape).At(lx / hw, ly / hh) * minH;
                }
                // Scaled to 256 and not 255, so that full coverage followed by the shift by 8
                // gives the colour exactly: 20 + (210 * 256 >> 8) = 230. Negative differences are
                // rounded down by the shift.
                const int cov = static_cast<int>(shapes::CoverageFromDistance(d) * 256 + 0.5f);
                Color32 want = kBg;
                if (cov > 0) {
                    want.r = static_cast<uint8_t>(want.r + (((c.r - want.r) * cov) >> 8));
                    want.g = static_cast<uint8_t>(want.g + (((c.g - want.g) * cov) >> 8));
                    want.b = static_cast<uint8_t>(want.b + (((c.b - want.b) * cov) >> 8));
                }
                const Color32 got = f.Pixel(x, row);
                const int diff =
                    std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
                // Keeps the largest difference and its place, so a failing shape reports one pixel
                // instead of a long list.
                if (diff > worst) worst = diff, wx = x, wy = row;
            }
        // Rounding of the positions along a row may tip an edge pixel by a level.
        EXPECT_LE(worst, 2) << "at pixel " << wx << ", row " << wy;
        Destroy(sr->gameObject());
    }
}

TEST_F(SoftwareRendererTest, SpriteColourIsTintTimesArtAndAlphaBlends) {
    AddSprite("rect_white", {-2, 0, 0}, 0, Color(0, 1, 0, 1));
    AddSprite("rect_white", {2, 0, 0}, 0, Color(1, 1, 1, 0.5f));
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(At(f, -2, 0), {0, 255, 0, 255})) << Show(At(f, -2, 0));
    // White at half alpha over the background: (137, 147, 157).
    Color32 half{static_cast<uint8_t>((255 + kBg.r) / 2), static_cast<uint8_t>((255 + kBg.g) / 2),
                 static_cast<uint8_t>((255 + kBg.b) / 2), 255};
    EXPECT_TRUE(Near(At(f, 2, 0), half, 3)) << Show(At(f, 2, 0));
    EXPECT_EQ(renderer.stats().sprites, 2);
}

TEST_F(SoftwareRendererTest, SortingLayerThenOrderThenDistanceDecideWhatIsOnTop) {
    // Made first but ordered higher: on top.
    AddSprite("rect_red", {0, 3, 0}, 2);
    // The two squares are one unit wide and 0.3 apart, so x = 0.15 lies on both and shows which
    // was drawn last. The other two pairs are laid out the same way.
    AddSprite("rect_blue", {0.3f, 3, 0}, 1);
    // Same order: the nearer one (smaller z) is on top, whatever the creation order.
    AddSprite("rect_green", {0, 0, -1});
    AddSprite("rect_yellow", {0.3f, 0, 1});
    // A higher sorting layer beats any order.
    auto* back = AddSprite("rect_purple", {0, -3, 0}, 100);
    // The layer is compared before the order, so 100 here still loses to -100 on the default
    // layer.
    back->sortingLayerName = "Background";
    AddSprite("rect_orange", {0.3f, -3, 0}, -100);
    const FrameBuffer& f = Frame();
    Color c;
    ArtCatalogue::PaletteColor("red", c);
    EXPECT_TRUE(Near(At(f, 0.15f, 3), Color32(c))) << Show(At(f, 0.15f, 3));
    ArtCatalogue::PaletteColor("green", c);
    EXPECT_TRUE(Near(At(f, 0.15f, 0), Color32(c))) << Show(At(f, 0.15f, 0));
    ArtCatalogue::PaletteColor("orange", c);
    EXPECT_TRUE(Near(At(f, 0.15f, -3), Color32(c))) << Show(At(f, 0.15f, -3));
}

TEST_F(SoftwareRendererTest, MeshesHideWhatIsBehindThemWhateverTheDrawOrder) {
    // The camera sits at z = -10, so smaller z is nearer. In the left pair the far cube is made
    // first, in the right pair the near one, so painting in the order of creation, or in its
    // reverse, would get one of them wrong.
    cam->orthographic = false;
    AddCube({0, 0, 4}, Color(0, 0, 1));  // far, made first
    AddCube({0, 0, 1}, Color(1, 0, 0));  // near
    AddCube({3, 0, 1}, Color(1, 1, 0));  // near, made before the far one beside it
    AddCube({3, 0, 4}, Color(0, 1, 1), 2);
    AddSprite("rect_green", {0, 0, 6}, 50);  // behind the cubes: hidden despite its order
    const FrameBuffer& f = Frame();
    Color32 mid = f.ScreenPixel(kW / 2, kH / 2);
    EXPECT_TRUE(Near(mid, {255, 0, 0, 255})) << Show(mid);
    // Screen points are in the full 1080 x 1920, four times the frame's size in each direction.
    Vector3 s = cam->WorldToScreenPoint({3, 0, 1});
    Color32 side = f.ScreenPixel(static_cast<int>(s.x / 4), static_cast<int>(s.y / 4));
    EXPECT_TRUE(Near(side, {255, 255, 0, 255})) << Show(side);
    EXPECT_EQ(renderer.stats().meshes, 4);
}

// Sprites behind meshes lose exactly the pixels the meshes cover and keep every other one, wherever
// they lie against the meshes' outlines, after the meshes moved since the last frame, and in a later
// camera that cleared the depth.
TEST_F(SoftwareRendererTest, SpritesBehindMeshesLoseExactlyTheMeshesPixels) {
    struct Case {
        const char* name;
        const char* art;
        Vector3 at;
        float scale, degrees;
        bool ownCamera;  // drawn by a second camera that clears depth only
    };
    // The sprites lie at z = 2, behind cubes centred at z = 0. They are placed to cross the cubes'
    // edges, to lie wholly behind one, or to miss both.
    const Case cases[] = {
        {"circle across a cube's corner", "circle_red", {-0.45f, -0.2f, 2}, 2.2f, 0, false},
        {"ring turned between both cubes", "ring_green", {1.1f, -1.7f, 2}, 3.1f, 30, false},
        {"star wholly behind a cube", "star_gold", {0.4f, 0.3f, 2}, 0.9f, 0, false},
        {"heart over a cube's lower edge", "heart_pink", {0.2f, -0.6f, 2}, 1.7f, 15, false},
        {"plain square across a cube's side", "rect_sky", {1.3f, 0.1f, 2}, 1.4f, 0, false},
        {"plain square turned over both cubes", "rect_purple", {1.0f, -1.5f, 2}, 2.8f, 40, false},
        {"rounded box far from both", "rounded_teal", {-1.7f, 3.2f, 2}, 1.5f, 0, false},
        {"square behind a cube for another camera", "rect_orange", {0.3f, 0.1f, 2}, 1.2f, 0, true},
    };
    AddCube({0.4f, 0.3f, 0}, Color(0, 0, 1), 1.3f);
    AddCube({1.9f, -3.1f, 0}, Color(1, 1, 0), 0.8f);
    std::vector<GameObject*> cubes;
    // Collected while the cubes are the only mesh renderers in the scene.
    for (MeshRenderer* mr : FindObjectsOfType<MeshRenderer>()) cubes.push_back(mr->gameObject());
    auto* go = GameObject::Create("Second Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* second = go->AddComponent<Camera>();
    second->orthographic = true;
    second->depth = 1;
    second->clearDepthOnly = true;
    // Layer 3 belongs to this camera alone and the first one is given the rest, so a sprite is
    // drawn by exactly one of them.
    second->cullingMask = 1 << 3;
    cam->cullingMask = ~(1 << 3);
    // Copies the bytes, since the following frames are drawn by the same renderer.
    auto copy = [](const FrameBuffer& f) { return std::vector<uint8_t>(f.data(), f.data() + f.pitch() * f.height()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* sr = AddSprite(c.art, c.at);
        sr->transform()->localScale = {c.scale, c.scale, 1};
        sr->transform()->SetEulerAngles({0, 0, c.degrees});
        sr->gameObject()->layer = c.ownCamera ? 3 : 0;
        sr->gameObject()->SetActive(false);
        // The expected picture is put together from two frames: the cubes without the sprite here,
        // and the sprite without the cubes below.
        const std::vector<uint8_t> meshes = copy(Frame());
        sr->gameObject()->SetActive(true);
        for (GameObject* cube : cubes) cube->SetActive(false);
        const std::vector<uint8_t> sprite = copy(Frame());
        for (GameObject* cube : cubes) cube->SetActive(true);
        // A frame with the cubes elsewhere first, so depth and what was written are left from it.
        for (GameObject* cube : cubes) cube->transform()->Translate({-1.3f, 1.1f, 0});
        Frame();
        for (GameObject* cube : cubes) cube->transform()->Translate({1.3f, -1.1f, 0});
        const FrameBuffer& f = Frame();
        const std::vector<uint8_t> both = copy(f);
        const Color32 bg = kBg;
        int wrong = 0, first = -1;
        for (size_t p = 0; p < both.size(); p += 4) {
            // A pixel that differs from the background was covered. Where a cube covers it, the
            // cube's bytes must stand; elsewhere the sprite frame's bytes, which are plain
            // background where the sprite has no pixel.
            const bool mesh = meshes[p] != bg.r || meshes[p + 1] != bg.g || meshes[p + 2] != bg.b;
            const bool drawn = sprite[p] != bg.r || sprite[p + 1] != bg.g || sprite[p + 2] != bg.b;
            // Hidden behind the meshes, or (in its own camera) drawn over them.
            const std::vector<uint8_t>& want = c.ownCamera ? (drawn ? sprite : meshes) : (mesh ? meshes : sprite);
            // Goes on counting after the first mismatch but remembers only that one's place.
            if (std::memcmp(&both[p], &want[p], 4) != 0 && wrong++ == 0) first = static_cast<int>(p / 4);
        }
        EXPECT_EQ(wrong, 0) << "first at pixel " << first % kW << ", row " << first / kW;
        Destroy(sr->gameObject());
    }
}

// Once the renderer knows a closed mesh it skips the faces turned away from the camera; after any
// change its frame is still byte for byte the one a renderer seeing the scene for the first time draws.
TEST_F(SoftwareRendererTest, SkippedBackFacesFollowChangesToTheMeshAndTheView) {
    cam->orthographic = false;
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({30, 40, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere, "Ball");
    go->GetComponent<MeshRenderer>()->SetMaterial(Material::Create("Standard", Color(0.9f, 0.6f, 0.3f)));
    std::shared_ptr<Mesh> mesh = go->GetComponent<MeshFilter>()->mesh();  // its own, changed in place
    // Kept by value, because the cases edit the mesh in place and reset copies this back over it.
    const Mesh original = *mesh;
    const int faces = static_cast<int>(original.GetTriangles(0).size() / 3);
    // Restores what a case may have changed, so the cases do not build on each other and can stand
    // in any order.
    auto reset = [&] {
        *mesh = original;
        go->transform()->SetPosition({0, 0, 0});
        go->transform()->SetEulerAngles({25, 35, 0});
        go->transform()->localScale = {3, 3, 3};
        cam->transform()->SetPosition({0, 0, -10});
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // A camera inside the ball looks at the inner sides of its faces. A scale of -3 in x, or
    // mirrored vertices, reverses which way the triangles wind. Removing the front leaves an
    // opening through which the far inner side can be seen. In each of these, faces skipped before
    // may have to be drawn.
    const Case cases[] = {
        {"nothing", [] {}},
        {"camera moved inside", [&] { cam->transform()->SetPosition({0, 0, -0.5f}); }},
        {"turned", [&] { go->transform()->SetEulerAngles({-70, 160, 20}); }},
        {"mirrored by its scale", [&] { go->transform()->localScale = {-3, 3, 3}; }},
        {"vertices mirrored in place",
         [&] {
             for (Vector3& p : mesh->vertices) p.x = -p.x;
         }},
        {"faces towards the camera removed",
         [&] {
             std::vector<int> kept;
             const auto& tris = mesh->GetTriangles(0);
             for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                 // The sum of three z values, so the limit of -0.6 means a mean of -0.2 in the
                 // mesh's own space. Triangles nearer to -z than that are dropped, and the mesh is
                 // no longer closed.
                 float z = mesh->vertices[tris[t]].z + mesh->vertices[tris[t + 1]].z + mesh->vertices[tris[t + 2]].z;
                 if (z > -0.6f) kept.insert(kept.end(), tris.begin() + t, tris.begin() + t + 3);
             }
             mesh->SetTriangles(kept);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        StepFrames(1);
        SoftwareRenderer warm{kW, kH};
        // Several frames, so the renderer has got to know the mesh before it is changed.
        for (int i = 0; i < 3; ++i) warm.Render();
        // Without this the comparison would also pass for a renderer that skips nothing.
        EXPECT_LT(warm.stats().triangles, faces * 3 / 4);  // it does skip faces
        c.change();
        StepFrames(1);
        for (int i = 0; i < 3; ++i) warm.Render();
        SoftwareRenderer fresh{kW, kH};
        const FrameBuffer& want = fresh.Render();
        // The last of the three frames drawn after the change; frame() hands it over without
        // drawing again.
        const FrameBuffer& got = warm.frame();
        // Two blank frames would be equal as well.
        ASSERT_TRUE(want.HasDetail());
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += !(got.Pixel(x, y) == want.Pixel(x, y));
        EXPECT_EQ(differ, 0);
    }
}

// Spans found wholly behind what a tile of the depth buffer already holds are not drawn; what the
// renderer knows of those tiles goes with every change of depth, so after each change its frame is
// byte for byte the one a renderer seeing the scene for the first time draws.
TEST_F(SoftwareRendererTest, MeshesBehindDrawnDepthFollowChangesToWhatHidThem) {
    cam->orthographic = false;
    MeshRenderer* wall = AddCube({0, 0, 0}, Color(0.8f, 0.2f, 0.2f));
    std::vector<MeshRenderer*> behind;
    // Six cubes from x = -2.5 to 2.5 at three heights, with z from 3 to 5.5, so they stand behind
    // the wall at z = 0.
    for (int i = 0; i < 6; ++i)
        behind.push_back(AddCube({-2.5f + i * 1.f, (i % 3) - 1.f, 3.f + i * 0.5f}, Color(0.1f * i, 0.9f, 0.4f)));
    // Also sets the size back, since the last case shrinks the picture to 138 x 245.
    auto reset = [&] {
        wall->gameObject()->SetActive(true);
        wall->transform()->SetPosition({0, 0, 0});
        wall->transform()->localScale = {7, 5, 0.5f};
        cam->transform()->SetPosition({0, 0, -10});
        renderer.Resize(kW, kH);
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int width, height;
    };
    // Each case states its size for the fresh renderer, which must match the picture after the
    // change.
    const Case cases[] = {
        {"nothing", [] {}, kW, kH},
        {"wall moved behind them", [&] { wall->transform()->SetPosition({0, 0, 8}); }, kW, kH},
        {"wall moved aside by half", [&] { wall->transform()->SetPosition({3.5f, 0, 0}); }, kW, kH},
        {"wall taken away", [&] { wall->gameObject()->SetActive(false); }, kW, kH},
        {"wall made thinner", [&] { wall->transform()->localScale = {7, 0.4f, 0.5f}; }, kW, kH},
        {"camera moved round the wall", [&] { cam->transform()->SetPosition({0, 6, -6}); }, kW, kH},
        {"picture resized", [&] { renderer.Resize(kW / 2 + 3, kH / 2 + 5); }, kW / 2 + 3, kH / 2 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        // Aimed here and again after the change, because moving the camera alone would leave it
        // pointing in its old direction.
        cam->transform()->LookAt({0, 0, 0});
        StepFrames(1);
        // Repeated so the renderer holds depth from frames with the wall in its first place.
        for (int i = 0; i < 3; ++i) renderer.Render();
        c.change();
        cam->transform()->LookAt({0, 0, 0});
        StepFrames(1);
        // Draws once after the change; the frame compared is the next one, drawn on what this one
        // left behind.
        renderer.Render();
        SoftwareRenderer fresh{c.width, c.height};
        const FrameBuffer& want = fresh.Render();
        const FrameBuffer& got = renderer.Render();
        ASSERT_TRUE(want.HasDetail());
        ASSERT_EQ(got.width(), want.width());
        int differ = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) differ += !(got.Pixel(x, y) == want.Pixel(x, y));
        EXPECT_EQ(differ, 0);
    }
}

// A later camera that clears only the depth draws over the wall an earlier one drew, though what it
// draws lies behind that wall.
TEST_F(SoftwareRendererTest, ACameraClearingDepthDrawsBehindWhatAnEarlierOneDrew) {
    cam->orthographic = false;
    // The first camera sees layer 0 with the wall, the second sees layer 8 with the far cube, so
    // the cube can show only if the wall's depth no longer counts.
    cam->cullingMask = 1 << 0;
    MeshRenderer* wall = AddCube({0, 0, 0}, Color(1, 0, 0));
    wall->transform()->localScale = {8, 8, 0.5f};
    MeshRenderer* far = AddCube({0, 0, 5}, Color(0, 0, 1), 2);
    far->gameObject()->layer = 8;
    auto* go = GameObject::Create("Second Camera");
    go->transform()->SetPosition({0, 0, -10});
    Camera* second = go->AddComponent<Camera>();
    second->depth = 1;
    second->clearDepthOnly = true;
    second->cullingMask = 1 << 8;
    // Repeated, because depth kept from an earlier frame could hide the cube from the second frame
    // on.
    for (int i = 0; i < 3; ++i) {
        const FrameBuffer& f = Frame();
        Color32 mid = f.ScreenPixel(kW / 2, kH / 2);
        EXPECT_TRUE(Near(mid, {0, 0, 255, 255})) << Show(mid);
        // 100 pixels to the side the second camera draws nothing, so the wall's colour must still
        // be there.
        Color32 edge = f.ScreenPixel(kW / 2 + 100, kH / 2);
        EXPECT_TRUE(Near(edge, {255, 0, 0, 255})) << Show(edge);
    }
}

TEST_F(SoftwareRendererTest, LitMeshesScaleWithLightIntensity) {
    GameObject* go = CreatePrimitive(PrimitiveType::Quad, "Quad");  // faces the camera
    go->GetComponent<MeshRenderer>()->SetMaterial(Material::Create("Standard", Color(1, 1, 1)));
    auto* lightGo = GameObject::Create("Sun");
    lightGo->transform()->SetRotation(LookRotation({0, 0, 1}));  // shining along +z onto the quad
    auto* light = lightGo->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.25f;
    // The colour is copied out of the frame, so the three readings can be compared after the later
    // frames are drawn.
    Color32 dim = Frame().ScreenPixel(kW / 2, kH / 2);
    light->intensity = 0.7f;
    Color32 bright = Frame().ScreenPixel(kW / 2, kH / 2);
    light->color = Color(1, 0, 0);
    Color32 red = Frame().ScreenPixel(kW / 2, kH / 2);
    EXPECT_GT(bright.r, dim.r + 60) << Show(dim) << Show(bright);
    // A red light on a white surface lifts red far above green.
    EXPECT_GT(red.r, red.g + 60);
}

TEST_F(SoftwareRendererTest, ShapesClipAtTheFrameEdgesAndOffscreenOnesAreSkipped) {
    // 2.8125 units is the half width of the view; this sprite hangs over the right edge.
    AddSprite("rect_red_200", {2.8125f, 0, 0});
    // Far outside the half width of 2.8125, so it is skipped and the sprite count below stays at
    // 1.
    AddSprite("rect_blue", {20, 0, 0});
    const FrameBuffer& f = Frame();
    EXPECT_EQ(renderer.stats().sprites, 1);
    EXPECT_TRUE(Near(f.ScreenPixel(kW - 1, kH / 2), {230, 51, 51, 255}, 10)) << Show(f.ScreenPixel(kW - 1, kH / 2));
    // 60 rows are 1.25 units, beyond the square's half height of 1.
    EXPECT_TRUE(Near(f.ScreenPixel(kW - 1, kH / 2 + 60), kBg));

    // A floor reaching behind the camera crosses the near plane.
    cam->orthographic = false;
    auto* plane = CreatePrimitive(PrimitiveType::Plane, "Floor");
    // Centred under the camera, so part of it lies behind. Points behind the camera cannot be
    // projected, so the triangles have to be cut at the near plane first.
    plane->transform()->SetPosition({0, -2, -10});
    plane->GetComponent<MeshRenderer>()->SetMaterial(Material::Create("Unlit/Color", Color(0, 1, 0)));
    const FrameBuffer& g = Frame();
    EXPECT_EQ(renderer.stats().meshes, 1);
    // It fills the bottom rows right up to the frame's corners, and ends before the middle.
    EXPECT_TRUE(Near(g.Pixel(0, kH - 1), {0, 255, 0, 255})) << Show(g.Pixel(0, kH - 1));
    EXPECT_TRUE(Near(g.Pixel(kW - 1, kH - 1), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(g.Pixel(kW / 2, kH - 20), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(g.Pixel(kW / 2, kH / 2 + 40), kBg));
}

TEST_F(SoftwareRendererTest, ParticleBurstShowsEveryLiveParticle) {
    auto* go = GameObject::Create("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without speed or an emission shape the 30 particles stay at the origin on top of each other.
    // Each is 0.6 wide, so x = 0.5 lies past its radius of 0.3.
    ps->main.startSpeed = 0.f;
    ps->main.startSize = 0.6f;
    ps->main.startLifetime = 1.f;
    ps->main.startColor = Color(1, 1, 0);
    ps->main.loop = false;
    ps->emission.rateOverTime = 0.f;
    ps->emission.SetBursts({ParticleSystem::Burst(0, 30)});
    ps->shape.enabled = false;
    const FrameBuffer& f = Frame();
    ASSERT_EQ(ps->particleCount(), 30);
    EXPECT_EQ(renderer.stats().particles, 30);
    EXPECT_TRUE(Near(At(f, 0, 0), {255, 255, 0, 255})) << Show(At(f, 0, 0));
    EXPECT_TRUE(Near(At(f, 0.5f, 0), kBg));
    // Past the lifetime of one second; without looping no new burst follows.
    StepSeconds(1.1);
    EXPECT_TRUE(Near(renderer.Render().ScreenPixel(kW / 2, kH / 2), kBg));
}

TEST_F(SoftwareRendererTest, ThickLinesAndTrailsCarryTheirColours) {
    auto* go = GameObject::Create("Line");
    auto* lr = go->AddComponent<LineRenderer>();
    lr->SetPositions({{-2.5f, 2, 0}, {2.5f, 2, 0}});
    lr->startWidth = lr->endWidth = 0.3f;
    lr->startColor = Color(1, 0, 0);
    lr->endColor = Color(0, 0, 1);
    const FrameBuffer& f = Frame();
    // The colour changes along the line, so near the ends one channel is strong, and in the middle
    // red and blue are both near half.
    Color32 left = At(f, -2.4f, 2), right = At(f, 2.4f, 2), mid = At(f, 0, 2);
    EXPECT_GT(left.r, 200);
    EXPECT_GT(right.b, 200);
    EXPECT_TRUE(mid.r > 80 && mid.b > 80) << Show(mid);
    // The line is 0.3 wide around y = 2, so its edge is at 2.15.
    EXPECT_TRUE(Near(At(f, 0, 2.4f), kBg));
    EXPECT_EQ(renderer.stats().lines, 1);
}

TEST_F(SoftwareRendererTest, TexturesAreSampledOnSpritesAndMeshes) {
    auto tex = Texture2D::Create(2, 2);
    // With point filtering the four texels stay flat squares, so a point within a square shows one
    // texel's colour unmixed.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color(1, 0, 0));  // bottom left
    tex->SetPixel(1, 0, Color(0, 1, 0));
    tex->SetPixel(0, 1, Color(0, 0, 1));  // top left
    tex->SetPixel(1, 1, Color(1, 1, 1));
    tex->Apply();
    auto* go = GameObject::Create("Tex");
    go->transform()->SetPosition({-2, 0, 0});
    auto* sr = go->AddComponent<SpriteRenderer>();
    // One texel a unit and a centred pivot give the sprite the same 2 x 2 units as the quad, so
    // offsets of 0.5 hit the texel centres on both.
    sr->sprite = Sprite::Create("tex", tex, {0, 0, 2, 2}, {0.5f, 0.5f}, 1.f);  // 2 x 2 units
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad, "Quad");
    quad->transform()->SetPosition({2, 0, 0});
    quad->transform()->localScale = {2, 2, 1};
    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(tex);
    quad->GetComponent<MeshRenderer>()->SetMaterial(mat);
    const FrameBuffer& f = Frame();
    for (float cx : {-2.f, 2.f}) {
        SCOPED_TRACE(cx);
        EXPECT_TRUE(Near(At(f, cx - 0.5f, -0.5f), {255, 0, 0, 255})) << Show(At(f, cx - 0.5f, -0.5f));
        EXPECT_TRUE(Near(At(f, cx + 0.5f, -0.5f), {0, 255, 0, 255}));
        EXPECT_TRUE(Near(At(f, cx - 0.5f, 0.5f), {0, 0, 255, 255}));
        EXPECT_TRUE(Near(At(f, cx + 0.5f, 0.5f), {255, 255, 255, 255}));
    }
    // Texels written without Apply wait for the next upload.
    tex->SetPixel(0, 0, Color(0, 0, 0));
    EXPECT_TRUE(Near(At(Frame(), -2.5f, -0.5f), {255, 0, 0, 255}));
    tex->Apply();
    EXPECT_TRUE(Near(At(Frame(), -2.5f, -0.5f), {0, 0, 0, 255}));
}

// The renderer notes when a texture is opaque throughout and blends its runs with that in
// mind: texels turning see-through after an upload (and back) must show, tinted or not.
struct SeeThroughCase {
    const char* name;
    // Multiplied with the texel's alpha; 1 is the untinted case.
    float tintAlpha;
    bool point;
};

// Adds the table of cases to the base fixture.
class TextureTurnsSeeThrough : public SoftwareRendererTest, public ::testing::WithParamInterface<SeeThroughCase> {};

TEST_P(TextureTurnsSeeThrough, AfterEachUpload) {
    const SeeThroughCase& c = GetParam();
    auto tex = Texture2D::Create(4, 4);
    tex->filterMode = c.point ? FilterMode::Point : FilterMode::Bilinear;
    std::vector<Color> red(16, Color(1, 0, 0, 1));
    tex->SetPixels(red);
    tex->Apply();
    auto* sr = GameObject::Create("Tex")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create("tex", tex, {0, 0, 4, 4}, {0.5f, 0.5f}, 1.f);  // 4 x 4 units
    sr->color = Color(1, 1, 1, c.tintAlpha);
    auto expect = [&](float texAlpha) {
        // Blends over the background: a half-clear texel with a half-clear tint gives a = 0.25 and
        // the colour (79, 30, 45). The 0.5 added below rounds to the nearest level.
        const float a = texAlpha * c.tintAlpha;
        return Color32{static_cast<uint8_t>(255 * a + kBg.r * (1 - a) + 0.5f),
                       static_cast<uint8_t>(kBg.g * (1 - a) + 0.5f), static_cast<uint8_t>(kBg.b * (1 - a) + 0.5f),
                       255};
    };
    // Draws the opaque texture first, so whatever the renderer notes about it is in place before
    // the alpha changes.
    EXPECT_TRUE(Near(At(Frame(), -1.5f, -1.5f), expect(1), 2)) << Show(At(Frame(), -1.5f, -1.5f));
    // From opaque to clear, to half, and back to opaque, through the same texture object, so a
    // stale note would show in either direction.
    for (float alpha : {0.f, 0.5f, 1.f}) {
        SCOPED_TRACE(alpha);
        for (Color& t : red) t.a = alpha;
        tex->SetPixels(red);
        tex->Apply();
        const Color32 got = At(Frame(), -1.5f, -1.5f);
        EXPECT_TRUE(Near(got, expect(alpha), 2)) << Show(got) << " want " << Show(expect(alpha));
    }
}

INSTANTIATE_TEST_SUITE_P(Textures, TextureTurnsSeeThrough,
                         ::testing::Values(SeeThroughCase{"White", 1, false}, SeeThroughCase{"Faded", 0.5f, false},
                                           SeeThroughCase{"FadedPoint", 0.5f, true},
                                           SeeThroughCase{"AlmostGone", 0.01f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoftwareRendererTest, SlicedSpritesKeepTheirBordersAtAnySize) {
    // 8 x 8 texels: a 2-texel red frame around white.
    auto tex = Texture2D::Create(8, 8);
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tex->SetPixel(x, y, (x < 2 || y < 2 || x > 5 || y > 5) ? Color(1, 0, 0) : Color(1, 1, 1));
    tex->Apply();
    auto sprite = Sprite::Create("frame", tex, {0, 0, 8, 8}, {0.5f, 0.5f}, 8.f);  // one unit
    sprite->border = {2, 2, 2, 2};
    auto* go = GameObject::Create("Frame");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->drawMode = SpriteDrawMode::Sliced;
    // A plain stretch to 4 units would make the red frame a full unit wide, and x = -1.6 would be
    // red. Sliced, it runs from -2 to -1.75 and that point is white.
    sr->size = {4, 4};  // the border stays 2 texels = 0.25 units wide
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(At(f, -1.9f, 0), {255, 0, 0, 255})) << Show(At(f, -1.9f, 0));
    EXPECT_TRUE(Near(At(f, -1.6f, 0), {255, 255, 255, 255})) << Show(At(f, -1.6f, 0));
    EXPECT_TRUE(Near(At(f, 0, 1.9f), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(f, 0.5f, 0.5f), {255, 255, 255, 255}));
}

TEST_F(SoftwareRendererTest, WorldSpaceCanvasesDrawThroughTheCamera) {
    Canvas* canvas = Canvas::Create("World UI", RenderMode::WorldSpace);
    canvas->worldCamera = cam;
    canvas->transform()->localScale = {0.01f, 0.01f, 0.01f};  // 100 canvas units to a world unit
    RectTransform* rt = RectTransform::Create("Badge", canvas);
    // 100 canvas units at a scale of 0.01 are one world unit, so the badge, moved to (1, 1) below,
    // runs from 0.5 to 1.5 in x and 1.7 lies outside.
    rt->SetSizeDelta({100, 100});
    rt->gameObject()->AddComponent<Image>()->color = Color(0, 1, 0);
    canvas->transform()->SetPosition({1, 1, 0});
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(At(f, 1, 1), {0, 255, 0, 255})) << Show(At(f, 1, 1));
    EXPECT_TRUE(Near(At(f, 1.7f, 1), kBg));
    EXPECT_TRUE(Near(At(f, 0, 0), kBg));
}

TEST_F(SoftwareRendererTest, SkinnedMeshesDrawWithTheirBlendShapes) {
    // A copy, so the blend shape is not added to the built-in quad itself.
    auto mesh = std::make_shared<Mesh>(*PrimitiveMeshes::Quad());
    // Each vertex moves by the same 2 units, so the full weight of 100 slides the quad without
    // changing its form, and its old place at the origin must be empty.
    std::vector<Vector3> shift(mesh->vertices.size(), Vector3(2, 0, 0));
    mesh->AddBlendShapeFrame("Slide", 100, shift);
    auto* go = GameObject::Create("Blob");
    auto* sk = go->AddComponent<SkinnedMeshRenderer>();
    sk->sharedMesh = mesh;
    sk->SetMaterial(Material::Create("Unlit/Color", Color(1, 0, 1)));
    EXPECT_TRUE(Near(At(Frame(), 0, 0), {255, 0, 255, 255}));
    sk->SetBlendShapeWeight(0, 100);
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(At(f, 0, 0), kBg));
    EXPECT_TRUE(Near(At(f, 2, 0), {255, 0, 255, 255})) << Show(At(f, 2, 0));
}

TEST_F(SoftwareRendererTest, SpriteMasksShowSpritesInsideOrOutside) {
    auto* maskGo = GameObject::Create("Mask");
    maskGo->AddComponent<SpriteMask>()->sprite = ArtCatalogue::Get("circle_white_200");  // radius 1
    // The square runs from y = 0 to 4 and the circle reaches up to y = 1, so 0.5 lies in both and
    // 3.5 in the square alone.
    auto* in = AddSprite("rect_red_400", {0, 2, 0});                                     // 4 x 4 units, centred 2 up
    in->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    const FrameBuffer& f = Frame();
    EXPECT_GT(At(f, 0, 0.5f).r, 200);        // inside the circle
    EXPECT_TRUE(Near(At(f, 0, 3.5f), kBg));  // outside
    in->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    const FrameBuffer& g = Frame();
    EXPECT_TRUE(Near(At(g, 0, 0.5f), kBg));
    EXPECT_GT(At(g, 0, 3.5f).r, 200);
}

TEST_F(SoftwareRendererTest, ImageEffectSeesTheFrameBottomRowFirst) {
    AddSprite("rect_white_2000x500", {0, -3, 0});  // a band over the bottom of the view
    int calls = 0;
    cam->imageEffect = [&](unsigned char* rgba, int w, int h) {
        ++calls;
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        // Row 120 counted from the bottom is y = -2.5, inside the band from -5.5 to -0.5. Counted
        // from the top it would be y = 2.5, where the red is the background's 20.
        EXPECT_EQ(rgba[(kH / 4 * w + w / 2) * 4], 255);       // a quarter up: the band
        for (int i = 0; i < w * h; ++i) rgba[i * 4 + 1] = 0;  // drop green
    };
    const FrameBuffer& f = Frame();
    EXPECT_EQ(calls, 1);
    // The callback wrote into the buffer it was given, and the change must reach the frame.
    EXPECT_EQ(At(f, 0, -3).g, 0);
    EXPECT_EQ(At(f, 0, -3).r, 255);
}

// Adds a canvas to the base fixture. UI positions are in full screen pixels, 1080 x 1920, while
// the frame has a quarter of that in each direction.
class SoftwareRendererUi : public SoftwareRendererTest {
protected:
    void SetUp() override {
        SoftwareRendererTest::SetUp();
        canvas = Canvas::Create("Canvas");
    }
    // An image of w x h screen pixels centred at screen pixel (x, y).
    Image* Box(Component* parent, float x, float y, float w, float h, Color c) {
        RectTransform* rt = RectTransform::Create("Box", parent);
        // The box is anchored at its parent's lower left corner, so that corner is taken off: a
        // child at (540, 1500) in a 400 x 100 parent with the same centre gets (200, 50).
        if (auto* p = rt->parentRect()) {
            Vector3 corners[4];
            p->GetWorldCorners(corners);
            x -= corners[0].x;
            y -= corners[0].y;
        }
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->color = c;
        return img;
    }
    Color32 Screen(const FrameBuffer& f, float x, float y) {
        // Full screen pixels to frame pixels: (540, 960) becomes the centre, (135, 240).
        return f.ScreenPixel(static_cast<int>(x / 4), static_cast<int>(y / 4));
    }
    Canvas* canvas = nullptr;
};

TEST_F(SoftwareRendererUi, OverlayImagesDrawOverSpritesWithGroupAlphaAndClipping) {
    AddSprite("rect_blue_400", {0, 0, 0});
    Box(canvas, 540, 960, 200, 200, Color(1, 0, 0));
    // This box lies below the blue sprite, whose lower edge is at screen row 576, so it fades into
    // the background colour and not into blue.
    auto* faded = Box(canvas, 540, 400, 200, 200, Color(1, 1, 1));
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A scroll view's viewport clips its content.
    auto* viewport = Box(canvas, 540, 1500, 400, 100, Color(0, 0, 0, 0));
    viewport->gameObject()->AddComponent<RectMask2D>();
    // Runs from 40 to 1040 in x and from 1350 to 1650 in y, past the viewport's 340 to 740 and
    // 1450 to 1550. So (900, 1500) and (540, 1600) are on this box but cut away.
    Box(viewport, 540, 1500, 1000, 300, Color(0, 1, 0));
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(Screen(f, 540, 960), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(Screen(f, 540, 1100), {51, 102, 230, 255}, 10)) << Show(Screen(f, 540, 1100));  // sprite
    Color32 half = Screen(f, 540, 400);
    EXPECT_NEAR(half.r, (255 + kBg.r) / 2, 3) << Show(half);
    EXPECT_TRUE(Near(Screen(f, 540, 1500), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(Screen(f, 900, 1500), kBg));  // cut by the viewport
    EXPECT_TRUE(Near(Screen(f, 540, 1600), kBg));
}

TEST_F(SoftwareRendererUi, MaskGraphicShowsOnlyWhenAsked) {
    auto* panel = Box(canvas, 540, 960, 400, 400, Color(1, 0, 0));
    auto* mask = panel->gameObject()->AddComponent<Mask>();
    Box(panel, 540, 960, 100, 100, Color(0, 0, 1));
    // (440, 960) is on the panel but left of the child, which begins at 490.
    EXPECT_TRUE(Near(Screen(Frame(), 440, 960), {255, 0, 0, 255}));
    mask->showMaskGraphic = false;
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(Screen(f, 440, 960), kBg));
    EXPECT_TRUE(Near(Screen(f, 540, 960), {0, 0, 255, 255}));  // the masked child still draws
}

TEST_F(SoftwareRendererUi, FilledImagesDrawOnlyTheFilledPart) {
    auto* bar = Box(canvas, 540, 1500, 400, 100, Color(1, 1, 1));
    bar->sprite = ArtCatalogue::Get("rect_white");
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // A quarter of the bar is 100 of its 400 pixels, from 340 to 440, so 360 is filled and 560 is
    // not.
    bar->SetFillAmount(0.25f);
    auto* dial = Box(canvas, 540, 600, 400, 400, Color(1, 1, 1));
    dial->sprite = ArtCatalogue::Get("rect_white");
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillOrigin = 2;  // top, clockwise: the first quarter is the upper right
    dial->SetFillAmount(0.25f);
    const FrameBuffer& f = Frame();
    EXPECT_TRUE(Near(Screen(f, 360, 1500), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Screen(f, 560, 1500), kBg));
    // The dial's centre is (540, 600): this point is up and to the right of it, the next two lie
    // in quarters left empty.
    EXPECT_TRUE(Near(Screen(f, 640, 700), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(Screen(f, 440, 700), kBg));
    EXPECT_TRUE(Near(Screen(f, 640, 500), kBg));
}

TEST_F(SoftwareRendererUi, TextDrawsInsideItsRectangle) {
    RectTransform* rt = RectTransform::Create("Label", canvas);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({800, 200});
    rt->SetAnchoredPosition({540, 960});
    auto* text = rt->gameObject()->AddComponent<UIText>();
    text->text = "Hello <color=#ff0000>toys</color>";
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    const FrameBuffer& f = Frame();
    int white = 0, red = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Color32 c = f.ScreenPixel(x, y);
            // The 800 x 200 rectangle around (540, 960), divided by 4: columns 35 to 234 and rows
            // 215 to 264.
            bool in = x >= 35 && x < 235 && y >= 215 && y < 265;
            if (Near(c, kBg)) continue;
            if (!in) ++outside;
            // Blended pixels at the edges of the letters may fall in neither group, so the counts
            // rest on their solid parts.
            if (c.r > 200 && c.g > 200) ++white;
            if (c.r > 200 && c.g < 60) ++red;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(renderer.stats().texts, 1);
}

TEST(TextPainterTest, RichTextAndWrapping) {
    // Known tags are taken out and affect the characters between them; <wave> is not known and
    // stays as text.
    auto chars = TextPainter::Decode("a<color=red>b</color><b>c</b><wave>", Color::White(), true);
    std::string plain;
    for (auto& c : chars) plain.push_back(static_cast<char>(c.cp));
    EXPECT_EQ(plain, "abc<wave>");
    EXPECT_EQ(chars[0].color, Color::White());
    EXPECT_NE(chars[1].color, Color::White());
    // With tags switched off the three characters of <b> count as text, so 3 + 1 = 4.
    EXPECT_EQ(TextPainter::Decode("<b>x", Color::White(), false).size(), 4u);
    auto words = TextPainter::Decode("one two three four", Color::White(), false);
    auto lines = TextPainter::Layout(words, 20, 80, false);
    EXPECT_GE(lines.size(), 2u);
    // Half a unit over the 80 allowed, for rounding.
    for (auto& l : lines) EXPECT_LE(l.width, 80.5f);
    // A width of 0 means no wrapping, so the same words stay on one line; a line break in the text
    // still splits it, as the next check shows.
    EXPECT_EQ(TextPainter::Layout(words, 20, 0, false).size(), 1u);
    EXPECT_EQ(TextPainter::Layout(TextPainter::Decode("a\nb", Color::White(), true), 20, 0, false).size(), 2u);
    // Bad UTF-8 reads as '?' instead of running past the end.
    EXPECT_EQ(TextPainter::Decode("\xE2\x82", Color::White(), true)[0].cp, static_cast<uint32_t>('?'));
}

TEST_F(SoftwareRendererTest, TextMeshAndPngScreenshot) {
    auto* go = GameObject::Create("Label");
    go->transform()->SetPosition({0, 0, 0});
    auto* tm = go->AddComponent<TextMesh>();
    tm->text = "3D";
    tm->characterSize = 0.2f;
    tm->fontSize = 40;  // 0.8 units a line
    tm->anchor = TextAnchor::MiddleCenter;
    tm->color = Color(1, 1, 0);
    const FrameBuffer& f = Frame();
    int lit = 0;
    // A window of 60 x 30 pixels around the centre. The background's green of 40 does not count as
    // lit.
    for (int y = kH / 2 - 15; y < kH / 2 + 15; ++y)
        for (int x = kW / 2 - 30; x < kW / 2 + 30; ++x) lit += f.ScreenPixel(x, y).g > 150 ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_EQ(renderer.stats().texts, 1);

    auto path = (dataDir / "shot.png").string();
    ASSERT_TRUE(renderer.SavePng(path));
    std::ifstream in(path, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG file begins with the byte 0x89 followed by these three letters, so the first byte is
    // left out.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    // The folder was not created, so the file cannot be written and SavePng must report it.
    EXPECT_FALSE(renderer.SavePng((dataDir / "missing" / "shot.png").string()));
}

// Drawn band by band on several threads, every frame is byte for byte the one drawn at once:
// meshes and the sprites behind them, masks, a dissolve, text, clipped UI, particles, lines,
// a second camera over part of the view, and a camera fold, at sizes whose bands end unevenly.
TEST_F(SoftwareRendererTest, TheFrameIsTheSameWhateverTheNumberOfThreads) {
    AddCube({0.4f, 0.3f, 0}, Color(0, 0, 1), 1.3f);
    AddCube({-1.2f, -2.6f, 0}, Color(1, 1, 0), 1.9f)->transform()->SetEulerAngles({30, 40, 10});
    const char* shapes[] = {"circle_red", "ring_green", "star_gold", "heart_pink", "rect_sky", "rounded_teal"};
    for (int i = 0; i < 24; ++i) {
        // Every third sprite lies at z = 2, behind the cubes, and the rest at z = -1, nearer to
        // the camera than the cubes' centres.
        SpriteRenderer* sr = AddSprite(shapes[i % 6], {-2.4f + 0.21f * i, 4.2f - 0.37f * i, i % 3 == 0 ? 2.f : -1.f}, i);
        sr->transform()->localScale = {0.6f + 0.1f * (i % 5), 0.6f + 0.1f * (i % 5), 1};
        sr->transform()->SetEulerAngles({0, 0, 13.f * i});
        // Every fourth sprite is see-through, so drawing overlaps in a different order would
        // change the picture.
        sr->color.a = i % 4 == 0 ? 0.6f : 1.f;
    }
    auto* maskGo = GameObject::Create("Mask");
    maskGo->transform()->SetPosition({1.5f, 1.5f, 0});
    maskGo->AddComponent<SpriteMask>()->sprite = ArtCatalogue::Get("circle_white_200");
    AddSprite("rect_red_400", {1.5f, 2.5f, 0}, 30)->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    SpriteRenderer* dissolved = AddSprite("rect_purple", {-1.5f, 1.f, 0}, 31);
    dissolved->transform()->localScale = {2.5f, 2.5f, 1};
    dissolved->SetSharedMaterial(Material::Create(std::string(kShaderDissolve)));
    MaterialPropertyBlock level;
    level.SetFloat("_Level", 0.4f);
    dissolved->SetPropertyBlock(level);
    auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-2.5f, -4, 0}, {0, -1, 0}, {2.5f, -4.5f, 0}});
    line->startWidth = line->endWidth = 0.35f;
    auto* ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    ps->main.startSpeed = 2.f;
    ps->main.startSize = 0.3f;
    ps->main.loop = false;
    ps->emission.rateOverTime = 0.f;
    ps->emission.SetBursts({ParticleSystem::Burst(0, 40)});
    auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
    tm->text = "Bands\nof rows";
    tm->characterSize = 0.3f;
    tm->fontSize = 40;
    tm->anchor = TextAnchor::MiddleCenter;
    Canvas* canvas = Canvas::Create("Canvas");
    RectTransform* panel = RectTransform::Create("Panel", canvas);
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetSizeDelta({700, 500});
    panel->SetAnchoredPosition({540, 700});
    panel->gameObject()->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
    panel->gameObject()->AddComponent<RectMask2D>();
    RectTransform* words = RectTransform::Create("Words", panel);
    words->SetAnchors({0, 0}, {0, 0});
    // Larger than the 700 x 500 panel and centred in it, so the rectangle mask has text to cut on
    // its sides.
    words->SetSizeDelta({900, 700});
    words->SetAnchoredPosition({350, 250});
    auto* text = words->gameObject()->AddComponent<UIText>();
    text->text = "A long line of words that wraps over the panel and is cut by its edges";
    text->fontSize = 90;
    text->color = Color(0, 0, 0);
    auto* go = GameObject::Create("Second Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* second = go->AddComponent<Camera>();
    second->orthographic = true;
    second->depth = 1;
    second->rect = {0.1f, 0.15f, 0.5f, 0.4f};
    second->backgroundColor = Color(0.3f, 0.1f, 0.1f);
    // The engine is stepped here and not again in the loop, so the renderers of all cases draw the
    // same moment; particles that moved between two pictures would make them differ.
    StepFrames(2);

    auto fold = Material::Create(std::string(kShaderKaleidoscope));
    // 1.3 radians do not go evenly into a full turn, so the segments do not close up.
    fold->SetFloat("_Divisor", 1.3f);
    fold->SetFloat("_Roll", 0.4f);
    struct Case {
        int width, height, threads;
        bool folded;
    };
    for (Case c : {Case{kW, kH, 2, false}, Case{kW, kH, 7, false}, Case{301, 517, 3, false},
                   Case{301, 517, 8, false}, Case{kW, kH, 5, true}, Case{301, 517, 4, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.threads << " threads"
                                        << (c.folded ? ", folded" : ""));
        // Set on the second camera, so the fold works within a part of the frame and not on the
        // whole.
        second->imageEffectMaterial = c.folded ? fold : nullptr;
        // New renderers for each case, so neither draws on state left from another size.
        SoftwareRenderer once(c.width, c.height), banded(c.width, c.height);
        // One thread gives the reference picture.
        once.SetThreads(1);
        banded.SetThreads(c.threads);
        const FrameBuffer& a = once.Render();
        const FrameBuffer& b = banded.Render();
        // The sizes come first, since the loop reads both buffers with the same index.
        ASSERT_EQ(a.pitch() * a.height(), b.pitch() * b.height());
        size_t wrong = 0, first = 0;
        for (size_t i = 0; i < a.pitch() * static_cast<size_t>(a.height()); ++i)
            if (a.data()[i] != b.data()[i] && wrong++ == 0) first = i;
        // first is an offset in bytes: divided by the pitch it gives the row, and the rest divided
        // by 4 gives the column.
        EXPECT_EQ(wrong, 0u) << "first at row " << first / a.pitch() << ", column " << first % a.pitch() / 4;
        // Drawn again (kept state from the first frame) it stays the same.
        const FrameBuffer& b2 = banded.Render();
        // a is still the reference picture, as its renderer has not drawn again.
        EXPECT_EQ(std::memcmp(a.data(), b2.data(), a.pitch() * a.height()), 0);
    }
}
