/*
 * Advances the fold's two angles each frame, then loads them with the segment count into a lazily
 * made material and assigns that to the camera on the same object. Without a camera nothing is
 * drawn or created.
 */
#include "game/toys/AoGiac/Mirror.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace game {

void Mirror::Update() {
    const float dt = engine::Time::deltaTime;
    _roll += dt * velocitaRoll;
    _offset += dt * velocitaOffset;
    // Back to 0, not less 360: the fold jumps once per turn, as it always has.
    if (_roll > 360) _roll = 0;
    if (_offset > 360) _offset = 0;
}

void Mirror::OnRenderImage() {
    auto* cam = gameObject()->GetComponent<engine::Camera>();
    if (!cam) return;
    // Built once and kept, so a later change to _shader has no effect.
    if (!_material) {
        if (_shader.empty()) {
            engine::Debug::LogWarning("Mirror: no shader, the picture is drawn unfolded");
            _shader = "None";
        }
        _material = engine::Material::Create(_shader);
        _material->name = "Mirror (not saved)";
    }
    // Counts below 2 become one segment, so the division never meets zero; 6 gives a wedge of
    // about 1.047 radians.
    const float segments = _repeat < 2 ? 1.f : static_cast<float>(_repeat);
    _material->SetFloat("_Divisor", 2 * engine::Mathf::PI / segments);
    _material->SetFloat("_Offset", _offset * engine::Mathf::Deg2Rad);
    _material->SetFloat("_Roll", _roll * engine::Mathf::Deg2Rad);
    if (_symmetry)
        _material->EnableKeyword("SYMMETRY_ON");
    else
        _material->DisableKeyword("SYMMETRY_ON");
    cam->imageEffectMaterial = _material;
}

}  // namespace game
