/*
 * Gives a renderer private materials on demand. A slot may point at a shared material until an own
 * one is asked for; then OwnCopy puts a copy in the slot and remembers it in own_. Later requests
 * find it there and return the same object, so changes made to it last. Putting a material that is
 * not in own_ into the slot through SetSharedMaterial makes the next request copy again.
 */
#include "engine/render/Renderer.h"

#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// A copy shares the materials (and may copy them itself later) and starts invisible.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      sharedMaterials(o.sharedMaterials),
      sortingLayerName(o.sortingLayerName),
      sortingOrder(o.sortingOrder),
      block_(o.block_) {}

void Renderer::Awake() {
    if (auto* sys = RenderSystem::Get()) sys->Add(this);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
}

// Weak handles, so a freed copy's address reused by another material never counts as ours.
bool Renderer::IsOwn(const std::shared_ptr<Material>& m) const {
    // An expired handle locks to null and would match a null m, so both callers rule out null
    // first.
    for (auto& w : own_)
        if (w.lock() == m) return true;
    return false;
}

void Renderer::MarkOwn(const std::shared_ptr<Material>& m) {
    std::erase_if(own_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    if (m && !IsOwn(m)) own_.push_back(m);
}

std::shared_ptr<Material> Renderer::OwnCopy(size_t slot) {
    // A reference to the slot, so assigning the copy below replaces the slot's material. A
    // material named Stone yields "Stone (Instance)".
    auto& m = sharedMaterials[slot];
    if (m && IsOwn(m)) return m;
    auto copy = std::make_shared<Material>(m ? *m : Material());
    copy->name = (m ? m->name : std::string("Default-Material")) + " (Instance)";
    m = copy;
    MarkOwn(copy);
    return copy;
}

std::shared_ptr<Material> Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    return OwnCopy(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    // Marked first, because the move on the next line empties m.
    MarkOwn(m);
    SetSharedMaterial(std::move(m));
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials.size(); ++i) OwnCopy(i);
    return sharedMaterials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> ms) {
    for (auto& m : ms) MarkOwn(m);
    sharedMaterials = std::move(ms);
}

Bounds Renderer::bounds() const {
    Transform* t = transform();
    Bounds local = localBounds();
    return t ? local.Transformed(t->localToWorldMatrix()) : local;
}

}  // namespace engine
