#pragma once
// Base of everything drawn: materials, a per-renderer property block, sorting
// and world bounds. isVisible() and the OnBecameVisible/OnBecameInvisible calls
// on the object's components come from the render phase: once per frame each
// enabled renderer on an active object is tested against every enabled camera
// that draws its layer; a renderer starts invisible.
// Subclasses that override Awake call Renderer::Awake (it registers them).
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& o);

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material, made on first use; the
    // shared material is left as it is. With no material a default one is made.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);       // taken as this renderer's own
    std::vector<std::shared_ptr<Material>> materials();  // own copies of every slot
    void SetMaterials(std::vector<std::shared_ptr<Material>> ms);

    // Parameters for this renderer only (copied in and out).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }
    MaterialPropertyBlock& mutablePropertyBlock() { return block_; }

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // The box in the object's local space (bounds() transforms it).
    virtual Bounds localBounds() const { return Bounds(); }
    bool isVisible() const { return visible_; }

    void Awake() override;
    // Render phase, before the visibility test (trails record their points here).
    virtual void RenderUpdate() {}

private:
    friend class RenderSystem;
    std::shared_ptr<Material> OwnCopy(size_t slot);
    bool IsOwn(const std::shared_ptr<Material>& m) const;
    void MarkOwn(const std::shared_ptr<Material>& m);
    MaterialPropertyBlock block_;
    std::vector<std::weak_ptr<Material>> own_;  // copies this renderer made or was given
    bool visible_ = false;
};

}  // namespace engine
