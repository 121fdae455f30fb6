/*
 * Builds the popcorn toy in code and returns its root. Two components share the work: Popcorn on
 * the root pours raw kernels, while CookCorn on the pot runs the cooking and reaches the buttons
 * through its link to Popcorn. The pot's position, the animation clip and the colliders have to
 * agree with constants and names in those classes, such as the pop height and the event methods.
 * Kernels and popped pieces are made here as inactive templates and copied during play.
 */
#include "game/toys/PopCorn/Scene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/PopCorn/CookCorn.h"
#include "game/toys/PopCorn/Popcorn.h"
#include "game/toys/PopCorn/Seed.h"

namespace game {

using namespace engine;

namespace {

constexpr float kPotY = -0.85f;  // its mouth at y = -0.15, where the pieces pop
constexpr Vector2 kPotSize{2.6f, 1.4f};
constexpr float kKernelRadius = 0.07f;
const std::vector<std::string> kKernelArt = {"circle_gold", "circle_orange", "circle_yellow"};
// The heap the cooked pot shows, in the pot's space.
const std::vector<Vector2> kHeap = {{-0.9f, 0.75f}, {-0.55f, 0.9f}, {-0.2f, 0.8f},  {0.15f, 0.95f},
                                    {0.5f, 0.8f},   {0.85f, 0.75f}, {-0.7f, 1.1f},  {-0.3f, 1.15f},
                                    {0.1f, 1.2f},   {0.45f, 1.1f},  {0.75f, 1.05f}, {-0.05f, 1.4f}};

// The size goes to the sprite and the transform keeps its scale, so a child such as the rim is not
// stretched along with the body.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

void AddMetal(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
    auto* metal = GameObject::Create(name, parent);
    metal->tag = Seed::kMetalTag;
    metal->transform()->localPosition = {at.x, at.y, 0};
    metal->AddComponent<BoxCollider2D>()->SetSize(size);
}

// The cooking: the pot's body rattles, the popping starts at 1.5 s, the lid-open sound at
// 5 s; the state plays once, then the pot rests.
std::shared_ptr<AnimatorController> PotAnimation() {
    auto clip = AnimationClip::Create("Popcorn", 5.5f, WrapMode::Once);
    std::vector<Keyframe> rattle{{0, 0}};
    // Keys swing between 3 and -3 degrees every 0.1 s, from 0.3 s (k = 0) to 5.0 s (k = 47). The
    // key at 5.3 s brings the body level before the clip ends at 5.5 s.
    for (int k = 0; k < 48; ++k) rattle.emplace_back(0.3f + 0.1f * static_cast<float>(k), k % 2 ? -3.f : 3.f);
    rattle.emplace_back(5.3f, 0);
    // The path is the name of a child of the object that holds the Animator, so renaming that
    // child means changing it here too.
    clip->SetCurve("Body", "Transform", "localEulerAngles.z", AnimationCurve(rattle));
    // The names must match the table in CookCorn::Methods. Popping starts at 1.5 s and lasts 3 s,
    // so it is over at about 4.5 s, ahead of the lid sound at 5 s and the heap that CookCorn shows
    // at 5.9 s.
    for (auto [time, method] : {std::pair{1.5f, "PopcornX"}, {2.0f, "SoundPopcorn"}, {5.0f, "SoundOpen"}}) {
        AnimationEvent e;
        e.time = time;
        e.functionName = method;
        clip->AddEvent(e);
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Pot";
    controller->AddState("Idle");
    // Added under the same constant that CookCorn::Cook plays. The exit to Idle leaves the pot at
    // rest until the next cook.
    controller->AddState(CookCorn::kCookState, clip).AddExitTransition("Idle");
    controller->defaultState = "Idle";
    return controller;
}

Button* AddButton(const std::string& name, Component* parent, const std::string& text, const std::string& art,
                  Vector2 pos) {
    // At 290 wide, buttons placed at x = -340, 0 and 340 keep gaps of 50 between them.
    return ui::LabelButton(name, parent, {0.5f, 0}, pos, {290, 130}, art, text, 52);
}

}  // namespace

GameObject* BuildPopCorn() {
    BuildScope build;

    // Toy object: the controller and the relax gauge, registered when it is made
    auto* root = GameObject::Create("PopCorn");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* controller = root->AddComponent<Popcorn>();

    // Backdrop and the table
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_purple", {5.7f, 10.1f}, -10);
    auto* table = GameObject::Create("Table", root->transform());
    table->transform()->localPosition = {0, -2.6f, 0};
    AddPicture(table, "rect_brown", {5.7f, 1.8f}, -5);

    // Pot: its animation and the cooking; "Metal" floor and walls under the whole shower
    auto* pot = GameObject::Create("Pot", root->transform());
    pot->transform()->localPosition = {0, kPotY, 0};
    auto* body = GameObject::Create("Body", pot->transform());
    AddPicture(body, "rounded_silver", kPotSize, 2);
    auto* rim = GameObject::Create("Rim", body->transform());
    rim->transform()->localPosition = {0, kPotSize.y / 2, 0};
    AddPicture(rim, "rounded_gray", {kPotSize.x + 0.2f, 0.16f}, 3);
    // The metal hangs on the pot and not on the body, so the rattle turns the picture and leaves
    // the colliders still. The floor spans x from -1.2 to 1.2, right up to the inner faces of the
    // walls. Popcorn drops kernels at x from -1 to 1, and with a radius of 0.07 they come down
    // between the walls.
    AddMetal("Floor", pot->transform(), {0, -kPotSize.y / 2 + 0.1f}, {kPotSize.x - 0.2f, 0.2f});
    AddMetal("WallLeft", pot->transform(), {-kPotSize.x / 2 + 0.05f, 0}, {0.1f, kPotSize.y});
    AddMetal("WallRight", pot->transform(), {kPotSize.x / 2 - 0.05f, 0}, {0.1f, kPotSize.y});
    // CookCorn::Start looks for the Animator on its own object, so the two belong together on the
    // pot.
    auto* animator = pot->AddComponent<Animator>();
    animator->runtimeAnimatorController = PotAnimation();
    auto* cook = pot->AddComponent<CookCorn>();
    // Cook, Reveal and ResetCook switch the buttons through this link, and ResetCook clears the
    // press count through it.
    cook->popcornSc = controller;
    cook->sound1 = AudioClip::Create("PopCorn_Popping", 3, 900);
    cook->sound2 = AudioClip::Create("PopCorn_Open", 0.5f, 660);

    // Popped corn: the heap the cooked pot shows, hidden until then (also the templates
    // of the pieces that pop)
    for (size_t i = 0; i < kHeap.size(); ++i) {
        auto* piece = GameObject::Create("Popped" + std::to_string(i), pot->transform());
        // In the pot's space the mouth is at y = 0.7, so the heap, with centres from 0.75 to 1.4,
        // rises above it.
        piece->transform()->localPosition = {kHeap[i].x, kHeap[i].y, 0};
        // Order 4 draws the pieces in front of the body (2) and the rim (3). The i % 3 test makes
        // four of the twelve white and the rest cream.
        AddPicture(piece, i % 3 ? "circle_cream" : "circle_white", {0.3f, 0.28f}, 4);
        piece->SetActive(false);
        cook->popcorn.emplace_back(piece);
    }

    // Raw kernels: falling templates, hidden until copied; they drop behind the pot's front
    auto clink = AudioClip::Create("PopCorn_Clink", 0.12f, 2400);
    for (size_t i = 0; i < kKernelArt.size(); ++i) {
        auto* kernel = GameObject::Create("Kernel" + std::to_string(i), root->transform());
        AddPicture(kernel, kKernelArt[i], {2 * kKernelRadius, 2 * kKernelRadius}, 1);
        auto* kernelBody = kernel->AddComponent<Rigidbody2D>();
        kernelBody->SetMass(0.01f);
        // Continuous detection keeps a small, fast kernel from passing through the thin floor
        // between two physics steps.
        kernelBody->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        kernel->AddComponent<CircleCollider2D>()->SetRadius(kKernelRadius);
        kernel->AddComponent<Seed>()->sound = clink;
        // An inactive template neither falls nor shows; Popcorn::Update activates the copies it
        // makes.
        kernel->SetActive(false);
        controller->corn.emplace_back(kernel);
    }

    // Canvas: the relax gauge and the three buttons
    auto* canvas = ui::ToyCanvas("PopCornCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    auto* add = AddButton("ButtonAdd", canvas, "ADD", "button_orange", {-340, 200});
    // The listener holds a Ref and tests it, so a click after the component has gone does nothing.
    // The other two buttons follow the same pattern.
    add->onClick.AddSceneListener([target = Ref<Popcorn>(controller)] {
        if (target) target->AddCorn();
    });
    auto* cookButton = AddButton("ButtonCook", canvas, "COOK", "button_red", {0, 200});
    cookButton->onClick.AddSceneListener([target = Ref<CookCorn>(cook)] {
        if (target) target->Cook();
    });
    auto* reset = AddButton("ButtonReset", canvas, "RESET", "button_blue", {340, 200});
    reset->onClick.AddSceneListener([target = Ref<CookCorn>(cook)] {
        if (target) target->ResetCook();
    });
    // Popcorn::Start sets which buttons show at first and skips an empty ref, so these have to be
    // filled before it runs.
    controller->buttonAdd = add->gameObject();
    controller->buttonCook = cookButton->gameObject();
    controller->buttonRs = reset->gameObject();
    cookButton->gameObject()->SetActive(false);
    reset->gameObject()->SetActive(false);

    return root;
}

}  // namespace game
