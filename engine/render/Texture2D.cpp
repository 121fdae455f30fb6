/*
 * Stores pixels row by row in one of two arrays, bytes for RGBA32 and floats otherwise, and
 * converts so that callers can use either colour type. Single reads outside the texture wrap or
 * clamp, while block reads and all writes are clipped to it. Apply marks the texture pending and
 * queues a weak handle; the render phase then calls UploadPending, which clears the mark and
 * counts one upload however often Apply was called before.
 */
#include "engine/render/Texture2D.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
// Shared by all textures. The weak handles let a queued texture be freed before the render phase.
std::vector<std::weak_ptr<Texture2D>>& PendingUploads() {
    static std::vector<std::weak_ptr<Texture2D>> list;
    return list;
}

// In C++ the remainder keeps the sign of v: -1 % 4 is -1, and adding 4 gives 3.
int PositiveMod(int v, int n) {
    int m = v % n;
    return m < 0 ? m + n : m;
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mipChain_(mipChain) {
    if (!Reinitialize(width, height)) Debug::LogError(Cat("Texture2D: invalid size ", width, " x ", height));
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format) {
    return std::make_shared<Texture2D>(width, height, format);
}

// A negative size fails before anything changes, so the old pixels stay. On success the old
// content is dropped, not rescaled; a size of 0 is allowed and leaves the array empty.
bool Texture2D::Reinitialize(int width, int height) {
    if (width < 0 || height < 0) return false;
    width_ = width;
    height_ = height;
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    bytes_.clear();
    floats_.clear();
    if (format_ == TextureFormat::RGBA32)
        bytes_.assign(n, Color32());
    else
        floats_.assign(n, Color::Clear());
    return true;
}

// Fails only for a texture without pixels, where no coordinate could be valid. With width 4, x = 5
// becomes 1 under Repeat and 3 otherwise.
bool Texture2D::WrapCoord(int& x, int& y) const {
    if (width_ <= 0 || height_ <= 0) return false;
    if (wrapMode == TextureWrapMode::Repeat) {
        x = PositiveMod(x, width_);
        y = PositiveMod(y, height_);
    } else {
        x = Mathf::Clamp(x, 0, width_ - 1);
        y = Mathf::Clamp(y, 0, height_ - 1);
    }
    return true;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!WrapCoord(x, y)) return Color::Clear();
    size_t i = static_cast<size_t>(y) * width_ + x;
    return format_ == TextureFormat::RGBA32 ? bytes_[i].ToColor() : floats_[i];
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (!WrapCoord(x, y)) return Color32();
    size_t i = static_cast<size_t>(y) * width_ + x;
    return format_ == TextureFormat::RGBA32 ? bytes_[i] : Color32(floats_[i]);
}

// The index is not checked here; SetPixel and WriteBlock clip it beforehand.
void Texture2D::Write(size_t i, const Color& c) {
    if (format_ == TextureFormat::RGBA32)
        bytes_[i] = Color32(c);
    else
        floats_[i] = c;
}

void Texture2D::Write(size_t i, const Color32& c) {
    if (format_ == TextureFormat::RGBA32)
        bytes_[i] = c;
    else
        floats_[i] = c.ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Write(static_cast<size_t>(y) * width_ + x, c);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (width_ <= 0 || height_ <= 0) return Color::Clear();
    // Texel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // even mix of columns 1 and 2. At u = 0, fx is -0.5 and floor gives column -1, so the wrap
    // mode decides which texel is blended in.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0), c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    auto mix = [](const Color& p, const Color& q, float t) {
        return Color(p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t);
    };
    return mix(mix(a, b, tx), mix(c, d, tx), ty);
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width_, height_); }

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    if (w < 0 || h < 0) {
        Debug::LogError(Cat("Texture2D.GetPixels: negative block size ", w, " x ", h));
        return {};
    }
    // Starts out clear, so the parts of the block outside the texture stay that way.
    std::vector<Color> out(static_cast<size_t>(w) * static_cast<size_t>(h), Color::Clear());
    for (int by = 0; by < h; ++by) {
        // Summed in 64 bits, since a large y plus by could overflow an int.
        int64_t ty = static_cast<int64_t>(y) + by;
        if (ty < 0 || ty >= height_) continue;
        for (int bx = 0; bx < w; ++bx) {
            int64_t tx = static_cast<int64_t>(x) + bx;
            if (tx < 0 || tx >= width_) continue;
            size_t i = static_cast<size_t>(ty) * width_ + static_cast<size_t>(tx);
            out[static_cast<size_t>(by) * w + bx] = format_ == TextureFormat::RGBA32 ? bytes_[i].ToColor() : floats_[i];
        }
    }
    return out;
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    // The stored bytes already have the wanted type and are returned as a copy.
    if (format_ == TextureFormat::RGBA32) return bytes_;
    out.reserve(floats_.size());
    for (auto& c : floats_) out.emplace_back(c);
    return out;
}

// Both checks come before the first write, so a refused block leaves the texture untouched.
// Surplus colours are ignored. A block lying wholly outside writes nothing and still returns true.
template <class C>
bool Texture2D::WriteBlock(int x, int y, int w, int h, const std::vector<C>& colors, const char* what) {
    if (w < 0 || h < 0) {
        Debug::LogError(Cat("Texture2D.", what, ": negative block size ", w, " x ", h));
        return false;
    }
    if (colors.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Debug::LogError(
            Cat("Texture2D.", what, ": size of data to be filled was larger than the size of data provided"));
        return false;
    }
    // Clip the block to the texture; the source index keeps the block's own layout.
    int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + w, width_);
    int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + h, height_);
    for (int64_t ty = y0; ty < y1; ++ty)
        for (int64_t tx = x0; tx < x1; ++tx) {
            // With x = -1 and w = 4, tx starts at 0 and reads source column 1; column 0 falls
            // outside the texture and is skipped.
            size_t src = static_cast<size_t>(ty - y) * w + static_cast<size_t>(tx - x);
            Write(static_cast<size_t>(ty) * width_ + static_cast<size_t>(tx), colors[src]);
        }
    return true;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { WriteBlock(0, 0, width_, height_, colors, "SetPixels"); }

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    WriteBlock(x, y, w, h, colors, "SetPixels");
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    WriteBlock(0, 0, width_, height_, colors, "SetPixels32");
}

void Texture2D::SetPixels32(int x, int y, int w, int h, const std::vector<Color32>& colors) {
    WriteBlock(x, y, w, h, colors, "SetPixels32");
}

// Each call is counted in applies_, but only the first since the last upload queues the texture,
// which keeps it from being listed twice.
void Texture2D::Apply(bool, bool) {
    ++applies_;
    if (pending_) return;
    pending_ = true;
    RenderSystem::Get();  // make sure the render phase runs the upload
    // Textures not owned by a shared_ptr stay pending until the renderer uploads them itself.
    if (auto self = weak_from_this(); !self.expired()) PendingUploads().push_back(self);
}

void Texture2D::Upload() {
    // Nothing is counted when the texture was already uploaded directly while its handle was still
    // queued.
    if (!pending_) return;
    pending_ = false;
    ++uploads_;
}

void Texture2D::UploadPending() {
    // Taking the list empties the queue, so a later Apply queues for the next pass. The clear is
    // needed because a moved-from vector has no guaranteed content.
    auto list = std::move(PendingUploads());
    PendingUploads().clear();
    for (auto& w : list)
        if (auto t = w.lock()) t->Upload();
}

}  // namespace engine
