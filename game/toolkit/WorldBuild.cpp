/*
 * Each helper creates or changes one scene object and keeps no record of it; the parent transform
 * is the link to the rest of the scene. Block builds on Paint for its colour, while Zone has a
 * collider but no renderer, and Picture a renderer but no collider. ToyCamera takes world
 * positions, whereas Block, Zone and Picture place their objects relative to the parent.
 */
#include "game/toolkit/WorldBuild.h"

#include "engine/physics3d/BoxCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game::world {

using namespace engine;

Camera* ToyCamera(Transform* parent, const Vector3& at, const Vector3& target, const Color& background,
                  float fieldOfView) {
    auto* go = GameObject::Create("Camera", parent);
    go->transform()->SetPosition(at);
    // Must follow SetPosition: the direction to the target is worked out from where the camera
    // stands at the time of the call.
    go->transform()->LookAt(target);
    auto* cam = go->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = fieldOfView;
    cam->backgroundColor = background;
    return cam;
}

void Sun(Transform* parent, const Vector3& euler, float intensity) {
    auto* go = GameObject::Create("Sun", parent);
    go->transform()->localRotation = Euler(euler);
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = intensity;
}

void Paint(GameObject* go, const Color& color, const std::string& shader) {
    // An object without a MeshRenderer is left as it is, with no warning.
    if (auto* renderer = go->GetComponent<MeshRenderer>()) renderer->SetSharedMaterial(Material::Create(shader, color));
}

GameObject* Block(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                  const Color& color, const std::string& tag) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, parent);
    go->tag = tag;
    go->transform()->localPosition = at;
    // The size is applied as scale, which stretches the cube mesh and its collider together.
    // Anything later parented to the block inherits that scale too.
    go->transform()->localScale = size;
    go->AddComponent<BoxCollider>();
    Paint(go, color);
    return go;
}

GameObject* Zone(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                 const std::string& tag) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->transform()->localPosition = at;
    auto* box = go->AddComponent<BoxCollider>();
    // Here the size goes on the collider and the scale is untouched, so children of a zone are not
    // stretched, unlike those of a Block.
    box->size = size;
    // A trigger reports overlaps without pushing bodies back, so objects can pass through the
    // zone.
    box->isTrigger = true;
    return go;
}

SpriteRenderer* Picture(const std::string& name, Transform* parent, const std::string& art, Vector3 at, Vector2 size,
                        int order) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    // The size set next works with the sliced mode; in simple mode a sprite is drawn at its own
    // dimensions.
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace game::world
