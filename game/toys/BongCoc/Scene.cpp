/*
 * Builds the ball-in-cup toy in code and returns its root: a closed box, a cup with two trigger
 * zones, the ball, the score text and the gauge. The scoring zone carries the CupManager, which
 * moves the cup between the places and puts the ball back at its start marker. The wider zone is
 * tagged for the ball's Rumore3D, which ticks the gauge while inside it. The manager is wired near
 * the end because it refers to the cup, ball, score and places built before it.
 */
#include "game/toys/BongCoc/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/BongCoc/CupManager.h"
#include "game/toys/BongCoc/GravitySetting.h"
#include "game/toys/BongCoc/Rumore3D.h"

namespace game {

using namespace engine;

namespace {

// The box stands in the shell camera's view plane: the ball rattles in x and y between
// a back wall and an unseen front wall, both close, so a shake can't lose it.
constexpr float kHalfWidth = 2.4f;
// Floor, ceiling and the half sizes give the inner faces; the slabs lie outside them, centred half
// of kWall further out.
constexpr float kFloor = -3.2f;
constexpr float kCeiling = 3.0f;
// The box is 1.0 deep and the ball 0.6 across, so it has 0.4 of play in z and cannot slip past the
// cup in front or behind.
constexpr float kHalfDepth = 0.5f;
constexpr float kWall = 0.3f;
constexpr float kBallRadius = 0.3f;
const Vector3 kBallStart{0, 2.2f, 0};
// The y is the floor itself, because the cup's origin is at its base. The cup reaches 0.65 to each
// side, so at x = 1.5 its edge is at 2.15, inside the wall at 2.4.
const std::vector<Vector3> kCupPlaces = {{-1.5f, kFloor, 0}, {1.5f, kFloor, 0}, {-0.9f, kFloor, 0}};

// Needs an object that already has a MeshRenderer, such as a primitive; an empty object would give
// a null here.
void Paint(GameObject* go, const Color& color, const char* shader = "Unlit") {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(shader, color));
}

// The size goes in as local scale, which sizes mesh and collider together. A child would be
// stretched by it, so the cup's parts hang under a plain unscaled object instead of under one
// another.
GameObject* Block(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                  const Color& color) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = size;
    go->AddComponent<BoxCollider>();
    Paint(go, color);
    return go;
}

// An unseen trigger: it reports the ball without stopping it. The size goes on the collider and
// the scale is left alone.
BoxCollider* Zone(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* zone = go->AddComponent<BoxCollider>();
    zone->size = size;
    zone->isTrigger = true;
    return zone;
}

}  // namespace

GameObject* BuildBongCoc() {
    BuildScope build;

    // Toy object: stronger gravity while it runs; the relax gauge, registered when made
    auto* root = GameObject::Create("BONGCOC");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    root->AddComponent<GravitySetting>();

    // Box: closed on every side (the front wall has no mesh, so it hides nothing)
    const Color wood{0.55f, 0.35f, 0.2f, 1};
    // With these limits the height is 3.0 + 3.2 = 6.2 and the middle is at y = -0.1, not 0.
    const float height = kCeiling - kFloor;
    const float midY = (kCeiling + kFloor) / 2;
    Block("Back", root->transform(), {0, midY, kHalfDepth + kWall / 2},
          {2 * kHalfWidth + 2 * kWall, height + 2 * kWall, kWall}, {0.93f, 0.88f, 0.78f, 1});
    Block("Floor", root->transform(), {0, kFloor - kWall / 2, 0}, {2 * kHalfWidth + 2 * kWall, kWall, 2 * kHalfDepth},
          wood);
    Block("Ceiling", root->transform(), {0, kCeiling + kWall / 2, 0},
          {2 * kHalfWidth + 2 * kWall, kWall, 2 * kHalfDepth}, wood);
    // The sides are just as tall as the opening, since floor and ceiling extend a wall's thickness
    // past them and cover the corners.
    Block("Left", root->transform(), {-kHalfWidth - kWall / 2, midY, 0}, {kWall, height, 2 * kHalfDepth}, wood);
    Block("Right", root->transform(), {kHalfWidth + kWall / 2, midY, 0}, {kWall, height, 2 * kHalfDepth}, wood);
    auto* front = GameObject::Create("Front", root->transform());
    front->transform()->localPosition = {0, midY, -kHalfDepth - kWall / 2};
    front->AddComponent<BoxCollider>()->size = {2 * kHalfWidth + 2 * kWall, height + 2 * kWall, kWall};

    // Cup places, visited in order
    auto* places = GameObject::Create("Places", root->transform());
    // The places hang under the root rather than the cup, so moving the cup does not move its own
    // targets.
    std::vector<Ref<Transform>> placeList;
    for (size_t i = 0; i < kCupPlaces.size(); ++i) {
        auto* place = GameObject::Create("Place" + std::to_string(i), places->transform());
        place->transform()->localPosition = kCupPlaces[i];
        placeList.emplace_back(place->transform());
    }

    // Cup: a bottom and two sides across the box's depth, its scoring zone inside
    auto* cup = GameObject::Create("Cup", root->transform());
    // Must match the manager's starting index of 0, so that the first move goes to a different
    // place.
    cup->transform()->localPosition = kCupPlaces[0];
    const Color cupColor{0.2f, 0.55f, 0.85f, 1};
    // Spans y from 0 to 0.12, so the cup rests on the floor. The parts fill the whole depth of the
    // box, whose back and front walls serve as the cup's missing sides.
    Block("CupBottom", cup->transform(), {0, 0.06f, 0}, {1.3f, 0.12f, 2 * kHalfDepth}, cupColor);
    Block("CupLeft", cup->transform(), {-0.6f, 0.45f, 0}, {0.1f, 0.9f, 2 * kHalfDepth}, cupColor);
    Block("CupRight", cup->transform(), {0.6f, 0.45f, 0}, {0.1f, 0.9f, 2 * kHalfDepth}, cupColor);
    // Covers heights 0.15 to 0.55 in a cup 0.9 tall, so the ball must sink 0.35 below the rim to
    // score; touching the rim is not enough. Its width of 1.0 stays within the 1.1 between the
    // sides.
    BoxCollider* cupZone = Zone("CupZone", cup->transform(), {0, 0.35f, 0}, {1.0f, 0.4f, 2 * kHalfDepth - 0.1f});
    // Reaches 1.3 to each side of the cup and up to 1.8, so contacts near the cup count for the
    // gauge too. As a child of the cup it moves along with it.
    Zone("PointZone", cup->transform(), {0, 0.9f, 0}, {2.6f, 1.8f, 2 * kHalfDepth})->gameObject()->tag =
        Rumore3D::kPointTag;

    // Ball: tagged, swept so a hard kick can't pass a wall
    auto* start = GameObject::Create("BallStart", root->transform());
    // A separate marker, because the ball's own transform changes in play and could not serve as
    // the restart point.
    start->transform()->localPosition = kBallStart;
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere, "Ball", root->transform());
    ball->tag = CupManager::kBallTag;
    ball->transform()->localPosition = kBallStart;
    // The scale is a diameter: 2 * 0.3 = 0.6.
    ball->transform()->localScale = kOne3 * (2 * kBallRadius);
    Paint(ball, {0.9f, 0.15f, 0.15f, 1}, "Standard");
    auto* ballCollider = ball->AddComponent<SphereCollider>();
    ballCollider->material.bounciness = 0.4f;
    auto* body = ball->AddComponent<Rigidbody>();
    body->mass = 1;
    body->drag = 0.1f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    auto* rumore = ball->AddComponent<Rumore3D>();
    rumore->suoni = {AudioClip::Create("CupClick1", 0.06f, 900), AudioClip::Create("CupClick2", 0.06f, 1100)};
    rumore->sogliaRumore = 0.5f;

    // Score
    auto* scoreObject = GameObject::Create("Score", root->transform());
    scoreObject->transform()->localPosition = {0, 3.9f, 0};
    auto* score = scoreObject->AddComponent<TextMesh>();
    score->text = "0";
    score->fontSize = 80;
    score->characterSize = 0.06f;
    score->anchor = TextAnchor::MiddleCenter;
    score->alignment = TextAlignment::Center;

    // Cup manager on the scoring zone
    auto* manager = cupZone->gameObject()->AddComponent<CupManager>();
    manager->scritta = score;
    manager->suonoVittoria = AudioClip::Create("CupVictory", 0.5f, 660);
    manager->posizioni = placeList;
    manager->bicchiere = cup->transform();
    manager->pallina = ball->transform();
    manager->posPallinaIniziale = start->transform();
    // An impulse of 4 on a mass of 1 changes the ball's speed by 4 units per second.
    manager->potenzaShake = 4;

    // Canvas: the relax gauge at the bottom
    Canvas* canvas = ui::ToyCanvas("BongCocCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 0}, {40, 60}, {700, 50}), 80);

    return root;
}

}  // namespace game
