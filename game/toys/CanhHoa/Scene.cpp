/*
 * Builds the toy and returns its root: the controller and dragger, a box of static walls, two
 * flowers and the relax gauge. BuildFlower makes a flower with its manager and sixteen petals,
 * wiring each petal to the manager and adding it to the manager's list. The second flower is
 * switched off once it is complete, which matches the controller's starting index of 0.
 */
#include "game/toys/CanhHoa/Scene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/LayerCollisions.h"
#include "game/toolkit/MultiDragRigidbody2D.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/CanhHoa/Flower.h"
#include "game/toys/CanhHoa/FlowerManager.h"
#include "game/toys/CanhHoa/PetalManager.h"

namespace game {

using namespace engine;

namespace {

constexpr int kPetalLayer = 13;  // petals pass through each other, so the flower can hold them overlapped
constexpr Vector2 kHead{0, 1.2f};
constexpr Vector2 kPetalArt{1.3f, 3.6f};  // drawn at the petal scale 0.4
// A petal is 3.6 * 0.4 = 1.44 long, so it reaches from 0.23 to 1.67 from the head's centre, and
// the heart, 0.45 in radius, covers the inner ends.
constexpr float kPetalReach = 0.95f;      // head centre to petal centre
// Half the backdrop's width of 5.7, so the side walls' inner faces lie on its edges.
constexpr float kHalfWidth = 2.85f;
constexpr float kFloorY = -4.3f;

struct Look {
    const char* petals[2];
    const char* heart;
};
const std::array<Look, 2> kLooks = {
    {{{"rounded_pink", "rounded_magenta"}, "circle_yellow"}, {{"rounded_white", "rounded_sky"}, "circle_orange"}}};

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

// Without art the wall is just an unseen collider. Its body is static, so petals striking it don't
// move it.
void AddWall(const std::string& name, Transform* parent, Vector2 centre, Vector2 size, const std::string& art = "") {
    auto* wall = GameObject::Create(name, parent);
    wall->transform()->localPosition = {centre.x, centre.y, 0};
    if (!art.empty()) AddPicture(wall, art, size, -4);
    wall->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    wall->AddComponent<BoxCollider2D>()->SetSize(size);
}

GameObject* BuildFlower(int which, Transform* parent, const std::shared_ptr<AudioClip>& tear) {
    const Look& look = kLooks[static_cast<size_t>(which)];
    auto* flower = GameObject::Create("Flower" + std::to_string(which), parent);
    auto* manager = flower->AddComponent<FlowerManager>();
    manager->sound = tear;
    auto* stem = GameObject::Create("Stem", flower->transform());
    // Centred between floor and head: the middle is at -1.55 and the length is 5.5, so the stem
    // runs from -4.3 to 1.2.
    stem->transform()->localPosition = {0, (kHead.y + kFloorY) / 2, 0};
    AddPicture(stem, "rect_green", {0.22f, kHead.y - kFloorY}, -3);
    auto* heart = GameObject::Create("Heart", flower->transform());
    heart->transform()->localPosition = {kHead.x, kHead.y, 0};
    AddPicture(heart, look.heart, {0.9f, 0.9f}, 3);
    auto* container = GameObject::Create("Petals", flower->transform());
    manager->containerPetali = container;
    for (int i = 0; i < Flower::kPetalsPerFlower; ++i) {
        // Steps of 22.5 degrees, counter-clockwise from the top. For i = 4 the angle is 90, which
        // puts the petal at (-0.95, 1.2), left of the head, and the same turn points its long side
        // outwards.
        const float angle = 360.f / Flower::kPetalsPerFlower * static_cast<float>(i);
        const float a = angle * Mathf::Deg2Rad;
        auto* petal = GameObject::Create("Petal" + std::to_string(i), container->transform());
        petal->layer = kPetalLayer;
        petal->transform()->localPosition = {kHead.x - std::sin(a) * kPetalReach, kHead.y + std::cos(a) * kPetalReach,
                                             0};
        petal->transform()->SetLocalEulerAngles({0, 0, angle});
        petal->transform()->localScale = {FlowerManager::kPetalScale, FlowerManager::kPetalScale,
                                          FlowerManager::kPetalScale};
        // Colour and order alternate together, so neighbours differ in both; the orders 1 and 2
        // lie under the heart's 3.
        AddPicture(petal, look.petals[i % 2], kPetalArt, 1 + i % 2);
        auto* body = petal->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);  // on the flower until torn
        body->SetMass(0.2f);
        body->SetAngularDrag(1);
        body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        auto* box = petal->AddComponent<BoxCollider2D>();
        // The size is in local units and shrinks with the petal's scale, to 0.52 by 1.44 at full
        // growth.
        box->SetSize(kPetalArt);
        auto* leaf = petal->AddComponent<PetalManager>();
        // Must equal the petal's place in the manager's list, as it indexes visible there.
        leaf->indice = i;
        leaf->flowerManager = manager;
        // Non-zero, as PetalManager takes a gravity scale of zero to mean still attached.
        leaf->gravita = 0.6f;
        leaf->col = box;
        leaf->rigid = body;
        manager->petal.emplace_back(petal);
    }
    return flower;
}

}  // namespace

GameObject* BuildCanhHoa() {
    BuildScope build;
    // Toy object: the flowers' controller, the petal dragger, the relax gauge, registered when it is made
    auto* root = GameObject::Create("CanhHoa");
    // The layer is paired with itself, so petals ignore one another but still meet the walls.
    root->AddComponent<LayerCollisions>()->Ignore2D(kPetalLayer, kPetalLayer);
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* drag = root->AddComponent<MultiDragRigidbody2D>();
    drag->layerMask = kPetalLayer;
    auto* controller = root->AddComponent<Flower>();
    controller->multiDragRigidbody = drag;

    // Backdrop, the ground the torn petals land on, and walls that keep them in view
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_sky", {5.7f, 10.1f}, -10);
    // The box is 1 high and centred half a unit below kFloorY, so its top face is the floor. The
    // extra 2 in width carries it under both side walls and leaves no gap at the corners.
    AddWall("Ground", root->transform(), {0, kFloorY - 0.5f}, {2 * kHalfWidth + 2, 1}, "rect_green");
    AddWall("Left", root->transform(), {-kHalfWidth - 0.5f, 0}, {1, 20});
    AddWall("Right", root->transform(), {kHalfWidth + 0.5f, 0}, {1, 20});
    // The lower face is at 5, close to the backdrop's top edge of 5.05, so a petal flung upwards
    // stays in view.
    AddWall("Top", root->transform(), {0, 5.5f}, {2 * kHalfWidth + 2, 1});

    // Flowers: the first on show, the second waiting
    const auto tear = AudioClip::Create("CanhHoa_Tear", 0.2f, 700);
    for (int which = 0; which < 2; ++which) {
        GameObject* flower = BuildFlower(which, root->transform(), tear);
        // Added in build order, since Flower shows entry 0 first.
        controller->flowers.emplace_back(flower);
        if (which > 0) flower->SetActive(false);
    }

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("CanhHoaCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
