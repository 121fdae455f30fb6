/*
 * Builds the pond's object tree in code and returns its root. The finger component is added first
 * and gets its target only once the fish exists; likewise the ripple template and its holder are
 * made before the fish's CreatoreOnde that refers to them. During play the finger moves the fish,
 * the fish's body pushes the pads, and its path triggers the ripples. Positions are relative to
 * each object's parent.
 */
#include "game/toys/LaSen/Scene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/LaSen/CreatoreOnde.h"
#include "game/toys/LaSen/Lotus.h"
#include "game/toys/LaSen/Move.h"
#include "game/toys/LaSen/Onda.h"
#include "game/toys/LaSen/RiflessoAcqua.h"
#include "game/toys/LaSen/TrascinaOggetto.h"

namespace game {

using namespace engine;

namespace {

// One pad is built for each entry, at this place relative to the root.
const std::array<Vector2, 7> kPads = {
    {{-1.5f, 2.4f}, {0.9f, 2.9f}, {1.6f, 0.9f}, {-0.7f, 0.5f}, {-1.7f, -1.5f}, {1.0f, -1.3f}, {-0.1f, -3.2f}}};
// On screen a pad is therefore between 1.7 * 0.45 = 0.765 and 1.7 * 0.7 = 1.19 units wide.
constexpr float kPadArt = 1.7f;  // drawn at the pad's scale 0.45..0.7
constexpr float kFishSize = 0.55f;
constexpr int kRipplePictures = 6;

// Sliced mode makes the renderer use the given size instead of the sprite's own. The renderer is
// returned so that a caller can tint it.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

// The ripple's pictures: one ring, larger in each.
std::vector<std::shared_ptr<Sprite>> RipplePictures() {
    std::vector<std::shared_ptr<Sprite>> out;
    const auto ring = ArtCatalogue::Get("ring_white");
    for (int k = 0; k < kRipplePictures; ++k) {
        // Each step works on its own copy, because changing pixelsPerUnit on the catalogue's ring
        // would resize it for its other users too.
        auto picture = std::make_shared<Sprite>(*ring);
        // Sizes run from 0.4 at k = 0 to 0.4 + 0.35 * 5 = 2.15 at the last picture.
        const float size = 0.4f + 0.35f * static_cast<float>(k);
        // Fewer pixels per unit draw the same art larger: a ring 100 pixels wide gets 250 per unit
        // for a width of 0.4.
        picture->pixelsPerUnit = picture->rect.width / size;
        out.push_back(picture);
    }
    return out;
}

}  // namespace

GameObject* BuildLaSen() {
    BuildScope build;

    // Toy object: the finger's object, the relax gauge, registered when it is made
    auto* root = GameObject::Create("LaSen");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* finger = root->AddComponent<TrascinaOggetto>();  // moves the fish before it drops its ripples

    // Water, the light sliding over it, and reeds swaying at the banks
    auto* water = GameObject::Create("Water", root->transform());
    water->transform()->localPosition = {0, 0, 1};
    // Sorting orders set the layers from back to front: water -10, light -8, ripples -5, leaf 0,
    // notch 1, flower 2, fish 3, reeds 4.
    AddPicture(water, "rect_teal", {5.7f, 10.1f}, -10);
    auto* light = GameObject::Create("Riflesso", root->transform());
    light->transform()->localPosition = {-2.2f, 3.2f, 0};
    // The tilt lines the long side up with its path: from (-2.2, 3.2) to (2.4, -3.4) is 4.6 across
    // and 6.6 down, about 35 degrees off the vertical.
    light->transform()->SetLocalEulerAngles({0, 0, 35});
    AddPicture(light, "rounded_white", {0.5f, 6}, -8)->color = {1, 1, 1, 0.12f};
    auto* riflesso = light->AddComponent<RiflessoAcqua>();
    riflesso->posFinale = {2.4f, -3.4f, 0};
    riflesso->velocita = 7;
    for (int side = 0; side < 2; ++side) {
        auto* reed = GameObject::Create(side ? "ReedRight" : "ReedLeft", root->transform());
        reed->transform()->localPosition = {side ? 2.55f : -2.55f, side ? -4.2f : 0.4f, 0};
        AddPicture(reed, "rounded_green", {0.5f, 1.6f}, 4);
        reed->AddComponent<Move>()->velocita = {0.06f, 0.03f, 0};
    }

    // Ripples: the template the pool copies, and the pool's holder
    auto* ripples = GameObject::Create("Ripples", root->transform());
    auto* template_ = GameObject::Create("Onda", root->transform());
    auto* ring = template_->AddComponent<SpriteRenderer>();
    ring->sortingOrder = -5;
    ring->color = {1, 1, 1, 0.6f};
    auto* onda = template_->AddComponent<Onda>();
    // Six pictures at 0.08 s each make a ripple last about 0.48 s.
    onda->velocita = 0.08f;
    onda->sprites = RipplePictures();
    onda->spriteRenderer = ring;
    ring->sprite = onda->sprites[0];
    // The template stays hidden, as it serves as the source for copies and not as a ripple itself.
    template_->SetActive(false);

    // Lotus pads: floating bodies that drift to rest after a bump
    const std::vector<Color> padColours = {{0.3f, 0.7f, 0.3f, 1}, {0.4f, 0.8f, 0.35f, 1}, {0.25f, 0.6f, 0.35f, 1}};
    const std::vector<Color> flowerColours = {{1, 0.6f, 0.8f, 1}, {1, 1, 1, 1}, {1, 0.45f, 0.6f, 1}};
    const auto bump = AudioClip::Create("LaSen_Bump", 0.15f, 420);
    for (size_t i = 0; i < kPads.size(); ++i) {
        auto* pad = GameObject::Create("Lotus" + std::to_string(i), root->transform());
        pad->transform()->localPosition = {kPads[i].x, kPads[i].y, 0};
        auto* leaf = AddPicture(pad, "circle_white", {kPadArt, kPadArt}, 0);
        // Notch and flower are children of the pad, so they grow and turn with it.
        auto* notch = GameObject::Create("Notch", pad->transform());
        notch->transform()->localPosition = {0, kPadArt * 0.32f, 0};
        AddPicture(notch, "triangle_teal", {0.35f, kPadArt * 0.4f}, 1)->color = {0.2f, 0.55f, 0.55f, 1};
        auto* flower = GameObject::Create("Fiore", pad->transform());
        auto* bloom = AddPicture(flower, "star_white", {kPadArt * 0.55f, kPadArt * 0.55f}, 2);
        auto* body = pad->AddComponent<Rigidbody2D>();
        // Seen from above, the pond has no downward pull; with gravity on, the pads would slide
        // out of view.
        body->SetGravityScale(0);
        body->SetDrag(1.2f);
        body->SetAngularDrag(1.5f);
        body->SetMass(0.5f);
        body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
        // Half the drawn width puts the collision edge on the leaf's rim.
        pad->AddComponent<CircleCollider2D>()->SetRadius(kPadArt / 2);
        auto* lotus = pad->AddComponent<Lotus>();
        lotus->coloriNinfea = padColours;
        lotus->coloriFiore = flowerColours;
        lotus->fiore = flower;
        lotus->spriteFoglia = leaf;
        lotus->spriteFiore = bloom;
        lotus->suonoCollisione = bump;
    }

    // The fish under the finger: a kinematic body that pushes the pads and leaves ripples
    auto* fish = GameObject::Create("Fish", root->transform());
    fish->transform()->localPosition = {0, -1.8f, 0};
    AddPicture(fish, "circle_orange", {kFishSize, kFishSize * 0.8f}, 3);
    auto* fishBody = fish->AddComponent<Rigidbody2D>();
    // Being kinematic, the fish pushes pads without being pushed back, and TrascinaOggetto moves
    // it with MovePosition, which gives the bumps their speed.
    fishBody->SetBodyType(RigidbodyType2D::Kinematic);
    fishBody->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    // The circle follows the fish's length: its radius of 0.275 reaches 0.055 beyond the picture
    // above and below, which is only 0.44 high.
    fish->AddComponent<CircleCollider2D>()->SetRadius(kFishSize / 2);
    auto* maker = fish->AddComponent<CreatoreOnde>();
    maker->distanzaOnde = 0.6f;
    maker->numeroPool = 6;
    maker->prefabOnda = template_;
    maker->parent = ripples->transform();
    // The finger's own audioclip is left unset, so dragging plays nothing itself and the water
    // sounds come with the ripples.
    maker->suoniAcqua = {AudioClip::Create("LaSen_Water0", 0.3f, 300), AudioClip::Create("LaSen_Water1", 0.3f, 340)};
    finger->oggetto = fish->transform();
    // Replaces the depth that the camera conversion returns, keeping a directly placed object in
    // the pond's plane.
    finger->z = 0;
    finger->vibrazione = 1;

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("LaSenCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
