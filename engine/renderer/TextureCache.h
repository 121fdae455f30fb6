#pragma once
// The renderer's copies of CPU textures, as a GPU would hold them: taken when
// a texture is first drawn and again after each upload (Texture2D::Apply, then
// the render phase), so texels written without Apply do not show yet.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
    bool opaque = false;          // every texel's alpha is 255 (set with the texels)

    // u, v over the whole texture (v up). Inline: textured spans call it per pixel.
    [[gnu::always_inline]] inline void Sample(float u, float v, ShadeOut& out) const;

#if defined(__SSE2__)
    // Sample with r, g, b, a in one register: the same operations per channel, the same values.
    [[gnu::always_inline]] inline __m128 Sample4(float u, float v) const;
    // A run of n samples from texel position (x, y), stepping (dx, dy) texels per sample,
    // blended over the pixels at p in colour c: what Sample4 at each would give (the position
    // kept to 1/65536 of a texel), for flat-mapped sprites. False (nothing drawn) when the
    // positions are too far out for the fixed-point steps.
    bool BlendRun(uint8_t* p, int n, double x, double y, double dx, double dy, __m128 c) const;
    // The samples of such a run, each(i, rgba in 16-bit lanes 0..3, 1/64 of a level each) in
    // turn; false as BlendRun.
    template <class Each>
    inline bool ForRun(int n, double x, double y, double dx, double dy, Each&& each) const;
    // Such a sample as floats 0..1.
    [[gnu::always_inline]] static inline __m128 Unpack(__m128i h) {
        return _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(h, _mm_setzero_si128())), _mm_set1_ps(1.f / 16320.f));
    }
    // Blends such a sample (straight alpha) over the pixel in integers: Blend4 to within a
    // hundredth of a level before rounding, with the same cut-offs.
    [[gnu::always_inline]] static inline void BlendQ(uint8_t* p, __m128i h) {
        const int a = _mm_extract_epi16(h, 3);
        if (a <= 32) return;  // alpha <= 0.002
        if (a >= 16288) {     // alpha >= 0.998: written as it is
            BlendQSolid(p, h);
            return;
        }
        BlendQWith(p, h, BlendWeights(a));
    }
    // BlendQ's parts: a sample of alpha >= 0.998 written as it is; the weights a and 1 - a of
    // a sample of alpha a (1/16320), and its blend with them.
    [[gnu::always_inline]] static inline void BlendQSolid(uint8_t* p, __m128i h) {
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(h, _mm_set1_epi16(32)), 6);
        uint32_t word =
            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, _mm_setzero_si128()))) | 0xFF000000u;
        std::memcpy(p, &word, 4);
    }
    [[gnu::always_inline]] static inline __m128i BlendWeights(int a) {
        return _mm_unpacklo_epi16(_mm_set1_epi16(static_cast<short>(a)), _mm_set1_epi16(static_cast<short>(16320 - a)));
    }
    [[gnu::always_inline]] static inline void BlendQWith(uint8_t* p, __m128i h, __m128i w) {
        const __m128i zero = _mm_setzero_si128();
        uint32_t old;
        std::memcpy(&old, p, 4);
        // Lanes: colour (alpha itself for the alpha channel) and old pixel, weighted a and 1 - a.
        const __m128i src = _mm_insert_epi16(h, 16320, 3);
        const __m128i dst = _mm_slli_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(old)), zero), 6);
        const __m128i num = _mm_madd_epi16(_mm_unpacklo_epi16(src, dst), w);
        const __m128 r =
            _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(num), _mm_set1_ps(1.f / (16320.f * 64.f))), _mm_set1_ps(0.5f));
        __m128i q = _mm_packs_epi32(_mm_cvttps_epi32(r), zero);
        uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, zero)));
        std::memcpy(p, &word, 4);
    }
#endif
    // std::floor without the library call (exact; the same result for every finite float).
    // A cell's four texels in 16-bit lanes: t holds the upper pair (xa, xb), b the lower.
    [[gnu::always_inline]] static inline void CellTexels(const Color32* ra, const Color32* rb, int xa, int xb,
                                                         __m128i& t, __m128i& b) {
        uint32_t w[4];
        std::memcpy(&w[0], &ra[xa], 4);
        std::memcpy(&w[1], &ra[xb], 4);
        std::memcpy(&w[2], &rb[xa], 4);
        std::memcpy(&w[3], &rb[xb], 4);
        const __m128i zero = _mm_setzero_si128();
        t = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(w[0])), _mm_cvtsi32_si128(static_cast<int>(w[1]))),
            zero);
        b = _mm_unpacklo_epi8(
            _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(w[2])), _mm_cvtsi32_si128(static_cast<int>(w[3]))),
            zero);
    }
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
template <class Each>
[[gnu::always_inline]] inline bool TextureImage::ForRun(int n, double x, double y, double dx, double dy,
                                                        Each&& each) const {
    if (width <= 0 || height <= 0 || n <= 0) return false;
    constexpr double kOne = 4294967296.0;  // 32.32 fixed point
    const double lx = x + dx * n, ly = y + dy * n;
    const double lim = 1e8;
    if (!(std::fabs(x) < lim && std::fabs(y) < lim && std::fabs(lx) < lim && std::fabs(ly) < lim)) return false;
    // Bilinear samples sit half a texel off the corners.
    const double off = point ? 0.0 : 0.5;
    // Rounded to the nearest step (the values are far inside the range of int64).
    auto fixed = [](double v) { return v >= 0 ? static_cast<int64_t>(v + 0.5) : -static_cast<int64_t>(0.5 - v); };
    int64_t fx = fixed((x - off) * kOne), fy = fixed((y - off) * kOne);
    const int64_t sx = fixed(dx * kOne), sy = fixed(dy * kOne);
    const int64_t half = point ? 0 : (int64_t{1} << 31);
    const int64_t spanX = static_cast<int64_t>(width) << 32, spanY = static_cast<int64_t>(height) << 32;
    // Into the range one sample covers: [-half, size - half) repeating, [-half, size - half] clamped.
    auto fold = [&](int64_t f, int64_t span) {
        if (clamp) return f < -half ? -half : (f > span - half ? span - half : f);
        if (f >= -half && f < span - half) return f;
        if (f >= span - half && f < 2 * span - half) return f - span;
        if (f < -half && f >= -half - span) return f + span;
        int64_t m = (f + half) % span;
        if (m < 0) m += span;
        return m - half;
    };
    // Repeating textures: the run starts in the first repeat (the same samples).
    if (!clamp) {
        fx = fold(fx, spanX);
        fy = fold(fy, spanY);
    }
    // A run that stays inside the texture needs no folding per sample (positions move linearly).
    const int64_t ex = fx + sx * (n - 1), ey = fy + sy * (n - 1);
    const bool inside = std::min(fx, ex) >= -half && std::max(fx, ex) < spanX - half && std::min(fy, ey) >= -half &&
                        std::max(fy, ey) < spanY - half;
    const __m128i zero = _mm_setzero_si128();
    if (point) {
        for (int i = 0; i < n; ++i, fx += sx, fy += sy) {
            const int64_t gx = inside ? fx : fold(fx, spanX), gy = inside ? fy : fold(fy, spanY);
            int x0 = static_cast<int>(gx >> 32), y0 = static_cast<int>(gy >> 32);
            x0 = x0 < width ? x0 : width - 1;
            y0 = y0 < height ? y0 : height - 1;
            uint32_t word;
            std::memcpy(&word, &texels[static_cast<size_t>(y0) * static_cast<size_t>(width) + x0], 4);
            each(i, _mm_slli_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), zero), 6));
        }
        return true;
    }
    // Bilinear in 16-bit lanes: the two texels of a row side by side, channels in 1/64 of a
    // level, weights in 1/32768; within a few hundredths of a level of the float sum.
    const __m128i bias = _mm_set1_epi16(1);  // centres the truncation of the two steps
    const Color32* data = texels.data();
    if (inside && sy == 0) {
        // Along a texel row (an axis-aligned layer): one pair of rows and one vertical weight
        // for the run, so each column pair's vertical blend is made once, when the run reaches it.
        const int y0 = static_cast<int>(fy >> 32);
        const int ya = y0 < 0 ? (clamp ? 0 : height - 1) : y0;
        const int yb = y0 + 1 >= height ? (clamp ? height - 1 : 0) : y0 + 1;
        const Color32* ra = data + static_cast<size_t>(ya) * static_cast<size_t>(width);
        const Color32* rb = data + static_cast<size_t>(yb) * static_cast<size_t>(width);
        const __m128i tyv =
            _mm_set1_epi16(static_cast<short>((static_cast<uint32_t>(fy >> 16) & 0xFFFF) >> 1));
        int lastX = -2;  // no column pair yet (x0 >= -1 inside)
        __m128i base = zero, d = zero;
        for (int i = 0; i < n; ++i, fx += sx) {
            const int x0 = static_cast<int>(fx >> 32);
            if (x0 != lastX) {
                lastX = x0;
                int xa = x0, xb = x0 + 1;
                if (xa < 0) xa = clamp ? 0 : width - 1;
                if (xb >= width) xb = clamp ? width - 1 : 0;
                __m128i t, b;
                CellTexels(ra, rb, xa, xb, t, b);
                const __m128i v = _mm_add_epi16(_mm_slli_epi16(t, 6),
                                                _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(b, t), 7), tyv));
                d = _mm_slli_epi16(_mm_sub_epi16(_mm_unpackhi_epi64(v, v), v), 1);
                base = _mm_add_epi16(v, bias);
            }
            const int tx = static_cast<int>((static_cast<uint32_t>(fx >> 16) & 0xFFFF) >> 1);
            const __m128i h = _mm_add_epi16(base, _mm_mulhi_epi16(d, _mm_set1_epi16(static_cast<short>(tx))));
            each(i, _mm_min_epi16(_mm_max_epi16(h, zero), _mm_set1_epi16(16320)));
        }
        return true;
    }
    // Inside the texture the positions need no folding, and the cell a sample lies in names its
    // four texels; elsewhere the texel indices do.
    auto run = [&]<bool In>() {
        int64_t last = In ? std::numeric_limits<int64_t>::min() : -1;  // no cell yet
        int lastB = -1;
        __m128i top = zero, step = zero;
        for (int i = 0; i < n; ++i, fx += sx, fy += sy) {
            const int64_t gx = In ? fx : fold(fx, spanX), gy = In ? fy : fold(fy, spanY);
            const int x0 = static_cast<int>(gx >> 32), y0 = static_cast<int>(gy >> 32);
            bool fresh;
            if constexpr (In) {
                const int64_t cell = (static_cast<int64_t>(y0) << 32) | static_cast<uint32_t>(x0);
                fresh = cell != last;
                last = cell;
            }
            int xa = x0, xb = x0 + 1, ya = y0, yb = y0 + 1;
            if constexpr (!In) {
                if (xa < 0) xa = clamp ? 0 : width - 1;
                if (xb >= width) xb = clamp ? width - 1 : 0;
                if (ya < 0) ya = clamp ? 0 : height - 1;
                if (yb >= height) yb = clamp ? height - 1 : 0;
                const int ia = ya * width + xa, ib = yb * width + xb;
                fresh = ia != last || ib != lastB;
                last = ia;
                lastB = ib;
            }
            if (fresh) {
                // Magnified textures keep the same four texels over several samples.
                if constexpr (In) {
                    if (xa < 0) xa = clamp ? 0 : width - 1;
                    if (xb >= width) xb = clamp ? width - 1 : 0;
                    if (ya < 0) ya = clamp ? 0 : height - 1;
                    if (yb >= height) yb = clamp ? height - 1 : 0;
                }
                const Color32* ra = data + static_cast<size_t>(ya) * static_cast<size_t>(width);
                const Color32* rb = data + static_cast<size_t>(yb) * static_cast<size_t>(width);
                __m128i t, b;
                CellTexels(ra, rb, xa, xb, t, b);
                top = _mm_slli_epi16(t, 6);
                step = _mm_slli_epi16(_mm_sub_epi16(b, t), 7);
            }
            const int tx = static_cast<int>((static_cast<uint32_t>(gx >> 16) & 0xFFFF) >> 1);
            const int ty = static_cast<int>((static_cast<uint32_t>(gy >> 16) & 0xFFFF) >> 1);
            const __m128i v = _mm_add_epi16(top, _mm_mulhi_epi16(step, _mm_set1_epi16(static_cast<short>(ty))));
            const __m128i d = _mm_slli_epi16(_mm_sub_epi16(_mm_unpackhi_epi64(v, v), v), 1);
            const __m128i h =
                _mm_add_epi16(_mm_add_epi16(v, bias), _mm_mulhi_epi16(d, _mm_set1_epi16(static_cast<short>(tx))));
            each(i, _mm_min_epi16(_mm_max_epi16(h, zero), _mm_set1_epi16(16320)));
        }
    };
    if (inside)
        run.template operator()<true>();
    else
        run.template operator()<false>();
    return true;
}

[[gnu::noinline]] inline bool TextureImage::BlendRun(uint8_t* p, int n, double x, double y, double dx, double dy,
                                                     __m128 c) const {
    alignas(16) float cf[4];
    _mm_store_ps(cf, c);
    const bool unit =
        cf[0] >= 0 && cf[0] <= 1 && cf[1] >= 0 && cf[1] <= 1 && cf[2] >= 0 && cf[2] <= 1 && cf[3] >= 0 && cf[3] <= 1;
    if (!unit) {
        // Tints outside 0..1: through the float blend.
        return ForRun(n, x, y, dx, dy, [&](int i, __m128i h) {
            __m128 s = _mm_mul_ps(Unpack(h), c);
            const float a = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 3)));
            if (a > 0.002f) Rasterizer::Blend4(p + i * 4, s, a);
        });
    }
    const bool white = cf[0] == 1 && cf[1] == 1 && cf[2] == 1 && cf[3] == 1;
    const __m128i c15 =
        _mm_packs_epi32(_mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(32768.f)), _mm_set1_ps(0.5f)),
                                                    _mm_set1_ps(32767.f))),
                        _mm_setzero_si128());
    if (opaque) {
        // Every sample's alpha is 16320, so the tinted alpha and the blend's weights hold for
        // the whole run: BlendQ's branches taken once.
        const int a = white ? 16320 : (32640 * _mm_extract_epi16(c15, 3)) >> 16;
        if (a <= 32) return ForRun(n, x, y, dx, dy, [](int, __m128i) {});
        if (a >= 16288)
            return ForRun(n, x, y, dx, dy, [&](int i, __m128i h) {
                if (!white) h = _mm_mulhi_epi16(_mm_slli_epi16(h, 1), c15);
                BlendQSolid(p + i * 4, h);
            });
        const __m128i w = BlendWeights(a);
        return ForRun(n, x, y, dx, dy, [&](int i, __m128i h) {
            BlendQWith(p + i * 4, _mm_mulhi_epi16(_mm_slli_epi16(h, 1), c15), w);
        });
    }
    return ForRun(n, x, y, dx, dy, [&](int i, __m128i h) {
        if (!white) h = _mm_mulhi_epi16(_mm_slli_epi16(h, 1), c15);
        BlendQ(p + i * 4, h);
    });
}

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
