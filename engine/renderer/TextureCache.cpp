#include "engine/renderer/TextureCache.h"

#include <cmath>

namespace engine {

namespace {

inline int Wrap(int i, int n, bool clamp) {
    if (clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
    int m = i % n;
    return m < 0 ? m + n : m;
}

}  // namespace

void TextureImage::Sample(float u, float v, ShadeOut& out) const {
    if (width <= 0 || height <= 0 || !std::isfinite(u) || !std::isfinite(v)) {
        out = {0, 0, 0, 0};
        return;
    }
    // Keep the coordinates small so int conversion stays in range.
    if (!clamp) {
        u -= std::floor(u);
        v -= std::floor(v);
    } else {
        u = std::fmin(std::fmax(u, 0.f), 1.f);
        v = std::fmin(std::fmax(v, 0.f), 1.f);
    }
    constexpr float k = 1.f / 255.f;
    if (point) {
        int x = Wrap(static_cast<int>(std::floor(u * width)), width, clamp);
        int y = Wrap(static_cast<int>(std::floor(v * height)), height, clamp);
        const Color32& t = texels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
        out = {t.r * k, t.g * k, t.b * k, t.a * k};
        return;
    }
    float fx = u * width - 0.5f, fy = v * height - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    int xa = Wrap(x0, width, clamp), xb = Wrap(x0 + 1, width, clamp);
    int ya = Wrap(y0, height, clamp), yb = Wrap(y0 + 1, height, clamp);
    auto at = [&](int x, int y) -> const Color32& {
        return texels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
    };
    const Color32 &a = at(xa, ya), &b = at(xb, ya), &c = at(xa, yb), &d = at(xb, yb);
    float w00 = (1 - tx) * (1 - ty), w10 = tx * (1 - ty), w01 = (1 - tx) * ty, w11 = tx * ty;
    out.r = (a.r * w00 + b.r * w10 + c.r * w01 + d.r * w11) * k;
    out.g = (a.g * w00 + b.g * w10 + c.g * w01 + d.g * w11) * k;
    out.b = (a.b * w00 + b.b * w10 + c.b * w01 + d.b * w11) * k;
    out.a = (a.a * w00 + b.a * w10 + c.a * w01 + d.a * w11) * k;
}

const TextureImage* TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    Entry& e = entries_[texture.get()];
    if (e.texture.lock() != texture) e = Entry{texture, -1, {}};
    if (e.uploads != texture->uploadCount() || e.image.width != texture->width() ||
        e.image.height != texture->height()) {
        e.uploads = texture->uploadCount();
        e.image.width = texture->width();
        e.image.height = texture->height();
        e.image.texels = texture->GetPixels32();
    }
    e.image.point = texture->filterMode == FilterMode::Point;
    e.image.clamp = texture->wrapMode == TextureWrapMode::Clamp;
    return &e.image;
}

void TextureCache::Prune() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.texture.expired(); });
}

}  // namespace engine
