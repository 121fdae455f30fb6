/*
 * Turns a pair of trigger events into one cut: entering stores the tip and base positions, and
 * leaving adds the exit tip, builds the plane and slices. The stored positions are shared by all
 * contacts, so a later entry overwrites an earlier one.
 */
#include "game/toys/SinhTo/SmoothieKnife.h"

#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/render/MeshSlicer.h"

namespace game {

// Only what carries the slicing marker counts: the halves the blade has just made (and
// anything else it brushes) would each be refused by the library with an error.
static bool Cuttable(const engine::Collider* c) {
    return c && c->gameObject()->GetComponent<engine::Sliceable>();
}

void SmoothieKnife::OnTriggerEnter(engine::Collider* other) {
    if (!Cuttable(other)) return;
    if (_tip) _triggerEnterTipPosition = _tip->transform()->position();
    if (_base) _triggerEnterBasePosition = _base->transform()->position();
}

void SmoothieKnife::OnTriggerExit(engine::Collider* other) {
    if (!Cuttable(other)) return;
    if (_tip) _triggerExitTipPosition = _tip->transform()->position();
    engine::GameObject* fruit = other->gameObject();
    if (!engine::MeshSlicer::Slice(SweptPlane(fruit->transform()), fruit)) return;
    engine::Destroy(fruit);
}

engine::CutPlane SmoothieKnife::SweptPlane(const engine::Transform* fruit) const {
    // Three swept points span the plane. A straight downward stroke with the blade along z gives a
    // normal along x, which parts the fruit left from right.
    const engine::Vector3 n = engine::Normalized(engine::Cross(_triggerExitTipPosition - _triggerEnterTipPosition,
                                                               _triggerExitTipPosition - _triggerEnterBasePosition));
    const engine::Matrix4x4 toWorld = fruit->localToWorldMatrix();
    // A normal goes to local space by the transposed matrix, which stays correct for unevenly
    // scaled fruit; the zero w drops the translation.
    const engine::Vector3 local = engine::Normalized(engine::Vector3(glm::transpose(toWorld) * engine::Vector4(n, 0)));
    const engine::Vector3 p = fruit->InverseTransformPoint(_triggerEnterTipPosition);
    engine::CutPlane plane(local, -engine::Dot(local, p));
    // Negating normal and distance together describes the same plane.
    if (engine::Dot(plane.normal, engine::kUp) < 0) plane = engine::CutPlane(-plane.normal, -plane.distance);
    return plane;
}

}  // namespace game
