#include "game/toys/NEMCOC/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/NEMCOC/BallShoot.h"
#include "game/toys/NEMCOC/BallShootController.h"
#include "game/toys/NEMCOC/GlassOfWaterController.h"

namespace game {

using namespace engine;
using world::Block;
using world::Paint;

namespace {

constexpr float kGlassHeight = 0.6f;
constexpr float kGlassRadius = 0.3f;
constexpr float kWall = 0.03f;
constexpr float kWater = 0.38f;  // height of the water in a glass
constexpr float kBallRadius = 0.08f;

// A glass standing on the table at `at`: a see-through tube round blue water, walls
// a ball can drop between, and the water's surface it lands on. Kinematic, so it
// stands firm and its walls report to the glass.
void Glass(Transform* layout, const Vector3& at, const std::shared_ptr<AudioClip>& drop) {
    GameObject* glass = GameObject::Create("Glass", layout);
    glass->transform()->localPosition = at;
    auto* body = glass->AddComponent<Rigidbody>();
    body->isKinematic = true;
    glass->AddComponent<GlassOfWaterController>()->drop = drop;

    GameObject* tube = CreatePrimitive(PrimitiveType::Cylinder, "Tube", glass->transform());
    tube->transform()->localPosition = {0, kGlassHeight / 2, 0};
    tube->transform()->localScale = {2 * kGlassRadius, kGlassHeight / 2, 2 * kGlassRadius};
    Paint(tube, {0.85f, 0.95f, 1, 0.35f});
    GameObject* water = CreatePrimitive(PrimitiveType::Cylinder, "Water", glass->transform());
    water->transform()->localPosition = {0, kWater / 2, 0};
    water->transform()->localScale = {2 * kGlassRadius - 0.03f, kWater / 2, 2 * kGlassRadius - 0.03f};
    Paint(water, {0.2f, 0.55f, 0.95f, 1});

    const float inner = kGlassRadius - kWall;
    auto wall = [&](const std::string& name, const Vector3& c, const Vector3& size) {
        auto* go = GameObject::Create(name, glass->transform());
        auto* box = go->AddComponent<BoxCollider>();
        box->center = c;
        box->size = size;
    };
    wall("WallL", {-inner - kWall / 2, kGlassHeight / 2, 0}, {kWall, kGlassHeight, 2 * kGlassRadius});
    wall("WallR", {inner + kWall / 2, kGlassHeight / 2, 0}, {kWall, kGlassHeight, 2 * kGlassRadius});
    wall("WallF", {0, kGlassHeight / 2, -inner - kWall / 2}, {2 * inner, kGlassHeight, kWall});
    wall("WallB", {0, kGlassHeight / 2, inner + kWall / 2}, {2 * inner, kGlassHeight, kWall});
    wall("Surface", {0, kWater - 0.02f, 0}, {2 * inner, 0.04f, 2 * inner});
}

// A layout template: its glasses at offsets from the layout's place on the table.
GameObject* Layout(const std::string& name, Transform* toy, const std::vector<Vector3>& glasses,
                   const std::shared_ptr<AudioClip>& drop) {
    GameObject* layout = GameObject::Create(name, toy);
    for (const Vector3& at : glasses) Glass(layout->transform(), at, drop);
    layout->SetActive(false);
    return layout;
}

}  // namespace

GameObject* BuildNEMCOC() {
    BuildScope build;
    GameObject* toy = GameObject::Create("NEMCOC");
    auto* shoot = toy->AddComponent<BallShootController>();
    Ref<BallShootController> ctrl(shoot);
    shoot->swipe.force = 0.08f;  // tuned to the 0.1-kg ball: a mid-length swipe reaches the glasses

    // Camera and light: behind the ball, looking down the table
    shoot->cam = world::ToyCamera(toy->transform(), {0, 2.1f, -2.6f}, {0, 0.1f, 6}, {0.93f, 0.9f, 0.86f, 1});
    world::Sun(toy->transform(), {55, -25, 0});

    // Room: the table (tagged "Hole": glasses resting on it never splash), a floor and
    // walls so a wild throw stays in the room
    Block("Table", toy->transform(), {0, -0.1f, 4.5f}, {4, 0.2f, 11}, {0.62f, 0.42f, 0.25f, 1},
          GlassOfWaterController::kHoleTag);
    Block("Floor", toy->transform(), {0, -2.5f, 6}, {30, 1, 30}, {0.45f, 0.45f, 0.5f, 1});
    Block("WallBack", toy->transform(), {0, 2, 14}, {30, 10, 1}, {0.8f, 0.78f, 0.72f, 1});
    Block("WallLeft", toy->transform(), {-8, 2, 6}, {1, 10, 30}, {0.8f, 0.78f, 0.72f, 1});
    Block("WallRight", toy->transform(), {8, 2, 6}, {1, 10, 30}, {0.8f, 0.78f, 0.72f, 1});

    // Ball stand: the ball waits on it at (0, 0.5, 0)
    const float standTop = BallShootController::kBallSpawn.y - kBallRadius - 0.005f;
    Block("Stand", toy->transform(), {0, standTop / 2, 0}, {0.25f, standTop, 0.25f}, {0.3f, 0.3f, 0.35f, 1});

    // Ball template
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball", toy->transform());
    ball->transform()->localScale = kOne3 * (2 * kBallRadius);
    Paint(ball, {1, 0.45f, 0.1f, 1});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* body = ball->AddComponent<Rigidbody>();
    body->mass = 0.1f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    ball->AddComponent<BallShoot>()->dropBall = AudioClip::Create("BallDrop", 0.08f, 1400);
    ball->SetActive(false);
    shoot->ball = body;

    // Layouts: a triangle of six, a row of four, a diamond of five
    auto drop = AudioClip::Create("GlassSplash", 0.3f, 300);
    const float s = 0.66f;  // glass spacing
    shoot->types.push_back(Layout("Triangle", toy->transform(),
                                  {{0, 0, -s}, {-s / 2, 0, 0}, {s / 2, 0, 0}, {-s, 0, s}, {0, 0, s}, {s, 0, s}}, drop));
    shoot->types.push_back(
        Layout("Row", toy->transform(), {{-1.5f * s, 0, 0}, {-s / 2, 0, 0}, {s / 2, 0, 0}, {1.5f * s, 0, 0}}, drop));
    shoot->types.push_back(Layout("Diamond", toy->transform(),
                                  {{0, 0, -1.2f * s}, {-s, 0, 0}, {0, 0, 0}, {s, 0, 0}, {0, 0, 1.2f * s}}, drop));

    // Sounds
    shoot->swish = AudioClip::Create("Swish", 0.25f, 700);

    // Interface: the layout button with its turning icon, and the relax gauge
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());
    auto* buttonBox = ui::Box("BtnNextLevel", canvas, {1, 0}, {-130, 160}, {160, 160});
    auto* button = buttonBox->gameObject()->AddComponent<Button>();
    button->targetGraphic = ui::AddImage(buttonBox, "rounded_white", true);
    button->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->NextLevel();
    });
    auto* icon = ui::Box("ImgBtnRotate", buttonBox, {0.5f, 0.5f}, {0, 0}, {110, 110});
    ui::AddImage(icon, "ring_blue", false);
    auto* mark = ui::Box("Mark", icon, {0.5f, 1}, {0, -10}, {30, 30});
    ui::AddImage(mark, "circle_blue", false);
    shoot->ImgBtnRotate = icon->gameObject();

    auto* relax = BuildRelaxGauge(canvas, {0.5f, 1}, {0, -140});

    return toy;
}

}  // namespace game
