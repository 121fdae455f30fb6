#include "game/toys/Slicing/Scene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Slicing/SliceController.h"
#include "game/toys/Slicing/SliceItem.h"

namespace game {

using namespace engine;

namespace {

// The knife cuts in the plane z = 0; an item's slice 0 stands just in front of it (-z)
// and the item steps forward (-z) one slice after each cut.
constexpr float kBoardTop = 0;
constexpr float kGap = 0.01f;        // between slices, so resting slices never touch
constexpr float kPartAngle = -8;     // a fully parted slice leans forward this far (degrees about x)
constexpr float kPartShift = -0.1f;  // ... and moves this far forward

struct Food {
    std::string name;
    bool round;    // a sausage's round slices, else a block's
    Vector3 size;  // width, height, slice thickness
    int slices;
    Color crust, inside;
};
const std::vector<Food> kFoods = {
    {"Cake", false, {1.2f, 0.7f, 0.25f}, 6, {0.98f, 0.93f, 0.86f, 1}, {0.95f, 0.55f, 0.65f, 1}},
    {"Sausage", true, {0.6f, 0.6f, 0.2f}, 8, {0.55f, 0.18f, 0.12f, 1}, {0.9f, 0.5f, 0.45f, 1}},
    {"Loaf", false, {1.0f, 0.8f, 0.22f}, 7, {0.62f, 0.38f, 0.16f, 1}, {0.97f, 0.9f, 0.72f, 1}},
};

// One slice's mesh, centred on its object: cut faces (±z) take the inside colour, the
// rest the crust's. Blend shape 0 leans it forward about its front bottom edge.
std::shared_ptr<Mesh> SliceMesh(const Food& food) {
    const Vector3 size{food.size.x, food.size.y, food.size.z - kGap};
    std::shared_ptr<Mesh> base =
        food.round ? PrimitiveMeshes::Cylinder(size.x / 2, size.z, 20) : PrimitiveMeshes::Box(size);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = food.name + "Slice";
    std::vector<Vector3> vertices = base->vertices, normals = base->normals;
    if (food.round) {  // the cylinder's axis along z
        const Quaternion toZ = Euler({90, 0, 0});
        for (auto& v : vertices) v = toZ * v;
        for (auto& n : normals) n = toZ * n;
    }
    std::vector<Color> colors;
    for (const Vector3& n : normals) colors.push_back(std::abs(n.z) > 0.9f ? food.inside : food.crust);

    const Vector3 hinge{0, -size.y / 2, -size.z / 2};
    const Quaternion lean = Euler({kPartAngle, 0, 0});
    std::vector<Vector3> deltaVertices, deltaNormals;
    for (size_t i = 0; i < vertices.size(); ++i) {
        deltaVertices.push_back(hinge + lean * (vertices[i] - hinge) + Vector3(0, 0, kPartShift) - vertices[i]);
        deltaNormals.push_back(lean * normals[i] - normals[i]);
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(base->triangles());
    mesh->AddBlendShapeFrame("Part", 100, std::move(deltaVertices), std::move(deltaNormals));
    return mesh;
}

Transform* Marker(const std::string& name, Transform* parent, const Vector3& at) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    return go->transform();
}

// An item template: slices in cutting order from the knife backwards, its progress
// marker and driver, the cut mark and the cut sound; inactive until copied.
GameObject* Item(const Food& food, Transform* parent, SliceController* controller,
                 const std::shared_ptr<AudioClip>& cutClip) {
    auto* item = GameObject::Create(food.name, parent);
    auto* slice = item->AddComponent<SliceItem>();
    slice->controller = controller;
    slice->posZAdd = food.size.z;
    slice->enaVib = true;

    // Slices
    auto* slicing = GameObject::Create("SlicingItem", item->transform());
    slice->slicingItem = slicing->transform();
    const auto mesh = SliceMesh(food);
    const auto material = Material::Create("Standard", Color::White());
    for (int i = 0; i < food.slices; ++i) {
        auto* piece = GameObject::Create("Slice" + std::to_string(i), slicing->transform());
        piece->transform()->localPosition = {0, kBoardTop + food.size.y / 2 + 0.005f, food.size.z * (i - 0.5f)};
        auto* skin = piece->AddComponent<SkinnedMeshRenderer>();
        skin->sharedMesh = mesh;
        skin->SetSharedMaterial(material);
        auto* body = piece->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        piece->AddComponent<BoxCollider>()->size = {food.size.x, food.size.y, food.size.z - kGap};
        slice->skinnedMeshRenderers.emplace_back(skin);
    }

    // Progress marker and driver
    slice->valueCut = Marker("ValueCut", item->transform(), kZero3);
    slice->posValueCheck = Marker("PosValueCheck", item->transform(), kZero3);

    // Cut mark: a line across the top where the knife comes down
    GameObject* mark = CreatePrimitive(PrimitiveType::Cube, "TUT", item->transform());
    mark->transform()->localPosition = {0, kBoardTop + food.size.y + 0.02f, 0};
    mark->transform()->localScale = {food.size.x + 0.3f, 0.02f, 0.04f};
    world::Paint(mark, {1, 0.85f, 0.1f, 1}, "Unlit");
    slice->TUT = mark->transform();

    // Cut sound: plays while switched on
    auto* sound = item->AddComponent<AudioSource>();
    sound->clip = cutClip;
    sound->loop = true;
    sound->SetEnabled(false);
    slice->audioCut = sound;

    item->SetActive(false);
    return item;
}

}  // namespace

GameObject* BuildSlicing() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made, and the controller
    auto* root = GameObject::Create("SLICING");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* controller = root->AddComponent<SliceController>();

    // Camera and light: from the front left, above the board
    world::ToyCamera(root->transform(), {-2.6f, 3.1f, -3.9f}, {0.1f, 0.2f, 0.2f}, {0.93f, 0.86f, 0.78f, 1}, 50);
    world::Sun(root->transform(), {50, 30, 0});

    // Table with a rim, and the board on it
    world::Block("Table", root->transform(), {0, -0.65f, 0}, {6, 0.1f, 7}, {0.45f, 0.3f, 0.2f, 1});
    world::Block("RimLeft", root->transform(), {-3, -0.3f, 0}, {0.1f, 0.6f, 7}, {0.4f, 0.26f, 0.18f, 1});
    world::Block("RimRight", root->transform(), {3, -0.3f, 0}, {0.1f, 0.6f, 7}, {0.4f, 0.26f, 0.18f, 1});
    world::Block("RimNear", root->transform(), {0, -0.3f, -3.5f}, {6, 0.6f, 0.1f}, {0.4f, 0.26f, 0.18f, 1});
    world::Block("RimFar", root->transform(), {0, -0.3f, 3.5f}, {6, 0.6f, 0.1f}, {0.4f, 0.26f, 0.18f, 1});
    world::Block("Board", root->transform(), {0, kBoardTop - 0.3f, 0.6f}, {2.2f, 0.6f, 3.4f}, {0.82f, 0.62f, 0.38f, 1});

    // Knife: a blade in the cut plane, its edge at the knife's origin
    auto* knife = GameObject::Create("Knife", root->transform());
    GameObject* blade = CreatePrimitive(PrimitiveType::Cube, "Blade", knife->transform());
    blade->transform()->localPosition = {0.1f, 0.3f, 0};
    blade->transform()->localScale = {1.8f, 0.6f, 0.02f};
    world::Paint(blade, {0.8f, 0.83f, 0.87f, 1});
    GameObject* handle = CreatePrimitive(PrimitiveType::Cube, "Handle", knife->transform());
    handle->transform()->localPosition = {1.35f, 0.45f, 0};
    handle->transform()->localScale = {0.7f, 0.18f, 0.08f};
    world::Paint(handle, {0.2f, 0.12f, 0.08f, 1});
    controller->knife = knife->transform();
    controller->knifeStart = Marker("KnifeStart", root->transform(), {0, 1.2f, 0});
    controller->knifeEnd = Marker("KnifeEnd", root->transform(), {0, kBoardTop + 0.01f, 0});
    controller->knifeProgress = Marker("KnifeProgress", root->transform(), {0, 1.2f, 0});
    knife->transform()->localPosition = controller->knifeStart->localPosition;

    // Item places: in from behind the board, stopping with slice 0 before the knife
    controller->posStart = Marker("PosStart", root->transform(), {0, 0, 3.2f});
    controller->posTarget = Marker("PosTarget", root->transform(), kZero3);

    // Items: hidden templates, one copied in at a time
    const auto cutClip = AudioClip::Create("Slicing_Cut", 0.6f, 180);
    for (const Food& food : kFoods)
        controller->sliceItems.emplace_back(Item(food, root->transform(), controller, cutClip));

    // Canvas: the relax gauge and the hint
    Canvas* canvas = ui::ToyCanvas("SlicingCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    RectTransform* hint = ui::Box("TutCut", canvas, {0.5f, 0}, {0, 320}, {900, 110});
    ui::AddLabel(ui::Box("Label", hint, {0.5f, 0.5f}, {0, 0}, {900, 110}), "HOLD TO CUT", 60);
    controller->tutCut = hint->transform();

    return root;
}

}  // namespace game
