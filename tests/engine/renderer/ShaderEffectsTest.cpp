/*
 * Sends known pictures through the kaleidoscope, dissolve and mask stroke effects and checks the
 * pixels that come out. The first half calls the kaleidoscope directly on byte buffers: once on
 * four coloured quadrants, looked up by angle, and once on noise, compared with a calculation for
 * each pixel. The second half builds small scenes, steps the engine one frame and reads the
 * software renderer's picture, so materials, property blocks, masks and camera effects work
 * together as they do in a scene. The last tests ask the effect registry which passes it knows and
 * which part of a picture a fold reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kPi = Mathf::PI;

// ---- the kaleidoscope's fold, on a picture of four coloured quadrants ----

constexpr int kW = 64, kH = 96;
enum Quad { A, B, C, D };  // top right, top left, bottom left, bottom right (y up)
// Indexed by Quad, so the order must follow the enum.
const std::array<Color32, 4> kQuad{Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}, Color32{0, 0, 255, 255},
                                   Color32{255, 255, 0, 255}};

// Builds the picture with row 0 at the bottom: y from 48 up counts as top, so the angles in QuadAt
// turn counterclockwise as on ordinary axes.
std::vector<uint8_t> Quadrants() {
    std::vector<uint8_t> px(kW * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool right = x >= kW / 2, top = y >= kH / 2;
            Color32 c = kQuad[top ? (right ? A : B) : (right ? D : C)];
            uint8_t* p = &px[(y * kW + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return px;
}

// The quadrant whose colour lies at angle deg, a quarter of the width out from the centre.
int QuadAt(const std::vector<uint8_t>& px, float deg) {
    // The radius is 16 pixels, so 45 degrees reads pixel (43, 59), which in the unfolded picture
    // is A. The four angles the tests use point through the middle of a quadrant, well away from
    // its borders.
    float r = kW * 0.25f, a = deg * Mathf::Deg2Rad;
    int x = static_cast<int>(kW / 2 + r * std::cos(a)), y = static_cast<int>(kH / 2 + r * std::sin(a));
    const uint8_t* p = &px[(y * kW + x) * 4];
    for (int q = 0; q < 4; ++q)
        if (p[0] == kQuad[q].r && p[1] == kQuad[q].g && p[2] == kQuad[q].b) return q;
    // A colour outside the table gives -1, which no expected entry contains, so the comparison
    // fails.
    return -1;
}

struct FoldCase {
    const char* name;
    // In radians. The divisor is the angle one segment spans, so kPi makes two segments.
    float divisor, offset, roll;
    bool symmetry;
    std::array<int, 4> seen;  // the source quadrant shown at 45, 135, 225 and 315 degrees
};

class FoldTable : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldTable, FoldsTheKnownPicture) {
    const FoldCase& c = GetParam();
    Material m{std::string(kShaderKaleidoscope)};
    m.SetFloat("_Divisor", c.divisor);
    m.SetFloat("_Offset", c.offset);
    m.SetFloat("_Roll", c.roll);
    if (c.symmetry) m.EnableKeyword("SYMMETRY_ON");
    // The output starts at zero, a colour no quadrant has, so a pixel the pass leaves unwritten
    // reads as -1.
    std::vector<uint8_t> src = Quadrants(), dst(src.size(), 0);
    ShaderEffects::Kaleidoscope(m, src.data(), dst.data(), kW, kH);
    std::array<int, 4> seen{QuadAt(dst, 45), QuadAt(dst, 135), QuadAt(dst, 225), QuadAt(dst, 315)};
    EXPECT_EQ(seen, c.seen);
}

// Traced for two segments: 225 degrees is -135 to atan2, which falls in segment -1, and turning it
// by 180 brings it to 45, so A shows. Mirrored, segment -1 is flipped top to bottom instead and
// 225 shows 135, which is B. An offset of kPi adds 180 to the angle read, so 45 shows C.
INSTANTIATE_TEST_SUITE_P(
    Kaleidoscope, FoldTable,
    ::testing::Values(FoldCase{"OneSegmentIsThePictureUnfolded", 2 * kPi, 0, 0, false, {A, B, C, D}},
                      FoldCase{"OneSegmentWithSymmetryToo", 2 * kPi, 0, 0, true, {A, B, C, D}},
                      FoldCase{"NoDivisorCountsAsOneSegment", 0, 0, 0, false, {A, B, C, D}},
                      FoldCase{"TwoSegmentsRepeatTheTopHalf", kPi, 0, 0, false, {A, B, A, B}},
                      FoldCase{"TwoSegmentsMirrored", kPi, 0, 0, true, {A, B, B, A}},
                      FoldCase{"RollTurnsTheFold", kPi, 0, kPi / 2, false, {B, A, B, A}},
                      FoldCase{"RollTurnsTheMirroredFold", kPi, 0, kPi / 2, true, {A, A, B, B}},
                      FoldCase{"OffsetTurnsThePictureUnderIt", 2 * kPi, kPi, 0, false, {C, D, A, B}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every pixel of a noisy picture against the fold worked out pixel by pixel with the exact
// angle: pixels within a hair of a segment's edge may fall either side, all others match.
struct ExactFoldCase {
    const char* name;
    int width, height;
    float divisor, offset, roll;
    bool symmetry;
};

class ExactFold : public ::testing::TestWithParam<ExactFoldCase> {};

// Works out the source pixel from the segment an output pixel lies in and compares all four bytes.
// Both branches below land in the same source wedge, from offset to offset + divisor: a segment is
// turned onto it, or reflected onto it when symmetry is on and its number is odd.
TEST_P(ExactFold, EveryPixelShowsWhereItsSegmentFoldsIt) {
    const ExactFoldCase& c = GetParam();
    Material m{std::string(kShaderKaleidoscope)};
    m.SetFloat("_Divisor", c.divisor);
    m.SetFloat("_Offset", c.offset);
    m.SetFloat("_Roll", c.roll);
    if (c.symmetry) m.EnableKeyword("SYMMETRY_ON");
    std::vector<uint8_t> src(static_cast<size_t>(c.width) * c.height * 4), dst(src.size(), 0);
    uint32_t h = 12345;
    // The fixed seed gives the same noise on each run. The top byte is used because the low bits
    // of such a sequence modulo 2^32 repeat after a few steps; with good noise a read from the
    // wrong pixel is likely to show.
    for (uint8_t& b : src) b = static_cast<uint8_t>((h = h * 1664525u + 1013904223u) >> 24);
    ShaderEffects::Kaleidoscope(m, src.data(), dst.data(), c.width, c.height);
    const float cx = c.width * 0.5f, cy = c.height * 0.5f;
    int checked = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // Measured from the pixel's centre: with a width of 720 the first column lies at
            // -359.5. With the odd size 333 x 517 one pixel lies exactly at the centre, where
            // atan2(0, 0) gives 0.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const double q = (std::atan2(static_cast<double>(dy), static_cast<double>(dx)) - c.roll) / c.divisor;
            // floor and not truncation, so an angle just below the roll falls in segment -1
            // instead of segment 0.
            const double k = std::floor(q);
            // q - k is the position within the segment, from 0 to 1. Within 0.0001 of either end,
            // rounding in the pass could pick the neighbouring segment.
            if (q - k < 1e-4 || k + 1 - q < 1e-4) continue;  // on an edge
            float xx, xy, yx, yy;
            // The low bit tells odd from even for negative numbers too: -1 & 1 is 1.
            if (c.symmetry && (static_cast<long>(k) & 1)) {
                // A reflection sends angle a to phi - a. For a = roll + (k + f) * divisor that is
                // offset + (1 - f) * divisor, so the segment runs backwards and meets its
                // neighbours without a seam.
                const float phi = static_cast<float>(k + 1) * c.divisor + c.roll + c.offset;
                xx = std::cos(phi), xy = std::sin(phi), yx = std::sin(phi), yy = -std::cos(phi);
            } else {
                // A turn sends a to a + theta, which for the same a is offset + f * divisor.
                const float theta = c.offset - c.roll - static_cast<float>(k) * c.divisor;
                xx = std::cos(theta), xy = -std::sin(theta), yx = std::sin(theta), yy = std::cos(theta);
            }
            // Turning a tall picture reaches past its sides: a corner of 720 x 1280 is about 734
            // pixels from the centre, but the side is 360 away. The clamp repeats the border
            // pixels there.
            const int sx = std::clamp(static_cast<int>(cx + xx * dx + xy * dy), 0, c.width - 1);
            const int sy = std::clamp(static_cast<int>(cy + yx * dx + yy * dy), 0, c.height - 1);
            const size_t at = (static_cast<size_t>(y) * c.width + x) * 4, from = (static_cast<size_t>(sy) * c.width + sx) * 4;
            ASSERT_EQ(std::memcmp(&dst[at], &src[from], 4), 0) << "pixel " << x << ", " << y;
            ++checked;
        }
    // Keeps the test from passing by skipping: more than nine tenths of the pixels must have been
    // compared.
    EXPECT_GT(checked, c.width * c.height * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Kaleidoscope, ExactFold,
    ::testing::Values(ExactFoldCase{"PhoneSixMirrored", 720, 1280, kPi / 3, 0.7f, 2.1f, true},
                      ExactFoldCase{"PhoneSixTurned", 720, 1280, kPi / 3, 5.9f, 0.3f, false},
                      ExactFoldCase{"OddSizeFive", 333, 517, 2 * kPi / 5, 1.2f, -4.f, true},
                      ExactFoldCase{"NarrowSegments", 200, 300, 2 * kPi / 40, 0.f, 0.05f, false},
                      ExactFoldCase{"ThreeWide", 640, 360, 2 * kPi / 3, -2.5f, 6.2f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- effects in rendered frames ----

// A quarter of the phone screen: 48 pixels per world unit, the origin at pixel (135, 240).
constexpr int kFw = 270, kFh = 480;
constexpr float kPx = 48.f;
const Color32 kBg{20, 40, 60, 255};

// Scene fixture with one orthographic camera at z = -10 and a small renderer. Tests add sprites or
// strokes and then call Frame, which steps the engine once before drawing, so changes made since
// the last call are in the picture.
class EffectFrames : public testsupport::EngineTest {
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
    // The art name is both the object's name and the key of its picture. A number in it is the
    // size in hundredths of a unit, so rect_red_300 is 3 units wide.
    SpriteRenderer* Sprite(const std::string& art, Vector3 pos, int order = 0) {
        auto* go = GameObject::Create(art);
        go->transform()->SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = ArtCatalogue::Get(art);
        sr->sortingOrder = order;
        return sr;
    }
    LineRenderer* Stroke(Vector3 a, Vector3 b, std::shared_ptr<Material> m) {
        auto* lr = GameObject::Create("stroke")->AddComponent<LineRenderer>();
        lr->SetPositions({a, b});
        // 0.5 units are 24 pixels of the frame.
        lr->startWidth = lr->endWidth = 0.5f;
        lr->SetSharedMaterial(std::move(m));
        return lr;
    }
    // Returns a reference, so callers copy what they need, as Red does, before asking for the next
    // frame.
    const FrameBuffer& Frame() {
        StepFrames(1);
        return renderer.Render();
    }
    // Pixels of the frame that are red (the picture under test).
    static std::vector<bool> Red(const FrameBuffer& f) {
        std::vector<bool> out(static_cast<size_t>(f.width() * f.height()));
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                Color32 c = f.ScreenPixel(x, y);
                // The red art, about (230, 51, 51), passes these limits, while the background with
                // its red of 20 does not.
                out[static_cast<size_t>(y * f.width() + x)] = c.r > 200 && c.g < 60 && c.b < 60;
            }
        return out;
    }
    static int Count(const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); }

    Camera* cam = nullptr;
    SoftwareRenderer renderer{kFw, kFh};
};

TEST_F(EffectFrames, DissolveLosesItsLevelOfTheSpriteInAFixedPattern) {
    auto dissolve = Material::Create(std::string(kShaderDissolve));
    SpriteRenderer* sr = Sprite("rect_red_300", {0, 0, 0});  // 3 x 3 units: 144 x 144 pixels
    const int whole = Count(Red(Frame()));
    // 3 units at 48 pixels make 144, so about 20736 pixels are expected, with some slack at the
    // borders. The shares below are taken of the measured count, not of this product.
    ASSERT_NEAR(whole, 144 * 144, 300);
    sr->SetSharedMaterial(dissolve);

    struct Level {
        float level;
        float lo, hi;  // share of the sprite left
    };
    std::vector<std::vector<bool>> kept;
    // The levels must rise, since the check after the loop compares each picture with the one
    // before it. Level 0.3 should leave about 0.7 of the sprite, hence the range 0.55 to 0.85.
    for (Level c : {Level{0, 1, 1}, Level{0.3f, 0.55f, 0.85f}, Level{0.5f, 0.35f, 0.65f}, Level{0.7f, 0.15f, 0.45f},
                    Level{1, 0, 0}}) {
        MaterialPropertyBlock block;
        block.SetFloat("_Level", c.level);
        sr->SetPropertyBlock(block);
        kept.push_back(Red(Frame()));
        float share = static_cast<float>(Count(kept.back())) / whole;
        EXPECT_GE(share, c.lo - 1e-3f) << "level " << c.level;
        EXPECT_LE(share, c.hi + 1e-3f) << "level " << c.level;
        // Frame steps the engine again, so a pattern that moved with time would fail here.
        EXPECT_EQ(Red(Frame()), kept.back()) << "the pattern holds still";
    }
    // A higher level only takes pixels away.
    for (size_t k = 1; k < kept.size(); ++k)
        for (size_t i = 0; i < kept[k].size(); ++i) ASSERT_TRUE(!kept[k][i] || kept[k - 1][i]);
    EXPECT_EQ(renderer.stats().effects, 1);
}

TEST_F(EffectFrames, EachSpriteDissolvesByItsOwnBlockOverTheSharedMaterial) {
    auto dissolve = Material::Create(std::string(kShaderDissolve));
    // Level 1 hides a sprite entirely, so the right one can appear only if the 0 in its block wins
    // over the material.
    dissolve->SetFloat("_Level", 1);
    SpriteRenderer* left = Sprite("rect_red_200", {-1.5f, 0, 0});
    SpriteRenderer* right = Sprite("rect_red_200", {1.5f, 0, 0});
    left->SetSharedMaterial(dissolve);
    right->SetSharedMaterial(dissolve);
    MaterialPropertyBlock whole;
    whole.SetFloat("_Level", 0);
    right->SetPropertyBlock(whole);
    std::vector<bool> red = Red(Frame());
    // World point to pixel, with rows from the bottom: (-1.5, 0) is x = 135 - 72 = 63 and y = 240.
    auto at = [&](float wx, float wy) {
        return red[static_cast<size_t>(static_cast<int>(kFh / 2 + wy * kPx) * kFw +
                                       static_cast<int>(kFw / 2 + wx * kPx))];
    };
    EXPECT_FALSE(at(-1.5f, 0));                        // the material's level: gone
    EXPECT_TRUE(at(1.5f, 0));                          // its own block: whole
    EXPECT_FLOAT_EQ(dissolve->GetFloat("_Level"), 1);  // the shared material is left as it was
}

TEST_F(EffectFrames, AMaskStrokeUncoversExactlyThePixelsTheLineWouldCover) {
    // The same two strokes drawn as plain white lines mark the pixels they cover.
    auto plain = Material::Create("Sprites/Default");
    // The two strokes cross, so pixels covered twice are part of the comparison.
    LineRenderer* s1 = Stroke({-2, -1, 0}, {2, 0.5f, 0}, plain);
    LineRenderer* s2 = Stroke({-1, 2, 0}, {0.5f, -3, 0}, plain);
    const FrameBuffer& f = Frame();
    std::vector<bool> covered(static_cast<size_t>(kFw * kFh));
    for (int y = 0; y < kFh; ++y)
        for (int x = 0; x < kFw; ++x) covered[static_cast<size_t>(y * kFw + x)] = f.ScreenPixel(x, y).r > 200;
    // Without this, the equality further down could hold for two empty pictures.
    ASSERT_GT(Count(covered), 1000);

    // As mask strokes they draw nothing themselves and show the picture beneath only there.
    auto scratch = Material::Create(std::string(kShaderMaskStroke));
    s1->SetSharedMaterial(scratch);
    s2->SetSharedMaterial(scratch);
    EXPECT_EQ(Count(Red(Frame())), 0);
    EXPECT_EQ(renderer.stats().lines, 0);
    SpriteRenderer* picture = Sprite("rect_red_2000", {0, 0, 0});
    picture->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    // The picture is 20 units wide and overfills the view, so what is seen of it is the mask
    // alone.
    EXPECT_EQ(Red(Frame()), covered);
    // One for each of the two mask strokes.
    EXPECT_EQ(renderer.stats().effects, 2);

    // And a cover that hides outside the mask is wiped away along them.
    picture->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    std::vector<bool> cover = Red(Frame());
    for (size_t i = 0; i < cover.size(); ++i) ASSERT_NE(cover[i], covered[i]) << "pixel " << i;
}

TEST_F(EffectFrames, CameraEffectMaterialFoldsTheFrame) {
    // Red over the top half of the view only.
    Sprite("rect_red_2000x500", {0, 2.5f, 0});
    auto fold = Material::Create(std::string(kShaderKaleidoscope));
    // Two segments: the point (-40, -40) from the centre is at -135 degrees, in segment -1, and
    // reads (40, 40), which is red.
    fold->SetFloat("_Divisor", kPi);
    cam->imageEffectMaterial = fold;
    std::vector<bool> red = Red(Frame());
    EXPECT_EQ(renderer.stats().effects, 1);
    auto at = [&](int x, int y) { return red[static_cast<size_t>(y * kFw + x)]; };
    EXPECT_TRUE(at(kFw / 2 + 40, kFh / 2 + 40));
    EXPECT_TRUE(at(kFw / 2 - 40, kFh / 2 - 40));  // the bottom half repeats the top
    // Changed on the material the camera already holds; the next frame must follow it.
    fold->SetFloat("_Divisor", 2 * kPi);
    red = Red(Frame());
    EXPECT_FALSE(at(kFw / 2 - 40, kFh / 2 - 40));
    cam->imageEffectMaterial = Material::Create("Unknown/Shader");  // no pass: the frame as drawn
    red = Red(Frame());
    EXPECT_TRUE(at(kFw / 2 + 40, kFh / 2 + 40));
    EXPECT_EQ(renderer.stats().effects, 0);
}

// The built-in fold lets the camera draw only the wedge it reads; the same fold under
// another name draws everything first. Both frames must agree (to a level, where a clipped
// span starts its steps elsewhere), however the fold turns.
struct WedgeCase {
    const char* name;
    float divisor, offset, roll;
    bool symmetry;
};

// Joins the scene fixture to the table of wedge cases.
class FoldWedge : public EffectFrames, public ::testing::WithParamInterface<WedgeCase> {};

TEST_P(FoldWedge, DrawingOnlyTheWedgeReadGivesTheSameFrame) {
    const WedgeCase& c = GetParam();
    // Something different everywhere: turned pictures of many colours over the whole view.
    const char* kArt[] = {"rect_red_300", "circle_sky_200", "star_gold_250", "heart_pink_200", "ring_green_300"};
    // Five columns and eight rows, since i / 5 is an integer division: x runs from -2.6 to 2.6 and
    // y from -4.5 to 4.6. No two sprites share the order i, so overlaps come out the same in both
    // frames.
    for (int i = 0; i < 40; ++i) {
        SpriteRenderer* sr = Sprite(kArt[i % 5], {-2.6f + (i % 5) * 1.3f, -4.5f + (i / 5) * 1.3f, 0}, i);
        sr->transform()->SetEulerAngles({0, 0, 17.f * i});
    }
    ShaderEffects::RegisterImagePass("Test/FoldEverywhere", [](const Material& m, const uint8_t* s, uint8_t* d,
                                                                int w, int h) { ShaderEffects::Kaleidoscope(m, s, d, w, h); });
    auto frameWith = [&](const std::string& shader) {
        auto fold = Material::Create(shader);
        fold->SetFloat("_Divisor", c.divisor);
        fold->SetFloat("_Offset", c.offset);
        fold->SetFloat("_Roll", c.roll);
        if (c.symmetry) fold->EnableKeyword("SYMMETRY_ON");
        cam->imageEffectMaterial = fold;
        const FrameBuffer& f = Frame();
        // Copied out, since the second call draws with the same renderer.
        return std::vector<uint8_t>(f.data(), f.data() + static_cast<size_t>(f.width()) * f.height() * 4);
    };
    const std::vector<uint8_t> whole = frameWith("Test/FoldEverywhere");
    const std::vector<uint8_t> wedge = frameWith(std::string(kShaderKaleidoscope));
    ASSERT_EQ(whole.size(), wedge.size());
    for (size_t i = 0; i < whole.size(); ++i)
        ASSERT_LE(std::abs(whole[i] - wedge[i]), 1) << "pixel " << i / 4 << " channel " << i % 4;
    int x0, y0, x1, y1;
    // The camera still holds the built-in fold, because that was the last one set. The corners are
    // read only when a part is reported.
    const bool part = ShaderEffects::SourceRect(*cam->imageEffectMaterial, kFw, kFh, x0, y0, x1, y1);
    EXPECT_EQ(part, c.divisor < 2 * kPi);  // one segment turned reads all around
    // Segments of 60 degrees or less must spare more than a quarter of the frame; for wider ones
    // no limit is set, as their box may span nearly all of it.
    if (part && c.divisor <= kPi / 3)
        EXPECT_LT(static_cast<long>(x1 - x0) * (y1 - y0), static_cast<long>(kFw) * kFh * 3 / 4);
}

// The wedge read runs from offset to offset + divisor. WedgeAcrossTheLeft takes 2.8 to 3.59 and
// crosses pi, where atan2 jumps to -pi; WedgeAcrossTheBottom takes -1.8 to -1.17 and crosses
// straight down at -1.57; WedgeAcrossTheRight takes -0.5 to 0.55 and crosses 0.
INSTANTIATE_TEST_SUITE_P(
    Kaleidoscope, FoldWedge,
    ::testing::Values(WedgeCase{"SixMirrored", kPi / 3, 0.4f, 1.1f, true}, WedgeCase{"SixTurned", kPi / 3, 2.9f, -0.7f, false},
                      WedgeCase{"WedgeAcrossTheLeft", kPi / 4, 2.8f, 0.2f, true},
                      WedgeCase{"WedgeAcrossTheBottom", kPi / 5, -1.8f, 3.0f, false},
                      WedgeCase{"WedgeAcrossTheRight", kPi / 3, -0.5f, 0, true},
                      WedgeCase{"ThinWedges", 2 * kPi / 50, 5.5f, 12.f, true},
                      WedgeCase{"TwoHalves", kPi, 0.3f, 0.8f, false},
                      WedgeCase{"WideWedge", 1.5f * kPi, -2.f, 0.5f, true},
                      WedgeCase{"OneSegmentTurned", 2 * kPi, 1.f, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// SourceRect answers false when no smaller part can be named, both for a fold of one segment and
// for a shader it does not know.
TEST(ShaderEffectsRegistry, OnlyTheBuiltInFoldSaysWhatItReads) {
    Material fold{std::string(kShaderKaleidoscope)};
    fold.SetFloat("_Divisor", kPi / 3);
    int x0, y0, x1, y1;
    EXPECT_TRUE(ShaderEffects::SourceRect(fold, 100, 100, x0, y0, x1, y1));
    fold.SetFloat("_Divisor", 2 * kPi);  // one segment: the whole picture
    EXPECT_FALSE(ShaderEffects::SourceRect(fold, 100, 100, x0, y0, x1, y1));
    EXPECT_FALSE(ShaderEffects::SourceRect(Material("Test/Unknown"), 100, 100, x0, y0, x1, y1));
}

TEST(ShaderEffectsRegistry, ImagePassesAreRegisteredByShaderName) {
    int calls = 0;
    // Counts its runs and inverts the bytes, alpha included.
    ShaderEffects::RegisterImagePass("Test/Invert", [&](const Material&, const uint8_t* s, uint8_t* d, int w, int h) {
        ++calls;
        for (int i = 0; i < w * h * 4; ++i) d[i] = static_cast<uint8_t>(255 - s[i]);
    });
    // The lookup gives a pointer, null for a name without a pass, so it is checked before the
    // call.
    const ShaderEffects::ImagePass* pass = ShaderEffects::FindImagePass("Test/Invert");
    ASSERT_NE(pass, nullptr);
    uint8_t s[4] = {0, 10, 255, 255}, d[4] = {};
    (*pass)(Material("Test/Invert"), s, d, 1, 1);
    EXPECT_EQ(calls, 1);
    // 255 - 10, the second byte of the one pixel passed in.
    EXPECT_EQ(d[1], 245);
    EXPECT_EQ(ShaderEffects::FindImagePass("Test/Nothing"), nullptr);
    EXPECT_NE(ShaderEffects::FindImagePass(std::string(kShaderKaleidoscope)), nullptr);
}

}  // namespace
