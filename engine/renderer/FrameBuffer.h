#pragma once
// An RGBA8 picture as the software renderer draws it. Rows run from the top
// (row 0 is the top row, as PNG files and windows want them); ScreenPixel reads
// with the engine's convention instead: origin bottom left, y up.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(int width, int height) { Resize(width, height); }

    void Resize(int width, int height);
    void Fill(Color32 c);

    int width() const { return width_; }
    int height() const { return height_; }
    uint8_t* data() { return rgba_.data(); }
    const uint8_t* data() const { return rgba_.data(); }
    size_t pitch() const { return static_cast<size_t>(width_) * 4; }

    // Outside the picture reads as clear.
    Color32 Pixel(int x, int row) const;
    Color32 ScreenPixel(int x, int y) const { return Pixel(x, height_ - 1 - y); }
    void SetPixel(int x, int row, Color32 c);

    // Whether any pixel differs from the first one.
    bool HasDetail() const;
    bool WritePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

}  // namespace engine
