#include "game/toys/BanhRang/Scene.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/HingeJoint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/MultiDragRigidbody2DNuovo.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/BanhRang/GearManager.h"

namespace game {

using namespace engine;

namespace {

constexpr int kCrankLayer = 10;
constexpr Vector2 kPivot{0, -1.2f};
constexpr float kDriveRadius = 1.0f;  // the gear on the crank's axle
constexpr float kCrankLength = 1.3f;  // pivot to handle
constexpr float kHandleRadius = 0.35f;
constexpr int kSlots = 4;  // gears after the drive gear
// Each slot's gear has one size in every set, so each slot has one ratio: meshing
// gears turn the other way, faster as they get smaller.
const std::array<float, kSlots> kRadii = {0.6f, 0.85f, 0.45f, 0.7f};
// The sets: the direction (degrees from +x) from each gear to the next along the chain.
const std::array<std::array<float, kSlots>, 4> kChains = {
    {{{35, 90, 150, 100}}, {{145, 90, 30, 80}}, {{-30, 60, 110, 160}}, {{210, 100, 40, 95}}}};
const std::array<std::array<const char*, kSlots>, 4> kColours = {
    {{{"star_orange", "star_yellow", "star_red", "star_lime"}},
     {{"star_sky", "star_blue", "star_teal", "star_purple"}},
     {{"star_pink", "star_magenta", "star_gold", "star_orange"}},
     {{"star_green", "star_lime", "star_cyan", "star_yellow"}}}};

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

std::vector<float> Ratios() {
    std::vector<float> ratios{1};  // the drive gear turns with the crank
    float radius = kDriveRadius;
    for (float r : kRadii) {
        ratios.push_back(-ratios.back() * radius / r);
        radius = r;
    }
    return ratios;
}

}  // namespace

GameObject* BuildBanhRang() {
    BuildScope build;

    // Toy object: the gears, the crank dragger, the relax gauge, registered when it is made
    auto* root = GameObject::Create("BanhRang");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* manager = root->AddComponent<GearManager>();
    manager->suono = AudioClip::Create("BanhRang_Click", 0.08f, 1800);
    manager->sogliaSuono = 30;
    manager->damping = Ratios();
    auto* drag = root->AddComponent<MultiDragRigidbody2DNuovo>();
    drag->layerMask = 1 << kCrankLayer;
    drag->maxTouch = 1;

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_navy", {5.7f, 10.1f}, -10);

    // Gear sets: four chains that run off the drive gear, only one shown at a time
    const std::vector<float> ratios = manager->damping;
    for (size_t s = 0; s < kChains.size(); ++s) {
        auto* set = GameObject::Create("Set" + std::to_string(s), root->transform());
        Vector2 at = kPivot;
        float radius = kDriveRadius;
        for (int g = 0; g < kSlots; ++g) {
            const float r = kRadii[g], a = kChains[s][g] * Mathf::Deg2Rad;
            at += Vector2(std::cos(a), std::sin(a)) * (radius + r - 0.12f);  // teeth in each other
            radius = r;
            auto* gear = GameObject::Create("Gear" + std::to_string(g + 1), set->transform());
            gear->transform()->localPosition = {at.x, at.y, 0};
            AddPicture(gear, kColours[s][g], {2 * r, 2 * r}, 1);
            auto* hub = GameObject::Create("Hub", gear->transform());
            AddPicture(hub, "circle_black", {0.3f * r, 0.3f * r}, 2);
        }
        if (s > 0) set->SetActive(false);
    }

    // Drive gear on the crank's axle, and the pivot it turns on
    auto* drive = GameObject::Create("DriveGear", root->transform());
    drive->transform()->localPosition = {kPivot.x, kPivot.y, 0};
    AddPicture(drive, "star_silver", {2 * kDriveRadius, 2 * kDriveRadius}, 1);
    auto* pivot = GameObject::Create("Pivot", root->transform());
    pivot->transform()->localPosition = {kPivot.x, kPivot.y, 0};
    AddPicture(pivot, "circle_gray", {0.35f, 0.35f}, 5);
    auto* pivotBody = pivot->AddComponent<Rigidbody2D>();
    pivotBody->SetBodyType(RigidbodyType2D::Static);

    // Crank: an arm hinged at the pivot, weightless so it rests where it is left, damped
    // so it slows after a fling; the finger drags it by the handle
    auto* crank = GameObject::Create("Crank", root->transform());
    crank->layer = kCrankLayer;
    crank->transform()->localPosition = {kPivot.x, kPivot.y, 0};
    auto* arm = GameObject::Create("Arm", crank->transform());
    arm->layer = kCrankLayer;
    arm->transform()->localPosition = {0, kCrankLength / 2, 0};
    AddPicture(arm, "rounded_brown", {0.3f, kCrankLength + 0.3f}, 3);
    arm->AddComponent<BoxCollider2D>()->SetSize({0.3f, kCrankLength});
    auto* handle = GameObject::Create("Handle", crank->transform());
    handle->layer = kCrankLayer;
    handle->transform()->localPosition = {0, kCrankLength, 0};
    AddPicture(handle, "circle_red", {2 * kHandleRadius, 2 * kHandleRadius}, 4);
    handle->AddComponent<CircleCollider2D>()->SetRadius(kHandleRadius + 0.15f);  // a little larger for the finger
    auto* body = crank->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetAngularDrag(3);
    body->SetMass(1);
    auto* hinge = crank->AddComponent<HingeJoint2D>();
    hinge->SetConnectedBody(pivotBody);
    hinge->SetAnchor({0, 0});
    manager->manovella = handle->transform();
    manager->pernoManovella = pivot->transform();
    manager->manovellaRigid = body;
    manager->ingranaggi.emplace_back(drive->transform());
    for (int g = 0; g < kSlots; ++g)
        manager->ingranaggi.emplace_back(root->transform()->Find("Set0/Gear" + std::to_string(g + 1)));
    for (size_t s = 0; s < kChains.size(); ++s)
        manager->types.emplace_back(root->transform()->Find("Set" + std::to_string(s))->gameObject());

    // Canvas: the relax gauge and the set switch
    auto* canvas = ui::ToyCanvas("BanhRangCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    auto* next = ui::LabelButton("ButtonNext", canvas, {0.5f, 0}, {0, 150}, {420, 140}, "button_green", "NEXT", 56);
    next->onClick.AddSceneListener([target = Ref<GearManager>(manager)] {
        if (target) target->ButtonNext();
    });

    return root;
}

}  // namespace game
