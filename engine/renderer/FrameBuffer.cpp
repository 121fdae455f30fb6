/*
 * Holds a picture as one tightly packed byte array, four bytes per pixel, row after row. Resize
 * sets the dimensions and the array together, and the other methods rely on the two agreeing.
 * Single pixel access is bounds checked, while Fill and HasDetail walk the array as whole 32-bit
 * pixels.
 */
#include "engine/renderer/FrameBuffer.h"

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

void FrameBuffer::Resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The assign also zeroes the old pixels when the size stays the same.
    rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

void FrameBuffer::Fill(Color32 c) {
    uint32_t v;
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    // Copying the bytes keeps r, g, b, a in memory order on any endianness.
    std::memcpy(&v, bytes, 4);
    auto* p = reinterpret_cast<uint32_t*>(rgba_.data());
    std::fill(p, p + static_cast<size_t>(width_) * static_cast<size_t>(height_), v);
}

Color32 FrameBuffer::Pixel(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) return {};
    // With a width of 10, x 3 in row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = rgba_.data() + (static_cast<size_t>(row) * static_cast<size_t>(width_) + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void FrameBuffer::SetPixel(int x, int row, Color32 c) {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) return;
    uint8_t* p = rgba_.data() + (static_cast<size_t>(row) * static_cast<size_t>(width_) + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool FrameBuffer::HasDetail() const {
    // Fewer than two pixels leave nothing to compare.
    if (rgba_.size() < 8) return false;
    const auto* p = reinterpret_cast<const uint32_t*>(rgba_.data());
    size_t n = rgba_.size() / 4;
    for (size_t i = 1; i < n; ++i)
        if (p[i] != p[0]) return true;
    return false;
}

bool FrameBuffer::WritePng(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0) {
        Debug::LogError(Cat("Screenshot not written (empty frame): ", path));
        return false;
    }
    if (!stbi_write_png(path.c_str(), width_, height_, 4, rgba_.data(), static_cast<int>(pitch()))) {
        Debug::LogError(Cat("Screenshot could not be written: ", path));
        return false;
    }
    return true;
}

}  // namespace engine
