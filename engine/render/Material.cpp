/*
 * Creates materials that start with the two standard properties, and hands out two shared
 * defaults.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture2D.h"

namespace engine {

Material::Material(std::string shader) : shaderName(std::move(shader)) {
    // Without this entry color() would read as clear, the block's value for unset colours.
    props_.SetColor("_Color", Color::White());
    props_.SetTexture("_MainTex", nullptr);
}

std::shared_ptr<Material> Material::Create(std::string shader, const Color& color) {
    auto m = std::make_shared<Material>(std::move(shader));
    m->SetColor(color);
    return m;
}

std::shared_ptr<Material> Material::Default() {
    // Built on the first call and shared afterwards, so a change made through one pointer shows
    // for every holder.
    static auto m = [] {
        auto d = std::make_shared<Material>("Standard");
        d->name = "Default-Material";
        return d;
    }();
    return m;
}

std::shared_ptr<Material> Material::DefaultSprite() {
    static auto m = [] {
        auto d = std::make_shared<Material>("Sprites/Default");
        d->name = "Sprites-Default";
        return d;
    }();
    return m;
}

}  // namespace engine
