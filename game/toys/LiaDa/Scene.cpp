#include "game/toys/LiaDa/Scene.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/UIText.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/LiaDa/RockThrowController.h"
#include "game/toys/LiaDa/RockTrController.h"

namespace game {

using namespace engine;
using world::Block;
using world::Paint;

namespace {

// The buoy's two states: standing, and falling over onto the water ("FallDown").
std::shared_ptr<AnimatorController> BuoyAnimator() {
    auto stand = AnimationClip::Create("BoaStand", 0.1f);
    stand->SetCurve("Float", "Transform", "localEulerAngles.z", AnimationCurve::Constant(0, 0.1f, 0));
    auto fall = AnimationClip::Create("BoaFall", 0.6f);
    fall->SetCurve("Float", "Transform", "localEulerAngles.z", AnimationCurve::EaseInOut(0, 0, 0.6f, 80));
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Boa";
    controller->AddParameter("FallDown", AnimatorControllerParameterType::Bool);
    controller->AddState("Stand", stand).AddTransition("Fall").AddCondition(AnimatorConditionMode::If, 0, "FallDown");
    controller->AddState("Fall", fall).AddTransition("Stand").AddCondition(AnimatorConditionMode::IfNot, 0, "FallDown");
    return controller;
}

}  // namespace

GameObject* BuildLiaDa() {
    BuildScope build;
    GameObject* toy = GameObject::Create("LIADA");
    auto* thrower = toy->AddComponent<RockThrowController>();
    Ref<RockThrowController> ctrl(thrower);

    // Camera and light: behind the jetty, looking out over the lake
    thrower->cam = world::ToyCamera(toy->transform(), {0, 3, -29}, {0, 0, -8}, {0.7f, 0.85f, 1, 1});
    world::Sun(toy->transform(), {40, 20, 0});

    // Lake: the water the stone skims (tagged), the jetty it waits on (not water), the far bank
    GameObject* water = Block("Water", toy->transform(), {0, -0.5f, 0}, {60, 1, 70}, {0.2f, 0.5f, 0.8f, 1},
                              RockTrController::kWaterTag);
    auto& waterSurface = water->GetComponent<BoxCollider>()->material;
    waterSurface.dynamicFriction = 0.05f;
    waterSurface.bounciness = 0.3f;
    waterSurface.bounceCombine = PhysicMaterialCombine::Maximum;
    Block("Jetty", toy->transform(), {0, -0.1625f, -24.5f}, {3, 0.675f, 3}, {0.5f, 0.35f, 0.2f, 1});
    Block("FarBank", toy->transform(), {0, 0.5f, 36}, {80, 3, 2}, {0.3f, 0.6f, 0.3f, 1});

    // Scoring zone on the buoy's line
    world::Zone("PointZone", toy->transform(), {0, 1, 0}, {8, 2, 2}, RockTrController::kPointTag);

    // Buoy: pivots at the water line; its float falls over when a stone scores
    auto* boa = GameObject::Create("Boa", toy->transform());
    auto* floatPart = GameObject::Create("Float", boa->transform());
    GameObject* body = CreatePrimitive(PrimitiveType::Cylinder, "Body", floatPart->transform());
    body->transform()->localPosition = {0, 0.6f, 0};
    body->transform()->localScale = {0.7f, 0.6f, 0.7f};
    Paint(body, {0.95f, 0.25f, 0.15f, 1});
    GameObject* stripe = CreatePrimitive(PrimitiveType::Cylinder, "Stripe", floatPart->transform());
    stripe->transform()->localPosition = {0, 0.7f, 0};
    stripe->transform()->localScale = {0.72f, 0.12f, 0.72f};
    Paint(stripe, Color::White());
    GameObject* top = CreatePrimitive(PrimitiveType::Sphere, "Top", floatPart->transform());
    top->transform()->localPosition = {0, 1.35f, 0};
    top->transform()->localScale = kOne3 * 0.35f;
    Paint(top, {1, 0.85f, 0.2f, 1});
    auto* animator = boa->AddComponent<Animator>();
    animator->runtimeAnimatorController = BuoyAnimator();
    thrower->boa = boa;
    thrower->aniBoa = animator;

    // Splash
    auto* fxObject = GameObject::Create("FxWater", toy->transform());
    auto* fx = fxObject->AddComponent<ParticleSystem>();
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.duration = 0.5f;
    fx->main.startLifetime = MinMaxCurve(0.4f, 0.7f);
    fx->main.startSpeed = MinMaxCurve(2, 4);
    fx->main.startSize = MinMaxCurve(0.1f, 0.25f);
    fx->main.startColor = MinMaxGradient(Color(0.85f, 0.95f, 1, 1));
    fx->main.gravityModifier = 1;
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->emission.rateOverTime = MinMaxCurve(0);
    fx->emission.SetBursts({ParticleSystem::Burst(0, 20)});
    fx->shape.shapeType = ParticleSystemShapeType::Hemisphere;
    fx->shape.radius = 0.2f;

    // Stone: waits on the jetty; flat and slippery. Stepped discretely: the swept mode
    // loses the water's bounce, and at most 0.3 m a step it can't pass the 1-m water.
    GameObject* stone = CreatePrimitive(PrimitiveType::Sphere, "Stone", toy->transform());
    stone->transform()->localPosition = RockTrController::kStoneAt;
    stone->transform()->localScale = {0.5f, 0.15f, 0.4f};
    Paint(stone, {0.45f, 0.45f, 0.5f, 1});
    auto* hull = stone->AddComponent<MeshCollider>();
    hull->convex = true;
    hull->SetMesh(*PrimitiveMeshes::Sphere(0.5f, 12, 8));
    hull->material.dynamicFriction = 0.05f;
    hull->material.bounciness = 0.3f;
    auto* rock = stone->AddComponent<Rigidbody>();
    rock->mass = 1;
    rock->constraints = RigidbodyConstraints::FreezeRotation;  // skims flat, so every touch bounces cleanly
    rock->collisionDetectionMode = CollisionDetectionMode::Discrete;
    auto* rockTr = stone->AddComponent<RockTrController>();
    rockTr->rockThrowController = ctrl;
    rockTr->fxWater = fx;
    rockTr->rock = rock;
    rockTr->meshCollider = hull;
    rockTr->splash = AudioClip::Create("WaterSplash", 0.25f, 260);
    rockTr->smallApplauso = AudioClip::Create("SmallApplause", 0.8f, 700);
    thrower->rockTrController = rockTr;

    // Sound
    thrower->swishRock = AudioClip::Create("SwishRock", 0.2f, 620);

    // Interface: the score and the relax gauge
    Canvas* canvas = ui::ToyCanvas("Canvas", toy->transform());
    auto* scoreBox = ui::Box("TxtScore", canvas, {0.5f, 1}, {0, -300}, {400, 160});
    auto* score = ui::AddLabel(scoreBox, "0", 120);
    score->color = {0.1f, 0.2f, 0.4f, 1};
    thrower->txtScore = score;

    BuildRelaxGauge(canvas, {0.5f, 1}, {0, -140});

    return toy;
}

}  // namespace game
