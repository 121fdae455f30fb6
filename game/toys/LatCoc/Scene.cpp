#include "game/toys/LatCoc/Scene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/ui/UIText.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/LatCoc/FlipCup.h"

namespace game {

using namespace engine;
using world::Block;
using world::Paint;

namespace {

constexpr float kCupHeight = 0.7f;
constexpr float kCupWidth = 0.6f;

UIText* Label(const std::string& name, Component* parent, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& text, int fontSize, const Color& color) {
    auto* rt = ui::Box(name, parent, anchor, pos, size);
    auto* label = ui::AddLabel(rt, text, fontSize);
    label->color = color;
    return label;
}

}  // namespace

GameObject* BuildLatCoc() {
    BuildScope build;
    GameObject* toy = GameObject::Create("LATCOC");
    auto* flip = toy->AddComponent<FlipCup>();
    const Vector3 at = FlipCup::kCupAt;

    // Camera and light: in front of the table, a little above the cup
    world::ToyCamera(toy->transform(), at + Vector3(0, 2.4f, -4), at + Vector3(0, 0, 1.2f), {0.9f, 0.93f, 0.97f, 1});
    world::Sun(toy->transform(), {50, -30, 0});

    // Table under the cup, the floor and walls round the room so a cup flung off stays in play
    const float tableTop = at.y - kCupHeight / 2;
    Block("Table", toy->transform(), {at.x, tableTop - 0.25f, at.z + 2.5f}, {3.5f, 0.5f, 7}, {0.6f, 0.4f, 0.25f, 1});
    Block("Floor", toy->transform(), {at.x, -0.5f, at.z + 3}, {30, 1, 30}, {0.5f, 0.5f, 0.55f, 1});
    Block("WallBack", toy->transform(), {at.x, 5, at.z + 10}, {30, 12, 1}, {0.82f, 0.86f, 0.9f, 1});
    Block("WallLeft", toy->transform(), {at.x - 8, 5, at.z + 3}, {1, 12, 30}, {0.82f, 0.86f, 0.9f, 1});
    Block("WallRight", toy->transform(), {at.x + 8, 5, at.z + 3}, {1, 12, 30}, {0.82f, 0.86f, 0.9f, 1});

    // Cup template, standing mouth down: the dark mouth shows on top once it is flipped
    auto* cup = GameObject::Create("Cup", toy->transform());
    cup->transform()->localPosition = at;
    auto* box = cup->AddComponent<BoxCollider>();
    box->size = {kCupWidth, kCupHeight, kCupWidth};
    box->material.dynamicFriction = 1;  // grips the table instead of tumbling on
    auto* body = cup->AddComponent<Rigidbody>();
    // Light, with its spin fading in the air: the longest swipes land it turned over.
    body->mass = 0.6f;
    body->angularDrag = 2;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    GameObject* shell = CreatePrimitive(PrimitiveType::Cylinder, "Body", cup->transform());
    shell->transform()->localScale = {kCupWidth, kCupHeight / 2, kCupWidth};
    Paint(shell, {0.9f, 0.2f, 0.25f, 1});
    GameObject* band = CreatePrimitive(PrimitiveType::Cylinder, "Band", cup->transform());
    band->transform()->localPosition = {0, -0.15f, 0};
    band->transform()->localScale = {kCupWidth + 0.01f, 0.06f, kCupWidth + 0.01f};
    Paint(band, Color::White());
    GameObject* mouth = CreatePrimitive(PrimitiveType::Cylinder, "Mouth", cup->transform());
    mouth->transform()->localPosition = {0, -kCupHeight / 2 - 0.005f, 0};
    mouth->transform()->localScale = {kCupWidth - 0.08f, 0.006f, kCupWidth - 0.08f};
    Paint(mouth, {0.15f, 0.05f, 0.05f, 1});
    cup->SetActive(false);
    flip->ball = body;

    // Sound
    flip->sound = AudioClip::Create("CupFlip", 0.2f, 520);

    // Interface: the score, the hint and the relax gauge
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());
    flip->showPoint = Label("ShowPoint", canvas, {0.5f, 1}, {0, -300}, {400, 160}, "0", 120, {0.2f, 0.2f, 0.3f, 1});
    auto* tut = ui::Box("Tutorial", canvas, {0.5f, 0}, {0, 420}, {760, 200});
    ui::AddImage(tut, "rounded_white", false)->color = {1, 1, 1, 0.85f};
    Label("Text", tut, {0.5f, 0.5f}, {60, 0}, {600, 160}, "Swipe up to flip the cup", 48, {0.2f, 0.2f, 0.3f, 1});
    ui::AddImage(ui::Box("Arrow", tut, {0, 0.5f}, {90, 0}, {90, 120}), "triangle_blue", false);
    flip->tut = tut->gameObject();

    BuildRelaxGauge(canvas, {0.5f, 1}, {0, -140});

    return toy;
}

}  // namespace game
