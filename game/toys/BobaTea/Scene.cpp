#include "game/toys/BobaTea/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/FingerFollow2D.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/BobaTea/BobaTeaController.h"
#include "game/toys/BobaTea/ScrollSelectItem.h"
#include "game/toys/BobaTea/ToppingBobatea.h"
#include "game/toys/BobaTea/WaterBobatea.h"

namespace game {

using namespace engine;

namespace {

// The cup's inside, in world units: the tea pours in from y -1 and is empty below -1.1.
constexpr float kCupHalfWidth = 1.3f;
constexpr float kCupBottom = -1.2f;
constexpr float kCupTop = 2.6f;
constexpr float kWall = 0.3f;    // the glass drawn around the inside
constexpr float kSolid = 1.2f;   // the colliders' thickness
constexpr float kPivotY = 0.4f;  // the tea's pivot: empty below local y -1.5, world -1.1
constexpr float kFullY = 2.1f;

struct TeaLook {
    std::string icon;
    Color surface, body;
};
const std::vector<TeaLook> kCups = {{"rounded_orange_110", {0.93f, 0.8f, 0.62f, 1}, {0.82f, 0.62f, 0.42f, 1}},
                                    {"rounded_green_110", {0.72f, 0.86f, 0.5f, 1}, {0.55f, 0.75f, 0.35f, 1}},
                                    {"rounded_purple_110", {0.8f, 0.68f, 0.9f, 1}, {0.64f, 0.5f, 0.78f, 1}},
                                    {"rounded_pink_110", {1, 0.78f, 0.85f, 1}, {0.95f, 0.58f, 0.7f, 1}}};

struct ToppingLook {
    std::string icon;
    std::vector<std::string> looks;  // more than one: drawn at random
    float radius;
};
const std::vector<ToppingLook> kToppings = {
    {"circle_black_100", {"circle_black"}, 0.2f},
    {"square_green_90", {"square_green", "square_lime", "square_yellow"}, 0.22f},
    {"circle_yellow_100", {"circle_yellow"}, 0.28f},
    {"heart_red_100", {"heart_red"}, 0.2f},
    {"star_pink_100", {"star_pink"}, 0.24f},
    {"diamond_white_100", {"diamond_white"}, 0.2f}};

// A plain sprite of one colour (the tea's looks).
std::shared_ptr<Sprite> Tint(const std::string& name, SpriteShape shape, const Color& c) {
    return Sprite::Create(name, 100, 100, shape, c);
}

Button* TextButton(const std::string& name, Component* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& art, const std::string& text) {
    return ui::LabelButton(name, parent, anchor, pos, size, art, text, 48);
}

// A panel hanging from the top edge with its row of items; the controller slides it.
RectTransform* Panel(const std::string& name, Component* canvas, const std::vector<std::string>& art,
                     std::function<void(int)> onClick, ItemRow& row, ScrollSelectItem*& icons) {
    auto* panel = ui::Box(name, canvas, {0.5f, 1}, {0, 0}, {1080, 420});
    panel->SetPivot({0.5f, 1});
    ui::AddImage(panel, "rect_white", true)->color = {1, 1, 1, 0.85f};
    row = BuildItemRow(panel, art, {0.5f, 0}, {0, 130}, 160, std::move(onClick));
    icons = panel->gameObject()->AddComponent<ScrollSelectItem>();
    for (size_t i = 0; i < art.size(); ++i) {
        icons->sprites.push_back(ArtCatalogue::Get(art[i]));
        icons->images.emplace_back(row.cells[i]->transform()->GetChild(0)->gameObject()->GetComponent<Image>());
    }
    return panel;
}

}  // namespace

GameObject* BuildBobaTea() {
    BuildScope build;

    // Toy object: the controller, the item offer and the two pickers, registered when made
    auto* root = GameObject::Create("BobaTea");
    root->AddComponent<RegisteredSingletonInit>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* cupPicker = root->AddComponent<ItemPicker>();
    cupPicker->settings = {BobaTeaController::kCupMode, "model_BOBATEA_CUPTEA", false, false, 1};
    cupPicker->beginOnStart = false;  // the controller hides the locks itself
    auto* toppingPicker = root->AddComponent<ItemPicker>();
    toppingPicker->settings = {BobaTeaController::kToppingMode, "model_BOBATEA_TOPPING", false, false, 1};
    toppingPicker->beginOnStart = false;
    auto* tea = root->AddComponent<BobaTeaController>();
    tea->cupPicker = cupPicker;
    tea->toppingPicker = toppingPicker;
    tea->waterSizeY = kFullY;
    tea->clipInitWater = AudioClip::Create("BobaTea_Pour", 1.5f, 300);
    tea->clipToppingInit = AudioClip::Create("BobaTea_Plop", 0.15f, 700);
    tea->clipComplete = AudioClip::Create("BobaTea_Done", 0.8f, 988);

    // Backdrop
    world::Picture("Backdrop", root->transform(), "rect_cream", {0, 0, 1}, {5.7f, 10.1f}, -10);
    world::Picture("Table", root->transform(), "rect_brown", {0, -3.2f, 0.8f}, {5.7f, 3.6f}, -9);

    // Cup: the glass, and its walls and lid, moved to their markers when the toy starts
    const float midY = (kCupBottom + kCupTop) / 2, height = kCupTop - kCupBottom;
    world::Picture("Glass", root->transform(), "rounded_white", {0, midY, 0.5f},
                   {2 * (kCupHalfWidth + kWall), height + 2 * kWall}, -5)
        ->color = {0.85f, 0.93f, 1, 1};
    world::Picture("Rim", root->transform(), "rect_white", {0, kCupTop + kWall / 2, 0},
                   {2 * kCupHalfWidth + 0.8f, 0.12f}, 6);
    struct WallAt {
        const char* name;
        Vector2 at, size;
    };
    // Thick outward, so a pressed stack of toppings can't be pushed through.
    const float s = kSolid;
    const WallAt walls[] = {{"WallLeft", {-kCupHalfWidth - s / 2, midY}, {s, height + 2 * s}},
                            {"WallRight", {kCupHalfWidth + s / 2, midY}, {s, height + 2 * s}},
                            {"WallBottom", {0, kCupBottom - s / 2}, {2 * kCupHalfWidth + 2 * s, s}},
                            {"Lid", {0, kCupTop + s / 2}, {2 * kCupHalfWidth + 2 * s, s}}};
    for (const WallAt& w : walls) {
        auto* marker = GameObject::Create(std::string("Pos") + w.name, root->transform());
        marker->transform()->localPosition = {w.at.x, w.at.y, 0};
        auto* wall = GameObject::Create(w.name, root->transform());
        wall->AddComponent<BoxCollider2D>()->SetSize(w.size);
        tea->posColliders.emplace_back(marker);
        tea->boxColliders.emplace_back(wall);
    }
    // A low dome off the drop line, so toppings roll aside instead of piling in one column
    auto* dome = GameObject::Create("Dome", root->transform());
    dome->transform()->localPosition = {-0.1f, kCupBottom - 0.3f, 0};
    dome->AddComponent<CircleCollider2D>()->SetRadius(0.6f);
    auto* mask = GameObject::Create("CupMask", root->transform());
    mask->transform()->localPosition = {0, midY, 0};
    mask->transform()->localScale = {2 * kCupHalfWidth, height, 1};
    mask->AddComponent<SpriteMask>()->sprite = ArtCatalogue::Get("rect_white_100");

    // Tea: the pivot (turned level by the tilt, drunk at the straw) and the tea body under
    // it, whose origin is the surface; cup styles change its two sprites
    for (size_t i = 0; i < kCups.size(); ++i)
        tea->bGBobaTeas.push_back({Tint("TeaSurface" + std::to_string(i), SpriteShape::Circle, kCups[i].surface),
                                   Tint("TeaBody" + std::to_string(i), SpriteShape::Rect, kCups[i].body)});
    auto* pivot = GameObject::Create("WaterRotate", root->transform());
    pivot->transform()->localPosition = {0, kPivotY, 0};
    pivot->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* water = pivot->AddComponent<WaterBobatea>();
    water->bobaTeaController = tea;
    water->speed = 0.8f;
    auto* slurp = pivot->AddComponent<AudioSource>();
    slurp->clip = AudioClip::Create("BobaTea_Drink", 0.6f, 180);
    slurp->loop = true;
    water->audioDrink = slurp;
    tea->waterRotate = pivot;
    auto* body = GameObject::Create("Water", pivot->transform());
    body->transform()->localPosition = {0, -1 - kPivotY, 0};
    auto* inWater = world::Picture("InWater", body->transform(), "rect_white", {0, -3, 0.2f}, {5, 6}, -3);
    auto* surface = world::Picture("Surface", body->transform(), "circle_white", {0, 0, 0.1f},
                                   {2 * kCupHalfWidth + 0.6f, 0.4f}, -2);
    for (auto* s : {inWater, surface}) s->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    tea->inWater = inWater;
    tea->waterSurface = surface;
    auto* volume = GameObject::Create("TeaVolume", body->transform());
    volume->transform()->localPosition = {0, -2.5f, 0};
    auto* volumeBox = volume->AddComponent<BoxCollider2D>();
    volumeBox->SetSize({2 * kCupHalfWidth + 1, 5});
    volumeBox->SetIsTrigger(true);

    // Straw: its tip (tag "Point") drinks; it follows a finger, held inside the cup
    auto* straw = GameObject::Create("Straw", root->transform());
    straw->tag = WaterBobatea::kStrawTipTag;
    straw->transform()->localPosition = {0.6f, kCupTop - 0.2f, 0};  // above the full tea
    straw->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* tip = straw->AddComponent<CircleCollider2D>();
    tip->SetRadius(0.15f);
    tip->SetIsTrigger(true);
    world::Picture("StrawBody", straw->transform(), "rect_pink", {0, 2.9f, 0}, {0.3f, 6}, 4);
    auto* follow = straw->AddComponent<FingerFollow2D>();
    follow->bounded = true;
    follow->boundsMin = {-kCupHalfWidth + 0.25f, kCupBottom + 0.05f};
    follow->boundsMax = {kCupHalfWidth - 0.25f, kCupTop - 0.2f};

    // Toppings: hidden templates, dropped in at the spawn point
    auto* spawn = GameObject::Create("PosSpawnTopping", root->transform());
    spawn->transform()->localPosition = {-0.4f, kCupTop - 0.5f, 0};
    tea->posSpawnTopping = spawn->transform();
    for (size_t i = 0; i < kToppings.size(); ++i) {
        const ToppingLook& look = kToppings[i];
        auto* topping = GameObject::Create("Topping" + std::to_string(i), root->transform());
        auto* tb = topping->AddComponent<Rigidbody2D>();
        tb->SetGravityScale(0);  // the tilt force is its gravity
        tb->SetDrag(3);
        tb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        topping->AddComponent<CircleCollider2D>()->SetRadius(look.radius);
        tb->SetMass(5);  // 50 N of tilt: about 1 g
        auto* tp = topping->AddComponent<ToppingBobatea>();
        tp->isRandom = look.looks.size() > 1;
        for (const std::string& art : look.looks)
            tp->tps.emplace_back(
                world::Picture(art, topping->transform(), art, {0, 0, 0}, {2 * look.radius, 2 * look.radius}, 1)
                    ->gameObject());
        topping->SetActive(false);
        tea->toppingPfs.emplace_back(topping);
    }

    // Canvas
    auto* canvas = ui::ToyCanvas("BobaTeaCanvas", root->transform());
    const Ref<BobaTeaController> ctrl(tea);

    // The two panels with their items; cup 0's lock is there but open
    std::vector<std::string> cupArt, toppingArt;
    for (const TeaLook& look : kCups) cupArt.push_back(look.icon);
    for (const ToppingLook& look : kToppings) toppingArt.push_back(look.icon);
    ItemRow cups, toppings;
    ScrollSelectItem* cupIcons = nullptr;
    ScrollSelectItem* toppingIcons = nullptr;
    tea->scrollCupTea = Panel(
        "ScrollCupTea", canvas, cupArt,
        [ctrl](int i) {
            if (ctrl) ctrl->InitCup(i);
        },
        cups, cupIcons);
    tea->scrollTopping = Panel(
        "ScrollTopping", canvas, toppingArt,
        [ctrl](int i) {
            if (ctrl) ctrl->InitTopPing(i);
        },
        toppings, toppingIcons);
    tea->iconCupTeaRewards = cups.locks;
    tea->iconToppingRewards = toppings.locks;
    cups.locks[0]->SetActive(false);

    // Panel buttons and the reset button
    TextButton("BtnCupTea", canvas, {0, 0}, {190, 200}, {300, 130}, "button_orange", "CUP")
        ->onClick.AddSceneListener([ctrl] {
            if (ctrl) ctrl->OnClickShowCupTea();
        });
    TextButton("BtnTopping", canvas, {1, 0}, {-190, 200}, {300, 130}, "button_purple", "TOPPING")
        ->onClick.AddSceneListener([ctrl] {
            if (ctrl) ctrl->OnClickShowTopping();
        });
    auto* reset = TextButton("BtnReset", canvas, {0.5f, 0}, {0, 420}, {380, 150}, "button_green", "REFILL");
    reset->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->InitGame();
    });
    reset->gameObject()->SetActive(false);
    tea->btnReset = reset->gameObject();

    // Cup-full notice template: its face (child 0) fades as it rises
    auto* notice = ui::Box("FullTopping", canvas, {0.5f, 0.5f}, {0, 300}, {700, 140});
    auto* face = ui::Box("Face", notice, {0.5f, 0.5f}, {0, 0}, {700, 140});
    face->gameObject()->AddComponent<CanvasGroup>();
    ui::AddImage(face, "rounded_black", false)->color = {0, 0, 0, 0.7f};
    ui::AddLabel(ui::Box("Text", face, {0.5f, 0.5f}, {0, 0}, {700, 140}), "The cup is full!", 60);
    notice->gameObject()->SetActive(false);
    tea->fullToppingPf = notice->gameObject();

    // Item offer: cups from its first list, toppings from its second
    BuildItemOfferPopup(offer, canvas, cupArt);
    for (const std::string& art : toppingArt) offer->iconModelsType2.push_back(ArtCatalogue::Get(art));

    return root;
}

}  // namespace game
