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
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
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
    for (char& c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) c = '_';
    return s;
}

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

}  // namespace

RegionDiff CompareRegion(const FrameBuffer& a, const FrameBuffer& b, FrameRect region, int threshold) {
    RegionDiff d;
    FrameRect r = Clip(Clip(region, a), b);
    if (r.empty()) return d;
    long long sum = 0;
    int changed = 0;
    for (int row = r.y0; row < r.y1; ++row)
        for (int x = r.x0; x < r.x1; ++x) {
            Color32 p = a.Pixel(x, row), q = b.Pixel(x, row);
            int dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
            sum += dr + dg + db;
            if (std::max({dr, dg, db}) > threshold) ++changed;
        }
    d.pixels = (r.x1 - r.x0) * (r.y1 - r.y0);
    d.meanAbs = static_cast<double>(sum) / (3.0 * d.pixels);
    d.changedShare = static_cast<double>(changed) / d.pixels;
    return d;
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
    return {static_cast<uint8_t>(s[0] / n), static_cast<uint8_t>(s[1] / n), static_cast<uint8_t>(s[2] / n), 255};
}

double ShareNear(const FrameBuffer& f, FrameRect region, Color32 c, int tol) {
    FrameRect r = Clip(region, f);
    if (r.empty()) return 0;
    int near = 0;
    for (int row = r.y0; row < r.y1; ++row)
        for (int x = r.x0; x < r.x1; ++x) {
            Color32 p = f.Pixel(x, row);
            if (std::abs(p.r - c.r) <= tol && std::abs(p.g - c.g) <= tol && std::abs(p.b - c.b) <= tol) ++near;
        }
    return static_cast<double>(near) / ((r.x1 - r.x0) * (r.y1 - r.y0));
}

FrameRect Grow(FrameRect r, int px) {
    return {r.x0 - px, r.y0 - px, r.x1 + px, r.y1 + px};
}

FrameRect Whole(const FrameBuffer& f) {
    return {0, 0, f.width(), f.height()};
}

FrameCheck::FrameCheck(int width, int height) : renderer_(width, height) {}

FrameBuffer FrameCheck::Render(const std::string& label) {
    const FrameBuffer& f = renderer_.Render();
    if (const char* dir = std::getenv("TOYBOX_TEST_FRAMES"); dir && *dir) {
        std::string name = "frame";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name = std::string(info->test_suite_name()) + "." + info->name();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto path = std::filesystem::path(dir) / Safe(name + "-" + label + ".png");
        if (!f.WritePng(path.string())) ADD_FAILURE() << "could not write " << path;
    }
    return f;
}

void FrameCheck::ToFrame(float sx, float sy, int& x, int& row) const {
    float fx = sx * renderer_.width() / static_cast<float>(Screen::width);
    float fy = sy * renderer_.height() / static_cast<float>(Screen::height);
    x = static_cast<int>(std::floor(fx));
    row = renderer_.height() - static_cast<int>(std::ceil(fy));
}

namespace {

// Screen box (pixels, y up) to frame pixels, max exclusive.
FrameRect ToRect(const Box& b, int w, int h) {
    if (!b.any) return {};
    float sx = w / static_cast<float>(Screen::width), sy = h / static_cast<float>(Screen::height);
    FrameRect r{static_cast<int>(std::floor(b.x0 * sx)), h - static_cast<int>(std::ceil(b.y1 * sy)),
                static_cast<int>(std::ceil(b.x1 * sx)), h - static_cast<int>(std::floor(b.y0 * sy))};
    return r.Intersect({0, 0, w, h});
}

const Camera* CameraFor(const Renderer* r) {
    int bit = 1 << r->gameObject()->layer;
    Camera* main = Camera::main();
    if (main && (main->cullingMask & bit)) return main;
    for (Camera* c : Camera::allCameras())
        if (c->enabled() && c->gameObject()->activeInHierarchy() && (c->cullingMask & bit)) return c;
    return main;
}

void AddBounds(Box& box, const Renderer* r, const Camera* cam) {
    if (!cam) return;
    Bounds b = r->bounds();
    Vector3 lo = b.min(), hi = b.max();
    for (int i = 0; i < 8; ++i) {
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
    if (canvas) canvas = const_cast<Canvas*>(canvas)->rootCanvas();
    const Camera* cam = canvas ? canvas->eventCamera() : nullptr;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    Box box;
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
    if (auto* rt = go->GetComponent<RectTransform>()) return AreaOf(rt);
    Box box;
    for (Renderer* r : go->GetComponentsInChildren<Renderer>())
        if (r->enabled()) AddBounds(box, r, CameraFor(r));
    return ToRect(box, renderer_.width(), renderer_.height());
}

}  // namespace testsupport
