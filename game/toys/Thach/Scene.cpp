#include "game/toys/Thach/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/toolkit/MultiDragRigidbody3D.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Thach/JellyMesh.h"
#include "game/toys/Thach/Jellybody.h"

namespace game {

using namespace engine;

namespace {

constexpr int kJellyLayer = 8;  // what the fingers grab
constexpr float kPlateTop = -1.4f;
constexpr float kPlateHalfWidth = 2.5f;
constexpr float kPlateHalfDepth = 1.2f;
constexpr float kCeiling = 4.6f;

GameObject* Solid(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// A pudding: a fine sphere with its lower half pressed almost flat, so it stands.
std::shared_ptr<Mesh> Pudding(float radius, float height) {
    auto mesh = PrimitiveMeshes::Sphere(1, 24, 16);
    std::vector<Vector3> vertices = mesh->vertices;
    for (Vector3& v : vertices) {
        const float y = v.y > 0 ? v.y * height : v.y * 0.15f;
        v = Vector3(v.x * radius, y + 0.15f, v.z * radius);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->RecalculateNormals();
    return mesh;
}

// A small eight-sided jelly: few vertices, so few nodes.
std::shared_ptr<Mesh> Drop(float radius, float height) {
    auto mesh = PrimitiveMeshes::Cylinder(radius, height, 8);
    return mesh;
}

}  // namespace

GameObject* BuildThach() {
    BuildScope build;

    auto* root = GameObject::Create("THACH");

    // Camera: the main camera's view (the fingers' rays go through it), in the toy's colours
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->orthographic = true;
    cam->backgroundColor = {0.98f, 0.9f, 0.8f, 1};
    world::Sun(root->transform(), {35, -30, 0});

    // Plate: the dish, its floor and rim, and unseen walls and a ceiling so a flung jelly
    // stays on it
    GameObject* dish = CreatePrimitive(PrimitiveType::Cylinder, "Plate", root->transform());
    dish->transform()->localPosition = {0, kPlateTop - 0.06f, 0};
    dish->transform()->localScale = {2 * kPlateHalfWidth + 0.3f, 0.06f, 2 * kPlateHalfDepth + 0.3f};
    world::Paint(dish, {0.95f, 0.96f, 0.98f, 1});
    Solid("Floor", root->transform(), {0, kPlateTop - 0.5f, 0}, {2 * kPlateHalfWidth + 1, 1, 2 * kPlateHalfDepth + 1});
    const float wallHeight = kCeiling - kPlateTop;
    const float wallY = kPlateTop + wallHeight / 2;
    Solid("RimLeft", root->transform(), {-kPlateHalfWidth - 0.25f, wallY, 0}, {0.5f, wallHeight, 2 * kPlateHalfDepth + 1});
    Solid("RimRight", root->transform(), {kPlateHalfWidth + 0.25f, wallY, 0}, {0.5f, wallHeight, 2 * kPlateHalfDepth + 1});
    Solid("RimBack", root->transform(), {0, wallY, kPlateHalfDepth + 0.25f}, {2 * kPlateHalfWidth + 1, wallHeight, 0.5f});
    Solid("RimFront", root->transform(), {0, wallY, -kPlateHalfDepth - 0.25f}, {2 * kPlateHalfWidth + 1, wallHeight, 0.5f});
    Solid("Ceiling", root->transform(), {0, kCeiling + 0.25f, 0}, {2 * kPlateHalfWidth + 1, 0.5f, 2 * kPlateHalfDepth + 1});

    // Big jelly: a rigid pudding whose top lags behind its motion
    auto* pudding = GameObject::Create("JellyPudding", root->transform());
    pudding->layer = kJellyLayer;
    pudding->transform()->localPosition = {-1.1f, kPlateTop, 0};
    pudding->AddComponent<MeshFilter>()->sharedMesh = Pudding(1.1f, 1.5f);
    pudding->AddComponent<MeshRenderer>();
    world::Paint(pudding, {0.95f, 0.25f, 0.35f, 1});
    auto* puddingBox = pudding->AddComponent<BoxCollider>();
    puddingBox->size = {2.1f, 1.65f, 2.1f};
    puddingBox->center = {0, 0.83f, 0};
    auto* puddingBody = pudding->AddComponent<Rigidbody>();
    puddingBody->mass = 1;
    puddingBody->angularDrag = 2;
    puddingBody->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    pudding->AddComponent<JellyMesh>();

    // Node template for the small jelly: a light ball of a body, never shown
    auto* nodeTemplate = GameObject::Create("JellyVertex", root->transform());
    nodeTemplate->layer = kJellyLayer;
    nodeTemplate->AddComponent<SphereCollider>()->radius = 0.07f;
    auto* nodeBody = nodeTemplate->AddComponent<Rigidbody>();
    nodeBody->mass = 0.08f;
    nodeBody->drag = 0.3f;
    nodeBody->angularDrag = 1;
    nodeBody->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    nodeTemplate->SetActive(false);

    // Small jelly: nodes on springs along its triangles' edges, tied to a floating core
    auto* drop = GameObject::Create("JellyDrop", root->transform());
    drop->transform()->localPosition = {1.4f, kPlateTop + 0.55f, 0};
    drop->AddComponent<MeshFilter>()->sharedMesh = Drop(0.6f, 1.0f);
    drop->AddComponent<MeshRenderer>();
    world::Paint(drop, {0.35f, 0.8f, 0.3f, 1});
    auto* core = drop->AddComponent<Rigidbody>();
    core->useGravity = false;
    core->mass = 0.2f;
    core->drag = 2;
    auto* body = drop->AddComponent<Softbodies::Jellybody>();
    body->_jellyVertex = nodeTemplate;
    body->_springsOnTriangles = true;
    body->_spring = 120;
    body->_damper = 1;

    // Fingers: each grabs a jelly (or a node of the small one) on a spring
    auto* drag = root->AddComponent<MultiDragRigidbody3D>();
    drag->layerMask = 1 << kJellyLayer;
    drag->distance = 0;
    drag->frequency = 40;
    drag->dampingRatio = 2;

    return root;
}

}  // namespace game
