#pragma once
// The slicing library, on the plane-cut core (PlaneCut.h): Slice cuts a mesh object by a
// plane given in the object's local space into two capped halves. Each half is a new
// object beside the original (same parent, local pose, tag), drawing the original's
// materials, with a convex mesh collider and a free rigid body (moving on with the
// original's velocity when a dynamic body carried it); the caps go into the marker's cross-section submesh, or
// into submesh 0 when the marker names no material. What becomes of the halves, and of
// the original, is the caller's.
//
// Refused, with an error logged and the object left whole: an object without the
// Sliceable marker (or without a mesh to cut), a zero normal, and a plane that leaves
// one side empty.
#include <memory>

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/PlaneCut.h"

namespace engine {

class GameObject;

// Marks an object the slicing library may cut.
class Sliceable : public Component {
public:
    std::shared_ptr<Material> crossSectionMaterial;  // the caps' own material (none: submesh 0's)
};

struct SlicedHalves {
    GameObject* upper = nullptr;  // the side the plane's normal points to
    GameObject* lower = nullptr;
    explicit operator bool() const { return upper && lower; }
};

class MeshSlicer {
public:
    static constexpr const char* kNoMarker = "MeshSlicer: the object has no slicing marker";
    static constexpr const char* kNoMesh = "MeshSlicer: the object has no mesh to cut";
    static constexpr const char* kZeroNormal = "MeshSlicer: the plane's normal is zero";
    static constexpr const char* kSideEmpty = "MeshSlicer: the plane leaves one side empty";

    static SlicedHalves Slice(const CutPlane& localPlane, GameObject* object);
};

}  // namespace engine
