#include "engine/renderer/ShaderEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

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

float Cell(int x, int y) {
    return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xffffff) / 16777216.f;
}

// Smooth value noise on a grid of n cells across the sprite.
float ValueNoise(float u, float v, float n) {
    float x = u * n, y = v * n;
    float fx = std::floor(x), fy = std::floor(y);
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

void ShaderEffects::Kaleidoscope(const Material& m, const uint8_t* src, uint8_t* dst, int width, int height) {
    const float twoPi = 2 * Mathf::PI;
    float divisor = m.GetFloat("_Divisor");
    if (!(divisor > 1e-4f) || !std::isfinite(divisor)) divisor = twoPi;
    divisor = std::min(divisor, twoPi);
    const float offset = m.GetFloat("_Offset"), roll = m.GetFloat("_Roll");
    const bool symmetry = m.IsKeywordEnabled("SYMMETRY_ON");
    // One segment with no turn is the picture itself.
    if (divisor >= twoPi - 1e-6f && std::fabs(std::remainder(offset - roll, twoPi)) < 1e-6f) {
        std::copy(src, src + static_cast<size_t>(width) * static_cast<size_t>(height) * 4, dst);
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
    for (int y = 0; y < height; ++y) {
        const float dy = y + 0.5f - cy;
        uint8_t* d = dst + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, d += 4) {
            const float dx = x + 0.5f - cx;
            long k = static_cast<long>(std::floor((FastAtan2(dy, dx) - roll) * invDivisor));
            const Fold& f = folds[static_cast<size_t>(std::clamp(k, kMin, kMax) - kMin)];
            int sx = std::clamp(static_cast<int>(cx + f.xx * dx + f.xy * dy), 0, width - 1);
            int sy = std::clamp(static_cast<int>(cy + f.yx * dx + f.yy * dy), 0, height - 1);
            std::memcpy(d, src + (static_cast<size_t>(sy) * width + sx) * 4, 4);
        }
    }
}

}  // namespace engine
