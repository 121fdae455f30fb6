#include "game/toys/NapChai/Scene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/ui/UIText.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/NapChai/Bottle.h"

namespace game {

using namespace engine;
using world::Block;
using world::Paint;

namespace {

// A cylinder from y0 to y1 of the given radius, with a box collider round it.
GameObject* Tube(const std::string& name, Transform* parent, float radius, float y0, float y1, const Color& color) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cylinder, name, parent);
    go->transform()->localPosition = {0, (y0 + y1) / 2, 0};
    go->transform()->localScale = {2 * radius, (y1 - y0) / 2, 2 * radius};
    go->AddComponent<BoxCollider>()->size = {1, 2, 1};  // the cylinder mesh is 2 tall
    Paint(go, color);
    return go;
}

// A bottle template standing at its origin: child 0 holds the cap (its child 0, a
// light body resting on the neck), then the glass and the neck.
GameObject* BottleTemplate(const std::string& name, Transform* toy, float height, const Color& glass,
                           const Color& cap) {
    GameObject* bottle = GameObject::Create(name, toy);
    const float neckTop = height + 0.7f;
    auto* holder = GameObject::Create("CapHolder", bottle->transform());
    GameObject* capObject = Tube("Cap", holder->transform(), 0.22f, neckTop + 0.002f, neckTop + 0.182f, cap);
    auto* body = capObject->AddComponent<Rigidbody>();
    body->mass = 5;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    Tube("Glass", bottle->transform(), 0.45f, 0, height, glass);
    Tube("Neck", bottle->transform(), 0.18f, height, neckTop, glass);
    bottle->SetActive(false);
    return bottle;
}

}  // namespace

GameObject* BuildNapChai() {
    BuildScope build;
    GameObject* toy = GameObject::Create("NAPCHAI");
    auto* bottle = toy->AddComponent<Bottle>();
    const Vector3 at = Bottle::kBottleAt;

    // Camera and light: level with the bottle's neck
    world::ToyCamera(toy->transform(), at + Vector3(0, 3, -8), at + Vector3(0, 1.8f, 0), {0.95f, 0.9f, 0.82f, 1});
    world::Sun(toy->transform(), {45, -30, 0});

    // Table, and a floor and back wall round it so a flicked cap stays in the room
    Block("Table", toy->transform(), at + Vector3(0, -0.25f, 1.5f), {10, 0.5f, 8}, {0.55f, 0.35f, 0.2f, 1});
    Block("Floor", toy->transform(), at + Vector3(0, -4, 4), {40, 1, 40}, {0.4f, 0.4f, 0.45f, 1});
    Block("WallBack", toy->transform(), at + Vector3(0, 4, 12), {40, 16, 1}, {0.85f, 0.8f, 0.7f, 1});

    // Bottle templates, one picked at random for each new bottle
    bottle->bottle2.push_back(
        BottleTemplate("GreenBottle", toy->transform(), 1.6f, {0.2f, 0.55f, 0.3f, 1}, {0.85f, 0.15f, 0.15f, 1}));
    bottle->bottle2.push_back(
        BottleTemplate("BrownBottle", toy->transform(), 1.4f, {0.45f, 0.25f, 0.1f, 1}, {0.95f, 0.75f, 0.2f, 1}));
    bottle->bottle2.push_back(
        BottleTemplate("BlueBottle", toy->transform(), 1.8f, {0.2f, 0.4f, 0.8f, 1}, {0.8f, 0.8f, 0.85f, 1}));

    // Sound
    bottle->sound = AudioClip::Create("CapPop", 0.12f, 900);

    // Interface: the score and the relax gauge
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());
    auto* pointBox = ui::Box("ShowPoint", canvas, {1, 1}, {-160, -300}, {240, 160});
    auto* point = ui::AddLabel(pointBox, "0", 120);
    point->color = {0.25f, 0.2f, 0.15f, 1};
    bottle->showPoint = point;

    BuildRelaxGauge(canvas, {0.5f, 1}, {0, -140});

    return toy;
}

}  // namespace game
