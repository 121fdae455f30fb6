#include "engine/renderer/SoftwareRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/renderer/BandQueue.h"
#include "engine/renderer/GlyphCache.h"
#include "engine/renderer/Rasterizer.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/renderer/SpriteShapes.h"
#include "engine/renderer/TextPainter.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"

namespace engine {

namespace {

constexpr int kMaxAttrs = RasterVertex::kMaxAttrs;

struct ClipVertex {
    Vector4 c{0, 0, 0, 1};
    float a[kMaxAttrs] = {};
};

// One camera's view (or the overlay's) onto the buffer.
struct View {
    Camera* camera = nullptr;
    Matrix4x4 vp{1.f};
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Vector3 up{0, 1, 0};
    float vx = 0, vy = 0, vw = 0, vh = 0;  // raster viewport, y from the top
    float pixelsPerUnitAtW1 = 1;           // raster pixels per world unit at clip w = 1
    PixelRect rect;
    Vector3 key{0, 0, 1};  // the soft light from the camera, when the scene has none
    void SetKey() { key = Normalized(up * 0.5f - forward - Cross(up, forward) * 0.3f); }
};

Color Mul(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool ContainsAny(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s.find(w) != std::string::npos) return true;
    return false;
}

// Where a slice-mapped coordinate lands in the sprite's texels: borders keep
// their size, the middle stretches. pos and size are in sprite pixels.
[[gnu::always_inline]] inline float SliceMap(float pos, float size, float lo, float hi, float texSize) {
    if (lo + hi <= 0) return pos / std::max(size, 1e-6f) * texSize;
    if (lo + hi > size) {  // too small for both borders: squeeze them
        float k = size / (lo + hi);
        lo *= k;
        hi *= k;
        if (pos < lo) return pos / k;
        return texSize - (size - pos) / k;
    }
    if (pos < lo) return pos;
    if (pos > size - hi) return texSize - (size - pos);
    float mid = size - lo - hi, texMid = texSize - lo - hi;
    return lo + (pos - lo) * (mid > 0 ? texMid / mid : 0);
}

// Radial fills: whether the point at angle `a` (degrees) lies within the swept part.
inline bool InSweep(float a, float start, float range, float amount, bool clockwise) {
    float d = clockwise ? start - a : a - start;
    d = std::fmod(d, 360.f);
    if (d < 0) d += 360.f;
    return d <= amount * range + 1e-3f || amount >= 1.f;
}

// A row cut by a shape's geometry: the pixels on its edges (evaluated one by one),
// and within them a few runs drawn whole (fills) or left alone (holes, gaps).
struct RowCuts {
    static constexpr int kMax = 8;
    int edgeA = 0, edgeB = 0;
    int count = 0;
    int a[kMax], b[kMax];
    bool filled[kMax];
    // Pixel centres i with lo <= i <= hi: edges take a pixel more on each side, fills none.
    void Edge(shapes::Interval iv) {
        if (!iv.empty()) edgeA = Floor(iv.lo), edgeB = Floor(iv.hi) + 2;
    }
    void Fill(shapes::Interval iv) {
        if (!iv.empty()) Add(Ceil(iv.lo), Floor(iv.hi) + 1, true);
    }
    void Skip(shapes::Interval iv) {
        if (!iv.empty()) Add(Ceil(iv.lo) + 1, Floor(iv.hi), false);
    }
    void Add(int from, int to, bool fill) {
        if (from >= to || count == kMax) return;
        int k = count++;
        for (; k > 0 && a[k - 1] > from; --k) a[k] = a[k - 1], b[k] = b[k - 1], filled[k] = filled[k - 1];
        a[k] = from, b[k] = to, filled[k] = fill;
    }
    static int Floor(double t) { return static_cast<int>(std::floor(std::clamp(t, -1e6, 1e6))); }
    static int Ceil(double t) { return static_cast<int>(std::ceil(std::clamp(t, -1e6, 1e6))); }
};

// Which 16 x 16 tiles of the buffer opaque meshes wrote depth into during a camera's
// pass: everywhere else depth still holds 1, so the test there always passes and
// drawing can skip it.
class DepthTiles {
public:
    static constexpr int kShift = 4;
    void Resize(int width, int height) {
        words_ = (((width + 15) >> kShift) + 63) / 64;
        rows_ = (height + 15) >> kShift;
        bits_.assign(static_cast<size_t>(words_) * static_cast<size_t>(rows_), 0);
        y0_ = rows_, y1_ = 0;
        all_ = false;
    }
    void Clear() {
        if (y0_ < y1_)
            std::memset(bits_.data() + static_cast<size_t>(y0_) * words_, 0,
                        static_cast<size_t>(y1_ - y0_) * words_ * sizeof(uint64_t));
        y0_ = rows_, y1_ = 0;
        all_ = false;
    }
    bool empty() const { return !all_ && y0_ >= y1_; }
    // Pixels r (clipped to the buffer by the caller).
    void Mark(const PixelRect& r) {
        if (r.empty()) return;
        const int ty0 = r.y0 >> kShift, ty1 = ((r.y1 - 1) >> kShift) + 1;
        const int tx0 = r.x0 >> kShift, tx1 = (r.x1 - 1) >> kShift;
        for (int w = tx0 >> 6; w <= tx1 >> 6; ++w) {
            const uint64_t m = Bits(w, tx0, tx1);
            for (int ty = ty0; ty < ty1; ++ty) bits_[static_cast<size_t>(ty) * words_ + w] |= m;
        }
        y0_ = std::min(y0_, ty0), y1_ = std::max(y1_, ty1);
    }
    // Depth may have been written anywhere (a polygon too large to place).
    void MarkAll() { all_ = true; }
    bool all() const { return all_; }
    // The words of a row's tiles, bit t for tile column t (not after MarkAll).
    const uint64_t* Row(int row) const { return bits_.data() + static_cast<size_t>(row >> kShift) * words_; }
    // Whether any marked tile meets pixels r (clipped to the buffer by the caller).
    bool Any(const PixelRect& r) const {
        if (r.empty()) return false;
        if (all_) return true;
        const int ty0 = std::max(r.y0 >> kShift, y0_), ty1 = std::min(((r.y1 - 1) >> kShift) + 1, y1_);
        const int tx0 = r.x0 >> kShift, tx1 = (r.x1 - 1) >> kShift;
        for (int w = tx0 >> 6; w <= tx1 >> 6; ++w) {
            const uint64_t m = Bits(w, tx0, tx1);
            for (int ty = ty0; ty < ty1; ++ty)
                if (bits_[static_cast<size_t>(ty) * words_ + w] & m) return true;
        }
        return false;
    }
    // Of columns x0 .. x1 - 1 of a row, the part from the first marked tile to the end of the
    // last one, clipped to them; lo >= hi when none is marked.
    void RowRange(int row, int x0, int x1, int& lo, int& hi) const {
        lo = x1, hi = x1;
        if (x0 >= x1) return;
        if (all_) {
            lo = x0;
            return;
        }
        const int ty = row >> kShift;
        if (ty < y0_ || ty >= y1_) return;
        const uint64_t* line = bits_.data() + static_cast<size_t>(ty) * words_;
        const int tx0 = x0 >> kShift, tx1 = (x1 - 1) >> kShift;
        int first = -1, last = -1;
        for (int w = tx0 >> 6; w <= tx1 >> 6; ++w) {
            const uint64_t m = line[w] & Bits(w, tx0, tx1);
            if (!m) continue;
            if (first < 0) first = w * 64 + __builtin_ctzll(m);
            last = w * 64 + 63 - __builtin_clzll(m);
        }
        if (first < 0) return;
        lo = std::max(x0, first << kShift);
        hi = std::min(x1, (last + 1) << kShift);
    }

private:
    // Tiles tx0 .. tx1 (inclusive) that fall in word w.
    static uint64_t Bits(int w, int tx0, int tx1) {
        const int a = std::max(tx0 - w * 64, 0), b = std::min(tx1 - w * 64, 63);
        const uint64_t hiMask = b == 63 ? ~0ull : (2ull << b) - 1;
        return hiMask & ~((1ull << a) - 1);
    }
    int words_ = 0, rows_ = 0;
    int y0_ = 0, y1_ = 0;  // tile rows with a mark lie in y0_ .. y1_ - 1
    bool all_ = false;
    std::vector<uint64_t> bits_;
};

// Everything a sprite-like quad needs per pixel: sprites, UI images, masks, particles.
struct SpriteShader {
    Color color = Color::White();
    const TextureImage* texture = nullptr;
    // Texel rectangle of the sprite in its texture.
    float rx = 0, ry = 0, rw = 1, rh = 1;
    // Slicing and tiling in sprite pixels: the drawn size, the borders.
    int mode = 0;  // 0 simple, 1 sliced, 2 tiled
    float sizeX = 1, sizeY = 1;
    Vector4 border{0, 0, 0, 0};
    bool fillCenter = true;
    // Placeholder shape in screen pixels; shapes other than rects read a distance field.
    SpriteShape shape = SpriteShape::Rect;
    const shapes::DistanceField* field = nullptr;
    float hw = 1, hh = 1, corner = 0;
    // Tiled placeholder shapes repeat at this many screen pixels.
    float tileW = 0, tileH = 0;
    // Radial fill.
    bool radial = false;
    float cu = 0.5f, cv = 0.5f, start = 0, range = 360, amount = 1;
    bool clockwise = true;
    // Sprite masks: 0 off, 1 inside, 2 outside.
    int maskMode = 0;
    const uint8_t* mask = nullptr;
    int maskWidth = 0;
    // Mask writing instead of drawing.
    uint8_t* maskOut = nullptr;
    float cutoff = 0;
    // Where depth was written this pass: rows and parts of rows away from it skip the test.
    const DepthTiles* depthTiles = nullptr;
    // Bytes from one row of the buffer to the next (0: unknown).
    size_t rowBytes = 0;

    void SetShape(SpriteShape s) {
        shape = s;
        field = s == SpriteShape::Rect || s == SpriteShape::RoundedRect ? nullptr : &shapes::DistanceField::For(s);
    }
    // Nothing per pixel but the colour: drawn with the flat shader.
    bool isFlat() const {
        return !texture && shape == SpriteShape::Rect && !radial && !maskMode && !maskOut && !(tileW > 0);
    }

    // Bytes of the colour for the untextured path, set by Finish().
    uint8_t c8[4] = {255, 255, 255, 255};
    int alpha256 = 256;
    float invHw = 1, invHh = 1, minH = 1;
    void Finish() {
        c8[0] = Rasterizer::ToByte(color.r);
        c8[1] = Rasterizer::ToByte(color.g);
        c8[2] = Rasterizer::ToByte(color.b);
        alpha256 = static_cast<int>(std::clamp(color.a, 0.f, 1.f) * 256.f + 0.5f);
        float shw = tileW > 0 ? tileW * 0.5f : hw, shh = tileH > 0 ? tileH * 0.5f : hh;
        invHw = 1.f / std::max(shw, 1e-6f);
        invHh = 1.f / std::max(shh, 1e-6f);
        minH = std::min(shw, shh);
    }

    int runRow = -1, runX = -2, run = 0;

    // After shading pixel x: how many of the next ones (at most limit) lie deep
    // inside a plain shape (fill: each would just be BlendBytes of the colour) or
    // far outside it (each would draw nothing).
    int skip = 0;
    int TakeRun(int x, int row, int limit, bool& fill) {
        if (texture || maskMode || radial || maskOut) return 0;
        if (row != runRow || x != runX || limit <= 0) return 0;
        fill = run > 0;
        int& left = fill ? run : skip;
        if (left <= 0) return 0;
        int k = std::min(left, limit);
        left -= k;
        runX = x + k;
        return k;
    }
    bool RunSolid() const { return alpha256 > 128; }
#if defined(__SSE2__)
    // A row of a plainly mapped texture (no slicing, tiling, fill, mask or mask writing):
    // u, v at its first pixel and their steps per pixel.
    bool Span(uint8_t* px, int n, float u, float v, float du, float dv) const {
        if (!texture || mode != 0 || radial || maskMode || maskOut) return false;
        return texture->BlendRun(px, n, rx + static_cast<double>(u) * rw, ry + static_cast<double>(v) * rh,
                                 static_cast<double>(du) * rw, static_cast<double>(dv) * rh,
                                 _mm_setr_ps(color.r, color.g, color.b, color.a));
    }
#endif
    void FillRun(uint8_t* px, int n) const { Rasterizer::BlendSpan(px, c8, alpha256, n); }

    // A row of an untextured shape (no tiling, no radial fill) from the position of
    // its first pixel (u, v, stepping du, dv per pixel). The distance is evaluated
    // only near the edges: its bound on slope lets each evaluated pixel vouch for
    // the next ones, filled as one span deep inside or skipped far outside. Gives
    // the bytes operator() gives pixel by pixel.
    static constexpr float kInsideBox = 0.99999994f;  // the largest float below 1
    bool ShapeRow(uint8_t* line, int row, int xs, int n, float u, float v, float du, float dv,
                  const RowDepth* depth) const {
        if (texture || radial || tileW > 0 || (field && minH < 2)) return false;
        const bool want = maskMode == 1;
        const uint8_t* maskRow =
            maskMode && mask ? mask + static_cast<size_t>(row) * static_cast<size_t>(maskWidth) + xs : nullptr;
        if (maskMode == 1 && !mask) return true;  // an empty mask shows nothing
        uint8_t* outRow = maskOut ? maskOut + static_cast<size_t>(row) * static_cast<size_t>(maskWidth) + xs : nullptr;
        uint8_t* px = line + static_cast<size_t>(xs) * 4;
        float* zRow = depth ? depth->z + xs : nullptr;
        // Pixels zLo .. zHi - 1 of the row (from xs) are where depth may have been written;
        // elsewhere it holds 1, which passes the test.
        int zLo = 0, zHi = n;
        if (zRow && depthTiles && !depth->write) {
            depthTiles->RowRange(row, xs, xs + n, zLo, zHi);
            zLo -= xs, zHi -= xs;
            if (zLo >= zHi) zRow = nullptr;
        }
        // Pixel i of the row (from xs) is drawn at all: the mask and the depth test let it.
        auto passes = [&](int i) {
            if (maskRow && (maskRow[i] != 0) != want) return false;
            if (zRow && i >= zLo && i < zHi) {
                const float z = depth->z0 + depth->dz * static_cast<float>(i);
                if (!(z <= zRow[i] && z >= 0.f && z <= 1.f)) return false;
            }
            return true;
        };
        auto wrote = [&](int i, int a) {  // a solid enough pixel writes its depth
            if (zRow && depth->write && a > 128) zRow[i] = depth->z0 + depth->dz * static_cast<float>(i);
        };
        auto plain = [&](int i0, int i1) {
            if (i0 >= i1) return;
            if (outRow)
                std::memset(outRow + i0, 1, static_cast<size_t>(i1 - i0));
            else
                Rasterizer::BlendSpan(px + static_cast<size_t>(i0) * 4, c8, alpha256, i1 - i0);
        };
        auto run = [&](int i, int e) {  // pixels i .. e - 1, fully covered and drawn
            if (outRow) {
                std::memset(outRow + i, 1, static_cast<size_t>(e - i));
            } else {
                Rasterizer::BlendSpan(px + static_cast<size_t>(i) * 4, c8, alpha256, e - i);
                for (int k = i; k < e; ++k) wrote(k, alpha256);
            }
        };
        // Where the depth test alone decides, runs of it from a plain compare.
        auto depthPasses = [&](int k) {
            const float z = depth->z0 + depth->dz * static_cast<float>(k);
            return z <= zRow[k] && z >= 0.f && z <= 1.f;
        };
        auto tested = [&](int i0, int i1) {
            int start = -1, i = i0;
#if defined(__SSE2__)
            // Four compares at once, the same numbers as depthPasses.
            const __m128 z0 = _mm_set1_ps(depth->z0), dz = _mm_set1_ps(depth->dz);
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f);
            for (; i + 4 <= i1; i += 4) {
                const __m128 k = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(i), _mm_setr_epi32(0, 1, 2, 3)));
                const __m128 z = _mm_add_ps(z0, _mm_mul_ps(dz, k));
                const __m128 ok = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(z, _mm_loadu_ps(zRow + i)), _mm_cmpge_ps(z, zero)),
                                             _mm_cmple_ps(z, one));
                const int bits = _mm_movemask_ps(ok);
                if (bits == 0xF) {
                    if (start < 0) start = i;
                    continue;
                }
                if (bits == 0) {
                    if (start >= 0) run(start, i), start = -1;
                    continue;
                }
                for (int b = 0; b < 4; ++b) {
                    if (bits & (1 << b)) {
                        if (start < 0) start = i + b;
                    } else if (start >= 0) {
                        run(start, i + b), start = -1;
                    }
                }
            }
#endif
            for (; i < i1; ++i) {
                if (depthPasses(i)) {
                    if (start < 0) start = i;
                } else if (start >= 0) {
                    run(start, i), start = -1;
                }
            }
            if (start >= 0) run(start, i1);
        };
        auto fill = [&](int i0, int i1) {  // pixels i0 .. i1 - 1, fully covered
            if (outRow && !(color.a > cutoff)) return;
            if (!maskRow && !zRow) {
                plain(i0, i1);
                return;
            }
            if (!maskRow) {
                if (depth->write || !depthTiles || depthTiles->all()) {
                    tested(i0, i1);
                    return;
                }
                // Only the tiles where depth was written need the test.
                plain(i0, std::min(i1, zLo));
                plain(std::max(i0, zHi), i1);
                i0 = std::max(i0, zLo), i1 = std::min(i1, zHi);
                const uint64_t* tiles = depthTiles->Row(row);
                auto marked = [&](int i) {
                    const int t = (xs + i) >> DepthTiles::kShift;
                    return ((tiles[t >> 6] >> (t & 63)) & 1) != 0;
                };
                constexpr int kTile = 1 << DepthTiles::kShift;
                for (int i = i0; i < i1;) {
                    const bool m = marked(i);
                    int j = (((xs + i) >> DepthTiles::kShift) + 1) * kTile - xs;
                    while (j < i1 && marked(j) == m) j += kTile;
                    j = std::min(j, i1);
                    if (m)
                        tested(i, j);
                    else
                        plain(i, j);
                    i = j;
                }
                return;
            }
            for (int i = i0; i < i1;) {
                if (!passes(i)) {
                    ++i;
                    continue;
                }
                int e = i + 1;
                while (e < i1 && passes(e)) ++e;
                run(i, e);
                i = e;
            }
        };
        // The distance at pixel i, as operator() finds it; `off` outside the field's box.
        auto dist = [&](int i, bool& off) -> float {
            const float fi = static_cast<float>(i);
            const float lx = (u + fi * du - 0.5f) * 2 * hw, ly = (v + fi * dv - 0.5f) * 2 * hh;
            off = false;
            if (!field) return shape == SpriteShape::RoundedRect ? shapes::RoundedBox(lx, ly, hw, hh, corner) : -1e6f;
            float nx = lx * invHw, ny = ly * invHh;
            if (!(nx > -1.f && nx < 1.f && ny > -1.f && ny < 1.f)) {
                // A pixel of the quad is in the field's box: one a rounding off its edge is on it.
                if (!(std::fabs(nx) < 1.0001f && std::fabs(ny) < 1.0001f)) {
                    off = true;
                    return 1e6f;
                }
                nx = std::clamp(nx, -kInsideBox, kInsideBox);
                ny = std::clamp(ny, -kInsideBox, kInsideBox);
            }
            return field->At(nx, ny) * minH;
        };
        auto shade = [&](int i, float d) {  // one pixel from its distance
            if (d >= 0.5f || !passes(i)) return;
            const float cov = shapes::CoverageFromDistance(d);
            if (outRow) {
                if (color.a * cov > cutoff) outRow[i] = 1;
                return;
            }
            const int a = static_cast<int>(cov * alpha256 + 0.5f);
            Rasterizer::BlendBytes(px + static_cast<size_t>(i) * 4, c8, a);
            wrote(i, a);
        };

        RowCuts cuts;
        if (Cut(cuts, n, u, v, du, dv)) {
#if defined(__SSE2__)
            // The edge pixels are read before they are blended, and the rows below will have
            // theirs about here: fetched now, they are in cache when those rows come.
            if (rowBytes && cuts.edgeA < cuts.edgeB) {
                const uint8_t* ahead = px + 2 * rowBytes;
                _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<ptrdiff_t>(cuts.edgeA) * 4), _MM_HINT_T0);
                _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<ptrdiff_t>(cuts.edgeB - 1) * 4), _MM_HINT_T0);
            }
#endif
            auto edges = [&](int from, int to) {
                bool off;
                for (int i = from; i < to; ++i) {
                    const float d = dist(i, off);
                    if (!off) shade(i, d);
                }
            };
            const int end = std::min(cuts.edgeB, n);
            int at = std::max(cuts.edgeA, 0);
            for (int k = 0; k < cuts.count && at < end; ++k) {
                const int from = std::clamp(cuts.a[k], at, end), to = std::clamp(cuts.b[k], at, end);
                if (from >= to) continue;
                edges(at, from);
                if (cuts.filled[k]) fill(from, to);
                at = to;
            }
            edges(at, end);
            return true;
        }

        // Other shapes: stepped along the row. Per pixel step, in the shape's pixels,
        // and the most the distance can change by.
        const float sx = du * 2 * hw, sy = dv * 2 * hh;
        float slope = field ? field->lipschitz() * std::sqrt(sx * invHw * sx * invHw + sy * invHh * sy * invHh) * minH
                            : std::sqrt(sx * sx + sy * sy);
        slope = slope * 1.01f + 1e-4f;
        const float inv = 1.f / slope;
        auto inBox = [&](int k) {
            const float fk = static_cast<float>(k);
            const float nx = (u + fk * du - 0.5f) * 2 * hw * invHw, ny = (v + fk * dv - 0.5f) * 2 * hh * invHh;
            return std::fabs(nx) < 1.0001f && std::fabs(ny) < 1.0001f;
        };
        int i = 0;
        while (i < n) {
            bool off;
            const float d = dist(i, off);
            if (off) {
                ++i;  // nothing there, and no bound on the next ones
                continue;
            }
            if (d >= 0.5f) {
                i += 1 + static_cast<int>(std::min((d - 0.5f) * inv, 1e6f));
                continue;
            }
            if (d <= -0.5f) {
                int j = 1 + static_cast<int>(std::min((-0.5f - d) * inv, 1e6f));
                j = std::min(j, n - i);
                // The field's bound holds inside its box only: keep the run's last pixel in it.
                if (field)
                    while (j > 1 && !inBox(i + j - 1)) --j;
                fill(i, i + j);
                i += j;
                continue;
            }
            shade(i++, d);
        }
        return true;
    }

    // Cuts the row into the pixels fully covered, those on an edge and those left
    // alone, from the shape's geometry; false for the shapes stepped instead. The
    // margins cover how far the distance fields stray from the exact distances
    // (the convex ones never undershoot them).
    bool Cut(RowCuts& plan, int n, float u, float v, float du, float dv) const {
        if (shape == SpriteShape::Rect) {
            plan.edgeA = 0, plan.edgeB = n;
            plan.Add(0, n, true);
            return true;
        }
        const double margin = 0.6;  // half a pixel of blur and a tenth for rounding
        if (shape == SpriteShape::RoundedRect) {
            const shapes::Line l{(u - 0.5) * 2 * hw, (v - 0.5) * 2 * hh, 2.0 * du * hw, 2.0 * dv * hh};
            const double r = std::min({static_cast<double>(corner), static_cast<double>(hw), static_cast<double>(hh)});
            plan.Edge(shapes::InRoundedBox(l, hw + margin, hh + margin, r + margin));
            plan.Fill(shapes::InRoundedBox(l, hw - margin, hh - margin, std::max(r - margin, 0.0)));
            return true;
        }
        if (!field || minH < 8) return false;
        const shapes::Line l{(u - 0.5) * 2.0, (v - 0.5) * 2.0, 2.0 * du, 2.0 * dv};
        const double out = margin / minH + 1e-6, in = margin / minH;
        switch (shape) {
            case SpriteShape::Circle:
                plan.Edge(shapes::InDisc(l, 0, 0, 1 + out));
                plan.Fill(shapes::InDisc(l, 0, 0, 1 - in - 3e-4));
                return true;
            case SpriteShape::Ring: {
                // The band from 0.72 to 1 of the radius.
                const double e = 3e-4;
                plan.Edge(shapes::InDisc(l, 0, 0, 1 + out + e));
                plan.Skip(shapes::InDisc(l, 0, 0, 0.72 - out - e));
                const shapes::Interval outer = shapes::InDisc(l, 0, 0, 1 - in - e);
                const shapes::Interval hole = shapes::InDisc(l, 0, 0, 0.72 + in + e);
                if (hole.empty()) {
                    plan.Fill(outer);
                } else {
                    plan.Fill({outer.lo, std::min(outer.hi, hole.lo)});
                    plan.Fill({std::max(outer.lo, hole.hi), outer.hi});
                }
                return true;
            }
            case SpriteShape::Diamond: {
                auto diamond = [&](double t) {  // |x| + |y| <= 1 + sqrt2 t
                    shapes::Interval iv = shapes::Everywhere();
                    const double c = 1 + 1.41421356 * t;
                    for (double a : {-1.0, 1.0})
                        for (double b : {-1.0, 1.0}) iv = shapes::HalfPlane(l, iv, a, b, c);
                    return iv;
                };
                plan.Edge(diamond(out));
                plan.Fill(diamond(-in - 0.012));
                return true;
            }
            case SpriteShape::Triangle: {
                auto triangle = [&](double t) {  // 2|x| + y <= 1 + sqrt5 t, y >= -1 - t
                    shapes::Interval iv = shapes::Everywhere();
                    iv = shapes::HalfPlane(l, iv, 2, 1, 1 + 2.23606798 * t);
                    iv = shapes::HalfPlane(l, iv, -2, 1, 1 + 2.23606798 * t);
                    return shapes::HalfPlane(l, iv, 0, -1, 1 + t);
                };
                plan.Edge(triangle(out));
                plan.Fill(triangle(-in - 0.015));
                return true;
            }
            case SpriteShape::Star: {
                // Where the row crosses the star grown or shrunk by t: its five kites
                // (centre, valley, tip, valley) are convex; their pieces merged, left to right.
                auto star = [&](int which, double t, shapes::Interval* out) {
                    const double s = 1 + t / kStarEdge;
                    if (s <= 0) return 0;
                    shapes::Interval pieces[5];
                    int m = 0;
                    // The kites' sides are the same on every row of the sprite: worked out once.
                    StarSides& sides = starSides[which];
                    if (!(sides.t == t)) {
                        sides.t = t;
                    // The kites of the star of radius 1: centre, valley, tip, valley.
                    static const auto kites = [] {
                        std::array<std::array<double, 8>, 5> out{};
                        for (int k = 0; k < 5; ++k) {
                            const double a = k * 1.25663706, h = 0.62831853;  // tip angle from up, half a sector
                            out[k] = {0, 0.45 * std::sin(a - h), std::sin(a), 0.45 * std::sin(a + h),
                                      0, 0.45 * std::cos(a - h), std::cos(a), 0.45 * std::cos(a + h)};
                        }
                        return out;
                    }();
                        for (int k = 0; k < 5; ++k) {
                            const auto& q = kites[k];
                            const double px[4] = {0, s * q[1], s * q[2], s * q[3]};
                            const double py[4] = {0, s * q[5], s * q[6], s * q[7]};
                            const double cx = (px[1] + px[2] + px[3]) / 4, cy = (py[1] + py[2] + py[3]) / 4;
                            for (int e = 0; e < 4; ++e) {
                                const int f = (e + 1) % 4;
                                // The side of the edge its centre lies on.
                                double A = py[f] - py[e], B = px[e] - px[f], C = A * px[e] + B * py[e];
                                if (A * cx + B * cy > C) A = -A, B = -B, C = -C;
                                sides.abc[k][e] = {A, B, C};
                            }
                        }
                    }
                    for (int k = 0; k < 5; ++k) {
                        shapes::Interval iv = shapes::Everywhere();
                        for (int e = 0; e < 4 && !iv.empty(); ++e) {
                            const auto& [A, B, C] = sides.abc[k][e];
                            iv = shapes::HalfPlane(l, iv, A, B, C);
                        }
                        if (!iv.empty()) pieces[m++] = iv;
                    }
                    return shapes::MergeIntervals(pieces, m, out);
                };
                shapes::Interval edge[5], fills[5];
                const int ne = star(0, out + 0.0085, edge), nf = star(1, -in - 0.015, fills);
                if (ne == 0) return true;
                plan.Edge({edge[0].lo, edge[ne - 1].hi});
                for (int k = 0; k + 1 < ne; ++k) plan.Skip({edge[k].hi, edge[k + 1].lo});
                for (int k = 0; k < nf; ++k) plan.Fill(fills[k]);
                return true;
            }
            case SpriteShape::Heart: {
                // In the heart's own frame it is a diamond and two discs: grown (or shrunk)
                // by tau, the discs by tau and the diamond's sides by tau, merged left to right.
                const double kx = 0.6036, ky = 0.5518, r = 0.35355339;
                const shapes::Line p{l.x0 * kx, (l.y0 + 1) * ky, l.dx * kx, l.dy * ky};
                auto heart = [&](double tau, shapes::Interval* out) {
                    shapes::Interval pieces[3];
                    int m = 0;
                    shapes::Interval diamond = shapes::Everywhere();
                    const double c = 0.5 + 1.41421356 * tau;
                    for (double a : {-1.0, 1.0})
                        for (double b : {-1.0, 1.0}) diamond = shapes::HalfPlane(p, diamond, a, b, c + b * 0.5);
                    for (const shapes::Interval& iv :
                         {diamond, shapes::InDisc(p, -0.25, 0.75, r + tau), shapes::InDisc(p, 0.25, 0.75, r + tau)})
                        if (!iv.empty()) pieces[m++] = iv;
                    return shapes::MergeIntervals(pieces, m, out);
                };
                shapes::Interval edge[3], fills[3];
                const int ne = heart((out + 0.0112) * kx, edge), nf = heart((-in - 0.0182) * kx, fills);
                if (ne == 0) return true;
                plan.Edge({edge[0].lo, edge[ne - 1].hi});
                for (int k = 0; k + 1 < ne; ++k) plan.Skip({edge[k].hi, edge[k + 1].lo});
                for (int k = 0; k < nf; ++k) plan.Fill(fills[k]);
                return true;
            }
            default:
                return false;
        }
    }
    // How far the centre of the star lies inside each edge's line, in half extents.
    static constexpr double kStarEdge = 0.38403;
    // The star's kite sides a x + b y <= c, grown or shrunk by t, for its edge and its fill.
    struct StarSides {
        double t = std::nan("");
        std::array<std::array<std::array<double, 3>, 4>, 5> abc;
    };
    mutable StarSides starSides[2];

    [[gnu::always_inline]] bool operator()(int x, int row, const float* at, uint8_t* px) {
        ShadeOut out;
        if (maskMode) {
            bool in = mask && mask[static_cast<size_t>(row) * static_cast<size_t>(maskWidth) + x];
            if ((maskMode == 1) != in) return false;
        }
        float u = at[0], v = at[1];
        if (radial) {
            float a = std::atan2((v - cv) * hh, (u - cu) * hw) * Mathf::Rad2Deg;
            if (!InSweep(a, start, range, amount, clockwise)) return false;
        }
        if (texture) {
            float tx, ty;
            if (mode == 1) {
                float px = u * sizeX, py = v * sizeY;
                if (!fillCenter && px > border.x && px < sizeX - border.z && py > border.y && py < sizeY - border.w)
                    return false;
                tx = SliceMap(px, sizeX, border.x, border.z, rw);
                ty = SliceMap(py, sizeY, border.y, border.w, rh);
            } else if (mode == 2) {
                tx = std::fmod(u * sizeX, rw);
                ty = std::fmod(v * sizeY, rh);
            } else {
                tx = u * rw;
                ty = v * rh;
            }
#if defined(__SSE2__)
            __m128 s = _mm_mul_ps(texture->Sample4((rx + tx) / texture->width, (ry + ty) / texture->height),
                                  _mm_setr_ps(color.r, color.g, color.b, color.a));
            float a = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 3)));
            if (maskOut) {
                if (a > cutoff) maskOut[static_cast<size_t>(row) * static_cast<size_t>(maskWidth) + x] = 1;
                return false;
            }
            if (a <= 0.002f) return false;
            Rasterizer::Blend4(px, s, a);
            return a > 0.5f;
#else
            texture->Sample((rx + tx) / texture->width, (ry + ty) / texture->height, out);
            out.r *= color.r;
            out.g *= color.g;
            out.b *= color.b;
            out.a *= color.a;
#endif
        } else {
            // Distances change about one pixel per pixel step, so a pixel deep
            // inside vouches for its next neighbours along the row (not across tiles).
            if (row == runRow && x == runX + 1 && run > 0 && !maskOut) {
                --run;
                runX = x;
                Rasterizer::BlendBytes(px, c8, alpha256);
                return alpha256 > 128;
            }
            float lx = (u - 0.5f) * 2 * hw, ly = (v - 0.5f) * 2 * hh;
            float shw = hw, shh = hh;
            if (tileW > 0 && tileH > 0) {
                lx = std::fmod(u * 2 * hw, tileW) - tileW * 0.5f;
                ly = std::fmod(v * 2 * hh, tileH) - tileH * 0.5f;
                shw = tileW * 0.5f;
                shh = tileH * 0.5f;
            }
            float d = field                               ? field->At(lx * invHw, ly * invHh) * minH
                      : shape == SpriteShape::RoundedRect ? shapes::RoundedBox(lx, ly, shw, shh, corner)
                                                          : -1e6f;
            runRow = row;
            runX = x;
            run = d < -1.5f && !(tileW > 0) ? static_cast<int>(std::min((-d - 0.5f) * 0.8f, 1e6f)) : 0;
            // Outside, a narrower margin: turned sprites sample the field on a slant.
            skip = d > 1.5f && !(tileW > 0) ? static_cast<int>(std::min((d - 0.5f) * 0.6f, 1e6f)) : 0;
            float cov = shapes::CoverageFromDistance(d);
            if (cov <= 0) return false;
            if (maskOut) {
                if (color.a * cov > cutoff) maskOut[static_cast<size_t>(row) * static_cast<size_t>(maskWidth) + x] = 1;
                return false;
            }
            int a = static_cast<int>(cov * alpha256 + 0.5f);
            Rasterizer::BlendBytes(px, c8, a);
            return a > 128;
        }
        if (maskOut) {
            if (out.a > cutoff) maskOut[static_cast<size_t>(row) * static_cast<size_t>(maskWidth) + x] = 1;
            return false;
        }
        if (out.a <= 0.002f) return false;
        Rasterizer::Blend(px, out);
        return out.a > 0.5f;
    }
};

struct FlatShader {
    uint8_t c8[4];
    int a256;
    explicit FlatShader(const ShadeOut& c)
        : c8{Rasterizer::ToByte(c.r), Rasterizer::ToByte(c.g), Rasterizer::ToByte(c.b), 255},
          a256(static_cast<int>(std::clamp(c.a, 0.f, 1.f) * 256.f + 0.5f)) {}
    bool operator()(int, int, const float*, uint8_t* px) const {
        Rasterizer::BlendBytes(px, c8, a256);
        return a256 > 128;
    }
    // A whole span at once.
    void Fill(uint8_t* px, int n) const { Rasterizer::BlendSpan(px, c8, a256, n); }
    bool Solid() const { return a256 > 128; }
    // The pixel word when the colour covers what is under it.
    bool Opaque(uint32_t& word) const {
        std::memcpy(&word, c8, 4);
        return a256 >= 256;
    }
};

// Colour per vertex (attrs 2..5) times a constant, and an optional texture at attrs 0..1.
// Marks covered pixels in the sprite-mask buffer instead of drawing (mask strokes).
struct MaskWriteShader {
    uint8_t* mask;
    int width;
    bool operator()(int x, int row, const float*, uint8_t*) const {
        mask[static_cast<size_t>(row) * static_cast<size_t>(width) + x] = 1;
        return false;
    }
};

// A sprite drawn only where the dissolve pattern lies at or above the level.
struct DissolveShader {
    SpriteShader inner;
    float level;
    bool operator()(int x, int row, const float* at, uint8_t* px) {
        if (ShaderEffects::DissolveNoise(at[0], at[1]) < level) return false;
        return inner(x, row, at, px);
    }
};

// Shorter textured spans go pixel by pixel: setting up a run costs more than a few samples.
inline constexpr int kMinTexturedRun = 8;
struct VertexShader {
    ShadeOut color;
    const TextureImage* texture = nullptr;
    Vector2 scale{1, 1}, offset{0, 0};
    // The same vertex colour at every corner: one colour over the face.
    bool uniform = false;
#if defined(__SSE2__)
    // Blends s over px and tests and writes depth as the per-pixel path does.
    [[gnu::always_inline]] static inline void Put(uint8_t* px, float* zp, bool write, float z, __m128 s) {
        if (zp && !(z <= *zp && z >= 0.f && z <= 1.f)) return;
        const float a = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 3)));
        if (a <= 0.002f) return;
        Rasterizer::Blend4(px, s, a);
        if (zp && write && a > 0.5f) *zp = z;
    }
    // A whole span: colours stepped per pixel as the loop would; textures read along the
    // row in fixed point, exactly mapped at both ends of every 16 pixels under perspective.
    bool Row(const RowSpan& r) const {
        const __m128 base = _mm_setr_ps(color.r, color.g, color.b, color.a);
        const bool affine = r.affineW > 0;
        __m128 aw = _mm_loadu_ps(r.aw + 2);
        const __m128 adx = _mm_loadu_ps(r.adx + 2);
        float z = r.z;
        if (!texture) {
            float iw = r.iw;
            alignas(16) float wq[4] = {r.affineW, r.affineW, r.affineW, r.affineW};
            for (int i = 0; i < r.n; ++i) {
                if (!affine && (i & 3) == 0) {
                    // The next four pixels' 1 / (1/w) in one division, each as its own would be.
                    alignas(16) float iws[4] = {iw, iw + r.wdx, 1.f, 1.f};
                    iws[2] = iws[1] + r.wdx;
                    iws[3] = iws[2] + r.wdx;
                    _mm_store_ps(wq, _mm_div_ps(_mm_set1_ps(1.f), _mm_load_ps(iws)));
                }
                const __m128 w = _mm_set1_ps(wq[i & 3]);
                Put(r.px + i * 4, r.zp ? r.zp + i : nullptr, r.writeDepth, z, _mm_mul_ps(base, _mm_mul_ps(aw, w)));
                z += r.zdx;
                iw += r.wdx;
                aw = _mm_add_ps(aw, adx);
            }
            return true;
        }
        if (r.n < kMinTexturedRun) return false;
        const double tw = texture->width, th = texture->height;
        // Texel position of pixel i of the span.
        auto at = [&](int i, double& x, double& y) {
            const double w = affine ? r.affineW : 1.0 / (static_cast<double>(r.iw) + static_cast<double>(r.wdx) * i);
            x = ((r.aw[0] + static_cast<double>(r.adx[0]) * i) * w * scale.x + offset.x) * tw;
            y = ((r.aw[1] + static_cast<double>(r.adx[1]) * i) * w * scale.y + offset.y) * th;
        };
        double x0, y0, x1, y1;
        at(0, x0, y0);
        at(r.n, x1, y1);
        if (!(std::fabs(x0) < 1e8 && std::fabs(y0) < 1e8 && std::fabs(x1) < 1e8 && std::fabs(y1) < 1e8)) return false;
        // The colour: one over the face, or stepped per pixel.
        __m128 c = base;
        if (uniform || affine) {
            const __m128 w = _mm_set1_ps(uniform ? 1.f : r.affineW);
            const __m128 vc = uniform ? _mm_div_ps(aw, _mm_set1_ps(r.iw)) : _mm_mul_ps(aw, w);
            c = _mm_mul_ps(base, vc);
        }
        const bool stepColour = !uniform && !(affine && _mm_movemask_ps(_mm_cmpneq_ps(adx, _mm_setzero_ps())) == 0);
        // One colour within 0..1: blended in integers.
        alignas(16) float cf[4];
        _mm_store_ps(cf, c);
        const bool fixedColour = !stepColour && cf[0] >= 0 && cf[0] <= 1 && cf[1] >= 0 && cf[1] <= 1 && cf[2] >= 0 &&
                                 cf[2] <= 1 && cf[3] >= 0 && cf[3] <= 1;
        const bool white = fixedColour && cf[0] == 1 && cf[1] == 1 && cf[2] == 1 && cf[3] == 1;
        const __m128i c15 = _mm_packs_epi32(
            _mm_cvttps_epi32(_mm_min_ps(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(32768.f)), _mm_set1_ps(0.5f)),
                                        _mm_set1_ps(32767.f))),
            _mm_setzero_si128());
        float iw = r.iw;
        const int seg = affine ? r.n : 16;
        double sx0 = x0, sy0 = y0;
        for (int i0 = 0; i0 < r.n; i0 += seg) {
            const int len = std::min(seg, r.n - i0);
            double ex = x1, ey = y1;
            if (!affine && i0 + len < r.n) at(i0 + len, ex, ey);
            uint8_t* px = r.px + i0 * 4;
            float* zp = r.zp ? r.zp + i0 : nullptr;
            // Under perspective the colour's 1 / (1/w) for the segment's pixels, four divisions at
            // once (each lane as its own division would give).
            alignas(16) float wseg[16];
            if (stepColour && !affine) {
                alignas(16) float iws[16];
                float s = iw;
                for (int k = 0; k < 16; ++k) {
                    iws[k] = k < len ? s : 1.f;
                    s += r.wdx;
                }
                for (int k = 0; k < len; k += 4)
                    _mm_store_ps(wseg + k, _mm_div_ps(_mm_set1_ps(1.f), _mm_load_ps(iws + k)));
            }
            const bool ok = texture->ForRun(len, sx0, sy0, (ex - sx0) / len, (ey - sy0) / len, [&](int i, __m128i h) {
                if (fixedColour) {
                    float* zi = zp ? zp + i : nullptr;
                    const float zv = z;
                    z += r.zdx;
                    if (zi && !(zv <= *zi && zv >= 0.f && zv <= 1.f)) return;
                    if (!white) h = _mm_mulhi_epi16(_mm_slli_epi16(h, 1), c15);
                    TextureImage::BlendQ(px + i * 4, h);
                    if (zi && r.writeDepth && _mm_extract_epi16(h, 3) > 8160) *zi = zv;
                    return;
                }
                const __m128 t = TextureImage::Unpack(h);
                __m128 cc = c;
                if (stepColour) {
                    cc = _mm_mul_ps(base, _mm_mul_ps(aw, _mm_set1_ps(affine ? r.affineW : wseg[i])));
                    iw += r.wdx;
                    aw = _mm_add_ps(aw, adx);
                }
                Put(px + i * 4, zp ? zp + i : nullptr, r.writeDepth, z, _mm_mul_ps(cc, t));
                z += r.zdx;
            });
            sx0 = ex;
            sy0 = ey;
            if (!ok) {
                // Out of the fixed-point range after all: the rest pixel by pixel.
                for (int i = i0; i < r.n; ++i) {
                    double tx, ty;
                    at(i, tx, ty);
                    __m128 cc = c;
                    if (stepColour) {
                        cc = _mm_mul_ps(base, _mm_mul_ps(aw, _mm_set1_ps(affine ? r.affineW : 1.f / iw)));
                        iw += r.wdx;
                        aw = _mm_add_ps(aw, adx);
                    }
                    const __m128 t = texture->Sample4(static_cast<float>(tx / tw), static_cast<float>(ty / th));
                    Put(r.px + i * 4, r.zp ? r.zp + i : nullptr, r.writeDepth, z, _mm_mul_ps(cc, t));
                    z += r.zdx;
                }
                return true;
            }
        }
        return true;
    }
#endif
    bool operator()(int, int, const float* at, uint8_t* px) const {
#if defined(__SSE2__)
        __m128 s = _mm_mul_ps(_mm_setr_ps(color.r, color.g, color.b, color.a), _mm_loadu_ps(at + 2));
        if (texture)
            s = _mm_mul_ps(s, texture->Sample4(at[0] * scale.x + offset.x, at[1] * scale.y + offset.y));
        float a = _mm_cvtss_f32(_mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 3)));
        if (a <= 0.002f) return false;
        Rasterizer::Blend4(px, s, a);
        return a > 0.5f;
#else
        ShadeOut out{color.r * at[2], color.g * at[3], color.b * at[4], color.a * at[5]};
        if (texture) {
            ShadeOut t;
            texture->Sample(at[0] * scale.x + offset.x, at[1] * scale.y + offset.y, t);
            out.r *= t.r;
            out.g *= t.g;
            out.b *= t.b;
            out.a *= t.a;
        }
        if (out.a <= 0.002f) return false;
        Rasterizer::Blend(px, out);
        return out.a > 0.5f;
#endif
    }
};

// Sets every 32-bit word of n to w, sixteen bytes a store.
void FillWords(uint32_t* p, size_t n, uint32_t w) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(w));
    for (; i + 16 <= n; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 12), v);
    }
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = w;
}

// A rectangle of a picture width words wide; whole rows as one run.
void FillRect(uint32_t* base, int width, const PixelRect& r, uint32_t w) {
    if (r.empty()) return;
    const size_t W = static_cast<size_t>(width);
    if (r.x0 == 0 && r.x1 == width) {
        FillWords(base + static_cast<size_t>(r.y0) * W, static_cast<size_t>(r.y1 - r.y0) * W, w);
        return;
    }
    for (int y = r.y0; y < r.y1; ++y)
        FillWords(base + static_cast<size_t>(y) * W + static_cast<size_t>(r.x0), static_cast<size_t>(r.x1 - r.x0), w);
}

struct LightInfo {
    LightType type;
    Vector3 position;
    Vector3 direction;  // towards the light (directional)
    Color color;
    float range;
    float cosHalfSpot;
};

struct DrawItem {
    int layer = 0;
    int order = 0;
    float depth = 0;  // view z, far first
    int seq = 0;
    int kind = 0;  // 0 renderer, 1 particles, 2 text mesh
    Component* target = nullptr;
};

}  // namespace

struct SoftwareRenderer::Impl {
    SoftwareRenderer* owner;
    FrameBuffer fb;
    std::vector<float> depth;
    std::vector<uint8_t> mask;
    std::vector<uint8_t> scratch;
    std::vector<Vector3> uiQuads;
    Rasterizer raster;
    TextureCache textures;
    Stats stats;
    float sx = 1, sy = 1;  // buffer pixels per screen pixel
    std::vector<LightInfo> lights;
    std::vector<Vector4> clipPos;
    std::vector<Vector3> worldPos;
    struct RasterCorner {
        float x, y, z, invW;
    };
    std::vector<RasterCorner> rasterPos;  // the mesh's vertices on the buffer, when none needs clipping
    ClipVertex faceVerts[3];
    ClipVertex clipScratch[16];
    RasterVertex rasterScratch[16];
    Mesh baked;
    bool maskReady = false;
    // Where opaque meshes wrote depth in this camera's pass: elsewhere the depth
    // test always passes, and skipping it saves a read per pixel.
    DepthTiles depthDirty;
    // Where depth was written since it was last reset: everywhere else it holds 1.
    PixelRect depthWritten;
    PixelRect effectRows;  // the rows the current camera's image pass reads, when it said which
    // Drawing kept and played band by band on several threads (when there are several).
    BandQueue queue;
    bool tilesRead = false;  // something kept reads depthDirty
    // Text laid out now and its glyphs put down band by band later.
    std::vector<TextPainter::GlyphBlit> glyphs;
    std::vector<TextPainter::GlyphBlit>* GlyphsOut() {
        glyphs.clear();
        return queue.kept() ? &glyphs : nullptr;
    }
    void KeepGlyphs(const PixelRect& clip) {
        if (!queue.kept() || glyphs.empty()) return;
        int y0 = clip.y1, y1 = clip.y0;
        for (const auto& g : glyphs) {
            y0 = std::min(y0, g.y);
            y1 = std::max(y1, g.y + g.glyph->height);
        }
        const PixelRect rows = clip.Intersect({clip.x0, y0, clip.x1, y1});
        if (rows.empty()) return;
        const TextPainter::GlyphBlit* kept = queue.Copy(glyphs.data(), glyphs.size());
        const size_t n = glyphs.size();
        FrameBuffer* target = &fb;
        queue.Add(rows.y0, rows.y1, [target, kept, n, rows](const PixelRect& band) {
            TextPainter::Blit(*target, rows.Intersect(band), kept, n);
        });
    }
    void Flush() {
        queue.Play();
        tilesRead = false;
    }
    // f(PixelRect) draws inside the rectangle it is given: r now, or r band by band later.
    template <class F>
    void InRows(const PixelRect& r, F&& f) {
        if (r.empty()) return;
        if (!queue.kept()) {
            f(r);
            return;
        }
        queue.Add(r.y0, r.y1, [r, f = std::forward<F>(f)](const PixelRect& band) mutable {
            const PixelRect b = r.Intersect(band);
            if (!b.empty()) f(b);
        });
    }
    // The pixels of r set to one colour (bytes r, g, b, a): now, or band by band later.
    void FillPixels(const PixelRect& r, const uint8_t px[4]) {
        uint32_t word;
        std::memcpy(&word, px, 4);
        uint32_t* pixels = reinterpret_cast<uint32_t*>(fb.data());
        const int W = fb.width();
        InRows(r, [pixels, W, word](const PixelRect& b) { FillRect(pixels, W, b, word); });
    }
    // A polygon onto the buffer: now, or kept for the bands of rows it may touch.
    template <int NA, class Shader>
    void Emit(const RasterVertex* rv, int n, PixelRect clip, DepthMode dm, Shader&& shader) {
        if (!queue.kept()) {
            raster.Polygon<NA>(rv, n, clip, dm, shader);
            return;
        }
        clip = clip.Intersect(raster.full());
        if (clip.empty() || n < 3 || n > 16) return;
        float minY = rv[0].y, maxY = rv[0].y;
        for (int k = 1; k < n; ++k) {
            minY = std::min(minY, rv[k].y);
            maxY = std::max(maxY, rv[k].y);
        }
        if (!std::isfinite(minY) || !std::isfinite(maxY)) return;  // nothing is drawn for those
        // The rows the polygon works on, as it finds them.
        const int y0 = std::max(clip.y0, static_cast<int>(std::floor(std::max(minY, -1e8f) - 0.5f)));
        const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(std::min(maxY, 1e8f) + 0.5f)));
        if (y0 >= y1) return;
        using S = std::decay_t<Shader>;
        if constexpr (requires(const S& x) { x.depthTiles; })
            if (shader.depthTiles && dm != DepthMode::Off) tilesRead = true;
        // The corners' positions and used attributes kept right after the command.
        constexpr int kFloats = 4 + NA;
        queue.AddWith(
            y0, y1, sizeof(float) * kFloats * static_cast<size_t>(n), KeptPolygon<NA, S>{&raster, clip, dm, n, S(shader)},
            [rv, n](void* out) {
                float* f = static_cast<float*>(out);
                for (int k = 0; k < n; ++k, f += kFloats) {
                    f[0] = rv[k].x, f[1] = rv[k].y, f[2] = rv[k].z, f[3] = rv[k].invW;
                    for (int a = 0; a < NA; ++a) f[4 + a] = rv[k].attr[a];
                }
            });
    }
    template <int NA, class S>
    struct KeptPolygon {
        Rasterizer* raster;
        PixelRect clip;
        DepthMode dm;
        int n;
        S sh;
        void operator()(const PixelRect& band) const {
            // Only the n corners made (a whole array would zero every attribute of 16).
            alignas(RasterVertex) unsigned char store[sizeof(RasterVertex) * 16];
            RasterVertex* v = reinterpret_cast<RasterVertex*>(store);
            const float* f = reinterpret_cast<const float*>(this + 1);
            for (int k = 0; k < n; ++k, f += 4 + NA) {
                new (v + k) RasterVertex;
                v[k].x = f[0], v[k].y = f[1], v[k].z = f[2], v[k].invW = f[3];
                for (int a = 0; a < NA; ++a) v[k].attr[a] = f[4 + a];
            }
            raster->Polygon<NA>(v, n, clip.Intersect(band), dm, sh);
        }
    };
    static PixelRect Union(const PixelRect& a, const PixelRect& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    DepthMode TestIfUsed() const { return depthDirty.empty() ? DepthMode::Off : DepthMode::Test; }
    DepthMode DepthFor(DepthMode dm, const RasterVertex* rv, int n) {
        if (dm == DepthMode::Off) return dm;
        float x0 = rv[0].x, x1 = rv[0].x, y0 = rv[0].y, y1 = rv[0].y;
        for (int k = 1; k < n; ++k) {
            x0 = std::min(x0, rv[k].x);
            x1 = std::max(x1, rv[k].x);
            y0 = std::min(y0, rv[k].y);
            y1 = std::max(y1, rv[k].y);
        }
        // Kept sprites read the marks when drawn: new marks must not reach them.
        if (dm == DepthMode::TestWrite && tilesRead) Flush();
        if (!(x1 - x0 < 1e7f && y1 - y0 < 1e7f)) {  // huge or not finite: keep the test
            if (dm == DepthMode::TestWrite) {
                depthWritten = raster.full();
                depthDirty.MarkAll();
            }
            return dm;
        }
        PixelRect r{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                    static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
        r = r.Intersect(raster.full());
        if (dm == DepthMode::TestWrite) {
            depthWritten = Union(depthWritten, r);
            depthDirty.Mark(r);
            return dm;
        }
        return depthDirty.Any(r) ? dm : DepthMode::Off;
    }

    explicit Impl(SoftwareRenderer* o) : owner(o) {}

    void Resize(int w, int h) {
        fb.Resize(w, h);
        depth.assign(static_cast<size_t>(fb.width()) * static_cast<size_t>(fb.height()), 1.f);
        depthWritten = {};
        mask.assign(static_cast<size_t>(fb.width()) * static_cast<size_t>(fb.height()), 0);
        depthDirty.Resize(fb.width(), fb.height());
        raster.Bind(&fb, &depth);
        queue.SetArea(raster.full());
    }

    // Near-plane clipping (z >= -w), then onto the buffer.
    template <int NA, class Shader>
    void Draw(const View& v, const ClipVertex* in, int n, PixelRect clip, DepthMode dm, Shader&& shader) {
        // Scratch kept between calls: arrays built here would be zeroed on every polygon.
        ClipVertex* buf = clipScratch;
        RasterVertex* rv = rasterScratch;
        int m = 0;
        bool allIn = n <= 15;
        for (int i = 0; i < n && allIn; ++i) allIn = in[i].c.z + in[i].c.w >= 0;
        if (allIn) {
            // Nothing to clip: the common case, without copying.
            buf = const_cast<ClipVertex*>(in);
            m = n;
        }
        for (int i = 0; i < n && m < 15 && !allIn; ++i) {
            const ClipVertex& a = in[i];
            const ClipVertex& b = in[(i + 1) % n];
            float da = a.c.z + a.c.w, db = b.c.z + b.c.w;
            if (da >= 0) buf[m++] = a;
            if ((da >= 0) != (db >= 0)) {
                float t = da / (da - db);
                ClipVertex& o = buf[m++];
                o.c = a.c + (b.c - a.c) * t;
                for (int k = 0; k < NA; ++k) o.a[k] = a.a[k] + (b.a[k] - a.a[k]) * t;
            }
        }
        if (m < 3) return;
        for (int k = 0; k < m; ++k) {
            float w = std::max(buf[k].c.w, 1e-6f);
            float iw = 1.f / w;
            rv[k].x = v.vx + (buf[k].c.x * iw * 0.5f + 0.5f) * v.vw;
            rv[k].y = v.vy + (0.5f - buf[k].c.y * iw * 0.5f) * v.vh;
            rv[k].z = buf[k].c.z * iw * 0.5f + 0.5f;
            rv[k].invW = iw;
            for (int a = 0; a < NA; ++a) rv[k].attr[a] = buf[k].a[a];
        }
        Emit<NA>(rv, m, clip, DepthFor(dm, rv, m), shader);
    }

    void DrawShaded(const View& v, const ClipVertex* q, int n, PixelRect clip, DepthMode dm, SpriteShader& sh) {
        sh.Finish();
        sh.depthTiles = &depthDirty;
        sh.rowBytes = fb.pitch();
        if (sh.isFlat())
            Draw<0>(v, q, n, clip, dm, FlatShader{{sh.color.r, sh.color.g, sh.color.b, sh.color.a}});
        else
            Draw<2>(v, q, n, clip, dm, sh);
    }

    bool ToRaster(const View& v, const Vector4& c, Vector2& out, float* z = nullptr) const {
        if (c.w <= 1e-6f) return false;
        out = {v.vx + (c.x / c.w * 0.5f + 0.5f) * v.vw, v.vy + (0.5f - c.y / c.w * 0.5f) * v.vh};
        if (z) *z = c.z / c.w * 0.5f + 0.5f;
        return true;
    }

    int LayerIndex(const std::string& name) const {
        const auto& layers = owner->sortingLayers;
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == name) return static_cast<int>(i);
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i] == "Default") return static_cast<int>(i);
        return 0;
    }

    View CameraView(Camera* cam) {
        View v;
        v.camera = cam;
        Transform* t = cam->transform();
        Matrix4x4 proj = cam->projectionMatrix();
        v.vp = proj * cam->worldToCameraMatrix();
        v.position = t->position();
        v.forward = t->forward();
        v.up = t->up();
        v.SetKey();
        float W = static_cast<float>(fb.width()), H = static_cast<float>(fb.height());
        Rect r = cam->rect;
        float x0 = std::clamp(r.x, 0.f, 1.f) * W, x1 = std::clamp(r.x + r.width, 0.f, 1.f) * W;
        float y0 = std::clamp(r.y, 0.f, 1.f) * H, y1 = std::clamp(r.y + r.height, 0.f, 1.f) * H;
        v.vx = x0;
        v.vw = x1 - x0;
        v.vy = H - y1;
        v.vh = y1 - y0;
        v.pixelsPerUnitAtW1 = proj[1][1] * v.vh * 0.5f;
        v.rect = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(H - y1)),
                  static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(H - y0))};
        return v;
    }

    // Screen pixels straight onto the buffer.
    View OverlayView() {
        View v;
        Matrix4x4 m(0.f);
        float SW = static_cast<float>(std::max(Screen::width, 1)), SH = static_cast<float>(std::max(Screen::height, 1));
        m[0][0] = 2.f / SW;
        m[1][1] = 2.f / SH;
        m[3][0] = -1.f;
        m[3][1] = -1.f;
        m[3][3] = 1.f;
        v.vp = m;
        v.vx = 0;
        v.vy = 0;
        v.vw = static_cast<float>(fb.width());
        v.vh = static_cast<float>(fb.height());
        v.forward = {0, 0, 1};
        v.SetKey();
        v.pixelsPerUnitAtW1 = sy;
        v.rect = raster.full();
        return v;
    }

    void Clear(const View& v, const Camera& cam) {
        PixelRect r = v.rect.Intersect(raster.full());
        if (r.empty()) return;
        const int W = fb.width();
        if (!cam.clearDepthOnly) {
            Color bg = cam.backgroundColor;
            const uint8_t px[4] = {Rasterizer::ToByte(bg.r), Rasterizer::ToByte(bg.g), Rasterizer::ToByte(bg.b), 255};
            FillPixels(r, px);
        }
        // Every camera draws inside its own rectangle, so resetting all depth written so far
        // is the same as resetting this camera's part, and usually far less.
        const float far = 1.f;
        uint32_t farWord;
        std::memcpy(&farWord, &far, 4);
        if (!depthWritten.empty()) {
            uint32_t* z = reinterpret_cast<uint32_t*>(depth.data());
            InRows(depthWritten, [this, z, W, farWord](const PixelRect& b) {
                FillRect(z, W, b, farWord);
                raster.DepthCleared(b);
            });
        }
        depthWritten = {};
    }

    void GatherLights() {
        lights.clear();
        for (Light* l : FindObjectsOfType<Light>()) {
            if (!l->enabled() || l->intensity <= 0) continue;
            Transform* t = l->transform();
            LightInfo li;
            li.type = l->type;
            li.position = t->position();
            li.direction = -t->forward();
            li.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            li.range = std::max(l->range, 1e-3f);
            li.cosHalfSpot = std::cos(l->spotAngle * 0.5f * Mathf::Deg2Rad);
            lights.push_back(li);
        }
    }

    // Light reaching a face with world normal n at p (ambient included).
    Color Lighting(const View& v, const Vector3& n, const Vector3& p) const {
        if (lights.empty()) {
            const float ambient = 0.35f;
            float d = std::max(0.f, glm::dot(n, v.key)) * 0.7f;
            return {ambient + d, ambient + d, ambient + d, 1};
        }
        const float ambient = 0.25f;
        Color sum{ambient, ambient, ambient, 1};
        for (const auto& l : lights) {
            Vector3 L;
            float k = 1;
            if (l.type == LightType::Directional) {
                L = l.direction;
            } else {
                Vector3 to = l.position - p;
                float dist = Magnitude(to);
                if (dist >= l.range) continue;
                L = dist > 1e-6f ? to / dist : n;
                float f = 1.f - dist / l.range;
                k = f * f;
                if (l.type == LightType::Spot && Dot(-L, -l.direction) < l.cosHalfSpot) continue;
            }
            float d = std::max(0.f, glm::dot(n, L)) * k;
            sum.r += l.color.r * d;
            sum.g += l.color.g * d;
            sum.b += l.color.b * d;
        }
        return sum;
    }

    static Color MaterialColor(const Renderer& r, const Material* m) {
        Color c = m ? m->color() : Color::White();
        const auto& block = r.propertyBlock();
        if (block.HasColor("_Color")) c = block.GetColor("_Color");
        return c;
    }

    std::shared_ptr<Texture2D> MaterialTexture(const Renderer& r, const Material* m) const {
        const auto& block = r.propertyBlock();
        if (block.HasTexture("_MainTex")) return block.GetTexture("_MainTex");
        return m ? m->mainTexture() : nullptr;
    }

    static bool IsSeeThrough(const Material* m, const Color& c) {
        if (c.a < 0.999f) return true;
        if (!m) return false;
        if (m->renderQueue >= 2500) return true;
        return ContainsAny(m->shaderName, {"Transparent", "Fade", "Sprites", "UI/", "Particles"});
    }

    static bool IsUnlit(const Material* m) {
        return m && ContainsAny(m->shaderName, {"Unlit", "Sprites", "UI/", "Particles"});
    }

    const Mesh* MeshOf(Renderer* r) {
        if (auto* mr = ComponentCast<MeshRenderer>(r)) {
            MeshFilter* f = mr->filter();
            return f && f->sharedMesh ? f->sharedMesh.get() : nullptr;
        }
        if (auto* sk = ComponentCast<SkinnedMeshRenderer>(r)) {
            if (!sk->sharedMesh) return nullptr;
            bool any = false;
            for (float w : sk->blendShapeWeights()) any = any || w != 0;
            if (!any || sk->sharedMesh->blendShapeCount() == 0) return sk->sharedMesh.get();
            sk->BakeMesh(baked);
            return &baked;
        }
        return nullptr;
    }

    // Every submesh drawn in the opaque pass in one plain colour (no texture), so every face
    // drawn writes its depth wherever it covers.
    bool OpaqueAndPlain(const Renderer& r, const Mesh& mesh, bool hasUv) const {
        const int n = mesh.subMeshCount();
        if (static_cast<size_t>(n) > std::max<size_t>(r.sharedMaterials.size(), 1)) return false;
        for (int s = 0; s < n; ++s) {
            const Material* mat = r.sharedMaterials.empty() ? Material::Default().get()
                                                            : r.sharedMaterials[static_cast<size_t>(s)].get();
            if (!mat) mat = Material::Default().get();
            if (IsSeeThrough(mat, MaterialColor(r, mat))) return false;
            if (hasUv && MaterialTexture(r, mat)) return false;
        }
        return true;
    }

    // What was learnt about a mesh's surface, kept while its vertices and triangles stay the same.
    struct MeshShape {
        std::vector<Vector3> vertices;
        std::vector<std::vector<int>> triangles;
        int seenFrame = -1;
        bool analysed = false;
        float orientation = 0;
        std::vector<uint32_t> ids;  // per vertex: its corner (vertices at one place share one)
        size_t corners = 0;
    };
    std::unordered_map<const Mesh*, MeshShape> shapes;
    int frameNo = 0;

    // Per face of the mesh drawn (submeshes in order): turned away and touching no face that is not.
    std::vector<uint8_t> hidden, touched;
    void MarkHidden(const View& v, const Mesh& mesh, const MeshShape& shape, float outward, bool ortho) {
        hidden.clear();
        touched.assign(shape.corners, 0);
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                const int i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
                const Vector3 &a = worldPos[i0], &b = worldPos[i1], &cc = worldPos[i2];
                const Vector3 n = glm::cross(b - a, cc - a);
                const Vector3 toEye = ortho ? -v.forward : v.position - (a + b + cc) / 3.f;
                // Only clearly turned away: edge-on faces count as facing.
                const float d = glm::dot(n, toEye) * outward;
                const bool away = d < 0 && d * d > 1e-8f * glm::dot(n, n) * glm::dot(toEye, toEye);
                hidden.push_back(away ? 1 : 0);
                if (!away) {
                    touched[shape.ids[static_cast<size_t>(i0)]] = 1;
                    touched[shape.ids[static_cast<size_t>(i1)]] = 1;
                    touched[shape.ids[static_cast<size_t>(i2)]] = 1;
                }
            }
        }
        size_t f = 0;
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            for (size_t t = 0; t + 2 < tris.size(); t += 3, ++f)
                if (hidden[f] && (touched[shape.ids[static_cast<size_t>(tris[t])]] ||
                                  touched[shape.ids[static_cast<size_t>(tris[t + 1])]] ||
                                  touched[shape.ids[static_cast<size_t>(tris[t + 2])]]))
                    hidden[f] = 0;
        }
    }

    // The mesh's shape when it is a closed surface (orientation +1 when its faces'
    // cross(b - a, c - a) point out, -1 when in); null when it is open, flat or changing
    // (looked at once it held still a frame).
    const MeshShape* Closed(const Mesh* mesh) {
        MeshShape& s = shapes[mesh];
        if (s.seenFrame == frameNo) return s.orientation != 0 ? &s : nullptr;
        s.seenFrame = frameNo;
        bool same = s.vertices.size() == mesh->vertices.size() &&
                    std::memcmp(s.vertices.data(), mesh->vertices.data(), s.vertices.size() * sizeof(Vector3)) == 0 &&
                    s.triangles.size() == static_cast<size_t>(mesh->subMeshCount());
        for (int k = 0; same && k < mesh->subMeshCount(); ++k) {
            const auto& t = mesh->GetTriangles(k);
            same = s.triangles[static_cast<size_t>(k)].size() == t.size() &&
                   std::memcmp(s.triangles[static_cast<size_t>(k)].data(), t.data(), t.size() * sizeof(int)) == 0;
        }
        if (!same) {
            s.vertices = mesh->vertices;
            s.triangles.resize(static_cast<size_t>(mesh->subMeshCount()));
            for (int k = 0; k < mesh->subMeshCount(); ++k) s.triangles[static_cast<size_t>(k)] = mesh->GetTriangles(k);
            s.analysed = false;
            s.orientation = 0;
            return nullptr;
        }
        if (!s.analysed) {
            s.analysed = true;
            s.orientation = SurfaceOrientation(s);
        }
        return s.orientation != 0 ? &s : nullptr;
    }

    static float SurfaceOrientation(MeshShape& shape) {
        const std::vector<Vector3>& vs = shape.vertices;
        const std::vector<std::vector<int>>& subs = shape.triangles;
        const size_t nv = vs.size();
        for (const Vector3& p : vs)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
        // Corners at the same place are one: meshes repeat them along seams, where sines and
        // cosines may leave them a rounding error apart, so places are snapped to a fine grid.
        Vector3 lo0 = nv ? vs[0] : Vector3(0), hi0 = lo0;
        for (const Vector3& p : vs) {
            lo0 = glm::min(lo0, p);
            hi0 = glm::max(hi0, p);
        }
        const Vector3 ext0 = hi0 - lo0;
        const double grid = std::max({ext0.x, ext0.y, ext0.z}) * 1e-6;
        if (!(grid > 0)) return 0;
        struct Key {
            int64_t x, y, z;
            uint32_t index;
        };
        std::vector<Key> keys(nv);
        for (size_t i = 0; i < nv; ++i)
            keys[i] = {std::llround((vs[i].x - lo0.x) / grid), std::llround((vs[i].y - lo0.y) / grid),
                       std::llround((vs[i].z - lo0.z) / grid), static_cast<uint32_t>(i)};
        auto place = [](const Key& a, const Key& b) {
            if (a.x != b.x) return a.x < b.x;
            if (a.y != b.y) return a.y < b.y;
            return a.z < b.z;
        };
        std::sort(keys.begin(), keys.end(), place);
        std::vector<uint32_t>& id = shape.ids;
        id.assign(nv, 0);
        uint32_t next = 0;
        for (size_t i = 0; i < nv; ++i) {
            if (i > 0 && place(keys[i - 1], keys[i])) ++next;
            id[keys[i].index] = next;
        }
        shape.corners = nv ? next + 1 : 0;
        // Every edge once each way.
        std::vector<uint64_t> edges;
        Vector3 lo = vs.empty() ? Vector3(0) : vs[0], hi = lo;
        double volume = 0;
        for (const auto& tris : subs) {
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                const int i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
                if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= nv) return 0;
                const uint32_t a = id[static_cast<size_t>(i0)], b = id[static_cast<size_t>(i1)],
                               c = id[static_cast<size_t>(i2)];
                if (a == b || b == c || a == c) continue;  // covers nothing
                edges.push_back(static_cast<uint64_t>(a) << 32 | b);
                edges.push_back(static_cast<uint64_t>(b) << 32 | c);
                edges.push_back(static_cast<uint64_t>(c) << 32 | a);
                const Vector3 &p = vs[static_cast<size_t>(i0)], &q = vs[static_cast<size_t>(i1)],
                              &r = vs[static_cast<size_t>(i2)];
                volume += static_cast<double>(glm::dot(p, glm::cross(q, r)));
                lo = glm::min(glm::min(lo, p), glm::min(q, r));
                hi = glm::max(glm::max(hi, p), glm::max(q, r));
            }
        }
        if (edges.empty()) return 0;
        std::sort(edges.begin(), edges.end());
        for (size_t i = 0; i < edges.size(); ++i) {
            if (i > 0 && edges[i] == edges[i - 1]) return 0;
            const uint64_t back = (edges[i] << 32) | (edges[i] >> 32);
            if (!std::binary_search(edges.begin(), edges.end(), back)) return 0;
        }
        const Vector3 ext = hi - lo;
        const double size = std::max({ext.x, ext.y, ext.z});
        if (!(std::fabs(volume) > 1e-3 * size * size * size)) return 0;  // flat: both sides face out
        return volume > 0 ? 1.f : -1.f;
    }

    // Opaque pass when seeThrough is false; otherwise the see-through submeshes only.
    void DrawMesh(const View& v, Renderer* r, bool seeThrough) {
        const Mesh* mesh = MeshOf(r);
        if (!mesh || mesh->vertices.empty()) return;
        Matrix4x4 M = r->transform()->localToWorldMatrix();
        Matrix4x4 mvp = v.vp * M;
        size_t nv = mesh->vertices.size();
        clipPos.resize(nv);
        worldPos.resize(nv);
        bool nearCut = false;
        for (size_t i = 0; i < nv; ++i) {
            Vector4 p(mesh->vertices[i], 1.f);
            clipPos[i] = mvp * p;
            worldPos[i] = Vector3(M * p);
            nearCut = nearCut || !(clipPos[i].z + clipPos[i].w > 0);
        }
        bool hasUv = mesh->uv.size() == nv;
        bool hasColors = mesh->colors.size() == nv;
        bool drew = false;
        // Wholly past the near plane, no face needs clipping: each vertex goes onto the buffer
        // once, as Draw would put it there for every face it is a corner of.
        if (!nearCut) {
            rasterPos.resize(nv);
            for (size_t i = 0; i < nv; ++i) {
                const Vector4& c = clipPos[i];
                float w = std::max(c.w, 1e-6f);
                float iw = 1.f / w;
                RasterCorner& o = rasterPos[i];
                o.x = v.vx + (c.x * iw * 0.5f + 0.5f) * v.vw;
                o.y = v.vy + (0.5f - c.y * iw * 0.5f) * v.vh;
                o.z = c.z * iw * 0.5f + 0.5f;
                o.invW = iw;
            }
        }
        auto drawFlat = [&](const int* idx, DepthMode dm, const ShadeOut& colour) {
            if (nearCut) {
                ClipVertex* cv = faceVerts;
                for (int k = 0; k < 3; ++k) cv[k].c = clipPos[idx[k]];
                Draw<0>(v, cv, 3, v.rect, dm, FlatShader{colour});
                return;
            }
            RasterVertex* rv = rasterScratch;
            for (int k = 0; k < 3; ++k) {
                const RasterCorner& c = rasterPos[static_cast<size_t>(idx[k])];
                rv[k].x = c.x;
                rv[k].y = c.y;
                rv[k].z = c.z;
                rv[k].invW = c.invW;
            }
            FlatShader fs{colour};
            Emit<0>(rv, 3, v.rect, DepthFor(dm, rv, 3), fs);
        };
        // Faces turned away from the camera on a closed, opaque, plain-coloured surface wholly past
        // the near plane lie behind its front faces at every pixel: they are skipped.
        // A face touching one that faces the camera may tie with it in depth along the outline, so
        // those are drawn as before.
        const bool ortho = v.camera && v.camera->orthographic;
        const MeshShape* shape = nullptr;
        if (!seeThrough && !nearCut && !hasColors && OpaqueAndPlain(*r, *mesh, hasUv)) {
            float det = glm::determinant(glm::mat3(M));
            shape = det != 0 && std::isfinite(det) ? Closed(mesh) : nullptr;
            if (shape) MarkHidden(v, *mesh, *shape, shape->orientation * (det > 0 ? 1.f : -1.f), ortho);
        }
        size_t face = 0;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (static_cast<size_t>(s) >= std::max<size_t>(r->sharedMaterials.size(), 1)) break;
            const Material* mat = r->sharedMaterials.empty() ? Material::Default().get()
                                                             : r->sharedMaterials[static_cast<size_t>(s)].get();
            if (!mat) mat = Material::Default().get();
            Color base = MaterialColor(*r, mat);
            if (IsSeeThrough(mat, base) != seeThrough) continue;
            auto tex = MaterialTexture(*r, mat);
            const TextureImage* img = hasUv ? textures.Get(tex) : nullptr;
            bool unlit = IsUnlit(mat);
            const auto& tris = mesh->GetTriangles(s);
            DepthMode dm = seeThrough ? DepthMode::Test : DepthMode::TestWrite;
            for (size_t t = 0; t + 2 < tris.size(); t += 3) {
                int i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
                if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= nv) continue;
                if (shape && hidden[face++]) continue;
                Color c = base;
                if (!unlit) {
                    const Vector3 &a = worldPos[i0], &b = worldPos[i1], &cc = worldPos[i2];
                    // Normalized(Cross(..)) and Dot, inline.
                    Vector3 n = glm::cross(b - a, cc - a);
                    const float len = std::sqrt(glm::dot(n, n));
                    n = len > 1e-5f ? n / len : Vector3(0, 0, 0);
                    Vector3 center = (a + b + cc) / 3.f;
                    Vector3 toEye = ortho ? -v.forward : v.position - center;
                    if (glm::dot(n, toEye) < 0) n = -n;  // both sides lit
                    Color l = Lighting(v, n, center);
                    c = {c.r * l.r, c.g * l.g, c.b * l.b, c.a};
                }
                ShadeOut sc{c.r, c.g, c.b, c.a};
                ClipVertex* cv = faceVerts;
                int idx[3] = {i0, i1, i2};
                if (!img && !hasColors) {
                    // One flat colour: only the positions matter.
                    drawFlat(idx, dm, sc);
                    ++stats.triangles;
                    drew = true;
                    continue;
                }
                for (int k = 0; k < 3; ++k) {
                    cv[k].c = clipPos[idx[k]];
                    if (hasUv) {
                        cv[k].a[0] = mesh->uv[idx[k]].x;
                        cv[k].a[1] = mesh->uv[idx[k]].y;
                    }
                    const Color vc = hasColors ? mesh->colors[idx[k]] : Color::White();
                    cv[k].a[2] = vc.r;
                    cv[k].a[3] = vc.g;
                    cv[k].a[4] = vc.b;
                    cv[k].a[5] = vc.a;
                }
                // One colour over the whole face (the common vertex-coloured mesh): an opaque
                // one draws as a flat fill, which the interpolation would only reproduce.
                ShadeOut faceColour = sc;
                bool flat = !img && !hasColors;
                if (!img && hasColors && mesh->colors[i0] == mesh->colors[i1] && mesh->colors[i0] == mesh->colors[i2]) {
                    const Color& vc = mesh->colors[i0];
                    faceColour = {sc.r * vc.r, sc.g * vc.g, sc.b * vc.b, sc.a * vc.a};
                    flat = faceColour.a >= 0.998f;
                }
                if (flat) {
                    drawFlat(idx, dm, faceColour);
                } else {
                    VertexShader vs{sc, img, mat->mainTextureScale, mat->mainTextureOffset,
                                    !hasColors || (mesh->colors[i0] == mesh->colors[i1] &&
                                                   mesh->colors[i0] == mesh->colors[i2])};
                    Draw<6>(v, cv, 3, v.rect, dm, vs);
                }
                ++stats.triangles;
                drew = true;
            }
        }
        if (drew) ++stats.meshes;
    }

    // A world quad from local corners (x0, y0)-(x1, y1) through M.
    void QuadCorners(const View& v, const Matrix4x4& M, float x0, float y0, float x1, float y1, bool flipU, bool flipV,
                     ClipVertex out[4], float& widthPx, float& heightPx) {
        Matrix4x4 mvp = v.vp * M;
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k) {
            out[k].c = mvp * Vector4(xs[k], ys[k], 0, 1);
            out[k].a[0] = flipU ? 1 - us[k] : us[k];
            out[k].a[1] = flipV ? 1 - vs[k] : vs[k];
        }
        Vector2 p0, p1, p3;
        if (ToRaster(v, out[0].c, p0) && ToRaster(v, out[1].c, p1) && ToRaster(v, out[3].c, p3)) {
            widthPx = Distance(p0, p1);
            heightPx = Distance(p0, p3);
        } else {
            widthPx = heightPx = 1;
        }
    }

    void SetupSpriteShader(SpriteShader& sh, const Sprite& sprite, int mode, Vector2 sizeSpritePx, float widthPx,
                           float heightPx) {
        sh.hw = std::max(widthPx * 0.5f, 1e-3f);
        sh.hh = std::max(heightPx * 0.5f, 1e-3f);
        sh.SetShape(sprite.shape);
        sh.mode = mode;
        sh.sizeX = std::max(sizeSpritePx.x, 1e-3f);
        sh.sizeY = std::max(sizeSpritePx.y, 1e-3f);
        sh.border = sprite.border;
        // Screen pixels per sprite pixel, for corners and tiles that keep their size.
        float k = sizeSpritePx.x > 0 ? widthPx / sizeSpritePx.x : 1.f;
        if (sprite.texture) {
            sh.texture = textures.Get(sprite.texture);
            sh.rx = sprite.rect.x;
            sh.ry = sprite.rect.y;
            sh.rw = std::max(sprite.rect.width, 1.f);
            sh.rh = std::max(sprite.rect.height, 1.f);
        }
        float nativeMin = std::min(sprite.rect.width, sprite.rect.height);
        if (mode == 1) {
            float b = std::max({sprite.border.x, sprite.border.y, sprite.border.z, sprite.border.w});
            sh.corner = (b > 0 ? b : 0.22f * nativeMin) * k;
        } else {
            sh.corner = 0.22f * std::min(widthPx, heightPx);
        }
        if (mode == 2 && !sprite.texture) {
            sh.tileW = sprite.rect.width * k;
            sh.tileH = sprite.rect.height * k;
            sh.corner = 0.22f * std::min(sh.tileW, sh.tileH);
            if (sh.tileW < 2 || sh.tileH < 2) sh.tileW = sh.tileH = 0;
        }
    }

    void PrepareMasks(const View& v) {
        maskReady = true;
        {
            uint8_t* m = mask.data();
            const size_t W = static_cast<size_t>(fb.width());
            InRows(raster.full(), [m, W](const PixelRect& b) {
                std::memset(m + static_cast<size_t>(b.y0) * W, 0, static_cast<size_t>(b.y1 - b.y0) * W);
            });
        }
        int layerMask = v.camera ? v.camera->cullingMask : ~0;
        for (SpriteMask* m : FindObjectsOfType<SpriteMask>()) {
            if (!m->enabled() || !m->sprite || !(layerMask & (1 << (m->gameObject()->layer & 31)))) continue;
            const Sprite& s = *m->sprite;
            Vector2 size = s.worldSize();
            float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
            ClipVertex q[4];
            float wpx, hpx;
            QuadCorners(v, m->transform()->localToWorldMatrix(), x0, y0, x0 + size.x, y0 + size.y, false, false, q, wpx,
                        hpx);
            SpriteShader sh;
            SetupSpriteShader(sh, s, 0, {s.rect.width, s.rect.height}, wpx, hpx);
            sh.maskOut = mask.data();
            sh.maskWidth = fb.width();
            sh.cutoff = m->alphaCutoff;
            sh.Finish();
            Draw<2>(v, q, 4, v.rect, DepthMode::Off, sh);
        }
        for (LineRenderer* lr : FindObjectsOfType<LineRenderer>())
            if (lr->isActiveAndEnabled() && (layerMask & (1 << (lr->gameObject()->layer & 31))) &&
                ShaderEffects::Is(lr->sharedMaterial().get(), kShaderMaskStroke))
                DrawLine(v, lr, mask.data());
    }

    void DrawSprite(const View& v, SpriteRenderer* sr) {
        if (!sr->sprite) return;
        const Sprite& s = *sr->sprite;
        Vector2 size = sr->drawSize();
        float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y, x1 = x0 + size.x, y1 = y0 + size.y;
        if (sr->flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
        if (sr->flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
        ClipVertex q[4];
        float wpx, hpx;
        QuadCorners(v, sr->transform()->localToWorldMatrix(), x0, y0, x1, y1, sr->flipX, sr->flipY, q, wpx, hpx);
        SpriteShader sh;
        int mode = sr->drawMode == SpriteDrawMode::Sliced ? 1 : sr->drawMode == SpriteDrawMode::Tiled ? 2 : 0;
        SetupSpriteShader(sh, s, mode, {std::fabs(size.x) * s.pixelsPerUnit, std::fabs(size.y) * s.pixelsPerUnit}, wpx,
                          hpx);
        const Material* mat = sr->sharedMaterial().get();
        sh.color = Mul(Mul(sr->color, s.color), MaterialColor(*sr, mat));
        if (sr->maskInteraction != SpriteMaskInteraction::None) {
            if (!maskReady) PrepareMasks(v);
            sh.maskMode = sr->maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? 1 : 2;
            sh.mask = mask.data();
            sh.maskWidth = fb.width();
        }
        if (float level = ShaderEffects::DissolveLevel(*sr, mat); level >= 0) {
            ++stats.effects;
            sh.Finish();
            // At level 0 every point stays (the pattern never lies below 0): the plain sprite.
            if (level <= 0)
                DrawShaded(v, q, 4, v.rect, TestIfUsed(), sh);
            else if (level < 1)
                Draw<2>(v, q, 4, v.rect, TestIfUsed(), DissolveShader{sh, level});
        } else {
            DrawShaded(v, q, 4, v.rect, TestIfUsed(), sh);
        }
        ++stats.sprites;
    }

    // A disc (or square) of radius r raster pixels at a raster point and depth.
    void Disc(const View& v, Vector2 c, float z, float r, const Color& color, PixelRect clip, bool round,
              uint8_t* maskOut = nullptr) {
        r = std::max(r, 0.6f);
        RasterVertex q[4];
        const float xs[4] = {-1, 1, 1, -1}, ys[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            q[k].x = c.x + xs[k] * r;
            q[k].y = c.y + ys[k] * r;
            q[k].z = z;
            q[k].attr[0] = (xs[k] + 1) * 0.5f;
            q[k].attr[1] = (1 - ys[k]) * 0.5f;
        }
        SpriteShader sh;
        sh.color = color;
        sh.SetShape(round && r >= 1.5f ? SpriteShape::Circle : SpriteShape::Rect);
        sh.hw = sh.hh = r;
        sh.maskOut = maskOut;
        sh.maskWidth = fb.width();
        sh.depthTiles = &depthDirty;
        sh.rowBytes = fb.pitch();
        (void)v;
        sh.Finish();
        Emit<2>(q, 4, clip, DepthFor(TestIfUsed(), q, 4), sh);
    }

    void DrawParticles(const View& v, ParticleSystem* ps) {
        const auto& list = ps->GetParticles();
        for (const Particle& p : list) {
            Vector4 c = v.vp * Vector4(ps->WorldPosition(p), 1.f);
            Vector2 at;
            float z;
            if (!ToRaster(v, c, at, &z) || z < 0 || z > 1) continue;
            float r = p.startSize * 0.5f * v.pixelsPerUnitAtW1 / c.w;
            Color col = p.startColor;
            float life = p.startLifetime > 0 ? p.remainingLifetime / p.startLifetime : 1.f;
            col.a *= std::clamp(life * 4.f, 0.f, 1.f);
            Disc(v, at, z, r, col, v.rect, true);
            ++stats.particles;
        }
    }

    // A thick polyline with widths and colours per point (raster-space quads, round joins).
    void Polyline(const View& v, const std::vector<Vector3>& pts, const std::vector<float>& widths,
                  const std::vector<Color>& colors, bool loop, uint8_t* maskOut = nullptr) {
        size_t n = pts.size();
        if (n < 2) return;
        struct P {
            Vector2 at;
            float z, half;
            bool ok;
        };
        std::vector<P> ps(n);
        for (size_t i = 0; i < n; ++i) {
            Vector4 c = v.vp * Vector4(pts[i], 1.f);
            ps[i].ok = ToRaster(v, c, ps[i].at, &ps[i].z);
            ps[i].half = ps[i].ok ? std::max(widths[i] * 0.5f * v.pixelsPerUnitAtW1 / c.w, 0.5f) : 0;
        }
        size_t segs = loop ? n : n - 1;
        for (size_t i = 0; i < segs; ++i) {
            const P& a = ps[i];
            const P& b = ps[(i + 1) % n];
            if (!a.ok || !b.ok) continue;
            Vector2 d = b.at - a.at;
            float len = Magnitude(d);
            if (len < 1e-4f) continue;
            Vector2 nrm(-d.y / len, d.x / len);
            RasterVertex q[4];
            const Vector2 corners[4] = {a.at + nrm * a.half, b.at + nrm * b.half, b.at - nrm * b.half,
                                        a.at - nrm * a.half};
            const Color& ca = colors[i];
            const Color& cb = colors[(i + 1) % n];
            for (int k = 0; k < 4; ++k) {
                const Color& c = (k == 1 || k == 2) ? cb : ca;
                q[k].x = corners[k].x;
                q[k].y = corners[k].y;
                q[k].z = (k == 1 || k == 2) ? b.z : a.z;
                q[k].attr[2] = c.r;
                q[k].attr[3] = c.g;
                q[k].attr[4] = c.b;
                q[k].attr[5] = c.a;
            }
            if (maskOut)
                Emit<6>(q, 4, v.rect, DepthMode::Off, MaskWriteShader{maskOut, fb.width()});
            else
                Emit<6>(q, 4, v.rect, DepthFor(TestIfUsed(), q, 4),
                                  VertexShader{{1, 1, 1, 1}, nullptr, {1, 1}, {0, 0}});
        }
        // Round joins where the line bends, so thick lines have no notches.
        for (size_t i = loop ? 0 : 1; i < (loop ? n : n - 1); ++i)
            if (ps[i].ok && ps[i].half >= 1.5f)
                Disc(v, ps[i].at, ps[i].z, ps[i].half, colors[i], v.rect, true, maskOut);
        ++stats.lines;
    }

    static std::vector<float> LengthFractions(const std::vector<Vector3>& pts) {
        std::vector<float> t(pts.size(), 0.f);
        float total = 0;
        for (size_t i = 1; i < pts.size(); ++i) {
            total += Distance(pts[i - 1], pts[i]);
            t[i] = total;
        }
        for (auto& x : t) x = total > 0 ? x / total : 0;
        if (total <= 0 && pts.size() > 1)
            for (size_t i = 0; i < pts.size(); ++i) t[i] = static_cast<float>(i) / (pts.size() - 1);
        return t;
    }

    // With maskOut the line goes into the mask buffer; mask strokes draw nothing else.
    void DrawLine(const View& v, LineRenderer* lr, uint8_t* maskOut = nullptr) {
        if (!maskOut && ShaderEffects::Is(lr->sharedMaterial().get(), kShaderMaskStroke)) return;
        if (maskOut) ++stats.effects;
        std::vector<Vector3> pts = lr->GetPositions();
        if (pts.size() < 2) return;
        if (!lr->useWorldSpace)
            for (auto& p : pts) p = lr->transform()->TransformPoint(p);
        auto t = LengthFractions(pts);
        std::vector<float> widths(pts.size());
        std::vector<Color> colors(pts.size());
        Color mc = MaterialColor(*lr, lr->sharedMaterial().get());
        for (size_t i = 0; i < pts.size(); ++i) {
            widths[i] = lr->WidthAt(t[i]);
            colors[i] = Mul(lr->ColorAt(t[i]), mc);
        }
        Polyline(v, pts, widths, colors, lr->loop, maskOut);
    }

    void DrawTrail(const View& v, TrailRenderer* tr) {
        std::vector<Vector3> pts = tr->GetPositions();  // oldest first
        Vector3 head = tr->transform()->position();
        if (tr->emitting && (pts.empty() || Distance(pts.back(), head) > 1e-4f)) pts.push_back(head);
        if (pts.size() < 2) return;
        std::reverse(pts.begin(), pts.end());  // from the head
        auto t = LengthFractions(pts);
        std::vector<float> widths(pts.size());
        std::vector<Color> colors(pts.size());
        Color mc = MaterialColor(*tr, tr->sharedMaterial().get());
        for (size_t i = 0; i < pts.size(); ++i) {
            widths[i] = Mathf::Lerp(tr->startWidth, tr->endWidth, t[i]) * tr->widthMultiplier;
            colors[i] = Mul(Color::Lerp(tr->startColor, tr->endColor, t[i]), mc);
        }
        Polyline(v, pts, widths, colors, false);
    }

    void DrawTextMesh(const View& v, TextMesh* tm) {
        if (tm->text.empty()) return;
        Transform* t = tm->transform();
        Vector3 pos = t->position() + t->forward() * tm->offsetZ;
        Vector4 c = v.vp * Vector4(pos, 1.f);
        Vector2 at;
        float z;
        if (!ToRaster(v, c, at, &z) || z < 0 || z > 1) return;
        float lineWorld = tm->lineHeight() * std::fabs(t->lossyScale().y);
        float linePx = lineWorld * v.pixelsPerUnitAtW1 / c.w;
        TextStyle st;
        st.px = linePx / std::max(TextPainter::LineHeight(100, 1, false) / 100.f, 0.5f);
        st.color = tm->color;
        st.lineSpacing = tm->lineSpacing;
        st.richText = tm->richText;
        st.alignX = tm->alignment == TextAlignment::Left ? 0.f : tm->alignment == TextAlignment::Center ? 0.5f : 1.f;
        if (st.px < 1 || st.px > 600) return;
        TextPainter::DrawAt(fb, v.rect, tm->text, at.x, at.y, AnchorAlignment(tm->anchor, 0),
                            AnchorAlignment(tm->anchor, 1), st, GlyphsOut());
        KeepGlyphs(v.rect);
        ++stats.texts;
    }

    void DrawWorld(const View& v) {
        Camera* cam = v.camera;
        int cull = cam->cullingMask;
        auto visible = [&](Component* c) { return (cull & (1 << (c->gameObject()->layer & 31))) != 0; };
        Matrix4x4 view = cam->worldToCameraMatrix();
        auto viewZ = [&](const Vector3& p) { return (view * Vector4(p, 1.f)).z; };

        std::vector<std::pair<float, Renderer*>> opaque;
        std::vector<DrawItem> items;
        int seq = 0;
        RenderSystem* rs = RenderSystem::Get();
        std::vector<Renderer*> renderers = rs ? rs->renderers() : std::vector<Renderer*>{};
        for (Renderer* r : renderers) {
            if (!r->isActiveAndEnabled() || !visible(r)) continue;
            if (ComponentCast<SpriteMask>(r)) continue;
            Bounds b = r->bounds();
            if (!RenderSystem::InView(*cam, b)) continue;
            float z = viewZ(b.center);
            bool isMesh = ComponentCast<MeshRenderer>(r) || ComponentCast<SkinnedMeshRenderer>(r);
            if (isMesh) {
                bool anySee = false, anyOpaque = false;
                size_t n = std::max<size_t>(r->sharedMaterials.size(), 1);
                for (size_t i = 0; i < n; ++i) {
                    const Material* m = i < r->sharedMaterials.size() ? r->sharedMaterials[i].get() : nullptr;
                    if (!m) m = Material::Default().get();
                    (IsSeeThrough(m, MaterialColor(*r, m)) ? anySee : anyOpaque) = true;
                }
                if (anyOpaque) opaque.push_back({z, r});
                if (!anySee) continue;
            }
            items.push_back({LayerIndex(r->sortingLayerName), r->sortingOrder, z, seq++, 0, r});
        }
        for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
            if (ps->particleCount() > 0 && visible(ps))
                items.push_back({LayerIndex("Default"), 0, viewZ(ps->transform()->position()), seq++, 1, ps});
        for (TextMesh* tm : FindObjectsOfType<TextMesh>()) {
            if (!tm->enabled() || !visible(tm)) continue;
            int layer = LayerIndex("Default"), order = 0;
            if (auto* mr = tm->gameObject()->GetComponent<MeshRenderer>()) {
                if (!mr->enabled()) continue;
                layer = LayerIndex(mr->sortingLayerName);
                order = mr->sortingOrder;
            }
            items.push_back({layer, order, viewZ(tm->transform()->position()), seq++, 2, tm});
        }

        std::stable_sort(opaque.begin(), opaque.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [z, r] : opaque) DrawMesh(v, r, false);

        std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.seq < b.seq;
        });
        maskReady = false;
        for (const DrawItem& it : items) {
            if (it.kind == 1) {
                DrawParticles(v, static_cast<ParticleSystem*>(it.target));
                continue;
            }
            if (it.kind == 2) {
                DrawTextMesh(v, static_cast<TextMesh*>(it.target));
                continue;
            }
            Renderer* r = static_cast<Renderer*>(it.target);
            if (auto* sr = ComponentCast<SpriteRenderer>(r))
                DrawSprite(v, sr);
            else if (auto* lr = ComponentCast<LineRenderer>(r))
                DrawLine(v, lr);
            else if (auto* tr = ComponentCast<TrailRenderer>(r))
                DrawTrail(v, tr);
            else
                DrawMesh(v, r, true);
        }
    }

    // ---- UI ----

    PixelRect ClipFor(const View& v, const UIDrawItem& item) {
        PixelRect clip = v.rect;
        for (RectTransform* rt : item.clips) {
            Vector3 w[4];
            rt->GetWorldCorners(w);
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (auto& p : w) {
                Vector2 r;
                if (!ToRaster(v, v.vp * Vector4(p, 1.f), r)) return {0, 0, 0, 0};
                x0 = std::min(x0, r.x);
                x1 = std::max(x1, r.x);
                y0 = std::min(y0, r.y);
                y1 = std::max(y1, r.y);
            }
            clip = clip.Intersect({static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                                   static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1))});
        }
        return clip;
    }

    void DrawImage(const View& v, const UIDrawItem& item, Image* img, PixelRect clip) {
        Rect r = img->drawRect();
        float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool filled = img->type == Image::Type::Filled && img->sprite;
        float amount = img->fillAmount();
        if (filled && amount <= 0) return;
        if (filled && img->fillMethod == Image::FillMethod::Horizontal) {
            if (img->fillOrigin == 1) {
                x0 = x1 - r.width * amount;
                u0 = 1 - amount;
            } else {
                x1 = x0 + r.width * amount;
                u1 = amount;
            }
        } else if (filled && img->fillMethod == Image::FillMethod::Vertical) {
            if (img->fillOrigin == 1) {
                y0 = y1 - r.height * amount;
                v0 = 1 - amount;
            } else {
                y1 = y0 + r.height * amount;
                v1 = amount;
            }
        }
        Matrix4x4 mvp = v.vp * img->rectTransform()->transform()->localToWorldMatrix();
        ClipVertex q[4];
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
        for (int k = 0; k < 4; ++k) {
            q[k].c = mvp * Vector4(xs[k], ys[k], 0, 1);
            q[k].a[0] = us[k];
            q[k].a[1] = vs[k];
        }
        // Size of the whole rect on the buffer (fills cut the quad, not the shape).
        Vector2 p0, p1, p3;
        float wpx = 1, hpx = 1;
        Vector4 c0 = mvp * Vector4(r.x, r.y, 0, 1), c1 = mvp * Vector4(r.x + r.width, r.y, 0, 1),
                c3 = mvp * Vector4(r.x, r.y + r.height, 0, 1);
        if (ToRaster(v, c0, p0) && ToRaster(v, c1, p1) && ToRaster(v, c3, p3)) {
            wpx = Distance(p0, p1);
            hpx = Distance(p0, p3);
        }
        SpriteShader sh;
        Color col = Mul(img->color, img->tint);
        col.a *= item.alpha;
        if (img->sprite) {
            const Sprite& s = *img->sprite;
            int mode = img->type == Image::Type::Sliced ? 1 : img->type == Image::Type::Tiled ? 2 : 0;
            float ppu = img->pixelsPerUnit();
            SetupSpriteShader(sh, s, mode, {r.width * ppu, r.height * ppu}, wpx, hpx);
            sh.fillCenter = img->fillCenter;
            col = Mul(col, s.color);
        } else {
            sh.hw = wpx * 0.5f;
            sh.hh = hpx * 0.5f;
        }
        sh.color = col;
        if (filled &&
            (img->fillMethod == Image::FillMethod::Radial90 || img->fillMethod == Image::FillMethod::Radial180 ||
             img->fillMethod == Image::FillMethod::Radial360)) {
            sh.radial = true;
            sh.amount = amount;
            sh.clockwise = img->fillClockwise;
            int o = ((img->fillOrigin % 4) + 4) % 4;
            if (img->fillMethod == Image::FillMethod::Radial360) {
                const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
                sh.start = starts[o];
                sh.range = 360;
            } else if (img->fillMethod == Image::FillMethod::Radial180) {
                const float cu[4] = {0.5f, 0, 0.5f, 1}, cv[4] = {0, 0.5f, 1, 0.5f};
                const float cw[4] = {180, 90, 0, -90}, ccw[4] = {0, -90, 180, 90};
                sh.cu = cu[o];
                sh.cv = cv[o];
                sh.start = sh.clockwise ? cw[o] : ccw[o];
                sh.range = 180;
            } else {
                const float cu[4] = {0, 0, 1, 1}, cv[4] = {0, 1, 1, 0};
                const float cw[4] = {90, 0, -90, 180}, ccw[4] = {0, -90, 180, 90};
                sh.cu = cu[o];
                sh.cv = cv[o];
                sh.start = sh.clockwise ? cw[o] : ccw[o];
                sh.range = 90;
            }
        }
        DrawShaded(v, q, 4, clip, DepthMode::Off, sh);
    }

    void DrawUIText(const View& v, const UIDrawItem& item, UIText* text, PixelRect clip) {
        if (text->text.empty()) return;
        RectTransform* rt = text->rectTransform();
        if (!rt) return;
        Vector3 w[4];
        rt->GetWorldCorners(w);
        Vector2 p[4];
        for (int k = 0; k < 4; ++k)
            if (!ToRaster(v, v.vp * Vector4(w[k], 1.f), p[k])) return;
        float left = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        float right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        float top = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        float bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        Rect local = rt->rect();
        // Corners run lower-left, upper-left, upper-right, lower-right.
        float scale = local.width > 0    ? Distance(p[0], p[3]) / local.width
                      : local.height > 0 ? Distance(p[0], p[1]) / local.height
                                         : 1.f;
        TextStyle st;
        st.px = text->fontSize * scale;
        st.color = Mul(text->color, text->tint);
        st.color.a *= item.alpha;
        st.lineSpacing = text->lineSpacing;
        st.bold = text->fontStyle == UIText::FontStyle::Bold || text->fontStyle == UIText::FontStyle::BoldAndItalic;
        st.alignX = AnchorAlignment(text->alignment, 0);
        TextPainter::DrawInRect(fb, clip, text->text, left, top, right - left, bottom - top, st,
                                AnchorAlignment(text->alignment, 1), text->resizeTextForBestFit, GlyphsOut());
        KeepGlyphs(clip);
        ++stats.texts;
    }

    void DrawUI(const View& v, const std::vector<UIDrawItem>& items, Camera* cam) {
        for (const UIDrawItem& item : items) {
            if (item.camera != cam) continue;
            Graphic* g = item.graphic;
            if (!g || !g->IsAlive()) continue;
            if (auto* m = g->gameObject()->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic) continue;
            if (item.alpha <= 0.002f) continue;
            PixelRect clip = ClipFor(v, item);
            if (clip.empty()) continue;
            if (auto* img = ComponentCast<Image>(g)) {
                DrawImage(v, item, img, clip);
            } else if (auto* t = ComponentCast<UIText>(g)) {
                DrawUIText(v, item, t, clip);
                continue;
            } else if (RectTransform* rt = g->rectTransform()) {
                // Any other graphic: the quads it populates (its rectangle unless it says otherwise),
                // in its colour. An invisible hotspot populates none.
                g->OnPopulateMesh(uiQuads);
                if (uiQuads.size() < 4) continue;
                Matrix4x4 mvp = v.vp * rt->transform()->localToWorldMatrix();
                Color c = Mul(g->color, g->tint);
                for (size_t i = 0; i + 4 <= uiQuads.size(); i += 4) {
                    ClipVertex q[4];
                    for (int k = 0; k < 4; ++k) q[k].c = mvp * Vector4(uiQuads[i + k], 1);
                    Draw<0>(v, q, 4, clip, DepthMode::Off, FlatShader{{c.r, c.g, c.b, c.a * item.alpha}});
                }
            }
            ++stats.uiGraphics;
        }
    }

    void ImageEffect(Camera* cam) {
        if (cam->imageEffectMaterial || cam->imageEffect) Flush();
        if (cam->imageEffectMaterial) EffectMaterial(*cam->imageEffectMaterial);
        if (!cam->imageEffect) return;
        const int W = fb.width(), H = fb.height();
        size_t pitch = fb.pitch();
        scratch.resize(pitch * static_cast<size_t>(H));
        for (int y = 0; y < H; ++y)
            std::memcpy(scratch.data() + static_cast<size_t>(H - 1 - y) * pitch, fb.data() + y * pitch, pitch);
        cam->imageEffect(scratch.data(), W, H);
        for (int y = 0; y < H; ++y)
            std::memcpy(fb.data() + y * pitch, scratch.data() + static_cast<size_t>(H - 1 - y) * pitch, pitch);
    }

    void EffectMaterial(const Material& m) {
        const ShaderEffects::ImagePass* pass = ShaderEffects::FindImagePass(m.shaderName);
        if (!pass) return;
        ++stats.effects;
        const int W = fb.width(), H = fb.height();
        size_t pitch = fb.pitch();
        scratch.resize(pitch * static_cast<size_t>(H) * 2);
        uint8_t* src = scratch.data();
        uint8_t* dst = scratch.data() + pitch * static_cast<size_t>(H);
        // Only the rows the pass reads, when it said which.
        const int r0 = effectRows.empty() ? 0 : effectRows.y0, r1 = effectRows.empty() ? H : effectRows.y1;
        uint8_t* pixels = fb.data();
        queue.ForBands({0, r0, W, r1}, [&](const PixelRect& b) {
            for (int y = b.y0; y < b.y1; ++y)
                std::memcpy(src + static_cast<size_t>(H - 1 - y) * pitch, pixels + y * pitch, pitch);
        });
        if (!effectRows.empty()) {
            // The built-in fold (the one pass that says what it reads) writes the frame itself,
            // band by band (its rows count from the bottom).
            queue.ForBands(raster.full(), [&](const PixelRect& b) {
                ShaderEffects::KaleidoscopeInto(m, src, pixels + static_cast<size_t>(H - 1) * pitch,
                                                -static_cast<std::ptrdiff_t>(pitch), W, H, H - b.y1, H - b.y0);
            });
            return;
        }
        (*pass)(m, src, dst, W, H);
        for (int y = 0; y < H; ++y)
            std::memcpy(fb.data() + y * pitch, dst + static_cast<size_t>(H - 1 - y) * pitch, pitch);
    }

    // A later camera clears every pixel camera i would draw, so nothing it draws would show.
    // A camera with its own image effect callback still draws: the callback is the game's code.
    bool HiddenByLaterCamera(const std::vector<Camera*>& cameras, size_t i, const PixelRect& rect) {
        if (cameras[i]->imageEffect) return false;
        const PixelRect mine = rect.Intersect(raster.full());
        for (size_t j = i + 1; j < cameras.size(); ++j) {
            if (cameras[j]->clearDepthOnly) continue;
            const PixelRect r = CameraView(cameras[j]).rect.Intersect(raster.full());
            if (!r.empty() && r.x0 <= mine.x0 && r.y0 <= mine.y0 && r.x1 >= mine.x1 && r.y1 >= mine.y1) return true;
        }
        return false;
    }

    void Render() {
        stats = {};
        // Glyphs laid out this frame stay where they are until it is drawn.
        GlyphCache::Hold holdGlyphs;
        queue.Warm();
        if (!Engine::Current() || fb.width() <= 0 || fb.height() <= 0) {
            fb.Fill({0, 0, 0, 255});
            return;
        }
        // Black under everything, unless the first camera clears the whole frame anyway.
        {
            bool covered = false;
            for (Camera* cam : Camera::allCameras()) {
                View v = CameraView(cam);
                PixelRect r = v.rect.Intersect(raster.full());
                if (r.empty()) continue;
                const PixelRect f = raster.full();
                covered = !cam->clearDepthOnly && r.x0 == f.x0 && r.y0 == f.y0 && r.x1 == f.x1 && r.y1 == f.y1;
                break;
            }
            if (!covered) {
                const uint8_t black[4] = {0, 0, 0, 255};
                FillPixels(raster.full(), black);
            }
        }
        sx = static_cast<float>(fb.width()) / std::max(Screen::width, 1);
        sy = static_cast<float>(fb.height()) / std::max(Screen::height, 1);
        Canvas::ForceUpdateCanvases();
        // The kept list itself: nothing in drawing asks for it again, so it stays as it is.
        static const std::vector<UIDrawItem> none;
        UISystem* u = UISystem::Current();
        const std::vector<UIDrawItem>& ui = u ? u->Items() : none;
        GatherLights();
        const std::vector<Camera*> cameras = Camera::allCameras();
        for (size_t i = 0; i < cameras.size(); ++i) {
            Camera* cam = cameras[i];
            View v = CameraView(cam);
            if (v.rect.Intersect(raster.full()).empty()) continue;
            if (HiddenByLaterCamera(cameras, i, v.rect)) continue;
            // A fold that reads only part of the picture: the camera draws only that part.
            effectRows = {};
            if (cam->imageEffectMaterial && !cam->imageEffect) {
                int x0, y0, x1, y1;
                const int H = fb.height();
                if (ShaderEffects::SourceRect(*cam->imageEffectMaterial, fb.width(), H, x0, y0, x1, y1)) {
                    effectRows = {x0, H - y1, x1, H - y0};
                    v.rect = v.rect.Intersect(effectRows);
                }
            }
            Clear(v, *cam);
            depthDirty.Clear();
            DrawWorld(v);
            DrawUI(v, ui, cam);
            ImageEffect(cam);
            Flush();
            ++stats.cameras;
        }
        DrawUI(OverlayView(), ui, nullptr);
        Flush();
        textures.Prune();
        // Meshes not drawn for a while are forgotten.
        if (++frameNo % 64 == 0)
            for (auto it = shapes.begin(); it != shapes.end();)
                it = frameNo - it->second.seenFrame > 64 ? shapes.erase(it) : std::next(it);
    }
};

SoftwareRenderer::SoftwareRenderer(int width, int height) : impl_(std::make_unique<Impl>(this)) {
    impl_->Resize(width, height);
    impl_->queue.SetThreads(BandPool::DefaultThreads());
}

void SoftwareRenderer::SetThreads(int n) {
    impl_->queue.SetThreads(std::clamp(n, 1, 64));
}
int SoftwareRenderer::threads() const {
    return impl_->queue.threads();
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::Resize(int width, int height) {
    if (width != impl_->fb.width() || height != impl_->fb.height()) impl_->Resize(width, height);
}

int SoftwareRenderer::width() const {
    return impl_->fb.width();
}
int SoftwareRenderer::height() const {
    return impl_->fb.height();
}

const FrameBuffer& SoftwareRenderer::Render() {
    impl_->Render();
    return impl_->fb;
}

const FrameBuffer& SoftwareRenderer::frame() const {
    return impl_->fb;
}
FrameBuffer& SoftwareRenderer::frame() {
    return impl_->fb;
}
const SoftwareRenderer::Stats& SoftwareRenderer::stats() const {
    return impl_->stats;
}

}  // namespace engine
