#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {

#if defined(__SSE2__)

// A run of bilinear samples stepped in fixed point, against the float sample at each
// position: within a tenth of a level per channel, along texel rows (one vertical weight
// for the whole run) and slanted alike, repeating and clamped, magnified and shrunk.
struct RunCase {
    const char* name;
    int width, height;
    bool clamp;
    double x, y, dx, dy;  // texel position of the first sample, step per sample
    int n;
};

class TextureRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(TextureRun, EverySampleIsTheBilinearSampleAtItsPosition) {
    const RunCase& c = GetParam();
    TextureImage img;
    img.width = c.width;
    img.height = c.height;
    img.clamp = c.clamp;
    uint32_t h = 777;
    for (int i = 0; i < c.width * c.height; ++i) {
        auto next = [&] { return static_cast<uint8_t>((h = h * 1664525u + 1013904223u) >> 24); };
        img.texels.push_back(Color32{next(), next(), next(), next()});
    }
    int seen = 0;
    const bool ok = img.ForRun(c.n, c.x, c.y, c.dx, c.dy, [&](int i, __m128i q) {
        ASSERT_EQ(i, seen);
        ++seen;
        const double px = c.x + c.dx * i, py = c.y + c.dy * i;
        alignas(16) float want[4];
        _mm_store_ps(want, img.Sample4(static_cast<float>(px / c.width), static_cast<float>(py / c.height)));
        alignas(16) int16_t got[8];  // 1/64 of a level
        _mm_store_si128(reinterpret_cast<__m128i*>(got), q);
        for (int k = 0; k < 4; ++k)
            ASSERT_NEAR(got[k] / 64.0, want[k] * 255.0, 0.1) << "sample " << i << " channel " << k;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(seen, c.n);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, TextureRun,
    ::testing::Values(RunCase{"AlongARowMagnified", 96, 144, true, 3.2, 70.3, 0.156, 0, 600},
                      RunCase{"AlongARowShrunk", 96, 144, false, 1.7, 12.9, 2.37, 0, 120},
                      RunCase{"AlongARowBackwards", 64, 32, false, 60.1, 5.5, -0.4, 0, 140},
                      RunCase{"AlongTheBottomRowClamped", 16, 16, true, 0.2, 0.1, 0.05, 0, 300},
                      RunCase{"AlongTheTopRowRepeating", 16, 16, false, 0.2, 15.8, 0.05, 0, 300},
                      RunCase{"AlongARowAcrossTheSeam", 16, 8, false, 14.9, 3.0, 0.03, 0, 60},
                      RunCase{"AlongARowFromBelowZero", 32, 32, false, -40.3, -7.6, 0.7, 0, 50},
                      RunCase{"AlongARowOnTexelCentres", 8, 8, false, 0.5, 4.5, 1.0, 0, 7},
                      RunCase{"AlongARowOfAOneTexelPicture", 1, 1, true, 0.3, 0.4, 0.01, 0, 40},
                      RunCase{"SlantedMagnified", 96, 144, true, 3.2, 70.3, 0.156, 0.07, 500},
                      RunCase{"SlantedRepeating", 8, 8, false, -3.1, 2.2, 0.31, -0.29, 200},
                      RunCase{"SlantedFromTheCornerCell", 16, 16, true, 0.2, 0.3, 0.05, 0.04, 100},
                      RunCase{"SlantedFromTheCornerCellRepeating", 16, 16, false, 0.2, 0.3, 0.05, 0.04, 100}),
    [](const auto& info) { return std::string(info.param.name); });

#endif

}  // namespace
