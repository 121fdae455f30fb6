/*
 * Builds the salt shaker toy and returns its root: a backdrop, a plate with invisible walls, the
 * shaker, one hidden grain template per style, and the canvas. The SaltShaker component ties them
 * together: it copies a template while the phone shakes, and the physics bodies and colliders set
 * up here do the rest. Style i must stay the same entry in the sprites, grain templates, item
 * buttons and locks, because the id from a button indexes them all. The picker waits for the
 * shaker to begin it, so the lists can be filled in afterwards.
 */
#include "game/toys/GIAVI/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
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
#include "game/toys/GIAVI/SaltShaker.h"

namespace game {

using namespace engine;

namespace {

// Half the visible width: 5.625 against the backdrop's height of 10 is a 9:16 portrait screen.
constexpr float kHalfWidth = 2.8125f;
constexpr float kPlateY = -2.8f;
constexpr float kGrain = 0.09f;

struct Style {
    std::string shaker;  // the shaker picture, also the item icon
    std::string grain;
};
// The row number is the item id, and row 0 also supplies the picture the shaker starts with.
const std::vector<Style> kStyles = {{"rounded_silver_130x220", "circle_white"},
                                    {"rounded_pink_130x220", "circle_pink"},
                                    {"rounded_black_130x220", "circle_gray"}};

// A collider with no renderer and no rigid body: grains stop on it, but nothing is drawn.
void Solid(const std::string& name, Transform* parent, Vector2 centre, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = {centre.x, centre.y, 0};
    go->AddComponent<BoxCollider2D>()->SetSize(size);
}

}  // namespace

GameObject* BuildGIAVI() {
    BuildScope build;

    // Toy object: relax gauge, item offer and picker, registered when made
    auto* root = GameObject::Create("GIAVI");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_GIAVI";
    picker->settings.frameChildIndex = 0;
    picker->beginOnStart = false;  // the shaker begins it once its handler is set

    // Backdrop
    world::Picture("Backdrop", root->transform(), "rect_sky", {0, 0, 1}, {2 * kHalfWidth, 10}, -10);

    // Plate and side walls: the grains land and stay on screen for their two seconds
    world::Picture("Plate", root->transform(), "rounded_cream", {0, kPlateY, 0.2f}, {4.4f, 0.3f}, -2);
    auto* walls = GameObject::Create("Walls", root->transform());
    Solid("Plate", walls->transform(), {0, kPlateY}, {4.4f, 0.3f});
    // The centre is half a wall's width beyond the edge, so the inner side lies exactly at x =
    // -2.8125 and the grains stay in view.
    Solid("Left", walls->transform(), {-kHalfWidth - 0.5f, 0}, {1, 12});
    Solid("Right", walls->transform(), {kHalfWidth + 0.5f, 0}, {1, 12});
    // Its top is at y = -5, the bottom of the backdrop, and its width of 7.625 reaches the outer
    // sides of both walls, closing the corners.
    Solid("Floor", walls->transform(), {0, -5.5f}, {2 * kHalfWidth + 2, 1});

    // Shaker: held mouth down over the plate; the grains leave near (0, -0.2)
    auto* shakerObject = GameObject::Create("Shaker", root->transform());
    auto* shaker = shakerObject->AddComponent<SaltShaker>();
    shaker->picker = picker;
    shaker->sound = AudioClip::Create("GIAVI_Shake", 0.15f, 2400);
    auto* body = world::Picture("Picture", shakerObject->transform(), kStyles[0].shaker, {0, 1.2f, 0}, {1.3f, 2.2f}, 2);
    shaker->salt = body->gameObject();
    world::Picture("Cap", shakerObject->transform(), "rounded_gray", {0, 0.05f, 0}, {1.1f, 0.35f}, 3);
    // Holes at x = -0.25, 0 and 0.25. Sorting order 4 puts them over the cap at 3 and the picture
    // at 2, while grains at 1 come out from behind.
    for (int h = -1; h <= 1; ++h)
        world::Picture("Hole", shakerObject->transform(), "circle_black",
                       {0.25f * static_cast<float>(h), 0.05f, -0.01f}, {0.1f, 0.1f}, 4);
    // Pushed in kStyles order, because Earn looks the picture up by item id.
    for (const Style& style : kStyles) shaker->sprites.push_back(ArtCatalogue::Get(style.shaker));

    // Grains: one hidden falling template per item
    for (size_t i = 0; i < kStyles.size(); ++i) {
        auto* grain = GameObject::Create("Grain" + std::to_string(i), root->transform());
        auto* dot = grain->AddComponent<SpriteRenderer>();
        dot->sprite = ArtCatalogue::Get(kStyles[i].grain);
        dot->drawMode = SpriteDrawMode::Sliced;
        // The collider's radius below is half of this size, so the grain touches the plate where
        // its drawn edge is.
        dot->size = {kGrain, kGrain};
        dot->sortingOrder = 1;
        auto* rb = grain->AddComponent<Rigidbody2D>();
        rb->SetMass(0.01f);
        grain->AddComponent<CircleCollider2D>()->SetRadius(kGrain / 2);
        // An inactive template neither falls nor shows; SpawnGrain activates its copies.
        grain->SetActive(false);
        shaker->salts.emplace_back(grain);
    }

    // Canvas
    auto* canvas = ui::ToyCanvas("GIAVICanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Hint: hidden at the first shake
    auto* hint = ui::AddLabel(ui::Box("IconTut", canvas, {0.5f, 0.5f}, {0, -150}, {800, 120}), "Shake the phone!", 60);
    hint->fontStyle = UIText::FontStyle::Bold;
    shaker->iconTut = hint->gameObject();

    // Item buttons: one shaker style each; the frame is moved to child 0
    std::vector<std::string> art;
    for (const Style& style : kStyles) art.push_back(style.shaker);
    // The button callbacks hold this handle and test it before calling the shaker.
    Ref<SaltShaker> ctrl(shaker);
    ItemRow row = BuildItemRow(canvas, art, {0.5f, 0}, {0, 220}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitSalt(i);
    });
    for (auto& cell : row.cells) {
        // Moves the second child to the front, to match the picker's frameChildIndex of 0; without
        // it the picker would treat another child as the frame.
        cell->transform()->GetChild(1)->SetAsFirstSibling();
        shaker->items.push_back(cell);
    }
    // Given to the shaker alone; its Start copies the list to the picker just before beginning it.
    shaker->iconRewards = row.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
