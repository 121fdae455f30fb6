#pragma once
// Fills convex polygons into a FrameBuffer with an optional depth buffer.
// Coordinates are raster pixels: x right, y down from the top row; pixel
// centres sit at +0.5. Shared edges belong to exactly one polygon (top-left
// rule on exactly negated edge functions), so a see-through quad cut into two
// triangles shows no seam.
// Attributes (up to kMaxAttrs floats) are interpolated perspective-correct
// through invW; the shader turns them into a colour or discards the pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/renderer/FrameBuffer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

struct RasterVertex {
    static constexpr int kMaxAttrs = 8;
    float x = 0, y = 0;  // raster pixels
    float z = 0;         // depth 0 (near) .. 1 (far)
    float invW = 1;      // 1 / clip w; 1 everywhere for flat 2D drawing
    float attr[kMaxAttrs] = {};
};

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rows and columns, max exclusive
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

struct ShadeOut {
    float r = 1, g = 1, b = 1, a = 1;  // straight alpha, 0..1
};

enum class DepthMode { Off, Test, TestWrite };

// The depth row a shader's own row drawing tests against: z at its first pixel, its step per pixel.
struct RowDepth {
    float* z;  // the buffer's row, from column 0
    float z0, dz;
    bool write;
};

// One row's span for shaders that walk it themselves: n pixels from px (and depth from zp,
// null without the test), z, 1/w and the attributes times 1/w at the first pixel and their
// steps per pixel. affineW is 1/w when it is the same over the whole polygon, else 0.
struct RowSpan {
    uint8_t* px;
    float* zp;
    int n;
    bool writeDepth;
    float z, zdx, iw, wdx, affineW;
    const float* aw;
    const float* adx;
};

class Rasterizer {
public:
    void Bind(FrameBuffer* fb, std::vector<float>* depth) {
        fb_ = fb;
        depth_ = depth;
        tilesX_ = fb ? (fb->width() + kTile - 1) >> kTileShift : 0;
        tilesY_ = fb ? (fb->height() + kTile - 1) >> kTileShift : 0;
        tileMax_.assign(static_cast<size_t>(tilesX_) * static_cast<size_t>(tilesY_), 1.f);
        tileStale_.assign(tileMax_.size(), 0);
    }
    // The depth buffer was set back to 1 (far) over r.
    void DepthCleared(PixelRect r) {
        r = r.Intersect(full());
        if (r.empty() || tileMax_.empty()) return;
        for (int ty = r.y0 >> kTileShift; ty <= (r.y1 - 1) >> kTileShift; ++ty)
            for (int tx = r.x0 >> kTileShift; tx <= (r.x1 - 1) >> kTileShift; ++tx) {
                const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx);
                tileMax_[t] = 1.f;
                tileStale_[t] = 0;
            }
    }
    FrameBuffer* target() const { return fb_; }
    PixelRect full() const { return {0, 0, fb_ ? fb_->width() : 0, fb_ ? fb_->height() : 0}; }

    // shader(int x, int row, const float* attrs, uint8_t* pixel) -> bool: blends its colour into
    // the pixel; true when it drew solidly enough to write depth.
    template <int NA, class Shader>
    void Polygon(const RasterVertex* v, int n, PixelRect clip, DepthMode depth, Shader&& shader);

    // Writes one blended pixel (no depth).
    [[gnu::always_inline]] static inline void Blend(uint8_t* p, const ShadeOut& s) {
        float a = s.a;
        if (a >= 0.998f) {
            p[0] = ToByte(s.r);
            p[1] = ToByte(s.g);
            p[2] = ToByte(s.b);
            p[3] = 255;
            return;
        }
        if (a <= 0.002f) return;
        float ia = 1.f - a;
        p[0] = static_cast<uint8_t>(s.r * a * 255.f + p[0] * ia + 0.5f);
        p[1] = static_cast<uint8_t>(s.g * a * 255.f + p[1] * ia + 0.5f);
        p[2] = static_cast<uint8_t>(s.b * a * 255.f + p[2] * ia + 0.5f);
        p[3] = static_cast<uint8_t>(a * 255.f + p[3] * ia + 0.5f);
    }
#if defined(__SSE2__)
    // Blend with the four channels in one register: the same operations per channel as
    // Blend, so the same bytes. s holds r, g, b, a; a is its alpha.
    [[gnu::always_inline]] static inline void Blend4(uint8_t* p, __m128 s, float a) {
        const __m128i zero = _mm_setzero_si128();
        if (a >= 0.998f) {
            __m128 v = _mm_min_ps(_mm_max_ps(s, _mm_setzero_ps()), _mm_set1_ps(1.f));
            __m128i q = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.f)), _mm_set1_ps(0.5f)));
            q = _mm_packs_epi32(q, zero);
            uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, zero))) | 0xFF000000u;
            std::memcpy(p, &word, 4);
            return;
        }
        if (a <= 0.002f) return;
        // r * a, g * a, b * a and, for the alpha channel, a itself.
        __m128 sa = _mm_mul_ps(_mm_shuffle_ps(s, _mm_unpackhi_ps(s, _mm_set1_ps(1.f)), _MM_SHUFFLE(3, 0, 1, 0)),
                               _mm_set1_ps(a));
        uint32_t old;
        std::memcpy(&old, p, 4);
        __m128i pi = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(old)), zero), zero);
        __m128 pf = _mm_cvtepi32_ps(pi);
        __m128 r = _mm_add_ps(_mm_add_ps(_mm_mul_ps(sa, _mm_set1_ps(255.f)), _mm_mul_ps(pf, _mm_set1_ps(1.f - a))),
                              _mm_set1_ps(0.5f));
        // Keep the low byte of each, as the scalar conversion does.
        __m128i q = _mm_and_si128(_mm_cvttps_epi32(r), _mm_set1_epi32(0xFF));
        q = _mm_packs_epi32(q, zero);
        uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, zero)));
        std::memcpy(p, &word, 4);
    }
#endif
    // A constant colour at coverage a256 (0..256) over the pixel, in integers.
    [[gnu::always_inline]] static inline void BlendBytes(uint8_t* p, const uint8_t c[4], int a256) {
        if (a256 >= 256) {
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
            return;
        }
        if (a256 <= 0) return;
        p[0] = static_cast<uint8_t>(p[0] + (((c[0] - p[0]) * a256) >> 8));
        p[1] = static_cast<uint8_t>(p[1] + (((c[1] - p[1]) * a256) >> 8));
        p[2] = static_cast<uint8_t>(p[2] + (((c[2] - p[2]) * a256) >> 8));
        p[3] = static_cast<uint8_t>(p[3] + (((255 - p[3]) * a256) >> 8));
    }
    // BlendBytes over a run of n pixels, four at a time. p + ((c - p) * a >> 8) is
    // the same number as (p * (256 - a) + c * a) >> 8, which fits 16-bit lanes.
    [[gnu::always_inline]] static inline void BlendSpan(uint8_t* p, const uint8_t c[4], int a256, int n) {
        if (a256 <= 0 || n <= 0) return;
        if (a256 >= 256) {
            const uint8_t solid[4] = {c[0], c[1], c[2], 255};
            uint32_t word;
            std::memcpy(&word, solid, 4);
            for (int i = 0; i < n; ++i) std::memcpy(p + i * 4, &word, 4);
            return;
        }
        const int ia = 256 - a256;
        const int ca[4] = {c[0] * a256, c[1] * a256, c[2] * a256, 255 * a256};
        int i = 0;
#if defined(__SSE2__)
        const __m128i vca = _mm_setr_epi16(static_cast<short>(ca[0]), static_cast<short>(ca[1]),
                                           static_cast<short>(ca[2]), static_cast<short>(ca[3]),
                                           static_cast<short>(ca[0]), static_cast<short>(ca[1]),
                                           static_cast<short>(ca[2]), static_cast<short>(ca[3]));
        const __m128i via = _mm_set1_epi16(static_cast<short>(ia));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 4 <= n; i += 4) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
            __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
            lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, via), vca), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, via), vca), 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; i < n; ++i) {
            uint8_t* q = p + i * 4;
            for (int k = 0; k < 4; ++k) q[k] = static_cast<uint8_t>((q[k] * ia + ca[k]) >> 8);
        }
    }
    static inline uint8_t ToByte(float v) {
        if (!(v > 0)) return 0;
        if (v >= 1) return 255;
        return static_cast<uint8_t>(v * 255.f + 0.5f);
    }

private:
    // Per 8 x 8 tile of the depth buffer, a bound no depth in it exceeds (depths only fall while
    // drawing, so a bound stays true until the buffer is cleared), and whether depth was written
    // there since the bound was worked out. Spans wholly behind a tile's bound are not tested.
    static constexpr int kTileShift = 3, kTile = 1 << kTileShift;
    static constexpr int kMaxTileColumns = 1024;
    std::vector<float> tileMax_;
    std::vector<uint8_t> tileStale_;
    int tilesX_ = 0, tilesY_ = 0;
    bool TilesFit() const {
        return fb_ && depth_ && tilesX_ == (fb_->width() + kTile - 1) >> kTileShift &&
               tilesY_ == (fb_->height() + kTile - 1) >> kTileShift &&
               depth_->size() == static_cast<size_t>(fb_->width()) * static_cast<size_t>(fb_->height());
    }
    // The tile's bound, worked out afresh from its depths when some were written since.
    float TileBound(int tx, int ty) {
        const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx);
        if (!tileStale_[t]) return tileMax_[t];
        tileStale_[t] = 0;
        const int W = fb_->width();
        const int x0 = tx << kTileShift, y0 = ty << kTileShift;
        const int x1 = std::min(x0 + kTile, W), y1 = std::min(y0 + kTile, fb_->height());
        const float* z = depth_->data();
        float m = 0.f;
#if defined(__SSE2__)
        if (x1 - x0 == kTile) {
            __m128 v = _mm_setzero_ps();
            for (int y = y0; y < y1; ++y) {
                const float* r = z + static_cast<size_t>(y) * static_cast<size_t>(W) + x0;
                v = _mm_max_ps(v, _mm_max_ps(_mm_loadu_ps(r), _mm_loadu_ps(r + 4)));
            }
            v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
            v = _mm_max_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
            m = _mm_cvtss_f32(v);
            tileMax_[t] = m;
            return m;
        }
#endif
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) m = std::max(m, z[static_cast<size_t>(y) * static_cast<size_t>(W) + x]);
        tileMax_[t] = m;
        return m;
    }
    void MarkWritten(int x0, int y0, int x1, int y1) {  // pixels [x0, x1) x [y0, y1)
        if (x0 >= x1 || y0 >= y1 || !TilesFit()) return;
        for (int ty = y0 >> kTileShift; ty <= (y1 - 1) >> kTileShift; ++ty)
            std::memset(tileStale_.data() + static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + (x0 >> kTileShift),
                        1, static_cast<size_t>(((x1 - 1) >> kTileShift) - (x0 >> kTileShift) + 1));
    }

    FrameBuffer* fb_ = nullptr;
    std::vector<float>* depth_ = nullptr;
};

namespace rasterdetail {

// a*x + b*y + c >= 0 (or > 0 off the top-left edges) inside.
struct Edge {
    double a, b, c;
    bool inclusive;
    double inva;  // 1 / a when a != 0: where a row crosses the edge, roughly
    // The column whose centre is on the edge in the row at centre cy is about k1 * cy + k0, within
    // err over the rows asked (with what rounding in the exact test can move it): see SetEdge.
    double k1, k0, err;
    double At(double x, double y) const { return a * x + b * y + c; }
    bool Inside(double x, double y) const {
        double e = At(x, y);
        return e > 0 || (e == 0 && inclusive);
    }
};

// Built from the endpoints in a fixed order, so the edge shared by two polygons gives exactly
// opposite values on both sides; readied for rows whose centres lie within cyMax of row 0
// (cyMax >= every |cy|). Written field by field in place: a built and copied Edge stalls on
// its own stores.
[[gnu::always_inline]] inline void SetEdge(Edge& e, float ax, float ay, float bx, float by, bool ccwInside,
                                           double cyMax) {
    const bool swap = ay > by || (ay == by && ax > bx);
    const double px = swap ? bx : ax, py = swap ? by : ay, qx = swap ? ax : bx, qy = swap ? ay : by;
    const double sign = (swap ? -1.0 : 1.0) * (ccwInside ? 1.0 : -1.0);
    e.a = -(qy - py) * sign;
    e.b = (qx - px) * sign;
    e.c = ((qy - py) * px - (qx - px) * py) * sign;
    // Top-left rule with y down: inside lies below a horizontal top edge, or right of a left edge.
    e.inclusive = (e.a == 0 && e.b > 0) || e.a > 0;
    if (e.a == 0) {
        e.inva = e.k1 = e.k0 = e.err = 0;
        return;
    }
    e.inva = 1.0 / e.a;
    e.k1 = -e.b * e.inva;
    e.k0 = -e.c * e.inva - 0.5;
    // Each row's crossing lies within reach of the column: twice what rounding could move the
    // estimate or the exact test by on the farthest row.
    const double reach = (std::fabs(e.b) * cyMax + std::fabs(e.c)) * std::fabs(e.inva);
    e.err = 8e-15 * (2.0 * reach + 3.0);
}

// One edge's crossing from the exact test, starting from the estimate t: inside pixels are
// contiguous along the row, so the walk from any start ends at the same column.
[[gnu::noinline]] inline bool SettleCrossing(const Edge& e, double cy, double t, int& xs, int& xe) {
    if (!(t > -1e9)) t = -1e9;
    if (!(t < 1e9)) t = 1e9;
    auto in = [&](int x) { return e.Inside(x + 0.5, cy); };
    const int ti = static_cast<int>(t);
    if (e.a > 0) {
        // Inside from some column on.
        int x = ti + (ti < t ? 1 : 0);
        x = std::clamp(x, xs, xe + 1);
        if (x > xe && in(xe)) x = xe;  // an estimate just past the span
        if (x <= xe && in(x)) {
            while (x > xs && in(x - 1)) --x;
        } else {
            while (x <= xe && !in(x)) ++x;
        }
        xs = x;
    } else {
        // Inside up to some column.
        int x = ti - (ti > t ? 1 : 0);
        x = std::clamp(x, xs - 1, xe);
        if (x < xs && in(xs)) x = xs;
        if (x >= xs && in(x)) {
            while (x < xe && in(x + 1)) ++x;
        } else {
            while (x >= xs && !in(x)) --x;
        }
        xe = x;
    }
    return xs <= xe;
}

// Columns xs..xe of the row at centre cy whose pixel centres lie inside every edge, clipped to
// [xs, xe] as given; false when none. Each edge's inside test is monotonic along the row, so its
// crossing is found from an estimate and settled with the exact test a neighbour polygon uses.
// The edges were readied by SetEdge for this row; N > 0 is n known ahead (triangles).
template <int N = 0>
[[gnu::always_inline]] inline bool RowSpan(const Edge* edges, int n, double cy, int& xs, int& xe) {
    const int count = N > 0 ? N : n;
    for (int i = 0; i < count; ++i) {
        const Edge& e = edges[i];
        if (e.a == 0) {
            double k = e.b * cy + e.c;
            if (!(k > 0 || (k == 0 && e.inclusive))) return false;
            continue;
        }
        const double t = e.k1 * cy + e.k0;  // column whose centre is on the edge
        if (t > -1e9 && t < 1e9) {
            // Far enough from a whole column (beyond what rounding here and in the exact test can
            // move it) settles the crossing without testing.
            int fi = static_cast<int>(t);
            if (static_cast<double>(fi) > t) --fi;
            const double frac = t - fi;
            if (frac > e.err && frac < 1.0 - e.err) {
                if (e.a > 0)
                    xs = std::max(xs, fi + 1);
                else
                    xe = std::min(xe, fi);
                if (xs > xe) return false;
                continue;
            }
        }
        if (!SettleCrossing(e, cy, t, xs, xe)) return false;
    }
    return true;
}

inline uint32_t FloatBits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
inline float BitsFloat(uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

#if defined(__SSE2__)

// Pixels xs..xe of one row under the depth test, with z stepping z += dz per pixel exactly as
// a serial loop of float additions would. While z stays inside one binade (and dz is no
// half-unit tie there), every such addition adds the same integer to z's bit pattern, so four
// pixels' depths come from integer adds and are tested at once. Passing pixels write their
// depth when write is set; opaque colours (word) are stored straight away, otherwise each run
// of passing pixels goes to fill(start, count).
// hidden, when given, flags the 8-pixel tiles of the row (by x / 8) wholly behind this row's
// depths: their pixels fail the test and are stepped over without it.
// Each mix of hidden flags, depth writes and opaque colour gets its own loop: the 4-wide loop
// is bound by the depth row's memory, and every test left in it shows.
template <bool kHidden, bool write, bool opaque, class FillFn>
inline void DepthRowOf(float* zrow, uint32_t* prow, int xs, int xe, float z, float dz, uint32_t word, FillFn&& fill,
                       const uint8_t* hidden) {
    int start = -1;
    auto scalar = [&](int x) {
        float* zp = zrow + x;
        if (z <= *zp && z >= 0.f && z <= 1.f) {
            if (write) *zp = z;
            if (opaque)
                prow[x] = word;
            else if (start < 0)
                start = x;
        } else if (start >= 0) {
            fill(start, x - start);
            start = -1;
        }
    };
    const __m128 one = _mm_set1_ps(1.f);
    const __m128i vword = _mm_set1_epi32(static_cast<int>(word));
    int x = xs;
    while (x <= xe) {
        const uint32_t zb = FloatBits(z);
        const int ex = static_cast<int>(zb >> 23);  // sign bit included: positive numbers only
        int64_t steps = 0;                          // further pixels z reaches by adding m to its bits
        int64_t m = 0;
        if (ex >= 1 && ex <= 254) {
            // dz in units of z's last place (a power of two: exact).
            const uint64_t scaleBits = static_cast<uint64_t>(150 - ex + 1023) << 52;
            double scale;
            std::memcpy(&scale, &scaleBits, 8);
            const double r = static_cast<double>(dz) * scale;
            int64_t fl = 0;
            if (std::fabs(r) < 4194304.0) {
                fl = static_cast<int64_t>(r);
                if (static_cast<double>(fl) > r) --fl;
            }
            if (std::fabs(r) < 4194304.0 && r - static_cast<double>(fl) != 0.5) {
                m = r - static_cast<double>(fl) < 0.5 ? fl : fl + 1;
                const int64_t field = zb & 0x7FFFFF;
                // Bits stay in [1, 2^23 - 1] of the mantissa: the sums stay inside the binade.
                if (m > 0)
                    steps = (0x7FFFFF - field) / m;
                else if (m < 0)
                    steps = field >= 1 ? (field - 1) / -m : 0;
                else
                    steps = xe - x;
            }
        }
        int last = static_cast<int>(std::min<int64_t>(xe, x + steps));  // last pixel of the segment
        if (last == x) {
            scalar(x);
            z += dz;
            ++x;
            continue;
        }
        const int32_t mi = static_cast<int32_t>(m);
        __m128i zi = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(zb)), _mm_setr_epi32(0, mi, 2 * mi, 3 * mi));
        const __m128i step4 = _mm_set1_epi32(4 * mi);
        while (x + 3 <= last) {
            if (kHidden && hidden[x >> 3]) {
                int end = ((x >> 3) + 1) << 3;  // past this tile, and past the hidden ones after it
                while (end <= last && hidden[end >> 3]) end += 8;
                end = std::min(end, last + 1);
                if (start >= 0) {
                    fill(start, x - start);
                    start = -1;
                }
                zi = _mm_add_epi32(zi, _mm_set1_epi32((end - x) * mi));
                x = end;
                continue;
            }
            __m128 zf = _mm_castsi128_ps(zi);
            __m128 old = _mm_loadu_ps(zrow + x);
            __m128 pass = _mm_and_ps(_mm_cmple_ps(zf, old), _mm_cmple_ps(zf, one));
            const int bits = _mm_movemask_ps(pass);
            if (write) _mm_storeu_ps(zrow + x, _mm_or_ps(_mm_and_ps(pass, zf), _mm_andnot_ps(pass, old)));
            if (opaque) {
                if (bits == 0xF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(prow + x), vword);
                } else if (bits) {
                    __m128i* pp = reinterpret_cast<__m128i*>(prow + x);
                    const __m128i pm = _mm_castps_si128(pass);
                    __m128i px = _mm_loadu_si128(pp);
                    _mm_storeu_si128(pp, _mm_or_si128(_mm_and_si128(pm, vword), _mm_andnot_si128(pm, px)));
                }
            } else if (bits == 0xF) {
                if (start < 0) start = x;
            } else if (bits == 0) {
                if (start >= 0) {
                    fill(start, x - start);
                    start = -1;
                }
            } else {
                for (int k = 0; k < 4; ++k) {
                    if (bits & (1 << k)) {
                        if (start < 0) start = x + k;
                    } else if (start >= 0) {
                        fill(start, x + k - start);
                        start = -1;
                    }
                }
            }
            zi = _mm_add_epi32(zi, step4);
            x += 4;
        }
        // The rest of the segment one by one, then one plain addition out of it.
        const int first = x;
        uint32_t cur = static_cast<uint32_t>(_mm_cvtsi128_si32(zi));
        for (; x <= last; ++x) {
            z = BitsFloat(cur);
            scalar(x);
            cur += static_cast<uint32_t>(mi);
        }
        if (first > last) z = BitsFloat(static_cast<uint32_t>(_mm_cvtsi128_si32(zi)) - static_cast<uint32_t>(mi));
        z += dz;
    }
    if (start >= 0) fill(start, xe + 1 - start);
}

template <class FillFn>
[[gnu::always_inline]] inline void DepthRow(float* zrow, uint32_t* prow, int xs, int xe, float z, float dz, bool write, bool opaque,
                     uint32_t word, FillFn&& fill, const uint8_t* hidden = nullptr) {
    auto pick = [&]<bool H>() {
        if (write) {
            if (opaque)
                DepthRowOf<H, true, true>(zrow, prow, xs, xe, z, dz, word, fill, hidden);
            else
                DepthRowOf<H, true, false>(zrow, prow, xs, xe, z, dz, word, fill, hidden);
        } else if (opaque) {
            DepthRowOf<H, false, true>(zrow, prow, xs, xe, z, dz, word, fill, hidden);
        } else {
            DepthRowOf<H, false, false>(zrow, prow, xs, xe, z, dz, word, fill, hidden);
        }
    };
    if (hidden)
        pick.template operator()<true>();
    else
        pick.template operator()<false>();
}
#endif

}  // namespace rasterdetail

template <int NA, class Shader>
void Rasterizer::Polygon(const RasterVertex* v, int n, PixelRect clip, DepthMode depth, Shader&& shader) {
    using rasterdetail::Edge;
    if (!fb_ || n < 3 || n > 16) return;
    clip = clip.Intersect(full());
    if (clip.empty()) return;
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
    // Far-off corners stay in int range; the clip rectangle bounds the work anyway.
    minX = std::max(minX, -1e8f);
    minY = std::max(minY, -1e8f);
    maxX = std::min(maxX, 1e8f);
    maxY = std::min(maxY, 1e8f);
    int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY - 0.5f)));
    int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY + 0.5f)));
    int bx0 = std::max(clip.x0, static_cast<int>(std::floor(minX - 0.5f)));
    int bx1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX + 0.5f)));
    if (y0 >= y1 || bx0 >= bx1) return;  // wholly off the clip: nothing more to set up
    // Orientation from the signed area.
    double area2 = 0;
    for (int i = 0; i < n; ++i) {
        const auto& p = v[i];
        const auto& q = v[i + 1 < n ? i + 1 : 0];
        area2 += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    if (!(std::fabs(area2) > 1e-9)) return;
    bool ccw = area2 > 0;  // positive area: inside lies left of every edge

    // Plane equations from the widest triangle fan corner.
    int i1 = 1, i2 = 2;
    double best = 0;
    for (int k = 1; k + 1 < n; ++k) {
        double d = (static_cast<double>(v[k].x) - v[0].x) * (static_cast<double>(v[k + 1].y) - v[0].y) -
                   (static_cast<double>(v[k + 1].x) - v[0].x) * (static_cast<double>(v[k].y) - v[0].y);
        if (std::fabs(d) > std::fabs(best)) {
            best = d;
            i1 = k;
            i2 = k + 1;
        }
    }
    const RasterVertex &p0 = v[0], &p1 = v[i1], &p2 = v[i2];
    double ex1 = p1.x - p0.x, ey1 = p1.y - p0.y, ex2 = p2.x - p0.x, ey2 = p2.y - p0.y;
    double inv = 1.0 / best;
    auto plane = [&](float f0, float f1, float f2, float& dx, float& dy, float& base) {
        double d1 = f1 - f0, d2 = f2 - f0;
        double gx = (d1 * ey2 - d2 * ey1) * inv;
        double gy = (d2 * ex1 - d1 * ex2) * inv;
        dx = static_cast<float>(gx);
        dy = static_cast<float>(gy);
        base = static_cast<float>(f0 - gx * p0.x - gy * p0.y);  // value at raster (0, 0)
    };
    float zdx, zdy, z0;
    plane(p0.z, p1.z, p2.z, zdx, zdy, z0);
    float* zbuf = (depth != DepthMode::Off && depth_) ? depth_->data() : nullptr;
    // Depths stepped along a row stray from the plane by at most this much.
    double zslack = 0;
    auto slack = [&] {
        const double ax = std::max(std::abs(bx0), std::abs(bx1)) + 1.0, ay = std::max(std::abs(y0), std::abs(y1)) + 1.0;
        zslack = (std::fabs(z0) + std::fabs(zdx) * ax + std::fabs(zdy) * ay + 1.0) * (bx1 - bx0 + 8) * 0x1p-23;
    };
#if defined(__SSE2__)
    // A flat fill over a few tiles, wholly behind what they hold: no edges, no rows.
    if constexpr (requires(uint32_t& w) { shader.Fill(nullptr, 1); shader.Solid(); shader.Opaque(w); }) {
        const int tx0 = bx0 >> kTileShift, tx1 = (bx1 - 1) >> kTileShift;
        const int ty0 = y0 >> kTileShift, ty1 = (y1 - 1) >> kTileShift;
        if (zbuf && (tx1 - tx0 + 1) * (ty1 - ty0 + 1) <= 6 && TilesFit()) {
            slack();
            bool hid = true;
            for (int ty = ty0; hid && ty <= ty1; ++ty) {
                const double cy0 = std::max(y0, ty << kTileShift) + 0.5, cy1 = std::min(y1, (ty + 1) << kTileShift) - 0.5;
                const double zy = z0 + (zdy > 0 ? zdy * cy0 : zdy * cy1) - zslack;
                for (int tx = tx0; hid && tx <= tx1; ++tx) {
                    const double px0 = std::max(bx0, tx << kTileShift) + 0.5,
                                 px1 = std::min(bx1, (tx + 1) << kTileShift) - 0.5;
                    const double zmin = zy + (zdx > 0 ? zdx * px0 : zdx * px1);
                    const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(tilesX_) + static_cast<size_t>(tx);
                    hid = zmin > tileMax_[t] || (tileStale_[t] && zmin > TileBound(tx, ty));
                }
            }
            if (hid) return;
        }
    }
#endif
    Edge edges[16];
    const double cyMax = std::max(std::abs(y0), std::abs(y1)) + 1.0;
    if (n == 3) {
        // Spelled out, so the three divisions overlap.
        rasterdetail::SetEdge(edges[0], v[0].x, v[0].y, v[1].x, v[1].y, ccw, cyMax);
        rasterdetail::SetEdge(edges[1], v[1].x, v[1].y, v[2].x, v[2].y, ccw, cyMax);
        rasterdetail::SetEdge(edges[2], v[2].x, v[2].y, v[0].x, v[0].y, ccw, cyMax);
    } else {
        for (int i = 0; i < n; ++i) {
            const auto& q = v[i + 1 < n ? i + 1 : 0];
            rasterdetail::SetEdge(edges[i], v[i].x, v[i].y, q.x, q.y, ccw, cyMax);
        }
    }
    float wdx, wdy, w0;
    plane(p0.invW, p1.invW, p2.invW, wdx, wdy, w0);
    bool perspective = std::fabs(wdx) > 1e-12f || std::fabs(wdy) > 1e-12f;
    float adx[NA > 0 ? NA : 1], ady[NA > 0 ? NA : 1], a0[NA > 0 ? NA : 1];
    for (int k = 0; k < NA; ++k)
        plane(p0.attr[k] * p0.invW, p1.attr[k] * p1.invW, p2.attr[k] * p2.invW, adx[k], ady[k], a0[k]);

    // A local copy the compiler can keep in registers (pixel writes may alias anything else).
    std::decay_t<Shader> sh = shader;
    const int W = fb_->width();
    uint8_t* pixels = fb_->data();
    float attrs[NA > 0 ? NA : 1];
    const float affineW = 1.f / w0;
    // Flat fills under the depth test skip the tiles whose depths all lie in front of the
    // polygon's plane, by more than the rounding of the depths stepped along a row.
    bool tiles = false;
#if defined(__SSE2__)
    // (Not for the smallest, whose few pixels cost less to test than their tiles.)
    if constexpr (requires(uint32_t& w) { sh.Fill(pixels, 1); sh.Solid(); sh.Opaque(w); })
        tiles = zbuf && (bx1 - bx0) * (y1 - y0) >= 128 && tilesX_ <= kMaxTileColumns && TilesFit();
#endif
    // Per tile column of the band of tiles being drawn: wholly behind (on the stack, so
    // polygons can be drawn on several threads at once, in separate rows).
    uint8_t bandHidden[kMaxTileColumns];
    if (tiles && zslack == 0) slack();
    int band = -1;
    bool bandAll = false;
    const uint8_t* bandFlags = nullptr;
    bool tileWrite = false;  // every pixel the polygon covers gets at most its depth
    if constexpr (requires { sh.Solid(); }) tileWrite = tiles && depth == DepthMode::TestWrite && sh.Solid();
    // Stale marks left to the end; the smallest polygons leave none (a bound they leave too high
    // only hides less).
    bool markAll = zbuf && depth == DepthMode::TestWrite && !tileWrite && (bx1 - bx0) * (y1 - y0) >= 128;
    int inFront = 0, behind = 0;
    // Per edge, the value at each tile's corner nearest the outside, for tiles the polygon covers whole.
    double cornerX[16];
    const bool big = tileWrite && bx1 - bx0 >= 2 * kTile && y1 - y0 >= 2 * kTile;
    for (int k = 0; big && k < n; ++k) cornerX[k] = edges[k].a > 0 ? 0.5 : kTile - 0.5;
    for (int row = y0; row < y1; ++row) {
        if (tiles && (row >> kTileShift) != band) {
            band = row >> kTileShift;
            const int ty0 = band << kTileShift;
            const int ry0 = std::max(y0, ty0), ry1 = std::min(y1, ty0 + kTile);
            const double cy0 = ry0 + 0.5, cy1 = ry1 - 0.5;
            const double zy = z0 + (zdy > 0 ? zdy * cy0 : zdy * cy1) - zslack;
            const bool wholeRows = big && ty0 >= y0 && ty0 + kTile <= y1;
            double edgeY[16];
            for (int k = 0; wholeRows && k < n; ++k)
                edgeY[k] = edges[k].b * (edges[k].b > 0 ? ty0 + 0.5 : ty0 + kTile - 0.5) + edges[k].c -
                           1e-6 * (std::fabs(edges[k].a) + std::fabs(edges[k].b));
            bool all = true, any = false;
            const size_t rowT = static_cast<size_t>(band) * static_cast<size_t>(tilesX_);
            for (int tx = bx0 >> kTileShift; tx <= (bx1 - 1) >> kTileShift; ++tx) {
                const int tx0 = tx << kTileShift;
                const double px0 = std::max(bx0, tx0) + 0.5, px1 = std::min(bx1, tx0 + kTile) - 0.5;
                const double zmin = zy + (zdx > 0 ? zdx * px0 : zdx * px1);  // the plane's least over the tile
                const size_t t = rowT + static_cast<size_t>(tx);
                bool hid = zmin > tileMax_[t];
                if (!hid && tileStale_[t]) hid = zmin > TileBound(tx, band);
                bandHidden[tx] = hid ? 1 : 0;
                all = all && hid;
                any = any || hid;
                if (hid) {
                    ++behind;
                    continue;
                }
                ++inFront;
                if (!tileWrite) continue;
                // A tile the polygon covers whole, in front of the near plane, holds no depth past
                // the plane's greatest over it; any other it draws into is looked at again.
                bool whole = wholeRows && tx0 >= bx0 && tx0 + kTile <= bx1 && zmin >= 0;
                for (int k = 0; whole && k < n; ++k) whole = edgeY[k] + edges[k].a * (tx0 + cornerX[k]) > 0;
                if (whole) {
                    const double zmax = z0 + (zdy > 0 ? zdy * cy1 : zdy * cy0) + (zdx > 0 ? zdx * px1 : zdx * px0) + zslack;
                    float up = static_cast<float>(zmax);
                    if (up < zmax) up = rasterdetail::BitsFloat(rasterdetail::FloatBits(up) + 1);  // positive
                    if (up < tileMax_[t]) tileMax_[t] = up;
                } else {
                    tileStale_[t] = 1;
                }
            }
            bandAll = all;
            bandFlags = any ? bandHidden : nullptr;
            if ((inFront >= 2 && behind == 0) || (inFront + behind >= 64 && behind * 8 < inFront)) {
                // In front wherever looked so far, or nearly (a hidden tile saves less than the eight
                // looks it took to find it): most likely the rest too, so the tiles are left alone.
                tiles = false;
                bandFlags = nullptr;
                if (tileWrite) markAll = true;
                tileWrite = false;
            }
        }
        if (bandAll) {
            row = std::min(y1, (band + 1) << kTileShift) - 1;
            continue;
        }
        double cy = row + 0.5;
        // Span of pixel columns whose centres lie inside every edge.
        int xs = bx0, xe = bx1 - 1;
        if (!(n == 3 ? rasterdetail::RowSpan<3>(edges, n, cy, xs, xe) : rasterdetail::RowSpan(edges, n, cy, xs, xe)))
            continue;

        if constexpr (requires { sh.Fill(pixels, 1); }) {
            if (!zbuf) {
                sh.Fill(pixels + (static_cast<size_t>(row) * static_cast<size_t>(W) + xs) * 4, xe - xs + 1);
                continue;
            }
        }
        float fy = static_cast<float>(cy);
        float fx = xs + 0.5f;
        if constexpr (NA >= 2 && requires { sh.ShapeRow(pixels, 0, 0, 1, 0.f, 0.f, 0.f, 0.f, nullptr); }) {
            // A shader that works out a whole row from where it starts.
            if (!perspective) {
                const size_t rowBase = static_cast<size_t>(row) * static_cast<size_t>(W);
                RowDepth rd{zbuf ? zbuf + rowBase : nullptr, z0 + zdx * fx + zdy * fy, zdx,
                            depth == DepthMode::TestWrite};
                if (sh.ShapeRow(pixels + rowBase * 4, row, xs, xe - xs + 1,
                                (a0[0] + adx[0] * fx + ady[0] * fy) * affineW,
                                (a0[1] + adx[1] * fx + ady[1] * fy) * affineW, adx[0] * affineW, adx[1] * affineW,
                                zbuf ? &rd : nullptr))
                    continue;
            }
        }
        if constexpr (NA >= 2 && requires { sh.Span(pixels, 1, 0.f, 0.f, 0.f, 0.f); }) {
            // A flat-mapped texture with nothing else per pixel: stepped along the row in fixed point.
            if (!zbuf && !perspective &&
                sh.Span(pixels + (static_cast<size_t>(row) * static_cast<size_t>(W) + xs) * 4, xe - xs + 1,
                        (a0[0] + adx[0] * fx + ady[0] * fy) * affineW, (a0[1] + adx[1] * fx + ady[1] * fy) * affineW,
                        adx[0] * affineW, adx[1] * affineW))
                continue;
        }
        float z = z0 + zdx * fx + zdy * fy;
        if constexpr (requires { sh.Fill(pixels, 1); sh.Solid(); }) {
            // A flat colour under the depth test: fill the runs that pass.
            size_t base = static_cast<size_t>(row) * static_cast<size_t>(W);
            const bool write = depth == DepthMode::TestWrite && sh.Solid();
#if defined(__SSE2__)
            if constexpr (requires(uint32_t& w) { sh.Opaque(w); }) {
                uint32_t word = 0;
                const bool opaque = sh.Opaque(word);
                rasterdetail::DepthRow(
                    zbuf + base, reinterpret_cast<uint32_t*>(pixels) + base, xs, xe, z, zdx, write, opaque, word,
                    [&](int start, int count) { sh.Fill(pixels + (base + start) * 4, count); }, bandFlags);
                continue;
            }
#endif
            int start = -1;
            for (int x = xs; x <= xe; ++x) {
                float* zp = zbuf + base + x;
                if (z <= *zp && z >= 0.f && z <= 1.f) {
                    if (write) *zp = z;
                    if (start < 0) start = x;
                } else if (start >= 0) {
                    sh.Fill(pixels + (base + start) * 4, x - start);
                    start = -1;
                }
                z += zdx;
            }
            if (start >= 0) sh.Fill(pixels + (base + start) * 4, xe + 1 - start);
            continue;
        }
        float iw = w0 + wdx * fx + wdy * fy;
        float aw[NA > 0 ? NA : 1];
        for (int k = 0; k < NA; ++k) aw[k] = a0[k] + adx[k] * fx + ady[k] * fy;
        size_t rowBase = static_cast<size_t>(row) * static_cast<size_t>(W);
        if constexpr (requires(RowSpan r) { sh.Row(r); }) {
            // The shader walks the whole span itself, stepping as this loop would.
            RowSpan r{pixels + (rowBase + xs) * 4, zbuf ? zbuf + rowBase + xs : nullptr, xe - xs + 1,
                      depth == DepthMode::TestWrite, z, zdx, iw, wdx, perspective ? 0.f : affineW, aw, adx};
            if (sh.Row(r)) continue;
        }
        for (int x = xs; x <= xe; ++x) {
            bool pass = true;
            float* zp = nullptr;
            if (zbuf) {
                zp = zbuf + rowBase + x;
                pass = z <= *zp && z >= 0.f && z <= 1.f;
            }
            if (pass) {
                float w = perspective ? 1.f / iw : affineW;
                for (int k = 0; k < NA; ++k) attrs[k] = aw[k] * w;
                if (sh(x, row, attrs, pixels + (rowBase + x) * 4) && zp && depth == DepthMode::TestWrite) *zp = z;
            }
            z += zdx;
            iw += wdx;
            for (int k = 0; k < NA; ++k) aw[k] += adx[k];
            if constexpr (requires(bool& f) { sh.TakeRun(x, row, 0, f); }) {
                // Pixels the shader vouches for, deep inside (one colour) or far outside (nothing).
                bool fill = false;
                int run = sh.TakeRun(x, row, xe - x, fill);
                if (run > 0 && !zbuf) {
                    // Nothing per pixel to step through: the next shaded pixel's values from the planes.
                    if (fill) sh.FillRun(pixels + (rowBase + x + 1) * 4, run);
                    x += run;
                    const float nx = static_cast<float>(x + 1) + 0.5f;
                    z = z0 + zdx * nx + zdy * fy;
                    iw = w0 + wdx * nx + wdy * fy;
                    for (int k = 0; k < NA; ++k) aw[k] = a0[k] + adx[k] * nx + ady[k] * fy;
                } else if (run > 0) {
                    for (int j = 1; j <= run; ++j) {
                        if (fill && zbuf) {
                            float* zp = zbuf + rowBase + x + j;
                            if (z <= *zp && z >= 0.f && z <= 1.f) {
                                sh.FillRun(pixels + (rowBase + x + j) * 4, 1);
                                if (depth == DepthMode::TestWrite && sh.RunSolid()) *zp = z;
                            }
                        }
                        z += zdx;
                        iw += wdx;
                        for (int k = 0; k < NA; ++k) aw[k] += adx[k];
                    }
                    x += run;
                }
            }
        }
    }
    if (markAll) MarkWritten(bx0, y0, bx1, y1);
}

}  // namespace engine
