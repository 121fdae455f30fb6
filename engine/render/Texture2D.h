#pragma once
// A CPU texture the game reads and writes texel by texel. Row 0 is the bottom
// row; block arrays run row by row from the bottom left of the block.
// Texels of an RGBA32 texture hold 8 bits per channel, so a colour written to
// it reads back rounded to 1/255 steps; RGBAFloat keeps floats as written.
// Apply() asks for an upload: however often it is called in a frame, the
// texture is uploaded once, in the render phase (uploadCount counts them).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color32.h"

namespace engine {

enum class TextureFormat { RGBA32, RGBAFloat };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    // Resizes; the texels are cleared. False (and no change) for negative sizes.
    bool Reinitialize(int width, int height);

    // Outside coordinates wrap or clamp by wrapMode (a texture of size zero reads clear).
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Outside coordinates are ignored.
    void SetPixel(int x, int y, const Color& c);
    // u, v in 0..1 over the texture; sampled between texel centres, wrapped by wrapMode.
    Color GetPixelBilinear(float u, float v) const;

    std::vector<Color> GetPixels() const;
    // Texels outside the texture read as clear; negative sizes give an empty array.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Whole texture: the array must hold width x height colours.
    void SetPixels(const std::vector<Color>& colors);
    // Block writes are clipped at every edge: only the part inside the texture is
    // written. The array must hold blockWidth x blockHeight colours.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);

    std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, const std::vector<Color32>& colors);

    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    bool uploadPending() const { return pending_; }
    int uploadCount() const { return uploads_; }
    int applyCount() const { return applies_; }
    // Render phase: uploads every texture applied since the last call.
    static void UploadPending();
    // Engine use: one upload of this texture now (when it is pending).
    void Upload();

private:
    // One texel write at an in-range index, in the texture's own format.
    void Write(size_t i, const Color& c);
    void Write(size_t i, const Color32& c);
    template <class C>
    bool WriteBlock(int x, int y, int w, int h, const std::vector<C>& colors, const char* what);
    bool WrapCoord(int& x, int& y) const;

    int width_ = 0, height_ = 0;
    TextureFormat format_;
    bool mipChain_ = false;
    std::vector<Color32> bytes_;  // RGBA32
    std::vector<Color> floats_;   // RGBAFloat
    bool pending_ = false;
    int uploads_ = 0;
    int applies_ = 0;
};

}  // namespace engine
