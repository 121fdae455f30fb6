/*
 * Builds the whole toy in code and returns its root. The glass, water, surface and poses are
 * placed from kGlassBottom, then the tap box gets the controller, which is handed references to
 * them. The tablet is made once as a hidden template that the controller copies on a tap, and its
 * CSui points back to the controller. The canvas comes last, because the button's listener and the
 * hint need the controller to exist.
 */
#include "game/toys/CSui/Scene.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/CSui/CSui.h"
#include "game/toys/CSui/SpwanC.h"

namespace game {

using namespace engine;

namespace {

constexpr float kGlassBottom = -3.2f;
// With the bottom at -3.2 the full surface is at 0.9 and the box centre at 2.5, so the box spans
// 1.4 to 3.6 and a tablet dropped from its centre starts clear of the water.
constexpr float kTapY = kGlassBottom + 4.1f + 1.6f;  // the tap box hangs over the full glass
constexpr Vector2 kTapSize{2.72f, 2.2f};
constexpr float kTabletRadius = 0.32f;
constexpr float kTabletDrag = 3;  // slows it to a slow sink once the water takes its weight

// Sliced mode makes size the drawn size in local units, whatever the art's own size; the
// controller relies on this to change the water's height.
SpriteRenderer* AddPicture(GameObject* go, std::shared_ptr<Sprite> sprite, Vector2 size, int order) {
    auto* picture = go->AddComponent<SpriteRenderer>();
    picture->sprite = std::move(sprite);
    picture->drawMode = SpriteDrawMode::Sliced;
    picture->size = size;
    picture->sortingOrder = order;
    return picture;
}

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    return AddPicture(go, ArtCatalogue::Get(art), size, order);
}

UIText* AddLabel(Component* parent, const std::string& text, Vector2 size, int fontSize) {
    return ui::AddLabel(ui::Box("Label", parent, {0.5f, 0.5f}, {0, 0}, size), text, fontSize);
}

}  // namespace

GameObject* BuildCSui() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("CSui");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Backdrop and the glass, sorted under the water, and the water under the bubbles (order 0)
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_teal", {5.7f, 10.1f}, -10);
    auto* glass = GameObject::Create("Glass", root->transform());
    glass->transform()->localPosition = {0, kGlassBottom + 2.3f, 0};
    // Half transparent. The centre is at -0.9, so the glass runs from -3.35 to 1.55 and leaves a
    // rim above the full water.
    AddPicture(glass, "rounded_sky", {3.0f, 4.9f}, -3)->color = {1, 1, 1, 0.45f};

    // Water: drawn up from the glass bottom, as high as the marker's world y
    auto waterArt = std::make_shared<Sprite>(*ArtCatalogue::Get("rect_silver"));
    // The pivot is changed on a copy, so other users of the catalogue's sprite keep theirs. With
    // the pivot at the bottom edge, a smaller height lowers the top and leaves the base in place.
    waterArt->pivot = {0.5f, 0};
    auto* water = GameObject::Create("Water", root->transform());
    water->transform()->localPosition = {0, kGlassBottom, 0};
    AddPicture(water, waterArt, {SpwanC::kWaterWidth, 4.1f}, -2);
    // A separate child, so the trigger keeps its full size while the controller changes the
    // sprite's height. A box is centred on its object, hence the offset of half the height.
    auto* waterTrigger = GameObject::Create("WaterTrigger", water->transform());
    // CSui tests the tag of the collider's own object, so it belongs here and not on the water
    // sprite.
    waterTrigger->tag = CSui::kWaterTag;
    waterTrigger->transform()->localPosition = {0, 4.1f / 2, 0};
    auto* waterBox = waterTrigger->AddComponent<BoxCollider2D>();
    waterBox->SetSize({SpwanC::kWaterWidth, 4.1f});
    waterBox->SetIsTrigger(true);
    // The marker's y is a height and not the place of the surface: 4.1 stands for a top at 0.9.
    // The controller sets it on each refill.
    auto* level = GameObject::Create("ValueYWater", root->transform());

    // Surface, with its full and empty poses
    auto* face = GameObject::Create("FaceWater", root->transform());
    // Drawn at 1 by 1, so a pose's scale is also the surface's size: 2.72 by 0.12 when full, 2.52
    // by 0.06 when empty.
    AddPicture(face, "rect_white", {1, 1}, -1)->color = {1, 1, 1, 0.8f};
    auto* startFace = GameObject::Create("PosStartFace", root->transform());
    startFace->transform()->localPosition = {0, kGlassBottom + 4.1f, 0};
    startFace->transform()->localScale = {SpwanC::kWaterWidth, 0.12f, 1};
    auto* endFace = GameObject::Create("PosEndFace", root->transform());
    endFace->transform()->localPosition = {0, kGlassBottom, 0};
    endFace->transform()->localScale = {SpwanC::kWaterWidth - 0.2f, 0.06f, 1};

    // Tap box over the glass: the controller
    auto* tap = GameObject::Create("SpwanC", root->transform());
    tap->transform()->localPosition = {0, kTapY, 0};
    tap->AddComponent<BoxCollider2D>()->SetSize(kTapSize);
    auto* controller = tap->AddComponent<SpwanC>();
    controller->drinkClip = AudioClip::Create("CSui_Drink", 2.5f, 260);
    controller->water = water;
    controller->faceWater = face;
    controller->posStartFace = startFace;
    controller->posEndFace = endFace;
    controller->valueYWater = level;

    // Tablet template: a falling trigger with its bubbles, hidden until copied
    auto* tablet = GameObject::Create("Tablet", root->transform());
    AddPicture(tablet, "circle_orange", {2 * kTabletRadius, 2 * kTabletRadius}, 3);
    auto* body = tablet->AddComponent<Rigidbody2D>();
    body->SetDrag(kTabletDrag);
    body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* tabletTrigger = tablet->AddComponent<CircleCollider2D>();
    tabletTrigger->SetRadius(kTabletRadius);
    // As a trigger the tablet sinks through the water instead of resting on something.
    tabletTrigger->SetIsTrigger(true);
    auto* bubbles = GameObject::Create("Fizz", tablet->transform());
    // Turning by 90 degrees about x sends the cone along the tablet's -y, which points up once the
    // controller has spawned the copy turned by 180 degrees.
    bubbles->transform()->SetLocalEulerAngles({90, 0, 0});  // the tablet is upside down: up is its -y
    auto* fizz = bubbles->AddComponent<ParticleSystem>();
    fizz->main.startLifetime = MinMaxCurve(0.5f, 1.0f);
    fizz->main.startSpeed = MinMaxCurve(0.4f, 0.9f);
    fizz->main.startSize = MinMaxCurve(0.06f, 0.14f);
    fizz->main.startColor = MinMaxGradient(Color(1, 1, 1, 0.9f));
    // In world space, bubbles already released rise on their own and don't follow the sinking
    // tablet.
    fizz->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // With lifetimes of 0.5 to 1 second, this keeps roughly 20 to 40 bubbles alive.
    fizz->emission.rateOverTime = 40;
    fizz->shape.radius = kTabletRadius;
    fizz->shape.angle = 20;
    auto* fizzy = tablet->AddComponent<CSui>();
    fizzy->sound = AudioClip::Create("CSui_Fizz", 6, 1800);
    fizzy->spwanC = controller;
    fizzy->color = {1, 0.6f, 0.2f, 1};
    // Inactive, so the template neither falls nor dissolves; whoever copies it must activate the
    // copy.
    tablet->SetActive(false);
    controller->c = tablet;

    // Canvas: the relax gauge, the hint and the drink button
    auto* canvas = ui::ToyCanvas("CSuiCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    auto* hint = ui::Box("Tut", canvas, {0.5f, 1}, {0, -420}, {900, 100});
    AddLabel(hint, "TAP ABOVE THE GLASS", {900, 100}, 52);
    controller->Tut = hint->gameObject();
    auto* drinkRect = ui::Box("BtnDrink", canvas, {0.5f, 0}, {0, 150}, {420, 140});
    auto* drink = drinkRect->gameObject()->AddComponent<Button>();
    drink->targetGraphic = ui::AddImage(drinkRect, "button_green", true);
    AddLabel(drinkRect, "DRINK", {420, 140}, 56);
    // The listener holds a Ref and checks it, so a click after the controller is gone does
    // nothing.
    drink->onClick.AddSceneListener([target = Ref<SpwanC>(controller)] {
        if (target) target->DrinkWater();
    });
    drinkRect->gameObject()->SetActive(false);
    controller->btnDrink = drinkRect->gameObject();

    return root;
}

}  // namespace game
