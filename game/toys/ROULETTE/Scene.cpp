/*
 * Builds the roulette toy's object tree in code and returns its root. The controller component is
 * made right after the root, because the later steps store their sounds, targets, gun parts and
 * buttons in its fields. The helpers above the builder make sprite parts, key-framed clips and
 * buttons, and the builder joins them. Parts are placed relative to their parent, so whatever
 * hangs under the gun travels and mirrors with it.
 */
#include "game/toys/ROULETTE/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/ROULETTE/RouletteController.h"

namespace game {

using namespace engine;

namespace {

constexpr float kGunX = 0.6f;  // the gun's two places; it faces the other side's target
constexpr float kGunY = 0.6f;
// Far enough out that the flame stays short of the target: with the gun at -0.6 the flame's centre
// is at 1.15 and its widest edge at 1.15 + 0.65 = 1.8, while the target's near edge is at 2.35 -
// 0.45 = 1.9.
constexpr float kTargetX = 2.35f;
constexpr float kSwingSeconds = 0.4f;

// Gives the art its dimensions through the sprite's sliced size and leaves the transform's scale
// alone, so children hung on a part, such as the eyes on a target, are not stretched with it.
GameObject* Part(const std::string& name, Transform* parent, Vector3 pos, const std::string& art, Vector2 size,
                 int order) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = pos;
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return go;
}

// The gun moving from one place to the other, mirrored on the way.
std::shared_ptr<AnimationClip> GunPos(const std::string& name, float fromX, float toX) {
    auto clip = AnimationClip::Create(name, kSwingSeconds, WrapMode::Once);
    clip->SetCurve("", "Transform", "localPosition.x", AnimationCurve({{0, fromX}, {kSwingSeconds, toX}}));
    // The sign of x picks the facing: a place left of zero gives scale 1, one right of it gives
    // -1. A move from -0.6 to 0.6 therefore runs the scale from 1 to -1, through zero on the way,
    // which flips the gun. Equal ends give constant curves that hold it still.
    clip->SetCurve("", "Transform", "localScale.x",
                   AnimationCurve({{0, fromX < 0 ? 1.f : -1.f}, {kSwingSeconds, toX < 0 ? 1.f : -1.f}}));
    return clip;
}

// Runs the z angle from 0 to the given degrees. A looping clip needs a full turn, or the picture
// jumps when the angle wraps back to 0.
std::shared_ptr<AnimationClip> Turn(const std::string& name, float degrees, float seconds, WrapMode wrap) {
    auto clip = AnimationClip::Create(name, seconds, wrap);
    clip->SetCurve("", "Transform", "localEulerAngles.z", AnimationCurve({{0, 0}, {seconds, degrees}}));
    return clip;
}

// Each button made here gets the same place and size, so two of them cover each other and only one
// should be active at a time.
Button* AddButton(const std::string& name, Component* parent, const std::string& text, const std::string& art) {
    return ui::LabelButton(name, parent, {0.5f, 0}, {0, 330}, {460, 160}, art, text, 64);
}

}  // namespace

GameObject* BuildROULETTE() {
    // Lives until the function returns, so it spans the creation of every object below.
    BuildScope build;

    // Toy object: the controller
    auto* root = GameObject::Create("ROULETTE");
    auto* roulette = root->AddComponent<RouletteController>();
    roulette->clipShoot = AudioClip::Create("Roulette_Bang", 0.6f, 110);
    roulette->ReloadAmmoClip = AudioClip::Create("Roulette_Reload", 1.2f, 520);
    roulette->clickClip = AudioClip::Create("Roulette_Click", 0.1f, 1500);

    // Backdrop and the room light
    Part("Backdrop", root->transform(), {0, 0, 1}, "rect_navy", {5.7f, 10.1f}, -10);
    Part("Table", root->transform(), {0, -1.2f, 0.5f}, "rounded_brown", {5.4f, 1.0f}, -5);
    auto* lightObject = GameObject::Create("LightBG", root->transform());
    auto* light = lightObject->AddComponent<Light>();
    light->type = LightType::Directional;
    roulette->lightBG = light;

    // Targets on both sides, placed at their markers when the toy starts
    for (float side : {-1.f, 1.f}) {
        auto* marker = GameObject::Create(side < 0 ? "PosBoxLeft" : "PosBoxRight", root->transform());
        marker->transform()->localPosition = {side * kTargetX, kGunY, 0};
        auto* box = Part(side < 0 ? "BoxLeft" : "BoxRight", root->transform(), {side * kTargetX, -3, 0},
                         "circle_yellow", {0.9f, 0.9f}, 1);
        Part("Eye", box->transform(), {-0.2f, 0.15f, 0}, "circle_black", {0.16f, 0.16f}, 2);
        Part("Eye", box->transform(), {0.2f, 0.15f, 0}, "circle_black", {0.16f, 0.16f}, 2);
        roulette->Boxs.emplace_back(box);
        roulette->PosBoxs.emplace_back(marker);
    }

    // Gun: drawn facing +x; the animator moves it between its two places
    auto* gun = GameObject::Create("Gun", root->transform());
    // Matches the idle clip's x, so the gun does not jump when that state begins. No clip drives
    // y, so the height set here stays.
    gun->transform()->localPosition = {-kGunX, kGunY, 0};
    auto* gunAnim = gun->AddComponent<Animator>();
    auto states = std::make_shared<AnimatorController>();
    states->name = "GunPos";
    states->AddState("GunPos_Roulette_Idle", GunPos("GunPos_Idle", -kGunX, -kGunX));
    // Each swing starts at the opposite place, so it runs smoothly only when the gun already
    // stands there. The state names come from the controller's own constants, which keeps both
    // sides in step.
    states->AddState(RouletteController::kStateRight, GunPos("GunPos_Right", -kGunX, kGunX));
    states->AddState(RouletteController::kStateLeft, GunPos("GunPos_Left", kGunX, -kGunX));
    states->defaultState = "GunPos_Roulette_Idle";
    gunAnim->runtimeAnimatorController = states;
    roulette->gunAnim = gunAnim;
    Part("Barrel", gun->transform(), {0.75f, 0.12f, 0}, "rect_grey", {1.3f, 0.28f}, 3);
    Part("Frame", gun->transform(), {-0.1f, 0, 0}, "rounded_grey", {1.1f, 0.6f}, 4);
    auto* grip = Part("Grip", gun->transform(), {-0.55f, -0.55f, 0}, "rounded_brown", {0.45f, 0.95f}, 3);
    grip->transform()->SetLocalEulerAngles({0, 0, 20});

    // Hammer and trigger on their pivots
    auto* hammer = GameObject::Create("Hammer", gun->transform());
    hammer->transform()->localPosition = {-0.55f, 0.25f, 0};
    Part("HammerArt", hammer->transform(), {-0.1f, 0.12f, 0}, "rect_black", {0.14f, 0.32f}, 5);
    roulette->hammer = hammer;
    auto* trigger = GameObject::Create("Trigger", gun->transform());
    trigger->transform()->localPosition = {-0.2f, -0.3f, 0};
    Part("TriggerArt", trigger->transform(), {0, -0.15f, 0}, "rect_black", {0.1f, 0.3f}, 2);
    roulette->trigger = trigger;

    // Cylinder: spinning while loading, then one chamber's turn after each shot
    auto* dauXoay = Part("DauXoay", gun->transform(), {-0.05f, 0.02f, 0}, "ring_silver", {0.5f, 0.5f}, 6);
    dauXoay->AddComponent<Animation>()->clip = Turn("CylinderSpin", -360, 0.3f, WrapMode::Loop);
    roulette->dauXoay = dauXoay;
    // Shares place, size and sorting order with the spinning cylinder, so it starts hidden and the
    // two should not be shown together. Its -60 degrees is a sixth of a full turn.
    auto* oneFrame = Part("DauXoayOneFrame", gun->transform(), {-0.05f, 0.02f, 0}, "star_silver", {0.5f, 0.5f}, 6);
    oneFrame->AddComponent<Animation>()->clip = Turn("CylinderTurn", -60, 0.2f, WrapMode::Once);
    oneFrame->SetActive(false);
    roulette->dauXoayOneFrame = oneFrame;

    // Flame at the muzzle, flickering for the length of the shot clip
    auto* fire = Part("Fire", gun->transform(), {1.75f, 0.12f, 0}, "star_orange", {1.0f, 1.0f}, 7);
    Part("Core", fire->transform(), {0, 0, 0}, "star_yellow", {0.55f, 0.55f}, 8);
    auto shot = AnimationClip::Create("GunShoot", 0.6f, WrapMode::Once);
    // Both axes use the same keys so the flame keeps its proportions: it bursts from 0.6 to 1.3
    // within 0.1 seconds, then settles to 1. The core is a child and scales along.
    shot->SetCurve("", "Transform", "localScale.x", AnimationCurve({{0, 0.6f}, {0.1f, 1.3f}, {0.6f, 1}}));
    shot->SetCurve("", "Transform", "localScale.y", AnimationCurve({{0, 0.6f}, {0.1f, 1.3f}, {0.6f, 1}}));
    fire->AddComponent<Animation>()->clip = shot;
    fire->SetActive(false);
    roulette->fire = fire;
    roulette->clipGunShoot = shot;

    // Canvas: shoot and replay buttons in one place
    auto* canvas = ui::ToyCanvas("RouletteCanvas", root->transform());
    // Each listener keeps its own copy of this reference and tests it before the call, so a click
    // without a live controller does nothing.
    const Ref<RouletteController> target(roulette);
    auto* shoot = AddButton("BtnShoot", canvas, "SHOOT", "button_red");
    shoot->onClick.AddSceneListener([target] {
        if (target) target->OnClickShoot();
    });
    roulette->btnShoot = shoot->gameObject();
    auto* replay = AddButton("BtnReplay", canvas, "REPLAY", "button_green");
    replay->onClick.AddSceneListener([target] {
        if (target) target->GameStart(false);
    });
    replay->gameObject()->SetActive(false);
    roulette->btnReplay = replay->gameObject();

    return root;
}

}  // namespace game
