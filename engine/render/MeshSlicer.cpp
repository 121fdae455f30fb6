/*
 * Cuts one object's mesh by a plane and builds a new object for each side. Slice runs its checks
 * in order and logs an error for the first that fails; MakeHalf is called only after both pieces
 * prove non-empty, so a refused cut creates no objects. Both pieces come from one copy of the mesh
 * and share the plane, the cap submesh and the material list, whose order matches the submesh
 * numbers.
 */
#include "engine/render/MeshSlicer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

constexpr float kMinNormal = 0.00001f;

GameObject* MakeHalf(GameObject* original, const std::string& suffix, const MeshPiece& piece, int submeshes,
                     const std::vector<std::shared_ptr<Material>>& materials) {
    Transform* from = original->transform();
    auto* half = GameObject::Create(original->name + suffix, from->parent());
    half->tag = original->tag;
    half->transform()->localPosition = from->localPosition;
    half->transform()->localRotation = from->localRotation;
    half->transform()->localScale = from->localScale;

    auto mesh = std::make_shared<Mesh>();
    mesh->name = original->name + suffix;
    // The submesh count is passed in so that both halves have a submesh for every material, even
    // one that received no triangles.
    piece.ToMesh(*mesh, submeshes);
    half->AddComponent<MeshFilter>()->SetMesh(mesh);
    half->AddComponent<MeshRenderer>()->sharedMaterials = materials;

    auto* collider = half->AddComponent<MeshCollider>();
    collider->convex = true;
    collider->SetMesh(*mesh);
    // A free body of its own, continuous so a fast half can't pass through walls; it moves
    // on as the original moved.
    auto* body = half->AddComponent<Rigidbody>();
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    // Velocities are handed on only from a body that isn't kinematic.
    if (const auto* from = original->GetComponent<Rigidbody>(); from && !from->isKinematic) {
        body->SetVelocity(from->velocity());
        body->SetAngularVelocity(from->angularVelocity());
    }
    return half;
}

}  // namespace

SlicedHalves MeshSlicer::Slice(const CutPlane& localPlane, GameObject* object) {
    const auto* marker = object ? object->GetComponent<Sliceable>() : nullptr;
    if (!marker) {
        Debug::LogError(kNoMarker);
        return {};
    }
    const auto* filter = object->GetComponent<MeshFilter>();
    const auto* renderer = object->GetComponent<MeshRenderer>();
    if (!filter || !filter->sharedMesh || !renderer) {
        Debug::LogError(kNoMesh);
        return {};
    }
    const float length = Magnitude(localPlane.normal);
    if (length <= kMinNormal) {
        Debug::LogError(kZeroNormal);
        return {};
    }
    // Distance is scaled along with the normal, which keeps the plane where it was: normal (0, 2,
    // 0) with distance -2 becomes (0, 1, 0) with -1, still y = 1.
    const CutPlane plane(localPlane.normal / length, localPlane.distance / length);

    const Mesh& mesh = *filter->sharedMesh;
    std::vector<std::shared_ptr<Material>> materials = renderer->sharedMaterials;
    // One slot per submesh, with surplus materials dropped and missing ones left null, so that the
    // cap material appended below gets the cap submesh's index. A mesh with 2 submeshes gets its
    // caps in submesh 2.
    materials.resize(static_cast<size_t>(std::max(mesh.subMeshCount(), 1)));
    int capSubmesh = 0;
    if (marker->crossSectionMaterial) {
        capSubmesh = static_cast<int>(materials.size());
        materials.push_back(marker->crossSectionMaterial);
    }
    const MeshPiece whole = MeshPiece::FromMesh(mesh);
    const MeshPiece upper = CutMesh(whole, plane, true, capSubmesh);
    const MeshPiece lower = CutMesh(whole, plane, false, capSubmesh);
    if (upper.empty() || lower.empty()) {
        Debug::LogError(kSideEmpty);
        return {};
    }
    const int submeshes = static_cast<int>(materials.size());
    SlicedHalves halves;
    halves.upper = MakeHalf(object, "_upper", upper, submeshes, materials);
    halves.lower = MakeHalf(object, "_lower", lower, submeshes, materials);
    return halves;
}

}  // namespace engine
