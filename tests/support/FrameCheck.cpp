/*
 * Renders frames for tests, works out where objects land on them, and measures colours and
 * differences in regions. The AreaOf functions project corners to screen pixels, gather them in a
 * Box and let ToRect turn that into clipped frame pixels. The region functions clip first and then
 * walk the pixels. Screen positions have y up while frame rows run down, so ToRect and ToFrame
 * flip the vertical axis.
 */
#include "support/FrameCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace testsupport {

namespace {

FrameRect Clip(FrameRect r, const FrameBuffer& f) {
    return r.Intersect({0, 0, f.width(), f.height()});
}

// File names keep letters, digits and a few marks; the rest become '_'.
std::string Safe(std::string s) {
    // The cast matters: isalnum is undefined for a negative char, which bytes outside ASCII can
    // be.
    for (char& c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) c = '_';
    return s;
}

// Starts inside out, so the first Add sets all four edges. The any flag tells a box without points
// from a real one.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = x0;
    float x1 = std::numeric_limits<float>::lowest(), y1 = x1;
    bool any = false;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
        any = true;
    }
};

// Undoes the sRGB curve so that luminance is summed on linear light: 128 becomes about 0.22, not
// 0.5.
double Linear(uint8_t c) {
    double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(Color32 c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

}  // namespace

// The order of the colours doesn't matter. The 0.05 keeps the divisor above zero; white on black
// gives 1.05 / 0.05 = 21.
double Contrast(Color32 a, Color32 b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RegionDiff CompareRegions(const FrameBuffer& a, FrameRect ra, const FrameBuffer& b, FrameRect rb, int threshold) {
    RegionDiff d;
    // Clip both to their frames, keeping the two in step.
    int dx0 = std::max({0, -ra.x0, -rb.x0}), dy0 = std::max({0, -ra.y0, -rb.y0});
    // Offsets count from each region's own corner, and dx0 is what both must skip. With 40 wide
    // frames, ra from -10 to 5 and rb from 0 to 15, dx0 is 10, the nearest end is 15 and w is 5.
    int w = std::min({ra.x1 - ra.x0, rb.x1 - rb.x0, a.width() - ra.x0, b.width() - rb.x0}) - dx0;
    int h = std::min({ra.y1 - ra.y0, rb.y1 - rb.y0, a.height() - ra.y0, b.height() - rb.y0}) - dy0;
    // Nothing in common returns the defaults: no pixels and a contrast of 1. This also avoids
    // dividing by zero below.
    if (w <= 0 || h <= 0) return d;
    long long sum = 0;
    int changed = 0;
    for (int row = dy0; row < dy0 + h; ++row)
        for (int x = dx0; x < dx0 + w; ++x) {
            Color32 p = a.Pixel(ra.x0 + x, ra.y0 + row), q = b.Pixel(rb.x0 + x, rb.y0 + row);
            int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            // The largest channel decides, and a difference equal to the threshold doesn't count
            // as changed.
            if (std::max({dr, dg, db}) > threshold) ++changed;
            // Equal pixels have a ratio of 1, the starting value, so the costly pow calls are
            // skipped for them.
            if (dr + dg + db > 0) d.maxContrast = std::max(d.maxContrast, Contrast(p, q));
        }
    d.pixels = w * h;
    // The sum covers three channels: 240 off in one channel on a quarter of the pixels gives 240 /
    // 3 / 4 = 20.
    d.meanAbs = static_cast<double>(sum) / (3.0 * d.pixels);
    d.changedShare = static_cast<double>(changed) / d.pixels;
    return d;
}

RegionDiff CompareRegion(const FrameBuffer& a, const FrameBuffer& b, FrameRect region, int threshold) {
    // Clipping to both frames first leaves one rectangle that is valid in each, so CompareRegions
    // reads the same positions from both.
    FrameRect r = Clip(Clip(region, a), b);
    if (r.empty()) return {};
    return CompareRegions(a, r, b, r, threshold);
}

Color32 MeanColor(const FrameBuffer& f, FrameRect region) {
    FrameRect r = Clip(region, f);
    if (r.empty()) return {0, 0, 0, 255};
    long long s[3] = {};
    for (int row = r.y0; row < r.y1; ++row)
        for (int x = r.x0; x < r.x1; ++x) {
            Color32 p = f.Pixel(x, row);
            s[0] += p.r;
            s[1] += p.g;
            s[2] += p.b;
        }
    long long n = static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
    // Integer division rounds down, so a mean of 10.9 becomes 10.
    return {static_cast<uint8_t>(s[0] / n), static_cast<uint8_t>(s[1] / n), static_cast<uint8_t>(s[2] / n), 255};
}

double ShareNear(const FrameBuffer& f, FrameRect region, Color32 c, int tol) {
    FrameRect r = Clip(region, f);
    if (r.empty()) return 0;
    int near = 0;
    for (int row = r.y0; row < r.y1; ++row)
        for (int x = r.x0; x < r.x1; ++x) {
            Color32 p = f.Pixel(x, row);
            // The tolerance is inclusive, and alpha is ignored.
            if (std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol) ++near;
        }
    return static_cast<double>(near) / ((r.x1 - r.x0) * (r.y1 - r.y0));
}

bool CentreOf(const FrameBuffer& f, FrameRect region, Color32 c, int tol, float& x, float& row) {
    FrameRect r = Clip(region, f);
    double sx = 0, sy = 0;
    long long n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int px = r.x0; px < r.x1; ++px) {
            Color32 p = f.Pixel(px, y);
            if (std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol) {
                // Pixel centres are averaged, so a block over columns 0 to 9 has its centre at 5,
                // not 4.5.
                sx += px + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    // x and row keep their old values when nothing matches; an empty region ends up here too.
    if (n == 0) return false;
    x = static_cast<float>(sx / n);
    row = static_cast<float>(sy / n);
    return true;
}

FrameRect Grow(FrameRect r, int px) {
    return {r.x0 - px, r.y0 - px, r.x1 + px, r.y1 + px};
}

FrameRect Union(FrameRect a, FrameRect b) {
    // Empty ones must drop out before the min and max: {0, 0, 0, 0} joined with {30, 40, 50, 60}
    // would otherwise reach back to the top-left corner.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Overlap(FrameRect a, FrameRect b) {
    return !a.Intersect(b).empty();
}

FrameRect Whole(const FrameBuffer& f) {
    return {0, 0, f.width(), f.height()};
}

FrameCheck::FrameCheck(int width, int height) : renderer_(width, height) {}

FrameBuffer FrameCheck::Render(const std::string& label) {
    const FrameBuffer& f = renderer_.Render();
    // Read on every call, so a test can switch it for one scope. An empty value counts as not set.
    if (const char* dir = std::getenv("TOYBOX_TEST_FRAMES"); dir && *dir) {
        std::string name = "frame";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name = std::string(info->test_suite_name()) + "." + info->name();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // Only the file name goes through Safe; the folder keeps its separators.
        auto path = std::filesystem::path(dir) / Safe(name + "-" + label + ".png");
        // A folder that couldn't be created also shows up here. The test is marked as failed but
        // carries on and still gets its frame.
        if (!f.WritePng(path.string())) ADD_FAILURE() << "could not write " << path;
    }
    return f;
}

// Scales a screen point to the frame and flips y. With a 1920 high screen and a 960 high frame, sy
// = 1919 gives 959.5, rounded up to 960, so row 0. The result isn't clipped: a point off the
// screen lands off the frame.
void FrameCheck::ToFrame(float sx, float sy, int& x, int& row) const {
    float fx = sx * renderer_.width() / static_cast<float>(Screen::width);
    float fy = sy * renderer_.height() / static_cast<float>(Screen::height);
    x = static_cast<int>(std::floor(fx));
    row = renderer_.height() - static_cast<int>(std::ceil(fy));
}

namespace {

// Screen box (pixels, y up) to frame pixels, max exclusive.
FrameRect ToRect(const Box& b, int w, int h) {
    // A box without points still holds its float limits, which don't fit into an int.
    if (!b.any) return {};
    float sx = w / static_cast<float>(Screen::width), sy = h / static_cast<float>(Screen::height);
    // Rounds outwards so that partly covered pixels belong to the area, and the upper edge y1
    // gives the first row. At half scale and h = 960, y from 100 to 301 becomes rows 960 - 151 =
    // 809 to 960 - 50 = 910.
    FrameRect r{static_cast<int>(std::floor(b.x0 * sx)), h - static_cast<int>(std::ceil(b.y1 * sy)),
                static_cast<int>(std::ceil(b.x1 * sx)), h - static_cast<int>(std::floor(b.y0 * sy))};
    return r.Intersect({0, 0, w, h});
}

// The camera whose picture shows the renderer: of the enabled cameras that draw its layer,
// the one drawn last (highest depth; the main camera on a tie).
const Camera* CameraFor(const Renderer* r) {
    // The mask keeps the shift within the 32 bits of an int.
    int bit = 1 << (r->gameObject()->layer & 31);
    const Camera* best = nullptr;
    Camera* main = Camera::main();
    for (Camera* c : Camera::allCameras()) {
        if (!c->enabled() || !c->gameObject()->activeInHierarchy() || !(c->cullingMask & bit)) continue;
        if (!best || c->depth > best->depth || (c->depth == best->depth && c == main)) best = c;
    }
    return best;
}

// Projects the eight corners of the world bounds, so the area can be larger than the drawn shape.
// Without a camera nothing is added and the area stays empty.
void AddBounds(Box& box, const Renderer* r, const Camera* cam) {
    if (!cam) return;
    Bounds b = r->bounds();
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks low or high on one axis: i = 5 takes hi.x, lo.y and hi.z.
        Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Vector3 s = cam->WorldToScreenPoint(p);
        if (s.z <= 0) continue;  // behind the camera
        box.Add(s.x, s.y);
    }
}

}  // namespace

FrameRect FrameCheck::AreaOf(const RectTransform* rt) const {
    if (!rt) return {};
    const Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
    // A nested canvas hands over to its root, whose event camera is the one used.
    if (canvas) canvas = const_cast<Canvas*>(canvas)->rootCanvas();
    const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Box box;
    // All four corners are projected, not just two opposite ones, so a rotated rectangle gets its
    // full box.
    for (const Vector3& c : corners) {
        Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, c);
        box.Add(s.x, s.y);
    }
    return ToRect(box, renderer_.width(), renderer_.height());
}

FrameRect FrameCheck::AreaOf(const Renderer* r, const Camera* cam) const {
    if (!r) return {};
    Box box;
    AddBounds(box, r, cam ? cam : CameraFor(r));
    return ToRect(box, renderer_.width(), renderer_.height());
}

FrameRect FrameCheck::AreaOf(const GameObject* go) const {
    if (!go) return {};
    // A RectTransform settles it: children reaching outside it don't widen the area, and whether
    // the object is active isn't looked at here.
    if (auto* rt = go->GetComponent<RectTransform>()) return AreaOf(rt);
    Box box;
    for (Renderer* r : go->GetComponentsInChildren<Renderer>())
        if (r->enabled()) AddBounds(box, r, CameraFor(r));
    return ToRect(box, renderer_.width(), renderer_.height());
}

FrameRect FrameCheck::AreaOfTree(const GameObject* go) const {
    FrameRect area;
    if (!go || !go->activeInHierarchy()) return area;
    // Graphics are asked for rather than rectangles, so a UI object that draws nothing adds no
    // area.
    for (Graphic* g : go->GetComponentsInChildren<Graphic>())
        if (g->enabled()) area = Union(area, AreaOf(g->rectTransform()));
    for (Renderer* r : go->GetComponentsInChildren<Renderer>())
        if (r->enabled()) area = Union(area, AreaOf(r));
    return area;
}

FrameRect FrameCheck::AreaOfMeshes(const GameObject* go, const Camera* cam) const {
    FrameRect out{};
    if (!go) return out;
    for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>()) {
        const FrameRect a = AreaOf(r, cam);
        // A mesh with no area on the frame must not stretch the result.
        if (a.empty()) continue;
        out = out.empty() ? a
                          : FrameRect{std::min(out.x0, a.x0), std::min(out.y0, a.y0), std::max(out.x1, a.x1),
                                      std::max(out.y1, a.y1)};
    }
    return out;
}

}  // namespace testsupport
