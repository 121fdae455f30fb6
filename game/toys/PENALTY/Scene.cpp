#include "game/toys/PENALTY/Scene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/PENALTY/BallShootGoal.h"
#include "game/toys/PENALTY/GoalShoot.h"

namespace game {

using namespace engine;
using world::Block;
using world::Paint;

namespace {

// The pitch: ground at y 0, the spot at z -12.5, the goal line at z -3.
constexpr float kGoalZ = -3;
constexpr float kGoalHalfWidth = 3.66f;
constexpr float kGoalHeight = 2.44f;
constexpr float kPost = 0.12f;

}  // namespace

GameObject* BuildPENALTY() {
    BuildScope build;
    GameObject* toy = GameObject::Create("PENALTY");
    auto* goal = toy->AddComponent<GoalShoot>();
    Ref<GoalShoot> ctrl(goal);

    // Camera: behind the spot, looking at the goal
    goal->cam = world::ToyCamera(toy->transform(), {0, 3, -20}, {0, 0.8f, kGoalZ}, {0.55f, 0.78f, 0.95f, 1});
    world::Sun(toy->transform(), {50, 20, 0});

    // Pitch, with walls round it so a ball kicked wide stays in play
    const Color grass{0.25f, 0.62f, 0.28f, 1};
    Block("Ground", toy->transform(), {0, -0.52f, -8}, {40, 1, 40}, grass);
    Block("WallLeft", toy->transform(), {-14, 5, -8}, {1, 12, 40}, grass);
    Block("WallRight", toy->transform(), {14, 5, -8}, {1, 12, 40}, grass);
    Block("WallBack", toy->transform(), {0, 5, 4}, {30, 12, 1}, {0.2f, 0.45f, 0.25f, 1});
    Block("Stand", toy->transform(), {0, 2, 9}, {30, 8, 1}, {0.6f, 0.6f, 0.65f, 1});
    Block("Lines", toy->transform(), {0, -0.015f, kGoalZ}, {16, 0.01f, 0.1f}, Color::White());

    // Penalty spot: the ball rests on it alone, so resting makes no sound
    Block("Spot", toy->transform(), {0, -0.02f, -12.5f}, {0.8f, 0.04f, 0.8f}, Color::White(), BallShootGoal::kSpotTag);

    // Goal: posts, crossbar, net, and the scoring zone inside
    const Color white = Color::White();
    Block("PostLeft", toy->transform(), {-kGoalHalfWidth, kGoalHeight / 2, kGoalZ}, {kPost, kGoalHeight, kPost}, white);
    Block("PostRight", toy->transform(), {kGoalHalfWidth, kGoalHeight / 2, kGoalZ}, {kPost, kGoalHeight, kPost}, white);
    Block("Crossbar", toy->transform(), {0, kGoalHeight, kGoalZ}, {2 * kGoalHalfWidth + kPost, kPost, kPost}, white);
    Block("Net", toy->transform(), {0, kGoalHeight / 2, kGoalZ + 1.5f}, {2 * kGoalHalfWidth, kGoalHeight, 0.05f},
          {0.32f, 0.36f, 0.45f, 1});
    Block("NetTop", toy->transform(), {0, kGoalHeight, kGoalZ + 0.75f}, {2 * kGoalHalfWidth, 0.05f, 1.5f},
          {0.32f, 0.36f, 0.45f, 1});
    world::Zone("PointZone", toy->transform(), {0, kGoalHeight / 2, kGoalZ + 0.8f},
                {2 * kGoalHalfWidth - kPost, kGoalHeight - kPost, 1.2f}, BallShootGoal::kPointTag);

    // Ball template: heavy enough that a long swipe reaches the goal under the bar
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball", toy->transform());
    ball->transform()->localScale = kOne3 * 0.6f;
    Paint(ball, white);
    GameObject* patch = CreatePrimitive(PrimitiveType::Cube, "Patch", ball->transform());
    patch->transform()->localPosition = {0, 0, -0.42f};
    patch->transform()->localScale = {0.4f, 0.4f, 0.2f};
    Paint(patch, {0.1f, 0.1f, 0.12f, 1});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    auto* body = ball->AddComponent<Rigidbody>();
    body->mass = 1.6f;
    body->angularDrag = 0.5f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    auto* shoot = ball->AddComponent<BallShootGoal>();
    shoot->goalShoot = ctrl;
    shoot->sound = AudioClip::Create("Goal", 0.6f, 880);
    ball->SetActive(false);
    goal->ballPf = ball;

    // Score, above the goal
    auto* pointObject = GameObject::Create("ShowPoint", toy->transform());
    pointObject->transform()->localPosition = {0, kGoalHeight + 1.3f, kGoalZ};
    auto* point = pointObject->AddComponent<TextMesh>();
    point->text = "0";
    point->fontSize = 60;
    point->characterSize = 0.2f;
    point->anchor = TextAnchor::MiddleCenter;
    point->alignment = TextAlignment::Center;
    point->color = {1, 0.9f, 0.2f, 1};
    goal->showPoint = point;

    // Sounds
    goal->kickBall = AudioClip::Create("Kick", 0.15f, 180);

    // Relax gauge, registered when the toy object is made
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());
    BuildRelaxGauge(canvas, {0.5f, 1}, {0, -140});

    return toy;
}

}  // namespace game
