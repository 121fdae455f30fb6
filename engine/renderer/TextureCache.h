#pragma once
// The renderer's copies of CPU textures, as a GPU would hold them: taken when
// a texture is first drawn and again after each upload (Texture2D::Apply, then
// the render phase), so texels written without Apply do not show yet.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/renderer/Rasterizer.h"

namespace engine {

struct TextureImage {
    int width = 0, height = 0;
    bool point = false;           // point filtering
    bool clamp = false;           // clamp instead of repeat
    std::vector<Color32> texels;  // rows from the bottom

    // u, v over the whole texture (v up). Inline: textured spans call it per pixel.
    [[gnu::always_inline]] inline void Sample(float u, float v, ShadeOut& out) const;

#if defined(__SSE2__)
    // Sample with r, g, b, a in one register: the same operations per channel, the same values.
    [[gnu::always_inline]] inline __m128 Sample4(float u, float v) const;
#endif
    // std::floor without the library call (exact; the same result for every finite float).
    [[gnu::always_inline]] static inline float Floor(float x) {
        if (!(std::fabs(x) < 8388608.f)) return std::floor(x);  // already whole, or not finite
        float t = static_cast<float>(static_cast<int>(x));
        return t > x ? t - 1.f : t;
    }

private:
    // Indices a sample can reach lie within one wrap of the texture, so no division.
    [[gnu::always_inline]] static inline int Wrap(int i, int n, bool clamp) {
        if (clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
        if (i < 0) return i + n < 0 ? ((i % n) + n) % n : i + n;
        return i < n ? i : (i - n < n ? i - n : i % n);
    }
};

void TextureImage::Sample(float u, float v, ShadeOut& out) const {
    if (width <= 0 || height <= 0 || !std::isfinite(u) || !std::isfinite(v)) {
        out = {0, 0, 0, 0};
        return;
    }
    // Keep the coordinates small so int conversion stays in range.
    if (!clamp) {
        u -= Floor(u);
        v -= Floor(v);
    } else {
        u = std::fmin(std::fmax(u, 0.f), 1.f);
        v = std::fmin(std::fmax(v, 0.f), 1.f);
    }
    constexpr float k = 1.f / 255.f;
    if (point) {
        int x = Wrap(static_cast<int>(Floor(u * width)), width, clamp);
        int y = Wrap(static_cast<int>(Floor(v * height)), height, clamp);
        const Color32& t = texels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
        out = {t.r * k, t.g * k, t.b * k, t.a * k};
        return;
    }
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    float x0f = Floor(fx), y0f = Floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    int xa = Wrap(x0, width, clamp), xb = Wrap(x0 + 1, width, clamp);
    int ya = Wrap(y0, height, clamp), yb = Wrap(y0 + 1, height, clamp);
    const Color32* ra = texels.data() + static_cast<size_t>(ya) * static_cast<size_t>(width);
    const Color32* rb = texels.data() + static_cast<size_t>(yb) * static_cast<size_t>(width);
    const Color32 &a = ra[xa], &b = ra[xb], &c = rb[xa], &d = rb[xb];
    float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    out.r = (a.r * w00 + b.r * w10 + c.r * w01 + d.r * w11) * k;
    out.g = (a.g * w00 + b.g * w10 + c.g * w01 + d.g * w11) * k;
    out.b = (a.b * w00 + b.b * w10 + c.b * w01 + d.b * w11) * k;
    out.a = (a.a * w00 + b.a * w10 + c.a * w01 + d.a * w11) * k;
}

class TextureCache {
public:
    // Null for a null or empty texture.
    const TextureImage* Get(const std::shared_ptr<Texture2D>& texture);
    // Drops copies of textures that no longer exist.
    void Prune();

private:
    struct Entry {
        std::weak_ptr<Texture2D> texture;
        int uploads = -1;
        TextureImage image;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
};

#if defined(__SSE2__)
__m128 TextureImage::Sample4(float u, float v) const {
    if (width <= 0 || height <= 0 || !std::isfinite(u) || !std::isfinite(v)) return _mm_setzero_ps();
    if (!clamp) {
        u -= Floor(u);
        v -= Floor(v);
    } else {
        u = std::fmin(std::fmax(u, 0.f), 1.f);
        v = std::fmin(std::fmax(v, 0.f), 1.f);
    }
    const __m128 k = _mm_set1_ps(1.f / 255.f);
    auto texel = [](const Color32& t) {
        uint32_t word;
        std::memcpy(&word, &t, 4);
        const __m128i zero = _mm_setzero_si128();
        return _mm_cvtepi32_ps(
            _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), zero));
    };
    if (point) {
        int x = Wrap(static_cast<int>(Floor(u * width)), width, clamp);
        int y = Wrap(static_cast<int>(Floor(v * height)), height, clamp);
        return _mm_mul_ps(texel(texels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]), k);
    }
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    float x0f = Floor(fx), y0f = Floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    int xa = Wrap(x0, width, clamp), xb = Wrap(x0 + 1, width, clamp);
    int ya = Wrap(y0, height, clamp), yb = Wrap(y0 + 1, height, clamp);
    const Color32* ra = texels.data() + static_cast<size_t>(ya) * static_cast<size_t>(width);
    const Color32* rb = texels.data() + static_cast<size_t>(yb) * static_cast<size_t>(width);
    float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    __m128 sum = _mm_add_ps(_mm_mul_ps(texel(ra[xa]), _mm_set1_ps(w00)), _mm_mul_ps(texel(ra[xb]), _mm_set1_ps(w10)));
    sum = _mm_add_ps(sum, _mm_mul_ps(texel(rb[xa]), _mm_set1_ps(w01)));
    sum = _mm_add_ps(sum, _mm_mul_ps(texel(rb[xb]), _mm_set1_ps(w11)));
    return _mm_mul_ps(sum, k);
}
#endif

}  // namespace engine
