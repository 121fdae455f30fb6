/*
 * Builds the cup shuffle toy as one object tree and bakes each level's shuffle into an animation
 * clip. ShuffleClip simulates the swaps on a slot table and writes curves for the cups and the
 * ball, plus events that call SwapCup by method name. BuildXaoCoc registers the clips as animator
 * states, then wires the cups, buttons and label to SwapCup. Curve paths and event names are plain
 * strings, so they must match the object names and SwapCup's method table.
 */
#include "game/toys/XaoCoc/Scene.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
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
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/XaoCoc/FindballController.h"
#include "game/toys/XaoCoc/OpenCup.h"
#include "game/toys/XaoCoc/SwapCup.h"

namespace game {

using namespace engine;

namespace {

const std::array<const char*, 3> kCupNames = {"Cup", "Cup1", "Cup2"};
constexpr std::array<float, 3> kSlotX = {-1.8f, 0, 1.8f};
// Indexed by cup, giving a slot: Cup starts at the left, Cup1 at the right, Cup2 at x 0.
constexpr std::array<int, 3> kStartSlot = {0, 2, 1};  // the ball cup in the middle
constexpr float kCupY = 0.3f;
constexpr Vector2 kCupSize{1.4f, 1.7f};
// The ball's centre sits at 0.3 - 0.5 = -0.2 and its lowest point at -0.52, just inside the cup's
// lower edge at 0.3 - 0.85 = -0.55, so a resting cup covers it.
constexpr float kBallDrop = -0.5f;  // the ball under its cup's rim
constexpr float kBallRadius = 0.32f;
constexpr float kLift = 1.3f;  // the ball cup shows the ball before each shuffle
constexpr float kShuffleStart = 1.3f;
constexpr float kArc = 0.6f;  // swapping cups pass one over the other
constexpr float kRest = 0.2f;

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

void AddEvent(AnimationClip& clip, float time, const char* method) {
    AnimationEvent e;
    e.time = time;
    e.functionName = method;
    clip.AddEvent(e);
}

// Level n (1 to 5): the ball cup lifts and drops, then 3 + 2n swaps, each quicker than
// the level before's; the ball moves with the ball cup. DisableCol at 0, a swap sound at
// each swap, EnableCol when the cups rest.
std::shared_ptr<AnimationClip> ShuffleClip(int n) {
    // Level 1 has 5 swaps of 0.6 s and lasts 1.3 + 3 + 0.2 = 4.5 s; level 5 has 13 swaps of 0.28 s
    // and lasts 5.14 s. From n = 9 on the swap time would be negative, which limits how far
    // kLevels can grow.
    const float swap = 0.6f - 0.08f * static_cast<float>(n - 1);
    const int swaps = 3 + 2 * n;
    const float length = kShuffleStart + swap * static_cast<float>(swaps) + kRest;
    auto clip = AnimationClip::Create("Shuffle" + std::to_string(n), length, WrapMode::Once);

    // Tracks the slot each cup stands in while the swaps are laid out; starting afresh here makes
    // each clip begin from the same layout.
    std::array<int, 3> slot = kStartSlot;
    std::array<std::vector<Keyframe>, 3> xs, ys;
    std::vector<Keyframe> ballY{{0, kCupY + kBallDrop}};
    for (int c = 0; c < 3; ++c) {
        xs[c] = {{0, kSlotX[slot[c]]}, {kShuffleStart, kSlotX[slot[c]]}};
        ys[c] = {{0, kCupY}};
    }
    // Replaces the single key: the cup is up by 0.35 s, stays there until 0.75 s and is down at
    // 1.1 s, before the swaps start at 1.3 s.
    ys[SwapCup::kRightCup] = {{0, kCupY}, {0.35f, kCupY + kLift}, {0.75f, kCupY + kLift}, {1.1f, kCupY}};
    for (auto& y : ys) y.emplace_back(kShuffleStart, kCupY);
    ballY.emplace_back(kShuffleStart, kCupY + kBallDrop);

    constexpr std::array<std::pair<int, int>, 3> kPairs = {{{0, 1}, {1, 2}, {0, 2}}};
    AddEvent(*clip, 0, "DisableCol");
    for (int k = 0; k < swaps; ++k) {
        const float t0 = kShuffleStart + swap * static_cast<float>(k);
        const float t1 = t0 + swap;
        // k * k + k leaves 0 or 2 modulo 3, so a level uses two of the three pairs. Level 1 picks
        // pairs 1, 0, 1, 1, 0, and its ball cup goes from slot 1 to 2, back to 1 and to 2 again,
        // ending at x 1.8.
        const auto [a, b] = kPairs[static_cast<size_t>((k * k + k + n) % 3)];
        AddEvent(*clip, t0, "SoundSwap");
        for (int c = 0; c < 3; ++c) {
            // Both flags are read before slot[c] changes. The cup leaving slot a passes above, the
            // one leaving b below, and the third only gets keys at its old place.
            const bool up = slot[c] == a, down = slot[c] == b;
            if (up || down) {
                slot[c] = up ? b : a;
                ys[c].emplace_back((t0 + t1) / 2, kCupY + (up ? kArc : -kArc));
            }
            xs[c].emplace_back(t1, kSlotX[slot[c]]);
            ys[c].emplace_back(t1, kCupY);
        }
    }
    // From the first swap on the ball copies the ball cup's keys, 0.5 lower. The earlier lift is
    // left out so the ball stays put while the cup rises, and the strict > avoids a second key at
    // kShuffleStart.
    for (const auto& k : ys[SwapCup::kRightCup])
        if (k.time > kShuffleStart) ballY.emplace_back(k.time, k.value + kBallDrop);
    AddEvent(*clip, length, "EnableCol");

    for (int c = 0; c < 3; ++c) {
        clip->SetCurve(kCupNames[c], "Transform", "localPosition.x", AnimationCurve(xs[c]));
        clip->SetCurve(kCupNames[c], "Transform", "localPosition.y", AnimationCurve(ys[c]));
    }
    clip->SetCurve("Ball", "Transform", "localPosition.x", AnimationCurve(xs[SwapCup::kRightCup]));
    clip->SetCurve("Ball", "Transform", "localPosition.y", AnimationCurve(ballY));
    return clip;
}

Button* AddButton(const std::string& name, Component* parent, const std::string& text, const std::string& art,
                  Vector2 pos) {
    return ui::LabelButton(name, parent, {0.5f, 0}, pos, {420, 140}, art, text, 56);
}

}  // namespace

GameObject* BuildXaoCoc() {
    BuildScope build;

    // Toy object, with the switch of the cup set
    auto* root = GameObject::Create("XaoCoc");
    root->AddComponent<RegisteredSingletonInit>();
    auto* findball = root->AddComponent<FindballController>();

    // Backdrop and the table
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_teal", {5.7f, 10.1f}, -10);
    auto* table = GameObject::Create("Table", root->transform());
    table->transform()->localPosition = {0, -0.6f, 0};
    AddPicture(table, "rounded_brown", {5.4f, 1.2f}, -5);

    // Cup set: the shuffle animator and the controller; the poses a shuffle left stay
    // when the set is switched off and on
    auto* cupRoot = GameObject::Create("CupRoot", root->transform());
    findball->cuproot = cupRoot;
    auto* animator = cupRoot->AddComponent<Animator>();
    animator->keepAnimatorStateOnDisable = true;
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "SwapCup";
    // Idle has no clip, so nothing moves until SwapCup::Start plays the first shuffle.
    controller->AddState("Idle");
    controller->defaultState = "Idle";
    auto* swap = cupRoot->AddComponent<SwapCup>();
    for (int n = 1; n <= SwapCup::kLevels; ++n) {
        auto clip = ShuffleClip(n);
        // The state takes the clip's name because SwapCups plays states by that name; pushing in
        // level order makes index 0 the level 1 shuffle.
        controller->AddState(clip->name, clip);
        swap->swapCup.push_back(clip);
    }
    animator->runtimeAnimatorController = controller;
    swap->sound = AudioClip::Create("XaoCoc_Swap", 0.2f, 330);

    // Ball: beside the cups, not under "Cup2" in the hierarchy, so lifting that cup shows it
    auto* ball = GameObject::Create("Ball", cupRoot->transform());
    ball->transform()->localPosition = {kSlotX[kStartSlot[SwapCup::kRightCup]], kCupY + kBallDrop, 0};
    AddPicture(ball, "circle_red", {2 * kBallRadius, 2 * kBallRadius}, 2);

    // Cups
    auto lift = AudioClip::Create("XaoCoc_Open", 0.3f, 700);
    for (int c = 0; c < 3; ++c) {
        auto* cup = GameObject::Create(kCupNames[c], cupRoot->transform());
        cup->transform()->localPosition = {kSlotX[kStartSlot[c]], kCupY, 0};
        AddPicture(cup, "rounded_orange", kCupSize, 3);
        auto* band = GameObject::Create("Band", cup->transform());
        band->transform()->localPosition = {0, -kCupSize.y / 2 + 0.2f, 0};
        AddPicture(band, "rect_cream", {kCupSize.x, 0.16f}, 4);
        cup->AddComponent<BoxCollider2D>()->SetSize(kCupSize);
        auto* open = cup->AddComponent<OpenCup>();
        open->swapCup = swap;
        open->sound = lift;
        open->findballController = findball;
        // The push order fixes the indices: cups[2] must be "Cup2", as kRightCup and
        // OpenCup::kBallCup mean the same cup.
        swap->cups.emplace_back(cup);
    }

    // Canvas: the level text and the two buttons
    auto* canvas = ui::ToyCanvas("XaoCocCanvas", root->transform());
    auto* levelText = ui::Box("Level", canvas, {0.5f, 1}, {0, -330}, {800, 110})->gameObject()->AddComponent<UIText>();
    levelText->fontSize = 72;
    levelText->alignment = TextAnchor::MiddleCenter;
    levelText->raycastTarget = false;
    swap->level = levelText;
    auto* retry = AddButton("ButtonRs", canvas, "RETRY", "button_red", {0, 360});
    auto* next = AddButton("ButtonNextLv", canvas, "NEXT LEVEL", "button_green", {0, 360});
    // Both buttons make the same call, as OpenCup has already moved the index on after a win and
    // left it alone after a miss.
    for (auto* button : {retry, next}) {
        button->onClick.AddSceneListener([target = Ref<SwapCup>(swap)] {
            if (target) target->SwapCups();
        });
        button->gameObject()->SetActive(false);
    }
    swap->buttonRs = retry->gameObject();
    swap->buttonNextLv = next->gameObject();
    // Done last because the cups are built before the buttons exist.
    for (auto& cup : swap->cups) {
        auto* open = cup->GetComponent<OpenCup>();
        open->buttonRs = swap->buttonRs;
        open->buttonNextLv = swap->buttonNextLv;
    }

    return root;
}

}  // namespace game
