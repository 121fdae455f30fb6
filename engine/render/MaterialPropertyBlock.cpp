/*
 * Looks a parameter up in the map of its own type and falls back to a default. It uses find()
 * rather than operator[], so reading adds no entry and HasProperty stays correct.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Texture2D.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

Color MaterialPropertyBlock::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::Clear() : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4(0) : it->second;
}

// Null means either unset or set to null; HasTexture tells them apart.
std::shared_ptr<Texture2D> MaterialPropertyBlock::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

}  // namespace engine
