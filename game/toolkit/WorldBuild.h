#pragma once
// Small helpers for builders of 3D toy scenes: the toy's own camera, painted blocks
// with a collider and a tag, trigger zones, and sliced placeholder pictures.
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine {
class SpriteRenderer;
}

namespace game::world {

// A perspective camera drawn over the shell's (depth 1), at `at` looking at `target`.
engine::Camera* ToyCamera(engine::Transform* parent, const engine::Vector3& at, const engine::Vector3& target,
                          const engine::Color& background, float fieldOfView = 60);
// A directional light turned by `euler` (degrees), so lit colours read clearly.
void Sun(engine::Transform* parent, const engine::Vector3& euler, float intensity = 1.1f);
// A colour on the object's mesh renderer ("Standard" is lit, "Unlit" is flat).
void Paint(engine::GameObject* go, const engine::Color& color, const std::string& shader = "Standard");
// A solid cube of `size` at `at` (local to parent) with a box collider and a tag.
engine::GameObject* Block(const std::string& name, engine::Transform* parent, const engine::Vector3& at,
                          const engine::Vector3& size, const engine::Color& color, const std::string& tag = "Untagged");
// An invisible trigger box with a tag.
engine::GameObject* Zone(const std::string& name, engine::Transform* parent, const engine::Vector3& at,
                         const engine::Vector3& size, const std::string& tag);

// A sliced sprite of catalogue art `art`, `size` world units, at `at` (local to parent).
engine::SpriteRenderer* Picture(const std::string& name, engine::Transform* parent, const std::string& art,
                                engine::Vector3 at, engine::Vector2 size, int order);

}  // namespace game::world
