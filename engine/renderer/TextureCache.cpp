/*
 * Keeps a copy of each texture's texels for drawing, keyed by the texture's address, and takes it
 * again only when the upload count or size differs.
 */
#include "engine/renderer/TextureCache.h"

#include <algorithm>

namespace engine {

const TextureImage* TextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return nullptr;
    Entry& e = entries_[texture.get()];
    // An address can be reused after its texture dies. The weak pointer then no longer matches,
    // and the entry restarts with a 0x0 image, so the size test below forces a fresh copy.
    if (e.texture.lock() != texture) e = Entry{texture, -1, {}};
    if (e.uploads != texture->uploadCount() || e.image.width != texture->width() ||
        e.image.height != texture->height()) {
        e.uploads = texture->uploadCount();
        e.image.width = texture->width();
        e.image.height = texture->height();
        e.image.texels = texture->GetPixels32();
        e.image.opaque = std::all_of(e.image.texels.begin(), e.image.texels.end(),
                                     [](const Color32& t) { return t.a == 255; });
    }
    // Written only when changed: earlier drawing may still be reading the image.
    const bool point = texture->filterMode == FilterMode::Point, clamp = texture->wrapMode == TextureWrapMode::Clamp;
    if (e.image.point != point) e.image.point = point;
    if (e.image.clamp != clamp) e.image.clamp = clamp;
    return &e.image;
}

void TextureCache::Prune() {
    // Pointers that Get returned for the erased textures dangle after this.
    std::erase_if(entries_, [](const auto& kv) { return kv.second.texture.expired(); });
}

}  // namespace engine
