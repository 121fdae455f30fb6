/*
 * Builds the smoothie toy: a glass jar with a blending zone at its bottom, a stand that offers
 * fruit above it, and a knife that follows the finger between the two. The builder only wires
 * components together. At play time FruitStand copies a template, KnifeHand moves the knife,
 * SmoothieKnife cuts what its trigger passes through, and Blender consumes fruit that reaches the
 * zone. Stand, knife and jar share the depth z = 0, so the pieces are cut right above the opening.
 */
#include "game/toys/SinhTo/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshSlicer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/SinhTo/Blender.h"
#include "game/toys/SinhTo/FruitStand.h"
#include "game/toys/SinhTo/KnifeHand.h"
#include "game/toys/SinhTo/Scene.h"
#include "game/toys/SinhTo/SmoothieKnife.h"

namespace game {

using namespace engine;

namespace {

constexpr float kJarHalf = 1.2f;  // inside half-width, x and z
// Top and bottom give a jar 2.8 high with its middle at y = -1.2, and the walls, drink, zone and
// knife limits are all derived from them.
constexpr float kJarTop = 0.2f;
constexpr float kJarBottom = -2.6f;
constexpr float kWall = 0.1f;
constexpr float kStandY = 1.5f;  // where the fruit waits

// One kind of fruit: the scale stretches a sphere into shape, the skin colours its outside and the
// flesh its cut faces.
struct Fruit {
    std::string name;
    Vector3 scale;
    Color skin, flesh;
};
const std::vector<Fruit> kFruits = {
    {"Apple", {1.1f, 1.0f, 1.1f}, {0.85f, 0.1f, 0.12f, 1}, {0.98f, 0.93f, 0.7f, 1}},
    {"Orange", {1.05f, 1.05f, 1.05f}, {0.98f, 0.55f, 0.08f, 1}, {1, 0.75f, 0.3f, 1}},
    {"Kiwi", {1.2f, 0.9f, 0.9f}, {0.5f, 0.35f, 0.18f, 1}, {0.45f, 0.8f, 0.2f, 1}},
};

// A fruit template: a sphere held still (kinematic) until the knife cuts it.
GameObject* FruitTemplate(const Fruit& fruit, Transform* parent) {
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere, fruit.name, parent);
    // Blender ignores whatever lacks this tag.
    go->tag = Blender::kFruitTag;
    go->transform()->localScale = fruit.scale;
    go->transform()->localRotation = Euler({0, 0, 20});
    world::Paint(go, fruit.skin);
    go->AddComponent<SphereCollider>();
    go->AddComponent<Rigidbody>()->isKinematic = true;
    // SmoothieKnife cuts only objects that carry this component, so without it the blade would
    // pass through with no effect.
    go->AddComponent<Sliceable>()->crossSectionMaterial = Material::Create("Standard", fruit.flesh);
    // Templates stay hidden; FruitStand switches on the copies it makes.
    go->SetActive(false);
    return go;
}

// Makes an ordinary white block, then swaps its material for a transparent one so the drink shows
// through.
GameObject* Glass(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
    GameObject* go = world::Block(name, parent, at, size, Color::White());
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Transparent", {0.75f, 0.88f, 0.97f, 0.3f}));
    return go;
}

}  // namespace

GameObject* BuildSinhTo() {
    BuildScope build;

    // Toy object
    auto* root = GameObject::Create("SINHTO");

    // Camera and light: facing the board, the blender below the fruit
    Camera* cam = world::ToyCamera(root->transform(), {0, 1.6f, -7.6f}, {0, -0.3f, 0}, {0.96f, 0.92f, 0.85f, 1}, 50);
    world::Sun(root->transform(), {45, 20, 0});

    // Board behind the knife's way
    GameObject* board = CreatePrimitive(PrimitiveType::Cube, "Board", root->transform());
    // The board's front face is at z = 2.1 and the blade's tip reaches only 0.85, so the knife
    // never touches it.
    board->transform()->localPosition = {0, 1.2f, 2.2f};
    board->transform()->localScale = {4.6f, 3.0f, 0.2f};
    world::Paint(board, {0.78f, 0.58f, 0.36f, 1});

    // Blender: a glass jar on its motor base; pieces reaching its bottom are blended
    auto* jar = GameObject::Create("Blender", root->transform());
    const float height = kJarTop - kJarBottom;
    const float midY = (kJarTop + kJarBottom) / 2;
    world::Block("Motor", jar->transform(), {0, kJarBottom - 0.45f, 0},
                 {2 * kJarHalf + 0.6f, 0.8f, 2 * kJarHalf + 0.6f}, {0.2f, 0.2f, 0.24f, 1});
    world::Block("JarBottom", jar->transform(), {0, kJarBottom - kWall / 2, 0},
                 {2 * kJarHalf + 2 * kWall, kWall, 2 * kJarHalf + 2 * kWall}, {0.6f, 0.7f, 0.78f, 1});
    // Each wall's centre lies half a thickness outside the jar, which keeps the inner faces at
    // exactly 1.2 from the middle. The far and near walls are two thicknesses wider, to close the
    // corners.
    Glass("WallLeft", jar->transform(), {-kJarHalf - kWall / 2, midY, 0}, {kWall, height, 2 * kJarHalf});
    Glass("WallRight", jar->transform(), {kJarHalf + kWall / 2, midY, 0}, {kWall, height, 2 * kJarHalf});
    Glass("WallFar", jar->transform(), {0, midY, kJarHalf + kWall / 2}, {2 * kJarHalf + 2 * kWall, height, kWall});
    Glass("WallNear", jar->transform(), {0, midY, -kJarHalf - kWall / 2}, {2 * kJarHalf + 2 * kWall, height, kWall});
    GameObject* blades = world::Block("Blades", jar->transform(), {0, kJarBottom + 0.08f, 0}, {1.4f, 0.05f, 0.2f},
                                      {0.75f, 0.75f, 0.8f, 1});
    // The blades are only for show; with a collider they could hold pieces up above the jar's
    // bottom.
    blades->GetComponent<BoxCollider>()->SetEnabled(false);
    // An empty pivot on the jar's floor. The drink is a unit cube raised by half its height, so
    // scaling the pivot in y moves only the surface: at Blender's limit of 1.4 it stands at -2.6 +
    // 1.4 = -1.2, halfway up the jar.
    auto* level = GameObject::Create("Smoothie", jar->transform());
    level->transform()->localPosition = {0, kJarBottom, 0};
    level->transform()->localScale = {1, 0.02f, 1};
    GameObject* drink = CreatePrimitive(PrimitiveType::Cube, "Drink", level->transform());
    drink->transform()->localPosition = {0, 0.5f, 0};
    // Slightly narrower than the jar, leaving 0.025 on each side so its faces don't coincide with
    // the glass.
    drink->transform()->localScale = {2 * kJarHalf - 0.05f, 1, 2 * kJarHalf - 0.05f};
    world::Paint(drink, {0.95f, 0.45f, 0.55f, 1}, "Unlit");
    // Centred 0.35 above the floor and 0.7 high, so it covers the jar's lowest part, from -2.6 to
    // -1.9, across the full inside width.
    GameObject* zone = world::Zone("BlendZone", jar->transform(), {0, kJarBottom + 0.35f, 0},
                                   {2 * kJarHalf, 0.7f, 2 * kJarHalf}, "Untagged");
    auto* blender = zone->AddComponent<Blender>();
    blender->whirr = AudioClip::Create("SinhTo_Whirr", 0.4f, 120);
    blender->smoothie = level->transform();

    // Fruit stand: over the jar's mouth, with the fruit templates
    auto* standObject = GameObject::Create("FruitStand", root->transform());
    standObject->transform()->localPosition = {0, kStandY, 0};
    auto* stand = standObject->AddComponent<FruitStand>();
    for (const Fruit& fruit : kFruits) stand->fruits.emplace_back(FruitTemplate(fruit, root->transform()));

    // Knife: kinematic, its blade a trigger pointing into the board, tip far, base near
    auto* knife = GameObject::Create("Knife", root->transform());
    knife->transform()->localPosition = {1.8f, kStandY + 0.9f, 0};
    auto* knifeBody = knife->AddComponent<Rigidbody>();
    // KnifeHand sets the position itself, so gravity and collisions must not move this body.
    knifeBody->isKinematic = true;
    knifeBody->useGravity = false;
    GameObject* blade = CreatePrimitive(PrimitiveType::Cube, "Blade", knife->transform());
    blade->transform()->localScale = {0.03f, 0.28f, 1.7f};
    world::Paint(blade, {0.82f, 0.85f, 0.9f, 1});
    GameObject* handle = CreatePrimitive(PrimitiveType::Cube, "Handle", knife->transform());
    handle->transform()->localPosition = {0, 0.03f, -1.15f};
    handle->transform()->localScale = {0.09f, 0.2f, 0.6f};
    world::Paint(handle, {0.25f, 0.15f, 0.08f, 1});
    auto* edge = knife->AddComponent<BoxCollider>();
    // Same size as the visible blade, and on the knife object itself beside SmoothieKnife, which
    // handles its trigger events. Change both sizes together, and the tip and base markers too,
    // which sit at half the length: 1.7 / 2 = 0.85.
    edge->size = {0.03f, 0.28f, 1.7f};
    edge->isTrigger = true;
    auto* tip = GameObject::Create("Tip", knife->transform());
    tip->transform()->localPosition = {0, 0, 0.85f};
    auto* base = GameObject::Create("Base", knife->transform());
    base->transform()->localPosition = {0, 0, -0.85f};
    auto* cutter = knife->AddComponent<SmoothieKnife>();
    cutter->_tip = tip;
    cutter->_base = base;
    auto* hand = knife->AddComponent<KnifeHand>();
    hand->cam = cam;
    // Keeps the blade clear of the jar: at the lowest y, 0.2 + 0.3 = 0.5, its lower edge is at 0.5
    // - 0.14 = 0.36, still above the rim at 0.2.
    hand->areaMin = {-2.1f, kJarTop + 0.3f, 0};
    hand->areaMax = {2.1f, kStandY + 1.5f, 0};

    // Canvas: the hint
    Canvas* canvas = ui::ToyCanvas("SinhToCanvas", root->transform());
    ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 1}, {0, -300}, {1000, 110}), "SLICE THE FRUIT INTO THE BLENDER", 52);

    return root;
}

}  // namespace game
