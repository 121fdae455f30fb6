/*
 * Builds the slot toy's object tree in code and hands its parts to SlotMachine. The machine object
 * carries the collider, the animator and the controller, while its children carry the pictures.
 * Both the nesting and the names matter: the pull clip finds the Lever and Body children by name,
 * and whatever is a child of the reel moves with it. The confetti and the hint canvas hang on the
 * root, apart from the machine.
 */
#include "game/toys/Slot/Scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/Slot/SlotMachine.h"

namespace game {

using namespace engine;

namespace {

constexpr float kMachineY = -0.4f;
// Shared by the press collider and the body picture, and the top, tray and lever are placed from
// it, so a resize moves them along.
constexpr Vector2 kMachineSize{4.0f, 5.6f};
// The window is 2 * 1.45 + 0.3 = 3.2 wide, which leaves 0.4 of the 4.0 wide body on either side.
constexpr float kReelRadius = 1.45f;
// Symbols round the reel: a turn shows plainly as they go round.
const std::vector<std::string> kSymbols = {"star_gold",   "heart_red",  "diamond_sky",    "circle_lime",
                                           "star_orange", "heart_pink", "diamond_purple", "circle_yellow"};

// The size goes on the sprite and the transform's scale stays untouched, so children are not
// stretched by their parent's picture. The order layers the toy: backdrop -10, body 0, trims,
// window and stick 1, reel and knob 2, symbols and hub 3, pointer 4.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

// The pull: the lever swings down and back while the machine nods.
std::shared_ptr<AnimatorController> MachineAnimation() {
    auto clip = AnimationClip::Create(SlotMachine::kPullState, 0.8f, WrapMode::Once);
    // The path is the child's name under the animator's object, so renaming Lever or Body there
    // would detach its curve. The lever is down at -70 degrees from 0.25 s to 0.45 s and back at 0
    // when the clip ends at 0.8 s, so the return to Idle does not jump.
    clip->SetCurve("Lever", "Transform", "localEulerAngles.z",
                   AnimationCurve({{0, 0}, {0.25f, -70}, {0.45f, -70}, {0.8f, 0}}));
    // Only Body is squeezed, and the top and tray follow as its children. The lever and the reel's
    // window hang on the machine object and keep their shape.
    clip->SetCurve("Body", "Transform", "localScale.y",
                   AnimationCurve({{0, 1}, {0.25f, 0.97f}, {0.5f, 1.01f}, {0.8f, 1}}));
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "SlotMachine";
    controller->AddState("Idle");
    // The state takes its name from SlotMachine's own constant, so the controller and this graph
    // cannot drift apart.
    controller->AddState(SlotMachine::kPullState, clip).AddExitTransition("Idle");
    controller->defaultState = "Idle";
    return controller;
}

ParticleSystem* AddConfetti(const std::string& name, Transform* parent, Vector3 at, float tilt) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    go->transform()->SetLocalEulerAngles({-90, 0, tilt});  // the cone points up the screen
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->main.duration = 1;
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.startLifetime = MinMaxCurve(1.2f, 2.0f);
    fx->main.startSpeed = MinMaxCurve(4, 7);
    fx->main.startSize = MinMaxCurve(0.12f, 0.22f);
    fx->main.startRotation = MinMaxCurve(0, 360);
    fx->main.startColor = MinMaxGradient(Color(1, 0.85f, 0.1f, 1), Color(1, 0.2f, 0.6f, 1));
    fx->main.gravityModifier = 0.8f;
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // With no steady rate, the single burst at time 0 throws all 40 pieces at once. The 1 s
    // duration does not cut them short, as each lives 1.2 to 2 s.
    fx->emission.rateOverTime = 0;
    fx->emission.SetBursts({ParticleSystem::Burst(0, 40)});
    fx->shape.angle = 30;
    fx->shape.radius = 0.2f;
    return fx;
}

}  // namespace

GameObject* BuildSlot() {
    BuildScope build;

    // Toy object
    auto* root = GameObject::Create("Slot");
    root->AddComponent<RegisteredSingletonInit>();

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_navy", {5.7f, 10.1f}, -10);

    // Machine: the collider that takes the press, the animator of the pull, the controller
    auto* machineGo = GameObject::Create("SlotMachine", root->transform());
    machineGo->transform()->localPosition = {0, kMachineY, 0};
    // The box sits on the parent and not on Body, so the nod does not change the area that takes
    // the press.
    machineGo->AddComponent<BoxCollider2D>()->SetSize(kMachineSize);
    auto* body = GameObject::Create("Body", machineGo->transform());
    AddPicture(body, "rounded_red", kMachineSize, 0);
    auto* top = GameObject::Create("Top", body->transform());
    // The bar's centre is at 5.6 / 2 - 0.2 = 2.6 and it is 0.7 high, so it reaches 2.95 and stands
    // 0.15 above the body's edge.
    top->transform()->localPosition = {0, kMachineSize.y / 2 - 0.2f, 0};
    AddPicture(top, "rounded_gold", {kMachineSize.x - 0.6f, 0.7f}, 1);
    auto* tray = GameObject::Create("Tray", body->transform());
    tray->transform()->localPosition = {0, -kMachineSize.y / 2 + 0.5f, 0};
    AddPicture(tray, "rounded_silver", {kMachineSize.x - 1.0f, 0.5f}, 1);
    auto* animator = machineGo->AddComponent<Animator>();
    animator->runtimeAnimatorController = MachineAnimation();
    auto* slot = machineGo->AddComponent<SlotMachine>();
    slot->soundDrag = AudioClip::Create("Slot_Drag", 0.6f, 180);
    slot->soundTurn = AudioClip::Create("Slot_Turn", 3.0f, 520);
    slot->soundWin = AudioClip::Create("Slot_Win", 1.2f, 1046);
    slot->soundPaperFx = AudioClip::Create("Slot_PaperFx", 1.0f, 1600);

    // Lever on the right side, pivoting at its foot
    auto* lever = GameObject::Create("Lever", machineGo->transform());
    // At 4 / 2 + 0.15 = 2.15 the 0.14 wide stick stands just clear of the body's edge at 2.
    lever->transform()->localPosition = {kMachineSize.x / 2 + 0.15f, 0.2f, 0};
    auto* stick = GameObject::Create("Stick", lever->transform());
    // Half of the stick's 1.6 height, which puts its foot on the lever's origin, so turning Lever
    // swings it about the foot.
    stick->transform()->localPosition = {0, 0.8f, 0};
    AddPicture(stick, "rect_silver", {0.14f, 1.6f}, 1);
    auto* knob = GameObject::Create("Knob", lever->transform());
    knob->transform()->localPosition = {0, 1.65f, 0};
    AddPicture(knob, "circle_red", {0.45f, 0.45f}, 2);

    // Reel: a wheel of symbols in the machine's window
    auto* window = GameObject::Create("Window", machineGo->transform());
    // The window's 1.6 radius spans -1.25 to 1.95 here, between the tray's top at -2.05 and the
    // gold bar's lower edge at 2.25.
    window->transform()->localPosition = {0, 0.35f, 0};
    AddPicture(window, "circle_white", {2 * kReelRadius + 0.3f, 2 * kReelRadius + 0.3f}, 1);
    auto* reel = GameObject::Create("Reel", window->transform());
    AddPicture(reel, "circle_cream", {2 * kReelRadius, 2 * kReelRadius}, 2);
    for (size_t i = 0; i < kSymbols.size(); ++i) {
        // Symbol 0 is at the top under the pointer and the rest follow clockwise, 45 degrees
        // apart: symbol 2 has sin 1 and cos 0, so it lies to the right. They sit 1.45 * 0.68 =
        // 0.986 from the centre, about 0.75 from each other, so pictures 0.62 wide do not overlap.
        const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(kSymbols.size());
        auto* symbol = GameObject::Create("Symbol" + std::to_string(i), reel->transform());
        symbol->transform()->localPosition = {std::sin(a) * kReelRadius * 0.68f, std::cos(a) * kReelRadius * 0.68f, 0};
        AddPicture(symbol, kSymbols[i], {0.62f, 0.62f}, 3);
    }
    auto* hub = GameObject::Create("Hub", reel->transform());
    AddPicture(hub, "circle_gold", {0.5f, 0.5f}, 3);
    // A child of the window and not of the reel, so it stays put while the symbols pass. Turned by
    // 180 degrees, it reaches down to 1.55 - 0.175 = 1.375, just over the reel's rim at 1.45.
    auto* pointer = GameObject::Create("Pointer", window->transform());
    pointer->transform()->localPosition = {0, kReelRadius + 0.1f, 0};
    pointer->transform()->SetLocalEulerAngles({0, 0, 180});
    AddPicture(pointer, "triangle_black", {0.4f, 0.35f}, 4);
    // The field takes the reel, not the machine's body, so the symbols and the hub turn with it
    // while the window and pointer stand still.
    slot->machine = reel;

    // Confetti from both top corners of the machine
    slot->paperFxs.emplace_back(AddConfetti("PaperFxLeft", root->transform(), {-1.6f, 2.6f, 0}, 25));
    // Heights here are the root's: the machine's top edge is at -0.4 + 2.8 = 2.4, so both emitters
    // sit 0.2 above it.
    slot->paperFxs.emplace_back(AddConfetti("PaperFxRight", root->transform(), {1.6f, 2.6f, 0}, -25));

    // Canvas: the hint
    auto* canvas = ui::ToyCanvas("SlotCanvas", root->transform());
    auto* hint = ui::Box("Tut", canvas, {0.5f, 1}, {0, -330}, {900, 100});
    ui::AddLabel(ui::Box("Label", hint, {0.5f, 0.5f}, {0, 0}, {900, 100}), "TAP THE MACHINE", 56);

    return root;
}

}  // namespace game
