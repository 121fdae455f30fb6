/*
 * Builds the whole toy in code and returns its root: the girl with her animator and sound source,
 * the table, the anchors, the plate templates and the canvas. The controller is added early so
 * that later steps can fill in its fields, and the button callbacks hold it by Ref and test it
 * before use. The templates, the item row and the offer popup are all built from kFoods in the
 * same order, so the index of a tapped button is also the index of its plate.
 */
#include "game/toys/MukBang/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/MukBang/FoodMukbang.h"
#include "game/toys/MukBang/MukbangController.h"

namespace game {

using namespace engine;

namespace {

// One row describes a food for both the 3D plate and the UI. The row's position is the food's id,
// so Sushi, the second row, is id 1; reordering rows changes the ids.
struct FoodLook {
    std::string name;  // shown as the order
    std::string art;   // the item icon
    Color color;
    PrimitiveType shape;
    float timeEat;
};
const std::vector<FoodLook> kFoods = {{"Pizza", "triangle_orange", {1, 0.6f, 0.15f, 1}, PrimitiveType::Cube, 3},
                                      {"Sushi", "rect_teal", {0.95f, 0.95f, 0.95f, 1}, PrimitiveType::Cylinder, 2.5f},
                                      {"Burger", "circle_brown", {0.6f, 0.35f, 0.15f, 1}, PrimitiveType::Sphere, 2},
                                      {"Cake", "heart_pink", {1, 0.55f, 0.75f, 1}, PrimitiveType::Cube, 2}};

// The main camera looks along +z at the origin; the plates rest in front of the girl.
const Vector3 kMouth{0, 2.05f, 0.5f};
// Plates enter from the left, stop at x 0 and leave to the right, 4.5 units each way; y and z stay
// equal so that the slide is level.
const Vector3 kPlateStart{-4.5f, -2.1f, 0};
const Vector3 kPlateEnd{0, -2.1f, 0};
const Vector3 kPlateGone{4.5f, -2.1f, 0};

// Position and scale are local to the parent, so the girl's parts move with her and a plate's
// parts with the plate.
GameObject* Piece(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at,
                  const Vector3& scale, const Color& color) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = scale;
    world::Paint(go, color);
    return go;
}

// Unlike Piece, this sets a world position, because the plate code reads anchors through
// position() and tweens in world space.
Transform* Anchor(const std::string& name, Transform* parent, const Vector3& at) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    return go->transform();
}

// The girl's mouth: shut, opening (held open), chewing (looped).
std::shared_ptr<AnimatorController> GirlAnimator() {
    auto idle = AnimationClip::Create("MukbangGirl_Idle", 0.5f);
    // The curve finds its target by the child name "Mouth", so that piece must keep its name under
    // the object with the Animator. The constant 0.08 equals the height the mouth is built with.
    idle->SetCurve("Mouth", "Transform", "localScale.y", AnimationCurve::Constant(0, 0.5f, 0.08f));
    auto open = AnimationClip::Create("MukbangGirl_OpenMouth", 0.3f, WrapMode::ClampForever);
    // Starts from the idle height of 0.08 so the mouth does not jump, and the clamp keeps it at
    // 0.5 until the food lands.
    open->SetCurve("Mouth", "Transform", "localScale.y", AnimationCurve::EaseInOut(0, 0.08f, 0.3f, 0.5f));
    auto eat = AnimationClip::Create("MukbangGirl_Eat", 0.4f, WrapMode::Loop);
    // First and last keys are both 0.1, so the 0.4 s loop repeats without a step; the mouth is
    // widest, 0.35, halfway through.
    eat->SetCurve("Mouth", "Transform", "localScale.y",
                  AnimationCurve({Keyframe(0, 0.1f), Keyframe(0.2f, 0.35f), Keyframe(0.4f, 0.1f)}));
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "MukbangGirl";
    // State names must match the strings that MukbangController passes to Play.
    controller->AddState("MukbangGirl_Idle", idle);
    controller->AddState("MukbangGirl_OpenMouth", open);
    controller->AddState("MukbangGirl_Eat", eat);
    return controller;
}

}  // namespace

GameObject* BuildMukBang() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("MUKBANG");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_MUKBANG";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* toy = root->AddComponent<MukbangController>();
    Ref<MukbangController> ctrl(toy);
    toy->picker = picker;
    toy->valueScrollX = 0;
    toy->valueScrollY = 0;
    toy->valueScrollXHide = 0;
    // Only y differs between shown (0) and hidden (-420), so the panel moves straight up and down.
    toy->valueScrollYHide = -420;
    toy->timeScroll = 0.4f;

    // Light
    world::Sun(root->transform(), {30, 20, 0});

    // Girl: head, body, hair and a mouth that the animator opens and chews with
    auto* girl = GameObject::Create("Girl", root->transform());
    girl->transform()->localPosition = {0, 0, 1.5f};
    Piece(PrimitiveType::Cube, "Body", girl->transform(), {0, 0.6f, 0}, {2.2f, 2, 1}, {0.95f, 0.4f, 0.55f, 1});
    // The hair is larger than the head but set back by 0.3 and flatter, which leaves the face in
    // front of it.
    Piece(PrimitiveType::Sphere, "Hair", girl->transform(), {0, 2.65f, 0.3f}, {1.9f, 1.9f, 1.2f},
          {0.25f, 0.15f, 0.1f, 1});
    Piece(PrimitiveType::Sphere, "Head", girl->transform(), {0, 2.4f, 0}, {1.6f, 1.6f, 1.6f}, {1, 0.85f, 0.72f, 1});
    Piece(PrimitiveType::Sphere, "EyeLeft", girl->transform(), {-0.3f, 2.6f, -0.75f}, {0.18f, 0.18f, 0.1f},
          {0.1f, 0.1f, 0.12f, 1});
    Piece(PrimitiveType::Sphere, "EyeRight", girl->transform(), {0.3f, 2.6f, -0.75f}, {0.18f, 0.18f, 0.1f},
          {0.1f, 0.1f, 0.12f, 1});
    // The girl stands at z 1.5, so the mouth is at 1.5 - 0.8 = 0.7 in the world, and the food's
    // target kMouth at z 0.5 lies just in front of it.
    Piece(PrimitiveType::Cube, "Mouth", girl->transform(), {0, 2.05f, -0.8f}, {0.5f, 0.08f, 0.1f},
          {0.6f, 0.05f, 0.12f, 1});
    auto* anim = girl->AddComponent<Animator>();
    anim->runtimeAnimatorController = GirlAnimator();
    toy->girlAnim = anim;
    auto* source = girl->AddComponent<AudioSource>();
    source->loop = true;
    source->playOnAwake = true;  // enabling the source starts the eating sound
    // Off until OnEat enables it with the plate's clip; Eat turns it off again when the meal ends.
    source->SetEnabled(false);
    toy->audioSource = source;

    // Table
    Piece(PrimitiveType::Cube, "Table", root->transform(), {0, -2.6f, 1.4f}, {6, 0.6f, 2}, {0.55f, 0.35f, 0.2f, 1});

    // Anchors: where plates come from, rest and leave to, and the mouth
    Transform* start = Anchor("PosStartPlate", root->transform(), kPlateStart);
    Transform* end = Anchor("PosEndPlate", root->transform(), kPlateEnd);
    Transform* gone = Anchor("PosDestroyPlate", root->transform(), kPlateGone);
    Transform* mouth = Anchor("PosMoveEat", root->transform(), kMouth);

    // Plates, one per food: hidden templates named after their foods
    const auto chew = AudioClip::Create("Mukbang_Eat", 0.4f, 260);
    for (const FoodLook& look : kFoods) {
        // The object's name is also the order text, since ShowOrder reads it from the template.
        auto* plate = GameObject::Create(look.name, root->transform());
        // ServeFood creates each copy at its template's position, so a new plate appears at the
        // entry side.
        plate->transform()->SetPosition(kPlateStart);
        GameObject* dish = Piece(PrimitiveType::Cylinder, "Dish", plate->transform(), {0, 0, 0}, {1.7f, 0.05f, 1.7f},
                                 {0.97f, 0.97f, 1, 1});
        // The cylinder is flattened along its y axis; a quarter turn about x points that axis at
        // the camera, so the dish shows as a disc.
        dish->transform()->localRotation = Euler({90, 0, 0});  // faces the camera
        GameObject* piece =
            Piece(look.shape, "Food", plate->transform(), {0, 0, -0.4f}, {0.8f, 0.8f, 0.5f}, look.color);
        // Taps reach OnMouseDown through this collider, which is slightly wider than the 1.7 dish.
        plate->AddComponent<BoxCollider>()->size = {1.8f, 1.8f, 1};
        auto* food = plate->AddComponent<FoodMukbang>();
        food->posStartPlate = start;
        food->posEndPlate = end;
        food->posDestroyPlate = gone;
        food->posMoveEat = mouth;
        food->food = piece->transform();
        food->timeEat = look.timeEat;
        food->clipEat = chew;
        // Templates stay inactive for good; ServeFood activates only the copies.
        plate->SetActive(false);
        toy->foods.emplace_back(plate);
    }

    // Canvas
    Canvas* canvas = ui::ToyCanvas("MukbangCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Order bubble
    RectTransform* bubble = ui::Box("Order", canvas, {0.5f, 1}, {300, -480}, {380, 150});
    ui::AddImage(bubble, "rounded_white", false);
    // The text must be a direct child of the bubble, because the controller shows and hides the
    // order through the text's parent.
    auto* order = ui::Box("TxtOrder", bubble, {0.5f, 0.5f}, {0, 0}, {380, 150})->gameObject()->AddComponent<UIText>();
    order->fontSize = 56;
    order->color = {0.15f, 0.15f, 0.2f, 1};
    order->alignment = TextAnchor::MiddleCenter;
    order->raycastTarget = false;
    toy->txtOrder = order;

    // Refill button: hidden until a bite is eaten
    Button* refill = ui::LabelButton("BtnRefill", canvas, {0.5f, 0}, {340, 600}, {300, 110}, "button_green", "REFILL");
    refill->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnRefill();
    });
    refill->gameObject()->SetActive(false);
    toy->btnRefill = refill->gameObject();

    // Food panel: its first child slides up into view and down out of it
    RectTransform* scroll = ui::Box("Scroll", canvas, {0.5f, 0}, {0, 220}, {1080, 300});
    // Built at the hidden offset, which agrees with isOn being false before the controller's first
    // slide.
    RectTransform* panel = ui::Box("Panel", scroll, {0.5f, 0.5f}, {0, -420}, {1000, 260});
    ui::AddImage(panel, "panel_cream", false);
    std::vector<std::string> art;
    // The icon list follows kFoods and is used again for the offer popup, so both show the foods
    // in id order.
    for (const FoodLook& look : kFoods) art.push_back(look.art);
    ItemRow items = BuildItemRow(panel, art, {0.5f, 0.5f}, {0, 0}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    // The controller and the picker get the same lock icons; the controller hands its list to the
    // picker again in Start.
    toy->iconRewards = items.locks;
    picker->iconRewards = items.locks;
    toy->Scroll = scroll->gameObject();
    Button* toggle = ui::LabelButton("BtnScroll", canvas, {0.5f, 0}, {-340, 600}, {300, 110}, "button_blue", "FOODS");
    toggle->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnOffScroll(false);
    });

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
