/*
 * Assembles the paper toss under one root object and wires its parts into CanTossController. The
 * tags put on the floor, the hole, the can's inside and the ball are the ones PaperBallController
 * tests on collision, so shapes and tags together decide what scores and what ends a streak. The
 * ball is built once as an inactive template that the controller copies for each throw. Sizes and
 * places depend on the controller's constants, so a change to one side needs a check of the other.
 */
#include "game/toys/NemRac/Scene.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIText.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/NemRac/CanTossController.h"
#include "game/toys/NemRac/PaperBallController.h"

namespace game {

using namespace engine;
using world::Block;
using world::Paint;

namespace {

constexpr float kFloorY = -10.5f;
// The can shares the ball's x of 0, so without sideways swipe or wind a ball stays in line with
// it. It stands 12.7 beyond the ball's start in z, with its base 8.8 lower; changing the force,
// mass or gravity means placing it anew.
const Vector3 kCanAt{0, kFloorY, -10.3f};  // where a straight throw comes down
// The opening is 1.6 wide and a ball 0.6, which leaves 0.5 on either side of a centred ball.
constexpr float kCanHalf = 0.8f;           // inner half width
constexpr float kCanHeight = 2.2f;
constexpr float kBallRadius = 0.3f;

// The paper ball's states: lying still, and tumbling while it flies (until "isDrop").
std::shared_ptr<AnimatorController> PaperAnimator() {
    auto idle = AnimationClip::Create("IdlePaperBall", 0.1f);
    // The path "Paper" is looked up below the Animator's object, so the ball's visual child must
    // keep that name.
    idle->SetCurve("Paper", "Transform", "localEulerAngles.x", AnimationCurve::Constant(0, 0.1f, 0));
    auto rotate = AnimationClip::Create("RotatePaperBall", 0.5f, WrapMode::Loop);
    // One full turn every half second; 360 meets 0 at the loop, so no jump shows.
    rotate->SetCurve("Paper", "Transform", "localEulerAngles.x", AnimationCurve::Linear(0, 0, 0.5f, 360));
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "PaperBall";
    controller->AddParameter("isDrop", AnimatorControllerParameterType::Bool);
    // CanTossController plays both states by name, so these strings must match the ones it uses.
    controller->AddState("IdlePaperBall", idle);
    controller->AddState("RotatePaperBall", rotate)
        .AddTransition("IdlePaperBall")
        .AddCondition(AnimatorConditionMode::If, 0, "isDrop");
    return controller;
}

// A collider that shows nothing.
GameObject* Unseen(GameObject* go) {
    // Only the renderer goes off; the collider keeps working. The object must have a Renderer, as
    // the result is not checked.
    go->GetComponent<Renderer>()->SetEnabled(false);
    return go;
}

UIText* Label(const std::string& name, Component* parent, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& text, int fontSize, const Color& color) {
    auto* rt = ui::Box(name, parent, anchor, pos, size);
    auto* label = ui::AddLabel(rt, text, fontSize);
    label->color = color;
    return label;
}

}  // namespace

GameObject* BuildNemRac() {
    BuildScope build;
    GameObject* toy = GameObject::Create("NEMRAC");
    auto* toss = toy->AddComponent<CanTossController>();

    // Camera and light: behind the ledge the balls wait on, looking down into the room
    toss->cam = world::ToyCamera(toy->transform(), {0, 3.5f, -28.5f}, {0, -8.5f, -9}, {0.9f, 0.88f, 0.84f, 1});
    world::Sun(toy->transform(), {60, -20, 0});

    // Room: the floor (tagged), walls and a ceiling so every ball stays inside
    const Color wall{0.85f, 0.82f, 0.76f, 1};
    Block("Floor", toy->transform(), {0, kFloorY - 0.5f, -12}, {20, 1, 36}, {0.55f, 0.5f, 0.45f, 1},
          PaperBallController::kFloorTag);
    // The side walls are 1 thick, so their inner faces stand at x = -9 and x = 9, leaving room for
    // the fan at 7.2 on either side.
    Block("WallLeft", toy->transform(), {-9.5f, -2, -12}, {1, 18, 36}, wall);
    Block("WallRight", toy->transform(), {9.5f, -2, -12}, {1, 18, 36}, wall);
    Block("WallBack", toy->transform(), {0, -2, 6.5f}, {20, 18, 1}, wall);
    // This wall's inner face is at z = -30, behind the camera at z = -28.5, so the camera is
    // inside the closed room.
    Unseen(Block("WallFront", toy->transform(), {0, -2, -30.5f}, {20, 18, 1}, wall));
    Unseen(Block("Ceiling", toy->transform(), {0, 7.5f, -12}, {20, 1, 36}, wall));

    // Ledge: a new ball rests here, on no tagged surface, so placing it ends no streak
    Block("Stand", toy->transform(), {0, CanTossController::kBallAt.y - kBallRadius - 0.15f, -23}, {0.9f, 0.3f, 0.9f},
          {0.5f, 0.32f, 0.2f, 1});

    // Hole: a drain in the floor that swallows a ball
    Block("Hole", toy->transform(), {-5, kFloorY + 0.01f, -3}, {1.6f, 0.02f, 1.6f}, {0.1f, 0.1f, 0.12f, 1},
          PaperBallController::kHoleTag);

    // Can: walls a ball can bounce off, and its inside (tagged) where a ball scores
    auto* can = GameObject::Create("Can", toy->transform());
    can->transform()->localPosition = kCanAt;
    GameObject* bin = CreatePrimitive(PrimitiveType::Cylinder, "Bin", can->transform());
    bin->transform()->localPosition = {0, kCanHeight / 2, 0};
    // The cylinder mesh is 2 tall and 1 wide: a scale of 1.1 gives the height of 2.2, and 1.8
    // covers the 1.6 opening plus a 0.1 wall on each side.
    bin->transform()->localScale = {2 * kCanHalf + 0.2f, kCanHeight / 2, 2 * kCanHalf + 0.2f};
    Paint(bin, {0.35f, 0.5f, 0.4f, 1});
    GameObject* opening = CreatePrimitive(PrimitiveType::Cylinder, "Opening", can->transform());
    // The dark disc spans y = 2.2 to 2.21, just above the bin's top, so the closed cylinder looks
    // open.
    opening->transform()->localPosition = {0, kCanHeight + 0.005f, 0};
    opening->transform()->localScale = {2 * kCanHalf, 0.005f, 2 * kCanHalf};
    Paint(opening, {0.12f, 0.15f, 0.13f, 1});
    const float w = 0.1f;
    // The four rims run the can's full height and carry no tag, so a bounce off them neither
    // scores nor ends the streak.
    Unseen(
        Block("RimLeft", can->transform(), {-kCanHalf - w / 2, kCanHeight / 2, 0}, {w, kCanHeight, 2 * kCanHalf}, {}));
    Unseen(
        Block("RimRight", can->transform(), {kCanHalf + w / 2, kCanHeight / 2, 0}, {w, kCanHeight, 2 * kCanHalf}, {}));
    Unseen(
        Block("RimFront", can->transform(), {0, kCanHeight / 2, -kCanHalf - w / 2}, {2 * kCanHalf, kCanHeight, w}, {}));
    Unseen(
        Block("RimBack", can->transform(), {0, kCanHeight / 2, kCanHalf + w / 2}, {2 * kCanHalf, kCanHeight, w}, {}));
    // This block spans y = 0 to 1.6, stopping 0.6 below the rim: a ball 0.6 across is wholly
    // inside the can before it touches the top and scores.
    Unseen(Block("Inside", can->transform(), {0, kCanHeight / 2 - 0.3f, 0},
                 {2 * kCanHalf, kCanHeight - 0.6f, 2 * kCanHalf}, {}, PaperBallController::kCanTag));

    // Fan: a pedestal fan whose head blows along its +x (mirrored on the right side)
    auto* fan = GameObject::Create("Fan", toy->transform());
    fan->transform()->localPosition = CanTossController::kFanLeft;
    GameObject* pole = CreatePrimitive(PrimitiveType::Cylinder, "Pole", fan->transform());
    pole->transform()->localPosition = {0, 3.5f, 0};
    pole->transform()->localScale = {0.2f, 3.5f, 0.2f};
    Paint(pole, {0.3f, 0.3f, 0.35f, 1});
    GameObject* head = CreatePrimitive(PrimitiveType::Cylinder, "Head", fan->transform());
    head->transform()->localPosition = {0.3f, 7.2f, 0};
    // Turns the cylinder's axis from y to x, so the disc faces across the room.
    head->transform()->localRotation = Euler(0, 0, 90);
    head->transform()->localScale = {2.2f, 0.3f, 2.2f};
    Paint(head, {0.55f, 0.75f, 0.95f, 1});
    GameObject* hub = CreatePrimitive(PrimitiveType::Sphere, "Hub", fan->transform());
    // The hub sits on the head's +x face, so the controller's scale of -1 along x carries it to
    // the other face and the fan points left.
    hub->transform()->localPosition = {0.65f, 7.2f, 0};
    hub->transform()->localScale = kOne3 * 0.5f;
    Paint(hub, {0.95f, 0.95f, 1, 1});
    GameObject* base = CreatePrimitive(PrimitiveType::Cylinder, "Base", fan->transform());
    base->transform()->localScale = {1.4f, 0.15f, 1.4f};
    Paint(base, {0.3f, 0.3f, 0.35f, 1});
    toss->fan = fan;

    // Paper ball template, tagged "Ball": a ball that lands on another ends the streak
    GameObject* paperBall = GameObject::Create("PaperBall", toy->transform());
    paperBall->tag = PaperBallController::kBallTag;
    paperBall->transform()->localPosition = CanTossController::kBallAt;
    // The visible paper is a separate child so that the tumbling animation turns it alone and
    // leaves the body and its collider unturned.
    auto* paperLook = GameObject::Create("Paper", paperBall->transform());
    GameObject* crumple = CreatePrimitive(PrimitiveType::Sphere, "Crumple", paperLook->transform());
    crumple->transform()->localScale = kOne3 * (2 * kBallRadius);
    Paint(crumple, {0.97f, 0.97f, 0.93f, 1});
    GameObject* fold = CreatePrimitive(PrimitiveType::Cube, "Fold", paperLook->transform());
    fold->transform()->localRotation = Euler(30, 45, 20);
    // The cube's side is 0.39 and its half diagonal about 0.34, so its corners poke out of the 0.3
    // sphere like creases.
    fold->transform()->localScale = kOne3 * (1.3f * kBallRadius);
    Paint(fold, {0.85f, 0.85f, 0.8f, 1});
    paperBall->AddComponent<SphereCollider>()->radius = kBallRadius;
    auto* body = paperBall->AddComponent<Rigidbody>();
    body->mass = 2;  // the fixed throw of 920 carries it to the can
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    paperBall->AddComponent<Animator>()->runtimeAnimatorController = PaperAnimator();
    paperBall->AddComponent<PaperBallController>()->audioQuack = AudioClip::Create("Quack", 0.2f, 330);
    // SpawnBall copies this object; being inactive, the template itself takes no part in play.
    paperBall->SetActive(false);
    toss->ball = body;

    // Sounds
    toss->audioSwish = AudioClip::Create("PaperSwish", 0.25f, 640);
    toss->audioDin = AudioClip::Create("Din", 0.4f, 1320);

    // Interface: the wind with its arrows, the streak and the best streak
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());
    const Color ink{0.2f, 0.2f, 0.28f, 1};
    auto* windPanel = ui::Box("Wind", canvas, {0.5f, 1}, {0, -170}, {520, 150});
    ui::AddImage(windPanel, "rounded_white", false)->color = {1, 1, 1, 0.8f};
    toss->txtFanThrust = Label("TxtFanThrust", windPanel, {0.5f, 0.5f}, {0, 0}, {260, 130}, "0", 80, ink);
    auto* left = ui::Box("ImageFanThrustLeft", windPanel, {0, 0.5f}, {70, 0}, {90, 90});
    ui::AddImage(left, "triangle_blue", false);
    // The two arrows are turned a quarter turn in opposite directions. SetPosFanAndFanThrust shows
    // one at a time: the left one when the fan stands on the right, since its wind then blows
    // left.
    left->gameObject()->transform()->localRotation = Euler(0, 0, 90);
    auto* right = ui::Box("ImageFanThrustRight", windPanel, {1, 0.5f}, {-70, 0}, {90, 90});
    ui::AddImage(right, "triangle_blue", false);
    right->gameObject()->transform()->localRotation = Euler(0, 0, -90);
    toss->imageFanThrustLeft = left->gameObject();
    toss->imageFanThrustRight = right->gameObject();
    toss->txtFanThrust2 = Label("TxtFanThrust2", canvas, {0.5f, 0}, {0, 150}, {400, 80}, "0", 44, ink);

    Label("ScoreCaption", canvas, {0, 1}, {150, -300}, {260, 60}, "Streak", 40, ink);
    // This "0" is really seen: Start resets the score without writing the text, so it stands until
    // the first SetScore.
    toss->txtScore = Label("TxtScore", canvas, {0, 1}, {150, -380}, {260, 110}, "0", 90, ink);
    Label("BestCaption", canvas, {1, 1}, {-150, -300}, {260, 60}, "Best", 40, ink);
    toss->txtBestScore = Label("TxtBestScore", canvas, {1, 1}, {-150, -380}, {260, 110}, "0", 90, ink);

    // Relax gauge: every toy carries one, though this one gives no ticks
    BuildRelaxGauge(canvas, {0.5f, 0}, {0, 40}, {700, 50}, 80);

    return toy;
}

}  // namespace game
