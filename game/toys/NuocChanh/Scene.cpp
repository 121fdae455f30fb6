/*
 * Builds the lemonade toy's object tree in code and returns its root. Two tables give the looks of
 * the cups and the toppings; the local helpers turn a row into an inactive template, and
 * BuildNuocChanh passes the templates to the NUOCCHANH controller, which the buttons then call. A
 * topping's row number is its id throughout: it indexes the templates, the counts, the buttons and
 * their locks. The canvas comes after the controller because its listeners hold a reference to it
 * and its lock icons are handed back to it.
 */
#include "game/toys/NuocChanh/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/InputAcceleration.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/NuocChanh/NUOCCHANH.h"

namespace game {

using namespace engine;

namespace {

// Cups and toppings both hang off the root, not off one another, so this shared height keeps them
// lined up: a topping template sits at -0.6 + 0.6 = 0, a little above the cup's centre.
constexpr float kCupY = -0.6f;
constexpr float kWall = 0.2f;

struct CupLook {
    float width, height;
    Color glass, drink;
};
// NUOCCHANH::kCups fixes the row count. Raising it without adding a row here still compiles and
// gives a cup of zero size.
const CupLook kCups[NUOCCHANH::kCups] = {{2.6f, 3.6f, {0.85f, 0.95f, 1, 0.5f}, {1, 0.97f, 0.7f, 1}},
                                         {3.0f, 3.0f, {0.9f, 1, 0.9f, 0.5f}, {0.75f, 0.95f, 0.4f, 1}},
                                         {2.2f, 4.0f, {1, 0.9f, 0.95f, 0.5f}, {1, 0.75f, 0.6f, 1}},
                                         {2.8f, 3.4f, {0.95f, 0.95f, 0.95f, 0.5f}, {1, 0.85f, 0.3f, 1}}};

struct ToppingLook {
    std::string art;
    Vector2 size;
    bool round;
    float x;  // where it drops in, across the cup
};
const std::vector<ToppingLook> kToppings = {{"square_white", {0.55f, 0.55f}, false, -0.6f},
                                            {"circle_yellow", {0.7f, 0.7f}, true, 0.5f},
                                            {"diamond_green", {0.5f, 0.5f}, true, -0.1f},
                                            {"circle_red", {0.35f, 0.35f}, true, 0.3f},
                                            {"rect_pink", {0.15f, 1.2f}, false, 0.7f}};

void Solid(Transform* parent, Vector2 centre, Vector2 size) {
    auto* go = GameObject::Create("Wall", parent);
    go->transform()->localPosition = {centre.x, centre.y, 0};
    go->AddComponent<BoxCollider2D>()->SetSize(size);
}

// A cup template: child 0 the glass with its closed walls, child 1 the tilt with a slot
// per topping, child 2 the straw.
GameObject* BuildCup(int i, Transform* parent) {
    const CupLook& look = kCups[i];
    auto* cupObject = GameObject::Create("Cup" + std::to_string(i), parent);
    cupObject->transform()->localPosition = {0, kCupY, 0};
    const float w = look.width, h = look.height;

    auto* glass =
        world::Picture("Glass", cupObject->transform(), "rect_white", {0, 0, 0.3f}, {w + 2 * kWall, h + kWall}, -3);
    glass->color = look.glass;
    // Half a unit shorter than the inside and slightly lowered: in the first cup it fills -1.7 to
    // 1.4 of -1.8 to 1.8, leaving a gap at the brim. Like the walls it is a child of the glass, so
    // it does not shift the cup's child numbers.
    world::Picture("Drink", glass->transform(), "rect_white", {0, -0.15f, -0.05f}, {w, h - 0.5f}, -2)->color =
        look.drink;
    // The inner faces land on the edge of the inner space: in the first cup -(2.6 + 0.2) / 2 =
    // -1.4, and half a wall back gives -1.3. The extra 2 * kWall of height covers the ends of
    // floor and lid, so the corners have no gap.
    Solid(glass->transform(), {-(w + kWall) / 2, 0}, {kWall, h + 2 * kWall});
    Solid(glass->transform(), {(w + kWall) / 2, 0}, {kWall, h + 2 * kWall});
    Solid(glass->transform(), {0, -(h + kWall) / 2}, {w + 2 * kWall, kWall});
    Solid(glass->transform(), {0, (h + kWall) / 2}, {w + 2 * kWall, kWall});  // an unseen lid keeps kicks in

    auto* tiltObject = GameObject::Create("Tilt", cupObject->transform());
    auto* tilt = tiltObject->AddComponent<InputAcceleration>();
    tilt->palle.resize(kToppings.size());
    tilt->potenzaInclinazione = 20;
    tilt->potenzaShake = 8;

    auto* straw = world::Picture("Straw", cupObject->transform(), "rect_green", {w * 0.25f, h * 0.35f, -0.1f},
                                 {0.18f, h * 0.9f}, 1);
    straw->transform()->localRotation = Euler(0, 0, -12);
    tilt->drinkingStrawTp = straw->gameObject();

    cupObject->SetActive(false);
    return cupObject;
}

GameObject* BuildTopping(int i, Transform* parent) {
    const ToppingLook& look = kToppings[static_cast<size_t>(i)];
    auto* sprite =
        world::Picture("Topping" + std::to_string(i), parent, look.art, {look.x, kCupY + 0.6f, -0.2f}, look.size, 2);
    GameObject* go = sprite->gameObject();
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(2);
    body->SetGravityScale(0.3f);  // floats down slowly in the drink
    body->SetDrag(2);
    body->SetAngularDrag(1);
    // The walls are 0.2 thick; without continuous detection a hard shake could carry a small
    // topping through one between two physics steps.
    body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // The circle takes its radius from the width alone, so a round row needs equal width and
    // height.
    if (look.round)
        go->AddComponent<CircleCollider2D>()->SetRadius(look.size.x / 2);
    else
        go->AddComponent<BoxCollider2D>()->SetSize(look.size);
    go->SetActive(false);
    return go;
}

}  // namespace

GameObject* BuildNuocChanh() {
    BuildScope build;

    // Toy object: item offer and picker, registered when made
    auto* root = GameObject::Create("NUOCCHANH");
    root->AddComponent<RegisteredSingletonInit>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_NUOCCHANH";
    picker->settings.isFreeFirst = false;
    picker->settings.isChooseAtStart = false;
    picker->beginOnStart = false;  // the controller hides the locks itself
    auto* toy = root->AddComponent<NUOCCHANH>();
    toy->picker = picker;

    // Backdrop and table
    world::Picture("Backdrop", root->transform(), "rect_sky", {0, 0, 1}, {5.625f, 10}, -10);
    world::Picture("Table", root->transform(), "rect_brown", {0, -3.3f, 0.8f}, {5.625f, 1.2f}, -9);

    // Cups: four templates, one copy on show
    for (int i = 0; i < NUOCCHANH::kCups; ++i) toy->cup.emplace_back(BuildCup(i, root->transform()));

    // Toppings: hidden templates, each dropped in once per cup
    for (int i = 0; i < static_cast<int>(kToppings.size()); ++i)
        toy->topping.emplace_back(BuildTopping(i, root->transform()));
    toy->countToppings.assign(kToppings.size(), 0);

    // Lemons on the table, set in their places at start
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.f : 1.f;
        // Lemon i belongs to place i, so both lists are filled in the same pass; the places lie at
        // x -2.2 and 2.2.
        toy->boxs.emplace_back(world::Picture("Lemon" + std::to_string(i), root->transform(), "circle_yellow",
                                              {0, 0, 0.5f}, {0.7f, 0.6f}, -8)
                                   ->transform());
        auto* place = GameObject::Create("LemonPlace" + std::to_string(i), root->transform());
        place->transform()->localPosition = {side * 2.2f, -2.95f, 0.5f};
        toy->posBoxs.emplace_back(place->transform());
    }

    // Canvas
    auto* canvas = ui::ToyCanvas("NuocChanhCanvas", root->transform());

    // Change-cup button
    Ref<NUOCCHANH> ctrl(toy);
    auto* changeRect = ui::Box("ChangeGlass", canvas, {1, 1}, {-150, -300}, {220, 120});
    auto* change = changeRect->gameObject()->AddComponent<Button>();
    change->targetGraphic = ui::AddImage(changeRect, "button_orange", true);
    auto* label = ui::AddLabel(ui::Box("Label", change, {0.5f, 0.5f}, {0, 0}, {220, 120}), "CUP", 48);
    label->fontStyle = UIText::FontStyle::Bold;
    // The captured Ref is tested first, so a press after the controller is gone does nothing.
    change->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->ChangeGlass();
    });

    // Topping buttons
    std::vector<std::string> art;
    for (const ToppingLook& look : kToppings) art.push_back(look.art);
    ItemRow row = BuildItemRow(canvas, art, {0.5f, 0}, {0, 180}, 170, [ctrl](int i) {
        if (ctrl) ctrl->TopPing(i);
    });
    toy->iconRewards = row.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
