#include "engine/renderer/ShaderEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::map<std::string, ShaderEffects::ImagePass, std::less<>>& Passes() {
    static std::map<std::string, ShaderEffects::ImagePass, std::less<>> passes{
        {std::string(kShaderKaleidoscope), &ShaderEffects::Kaleidoscope}};
    return passes;
}

uint32_t Hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float CellHash(int x, int y) {
    return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xffffff) / 16777216.f;
}

// The cells a sprite's own points reach (both octaves, with a margin), hashed once.
struct CellTable {
    static constexpr int kLo = -8, kN = 48;
    float v[kN][kN];
    CellTable() {
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x) v[y][x] = CellHash(x + kLo, y + kLo);
    }
};
const CellTable kCells;

float Cell(int x, int y) {
    const unsigned tx = static_cast<unsigned>(x - CellTable::kLo), ty = static_cast<unsigned>(y - CellTable::kLo);
    if (tx < static_cast<unsigned>(CellTable::kN) && ty < static_cast<unsigned>(CellTable::kN)) return kCells.v[ty][tx];
    return CellHash(x, y);
}

// std::floor without the library call (exact; the same result for every finite float).
float Floor(float x) {
    if (!(std::fabs(x) < 8388608.f)) return std::floor(x);  // already whole, or not finite
    float t = static_cast<float>(static_cast<int>(x));
    return t > x ? t - 1.f : t;
}

// Smooth value noise on a grid of n cells across the sprite.
float ValueNoise(float u, float v, float n) {
    float x = u * n, y = v * n;
    float fx = Floor(x), fy = Floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Cell(ix, iy), b = Cell(ix + 1, iy), c = Cell(ix, iy + 1), d = Cell(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// atan2 to within about 0.0002 radians, several times faster than the library's.
float FastAtan2(float y, float x) {
    float ax = std::fabs(x), ay = std::fabs(y);
    float mx = std::max(ax, ay), mn = std::min(ax, ay);
    if (mx <= 0) return 0;
    float t = mn / mx, t2 = t * t;
    float r = ((((-0.0134804f * t2 + 0.0574773f) * t2 - 0.1212391f) * t2 + 0.1956359f) * t2 - 0.3329946f) * t2 * t + t;
    if (ay > ax) r = 1.5707963f - r;
    if (x < 0) r = 3.1415927f - r;
    return y < 0 ? -r : r;
}

}  // namespace

void ShaderEffects::RegisterImagePass(const std::string& shaderName, ImagePass pass) {
    Passes()[shaderName] = std::move(pass);
}

const ShaderEffects::ImagePass* ShaderEffects::FindImagePass(const std::string& shaderName) {
    auto& passes = Passes();
    auto it = passes.find(shaderName);
    return it == passes.end() || !it->second ? nullptr : &it->second;
}

bool ShaderEffects::Is(const Material* m, std::string_view shaderName) {
    return m && m->shaderName.size() == shaderName.size() && m->shaderName == shaderName;
}

float ShaderEffects::DissolveLevel(const Renderer& r, const Material* m) {
    if (!Is(m, kShaderDissolve)) return -1;
    const MaterialPropertyBlock& block = r.propertyBlock();
    float level = block.HasFloat("_Level") ? block.GetFloat("_Level") : m->GetFloat("_Level");
    return std::isfinite(level) ? std::clamp(level, 0.f, 1.f) : 0.f;
}

float ShaderEffects::DissolveNoise(float u, float v) {
    // Two octaves, then spread back over 0..1 so that a level dissolves about that share.
    float n = ValueNoise(u, v, 6) * 0.65f + ValueNoise(u + 0.37f, v + 0.71f, 17) * 0.35f;
    n = (n - 0.5f) * 2.4f + 0.5f;
    return std::clamp(n, 0.f, 0.99999f);
}

bool ShaderEffects::SourceRect(const Material& m, int width, int height, int& x0, int& y0, int& x1, int& y1) {
    if (width <= 0 || height <= 0) return false;
    const ImagePass* pass = FindImagePass(m.shaderName);
    using Fn = void (*)(const Material&, const uint8_t*, uint8_t*, int, int);
    const Fn* fn = pass ? pass->target<Fn>() : nullptr;
    if (!fn || *fn != &ShaderEffects::Kaleidoscope) return false;
    const float twoPi = 2 * Mathf::PI;
    float divisor = m.GetFloat("_Divisor");
    if (!(divisor > 1e-4f) || !std::isfinite(divisor)) divisor = twoPi;
    divisor = std::min(divisor, twoPi);
    const float offset = m.GetFloat("_Offset"), roll = m.GetFloat("_Roll");
    if (!std::isfinite(offset) || !std::isfinite(roll)) return false;
    if (divisor >= twoPi - 1e-6f) return false;  // one segment reads all around
    divisor = std::max(divisor, twoPi / 1024);
    // Every segment, turned or mirrored, reads the one wedge from angle offset to offset +
    // divisor about the centre, out to the farthest pixel. Widened a little for the
    // approximate angle of pixels next to a segment's edge.
    const double cx = width * 0.5, cy = height * 0.5;
    const double radius = std::sqrt(cx * cx + cy * cy) + 2;
    const double margin = 0.01;
    const double a0 = static_cast<double>(offset) - margin, a1 = static_cast<double>(offset) + divisor + margin;
    double lx = 0, hx = 0, ly = 0, hy = 0;  // about the centre, which the wedge holds
    auto take = [&](double a) {
        const double px = std::cos(a) * radius, py = std::sin(a) * radius;
        lx = std::min(lx, px), hx = std::max(hx, px), ly = std::min(ly, py), hy = std::max(hy, py);
    };
    take(a0);
    take(a1);
    // The arc's extremes along the axes, where it passes them.
    const double quarter = Mathf::PI / 2;
    for (double a = std::ceil(a0 / quarter) * quarter; a < a1; a += quarter) take(a);
    // Sources are clamped into the picture, so the rectangle's part inside it is all that is read.
    auto clampTo = [](double v, int n) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(n))); };
    x0 = clampTo(std::floor(cx + lx) - 2, width);
    x1 = clampTo(std::ceil(cx + hx) + 2, width);
    y0 = clampTo(std::floor(cy + ly) - 2, height);
    y1 = clampTo(std::ceil(cy + hy) + 2, height);
    return true;
}

void ShaderEffects::Kaleidoscope(const Material& m, const uint8_t* src, uint8_t* dst, int width, int height) {
    KaleidoscopeInto(m, src, dst, static_cast<std::ptrdiff_t>(width) * 4, width, height);
}

void ShaderEffects::KaleidoscopeInto(const Material& m, const uint8_t* src, uint8_t* dst, std::ptrdiff_t dstStride,
                                     int width, int height, int rowBegin, int rowEnd) {
    rowBegin = std::clamp(rowBegin, 0, height);
    rowEnd = rowEnd < 0 ? height : std::clamp(rowEnd, rowBegin, height);
    const float twoPi = 2 * Mathf::PI;
    float divisor = m.GetFloat("_Divisor");
    if (!(divisor > 1e-4f) || !std::isfinite(divisor)) divisor = twoPi;
    divisor = std::min(divisor, twoPi);
    const float offset = m.GetFloat("_Offset"), roll = m.GetFloat("_Roll");
    const bool symmetry = m.IsKeywordEnabled("SYMMETRY_ON");
    // One segment with no turn is the picture itself.
    if (divisor >= twoPi - 1e-6f && std::fabs(std::remainder(offset - roll, twoPi)) < 1e-6f) {
        for (int y = rowBegin; y < rowEnd; ++y)
            std::memcpy(dst + y * dstStride, src + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
        return;
    }
    // Within one segment the fold is a fixed turn (or, mirrored, a reflection) of the
    // pixel's offset from the centre: one small matrix per segment, no trigonometry
    // per pixel beyond finding the segment.
    divisor = std::max(divisor, twoPi / 1024);
    const long kMin = static_cast<long>(std::floor((-Mathf::PI - roll) / divisor)) - 1;
    const long kMax = static_cast<long>(std::floor((Mathf::PI - roll) / divisor)) + 1;
    struct Fold {
        float xx, xy, yx, yy;
    };
    std::vector<Fold> folds;
    folds.reserve(static_cast<size_t>(kMax - kMin + 1));
    for (long k = kMin; k <= kMax; ++k) {
        if (symmetry && (k & 1)) {
            float phi = static_cast<float>(k + 1) * divisor + roll + offset;
            folds.push_back({std::cos(phi), std::sin(phi), std::sin(phi), -std::cos(phi)});
        } else {
            float theta = offset - roll - static_cast<float>(k) * divisor;
            folds.push_back({std::cos(theta), -std::sin(theta), std::sin(theta), std::cos(theta)});
        }
    }
    const float invDivisor = 1 / divisor;
    const float cx = width * 0.5f, cy = height * 0.5f;
    auto one = [&](int x, int y, uint8_t* d) {
        const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        long k = static_cast<long>(std::floor((FastAtan2(dy, dx) - roll) * invDivisor));
        const Fold& f = folds[static_cast<size_t>(std::clamp(k, kMin, kMax) - kMin)];
        int sx = std::clamp(static_cast<int>(cx + f.xx * dx + f.xy * dy), 0, width - 1);
        int sy = std::clamp(static_cast<int>(cy + f.yx * dx + f.yy * dy), 0, height - 1);
        std::memcpy(d, src + (static_cast<size_t>(sy) * width + sx) * 4, 4);
    };
    // In tiles: the source pixels a tile reads lie close together, where a whole
    // row would read along a slanted line through the whole source.
    constexpr int kTileW = 64, kTileH = 16;
    // Pixel indices held exactly as floats.
    [[maybe_unused]] const bool floatIndex = static_cast<long long>(width) * height < (1 << 24);
#if defined(__SSE2__)
    const __m128 signMask = _mm_set1_ps(-0.f), one1 = _mm_set1_ps(1.f);
    // The fold's q = (angle - roll) / divisor of four pixels of a row at dy, as FastAtan2 gives it.
    auto angleQ = [&](__m128 dx, float dy) {
        const __m128 ady = _mm_set1_ps(std::fabs(dy));
        const __m128 adx = _mm_andnot_ps(signMask, dx);
        const __m128 mx = _mm_max_ps(adx, ady), mn = _mm_min_ps(adx, ady);
        const __m128 t = _mm_div_ps(mn, mx), t2 = _mm_mul_ps(t, t);
        __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(-0.0134804f), t2), _mm_set1_ps(0.0574773f));
        r = _mm_sub_ps(_mm_mul_ps(r, t2), _mm_set1_ps(0.1212391f));
        r = _mm_add_ps(_mm_mul_ps(r, t2), _mm_set1_ps(0.1956359f));
        r = _mm_sub_ps(_mm_mul_ps(r, t2), _mm_set1_ps(0.3329946f));
        r = _mm_add_ps(_mm_mul_ps(_mm_mul_ps(r, t2), t), t);
        const __m128 steep = _mm_cmpgt_ps(ady, adx);
        r = _mm_or_ps(_mm_and_ps(steep, _mm_sub_ps(_mm_set1_ps(1.5707963f), r)), _mm_andnot_ps(steep, r));
        const __m128 left = _mm_cmplt_ps(dx, _mm_setzero_ps());
        r = _mm_or_ps(_mm_and_ps(left, _mm_sub_ps(_mm_set1_ps(3.1415927f), r)), _mm_andnot_ps(left, r));
        if (dy < 0) r = _mm_xor_ps(r, signMask);
        r = _mm_andnot_ps(_mm_cmple_ps(mx, _mm_setzero_ps()), r);  // the very centre: 0
        return _mm_mul_ps(_mm_sub_ps(r, _mm_set1_ps(roll)), _mm_set1_ps(invDivisor));
    };
    auto dxOf = [&](__m128i xs) { return _mm_sub_ps(_mm_add_ps(_mm_cvtepi32_ps(xs), _mm_set1_ps(0.5f)), _mm_set1_ps(cx)); };
    // Four pixels from x through segment k's fold.
    auto fold4 = [&](int x, float dy, long k, uint8_t* d) {
        const __m128 dx = dxOf(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
        const Fold& f = folds[static_cast<size_t>(std::clamp(k, kMin, kMax) - kMin)];
        const __m128 fx =
            _mm_add_ps(_mm_add_ps(_mm_set1_ps(cx), _mm_mul_ps(_mm_set1_ps(f.xx), dx)), _mm_set1_ps(f.xy * dy));
        const __m128 fy =
            _mm_add_ps(_mm_add_ps(_mm_set1_ps(cy), _mm_mul_ps(_mm_set1_ps(f.yx), dx)), _mm_set1_ps(f.yy * dy));
        // Clamped as floats, then whole: the same columns and rows as clamping the ints.
        const __m128 cxf = _mm_min_ps(_mm_max_ps(fx, _mm_setzero_ps()), _mm_set1_ps(static_cast<float>(width - 1)));
        const __m128 cyf = _mm_min_ps(_mm_max_ps(fy, _mm_setzero_ps()), _mm_set1_ps(static_cast<float>(height - 1)));
        const __m128 colf = _mm_cvtepi32_ps(_mm_cvttps_epi32(cxf)), rowf = _mm_cvtepi32_ps(_mm_cvttps_epi32(cyf));
        const __m128i idx = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(rowf, _mm_set1_ps(static_cast<float>(width))), colf));
        uint32_t w[4];
        std::memcpy(&w[0], src + static_cast<size_t>(_mm_cvtsi128_si32(idx)) * 4, 4);
        std::memcpy(&w[1], src + static_cast<size_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(idx, 0x55))) * 4, 4);
        std::memcpy(&w[2], src + static_cast<size_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(idx, 0xAA))) * 4, 4);
        std::memcpy(&w[3], src + static_cast<size_t>(_mm_cvtsi128_si32(_mm_shuffle_epi32(idx, 0xFF))) * 4, 4);
        std::memcpy(d + x * 4, w, 16);
    };
    // A run of pixels along a row keeps one segment when its two ends lie in it, away from its
    // edges by more than the angle's error: the true angle moves one way along a row (the
    // centre's row aside, where it is 0 or pi throughout), so the pixels between lie in it too.
    // Groups of 16 are checked four at a time; the rest go four pixels at a time as before.
    constexpr int kGroup = 16;
    const float edge = std::min(0.5f, 0.002f * invDivisor);  // 0.002 radians, in segments
#endif
    for (int ty = rowBegin; ty < rowEnd; ty += kTileH)
        for (int tx = 0; tx < width; tx += kTileW)
            for (int y = ty; y < std::min(ty + kTileH, rowEnd); ++y) {
                uint8_t* d = dst + y * dstStride;
                const int xEnd = std::min(tx + kTileW, width);
                int x = tx;
#if defined(__SSE2__)
                const float dy = y + 0.5f - cy;
                alignas(16) float groupK[4] = {-1, -1, -1, -1};
                bool known[4] = {false, false, false, false};
                if (floatIndex && xEnd - tx == kTileW) {
                    const __m128i starts = _mm_add_epi32(_mm_set1_epi32(tx), _mm_setr_epi32(0, 16, 32, 48));
                    const __m128 qa = angleQ(dxOf(starts), dy);
                    const __m128 qb = angleQ(dxOf(_mm_add_epi32(starts, _mm_set1_epi32(kGroup - 1))), dy);
                    alignas(16) float a[4], b[4];
                    _mm_store_ps(a, qa);
                    _mm_store_ps(b, qb);
                    for (int g = 0; g < 4; ++g) {
                        if (!(std::fabs(a[g]) < 1e9f && std::fabs(b[g]) < 1e9f)) continue;
                        const float ka = Floor(a[g]), kb = Floor(b[g]);
                        if (ka != kb || a[g] - ka < edge || ka + 1 - a[g] < edge || b[g] - kb < edge ||
                            kb + 1 - b[g] < edge)
                            continue;
                        known[g] = true;
                        groupK[g] = ka;
                    }
                }
                for (; x + 4 <= xEnd && floatIndex; x += 4) {
                    const int g = (x - tx) / kGroup;
                    if (xEnd - tx == kTileW && known[g]) {
                        fold4(x, dy, static_cast<long>(groupK[g]), d);
                        continue;
                    }
                    const __m128 dx = dxOf(_mm_setr_epi32(x, x + 1, x + 2, x + 3));
                    const __m128 q = angleQ(dx, dy);
                    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_andnot_ps(signMask, q), _mm_set1_ps(1e9f))) != 15) {
                        for (int j = 0; j < 4; ++j) one(x + j, y, d + (x + j) * 4);
                        continue;
                    }
                    __m128 fl = _mm_cvtepi32_ps(_mm_cvttps_epi32(q));
                    fl = _mm_sub_ps(fl, _mm_and_ps(_mm_cmpgt_ps(fl, q), one1));
                    alignas(16) float ks[4];
                    _mm_store_ps(ks, fl);
                    if (!(ks[0] == ks[1] && ks[0] == ks[2] && ks[0] == ks[3])) {
                        for (int j = 0; j < 4; ++j) one(x + j, y, d + (x + j) * 4);
                        continue;
                    }
                    fold4(x, dy, static_cast<long>(ks[0]), d);
                }
#endif
                for (; x < xEnd; ++x) one(x, y, d + x * 4);
            }
}

}  // namespace engine
