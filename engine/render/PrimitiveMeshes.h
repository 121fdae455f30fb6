#pragma once
// Procedural placeholder meshes with normals and UV0, in the usual sizes:
// a unit box, a sphere of diameter 1, a cylinder and capsule of radius 0.5 and
// height 2 along y, a 10 x 10 plane facing up (+y) and a unit quad facing the
// default camera (-z). Faces wind clockwise seen from outside.
// CreatePrimitive makes an object with a MeshFilter (sharing one cached mesh
// per kind) and a MeshRenderer with the default material; callers add colliders.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;
class Transform;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class PrimitiveMeshes {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size = kOne3);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeSegments = 16);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> Plane(float size = 10.f, int subdivisions = 10);
    static std::shared_ptr<Mesh> Quad(float size = 1.f);

    // The shared mesh of a primitive kind (made once).
    static std::shared_ptr<Mesh> Shared(PrimitiveType type);
};

// An object named after the kind (or `name`) with a MeshFilter and a MeshRenderer.
GameObject* CreatePrimitive(PrimitiveType type, std::string name = "", Transform* parent = nullptr);

}  // namespace engine
