#pragma once
// Drawing effects, chosen by a material's shader name: the one hook through which
// the software renderer draws more than colours and textures. Unused, they cost
// nothing: a renderer whose material names none of them draws as before.
//
// - Camera image effect: a camera's imageEffectMaterial is drawn over the camera's
//   finished picture by the image pass registered under its shader name.
//   Built in, kShaderKaleidoscope folds the picture about its centre into segments:
//   float "_Divisor" is the angle of one segment (radians; 2 pi, one segment,
//   leaves the picture as it is), "_Offset" turns the picture under the fold and
//   "_Roll" turns the folded pattern on screen (radians); keyword "SYMMETRY_ON"
//   mirrors every second segment so neighbours meet seamlessly.
// - Sprite dissolve: a sprite renderer whose material is kShaderDissolve loses the
//   share "_Level" of its pixels (0 whole, 1 gone) in a fixed blotchy pattern.
//   The renderer's property block wins over the material, so each sprite dissolves
//   on its own while sharing one material.
// - Mask stroke: a line renderer whose material is kShaderMaskStroke is drawn into
//   the sprite-mask buffer, like a SpriteMask, instead of onto the picture: sprites
//   with VisibleInsideMask show along the stroke, VisibleOutsideMask ones are wiped away.
// All parameters are plain material and property-block state, readable headless.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Material;
class Renderer;

inline constexpr std::string_view kShaderKaleidoscope = "Effects/Kaleidoscope";
inline constexpr std::string_view kShaderDissolve = "Effects/Dissolve";
inline constexpr std::string_view kShaderMaskStroke = "Effects/MaskStroke";

class ShaderEffects {
public:
    // An image pass: src to dst, both width x height RGBA8 with row 0 at the bottom.
    using ImagePass = std::function<void(const Material& m, const uint8_t* src, uint8_t* dst, int width, int height)>;

    // A later registration under the same name replaces the earlier one.
    static void RegisterImagePass(const std::string& shaderName, ImagePass pass);
    static const ImagePass* FindImagePass(const std::string& shaderName);

    static bool Is(const Material* m, std::string_view shaderName);
    // The dissolve level of a sprite renderer drawn with m, or -1 when m is no dissolve.
    static float DissolveLevel(const Renderer& r, const Material* m);
    // The dissolve pattern: 0 <= value < 1, fixed per point (u, v) of the sprite.
    static float DissolveNoise(float u, float v);

    static void Kaleidoscope(const Material& m, const uint8_t* src, uint8_t* dst, int width, int height);
    // The same into rows dstStride bytes apart (negative: a picture stored top row first);
    // only rows rowBegin .. rowEnd - 1 (from the bottom) when given.
    static void KaleidoscopeInto(const Material& m, const uint8_t* src, uint8_t* dst, std::ptrdiff_t dstStride,
                                 int width, int height, int rowBegin = 0, int rowEnd = -1);
    // The part of a width x height source the image pass for m reads, as columns x0..x1 and
    // rows y0..y1 from the bottom (ends exclusive); false when it may read any pixel (or the
    // pass is not the built-in fold). A camera only needs to draw that part.
    static bool SourceRect(const Material& m, int width, int height, int& x0, int& y0, int& x1, int& y1);
};

}  // namespace engine
