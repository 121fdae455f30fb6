/*
 * Covers reading and writing texels on the CPU side of a texture and how often the changes are
 * uploaded. Block writes and reads are run for both an 8-bit and a float format, against a table
 * of rectangles that lie inside, across or beyond the edges. The remaining tests check refused
 * input, rounding, filtering between texels and the upload. Changed texels are uploaded only after
 * Apply, and then when the frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

struct BlockCase {
    const char* name;
    int x, y, w, h;
};

// A 4 x 4 texture and blocks crossing each edge and corner, outside it, and odd sizes.
const BlockCase kBlocks[] = {
    {"inside", 1, 1, 2, 2},           {"left edge", -1, 1, 2, 2},  {"right edge", 3, 1, 2, 2},
    {"bottom edge", 1, -1, 2, 2},     {"top edge", 1, 3, 2, 2},    {"bottom left", -1, -1, 2, 2},
    {"bottom right", 3, -1, 2, 2},    {"top left", -1, 3, 2, 2},   {"top right", 3, 3, 2, 2},
    {"covers all", -2, -2, 8, 8},     {"right of it", 4, 0, 3, 3}, {"above it", 0, 4, 2, 2},
    {"far below left", -9, -9, 3, 3}, {"wide row", -3, 2, 10, 1},  {"zero size", 1, 1, 0, 0},
};

// Distinct colours that survive 8 bits exactly.
Color Marker(int i) { return Color(static_cast<float>(i + 1) / 255.f, 0.2f, 0.6f, 1.f); }

class TextureBlocks : public ::testing::TestWithParam<TextureFormat> {};

TEST_P(TextureBlocks, BlockWritesAreClippedAtEveryEdge) {
    const Color bg(0, 0, 0, 1);
    for (const auto& c : kBlocks) {
        SCOPED_TRACE(c.name);
        Texture2D tex(4, 4, GetParam());
        tex.SetPixels(std::vector<Color>(16, bg));
        std::vector<Color> block;
        // The block is filled row by row, so each colour's number gives its place in the source.
        // The largest block has 64 entries, well within what one 8-bit channel can tell apart.
        for (int i = 0; i < c.w * c.h; ++i) block.push_back(Marker(i));
        tex.SetPixels(c.x, c.y, c.w, c.h, block);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                bool inBlock = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
                // The source index uses the full block width even when part of the block is cut
                // off. For the left edge case, texel (0, 1) is (1 - 1) * 2 + (0 + 1) = 1, the
                // second colour, because the first one fell outside.
                Color want = inBlock ? Marker((y - c.y) * c.w + (x - c.x)) : bg;
                Color got = tex.GetPixel(x, y);
                EXPECT_NEAR(got.r, want.r, 1e-6) << x << "," << y;
                EXPECT_NEAR(got.b, want.b, 1e-2) << x << "," << y;
            }
        // Reading the same block back gives the written texels inside, clear outside.
        auto back = tex.GetPixels(c.x, c.y, c.w, c.h);
        // The result keeps the requested size even where it lies outside the texture. For the zero
        // size block both lists are empty and the loops do nothing.
        ASSERT_EQ(back.size(), block.size());
        for (int by = 0; by < c.h; ++by)
            for (int bx = 0; bx < c.w; ++bx) {
                int tx = c.x + bx, ty = c.y + by;
                bool inside = tx >= 0 && tx < 4 && ty >= 0 && ty < 4;
                EXPECT_NEAR(back[by * c.w + bx].r, inside ? Marker(by * c.w + bx).r : 0.f, 1e-6);
                // The background has alpha 1, so an alpha of 0 marks a texel outside the texture
                // and not merely an unwritten one.
                EXPECT_EQ(back[by * c.w + bx].a, inside ? 1.f : 0.f);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, TextureBlocks, ::testing::Values(TextureFormat::RGBA32, TextureFormat::RGBAFloat));

}  // namespace

class Textures : public testsupport::EngineTest {};

TEST_F(Textures, BadBlocksWriteNothingAndLog) {
    Texture2D tex(4, 4);
    // Long enough for the whole texture, so the first two calls are refused for their negative
    // sizes and not for a short array.
    const std::vector<Color> red(16, Color::Red());
    tex.SetPixels(1, 1, -2, 2, red);                                 // negative width
    tex.SetPixels(1, 1, 2, -1, red);                                 // negative height
    tex.SetPixels(0, 0, 3, 3, std::vector<Color>(8, Color::Red()));  // array too short
    tex.SetPixels(std::vector<Color>(15, Color::Red()));             // whole texture, too short
    // A new texture starts clear, so anything else would mean that a refused call had written part
    // of its data.
    for (auto& c : tex.GetPixels()) EXPECT_EQ(c, Color::Clear());
    EXPECT_EQ(ErrorCount(), 4);
    EXPECT_TRUE(tex.GetPixels(0, 0, -1, 2).empty());
}

TEST_F(Textures, EightBitTexelsRoundWhileFloatTexelsKeepTheirValue) {
    Texture2D bytes(1, 1, TextureFormat::RGBA32), floats(1, 1, TextureFormat::RGBAFloat);
    for (Texture2D* t : {&bytes, &floats}) t->SetPixel(0, 0, Color(0.5f, 1.7f, -0.2f, 0.25f));
    // Channels are limited to 0..1, scaled by 255 and rounded: 127.5 becomes 128 and 63.75 becomes
    // 64, while 1.7 and -0.2 end at 255 and 0.
    EXPECT_EQ(bytes.GetPixel32(0, 0), Color32(128, 255, 0, 64));
    EXPECT_EQ(floats.GetPixel(0, 0), Color(0.5f, 1.7f, -0.2f, 0.25f));
    // SetPixel outside is ignored, GetPixel outside wraps or clamps.
    bytes.SetPixel(5, -1, Color::Red());
    bytes.wrapMode = TextureWrapMode::Clamp;
    // Had the outside write wrapped or clamped, it would have turned the only texel red.
    EXPECT_EQ(bytes.GetPixel32(7, -3), Color32(128, 255, 0, 64));
}

TEST_F(Textures, BilinearSamplingBlendsNeighbourTexels) {
    Texture2D tex(2, 1, TextureFormat::RGBAFloat);
    tex.SetPixels({Color(0, 0, 0, 1), Color(1, 0, 0, 1)});
    tex.wrapMode = TextureWrapMode::Clamp;
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.25f, 0.5f).r, 0.f);  // texel centres are exact
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.75f, 0.5f).r, 1.f);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.5f, 0.5f).r, 0.5f);
    // The sample position in texels is u * width - 0.5, so 0.375 * 2 - 0.5 = 0.25, a quarter of
    // the way from the black texel to the red one.
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.375f, 0.5f).r, 0.25f);
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.f, 0.5f).r, 0.f);  // clamped at the edge
    tex.wrapMode = TextureWrapMode::Repeat;
    // Here the position is -0.5, halfway between texel -1 and texel 0. Repeat maps -1 to the red
    // texel at the other end, so the blend is 0.5.
    EXPECT_FLOAT_EQ(tex.GetPixelBilinear(0.f, 0.5f).r, 0.5f);  // blends with the far side
}

TEST_F(Textures, ApplyUploadsOncePerFrame) {
    auto tex = Texture2D::Create(8, 8);
    StepFrames(1);
    EXPECT_EQ(tex->uploadCount(), 0);
    for (int i = 0; i < 5; ++i) {
        tex->SetPixel(i, 0, Color::Red());
        tex->Apply();
    }
    // Apply only marks the texture as waiting. The five calls share the one upload made when the
    // frame is stepped.
    EXPECT_TRUE(tex->uploadPending());
    StepFrames(1);
    EXPECT_EQ(tex->uploadCount(), 1);
    EXPECT_FALSE(tex->uploadPending());
    StepFrames(2);
    EXPECT_EQ(tex->uploadCount(), 1);
    tex->Apply();
    StepFrames(1);
    EXPECT_EQ(tex->uploadCount(), 2);
    // Unlike uploads, each call to Apply is counted: five in the loop and one after it.
    EXPECT_EQ(tex->applyCount(), 6);
}
