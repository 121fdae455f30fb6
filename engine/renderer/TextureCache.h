#pragma once
// The renderer's copies of CPU textures, as a GPU would hold them: taken when
// a texture is first drawn and again after each upload (Texture2D::Apply, then
// the render phase), so texels written without Apply do not show yet.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/renderer/Rasterizer.h"

namespace engine {

struct TextureImage {
    int width = 0, height = 0;
    bool point = false;           // point filtering
    bool clamp = false;           // clamp instead of repeat
    std::vector<Color32> texels;  // rows from the bottom

    // u, v over the whole texture (v up).
    void Sample(float u, float v, ShadeOut& out) const;
};

class TextureCache {
public:
    // Null for a null or empty texture.
    const TextureImage* Get(const std::shared_ptr<Texture2D>& texture);
    // Drops copies of textures that no longer exist.
    void Prune();

private:
    struct Entry {
        std::weak_ptr<Texture2D> texture;
        int uploads = -1;
        TextureImage image;
    };
    std::unordered_map<const Texture2D*, Entry> entries_;
};

}  // namespace engine
