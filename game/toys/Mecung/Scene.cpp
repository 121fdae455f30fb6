#include "game/toys/Mecung/Scene.h"

#include <algorithm>
#include <string>
#include <utility>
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
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/InputAcceleration.h"
#include "game/toolkit/LayerCollisions.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/Mecung/MazeCollider.h"
#include "game/toys/Mecung/MazeMap.h"

namespace game {

using namespace engine;

namespace {

// The maze is 5 x 8 units in its own frame; the halves meet at its y 0.
constexpr float kHalfW = 2.5f;
constexpr float kHalfH = 4;
constexpr float kWall = 0.2f;
constexpr float kBallRadius = 0.22f;
constexpr int kBallLayer = 21;
constexpr int kGoalLayer = 22;
constexpr Vector3 kStart{-2, 3.5f, 0};
constexpr Vector3 kGoal{2, -3.5f, 0};

// A wall from (x0, y0) to (x1, y1), drawn and solid.
void Wall(Transform* parent, float x0, float y0, float x1, float y1) {
    auto* go = GameObject::Create("Wall", parent);
    go->transform()->localPosition = {(x0 + x1) / 2, (y0 + y1) / 2, 0};
    const Vector2 size{std::max(x1 - x0, kWall), std::max(y1 - y0, kWall)};
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get("rect_brown");
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = 1;
    go->AddComponent<BoxCollider2D>()->SetSize(size);
}

// A half: horizontal walls across it, each with its gap, and short vertical stubs that
// never close a corridor (every layout of one upper and one lower half has a way through).
struct Row {
    float y;
    std::vector<std::pair<float, float>> solid;  // x spans of wall
};
struct Half {
    std::vector<Row> rows;
    std::vector<std::pair<float, std::pair<float, float>>> stubs;  // x, y span
};
const std::vector<Half> kUpper = {
    {{{2.7f, {{-2.5f, 1.4f}}}, {1.3f, {{-1.4f, 2.5f}}}}, {{0.f, {1.4f, 2.0f}}}},
    {{{2.7f, {{-1.4f, 2.5f}}}, {1.3f, {{-2.5f, 1.4f}}}}, {{-0.8f, {2.7f, 4.f}}}},
    {{{2.7f, {{-2.5f, -0.5f}, {0.5f, 2.5f}}}, {1.3f, {{-1.5f, 1.5f}}}}, {{1.5f, {0.f, 1.3f}}}},
};
const std::vector<Half> kLower = {
    {{{-1.3f, {{-2.5f, 1.4f}}}, {-2.7f, {{-1.4f, 2.5f}}}}, {{0.5f, {-2.6f, -2.0f}}}},
    {{{-1.3f, {{-1.4f, 2.5f}}}, {-2.7f, {{-2.5f, 1.4f}}}}, {{-0.5f, {-1.2f, -0.3f}}}},
    {{{-1.3f, {{-2.5f, -0.5f}, {0.5f, 2.5f}}}, {-2.7f, {{-2.5f, 0.8f}}}}, {{1.6f, {-4.f, -2.7f}}}},
};

GameObject* BuildHalf(const std::string& name, Transform* parent, const Half& half) {
    auto* go = GameObject::Create(name, parent);
    for (const Row& row : half.rows)
        for (auto [x0, x1] : row.solid) Wall(go->transform(), x0, row.y - kWall / 2, x1, row.y + kWall / 2);
    for (auto& [x, span] : half.stubs) Wall(go->transform(), x - kWall / 2, span.first, x + kWall / 2, span.second);
    return go;
}

}  // namespace

GameObject* BuildMecung() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("MECUNG");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* map = root->AddComponent<MazeMap>();

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    auto* back = backdrop->AddComponent<SpriteRenderer>();
    back->sprite = ArtCatalogue::Get("rect_teal");
    back->drawMode = SpriteDrawMode::Sliced;
    back->size = {5.625f, 10};
    back->sortingOrder = -10;
    // Maze: lowered and shrunk a little to clear the relax gauge
    auto* maze = GameObject::Create("Maze", root->transform());
    maze->transform()->localPosition = {0, -0.75f, 0};
    maze->transform()->localScale = {0.9f, 0.9f, 1};

    auto* floor = GameObject::Create("Floor", maze->transform());
    floor->transform()->localPosition = {0, 0, 0.5f};
    auto* floorSprite = floor->AddComponent<SpriteRenderer>();
    floorSprite->sprite = ArtCatalogue::Get("rect_cream");
    floorSprite->drawMode = SpriteDrawMode::Sliced;
    floorSprite->size = {2 * kHalfW, 2 * kHalfH};
    floorSprite->sortingOrder = -5;

    // Outer wall: closed all round, so no kick throws the ball out
    auto* outer = GameObject::Create("OuterWall", maze->transform());
    Wall(outer->transform(), -kHalfW - kWall, -kHalfH - kWall, kHalfW + kWall, -kHalfH);
    Wall(outer->transform(), -kHalfW - kWall, kHalfH, kHalfW + kWall, kHalfH + kWall);
    Wall(outer->transform(), -kHalfW - kWall, -kHalfH, -kHalfW, kHalfH);
    Wall(outer->transform(), kHalfW, -kHalfH, kHalfW + kWall, kHalfH);

    // Halves: as many lower as upper
    for (size_t i = 0; i < kUpper.size(); ++i)
        map->pezziSopra.push_back(BuildHalf("Upper" + std::to_string(i), maze->transform(), kUpper[i]));
    for (size_t i = 0; i < kLower.size(); ++i)
        map->pezziSotto.push_back(BuildHalf("Lower" + std::to_string(i), maze->transform(), kLower[i]));

    // Start point
    auto* start = GameObject::Create("Start", maze->transform());
    start->transform()->localPosition = kStart;
    map->partenzaPallina = start->transform();

    // Ball: a rolling body that gravity ignores (the tilt pushes it), continuous against thin walls
    auto* ball = GameObject::Create("Ball", maze->transform());
    ball->layer = kBallLayer;
    ball->transform()->localPosition = kStart;
    auto* ballSprite = ball->AddComponent<SpriteRenderer>();
    ballSprite->sprite = ArtCatalogue::Get("circle_red");
    ballSprite->drawMode = SpriteDrawMode::Sliced;
    ballSprite->size = {2 * kBallRadius, 2 * kBallRadius};
    ballSprite->sortingOrder = 3;
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetMass(10);
    body->SetGravityScale(0);
    body->SetDrag(1);
    body->SetAngularDrag(1);
    body->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto* ballShape = ball->AddComponent<CircleCollider2D>();
    ballShape->SetRadius(kBallRadius);
    ballShape->SetBounciness(0.2f);
    map->pallina = ball;

    // Tilt: 70 force per g moves the 10 kg ball at up to 7 units/s²; a shake kicks it at 2 units/s
    auto* tilt = root->AddComponent<InputAcceleration>();
    tilt->palle = {ball};
    tilt->potenzaShake = 20;

    // Goal: a trigger that meets only the ball's layer
    auto* goal = GameObject::Create("Goal", maze->transform());
    goal->layer = kGoalLayer;
    goal->transform()->localPosition = kGoal;
    auto* goalSprite = goal->AddComponent<SpriteRenderer>();
    goalSprite->sprite = ArtCatalogue::Get("star_gold");
    goalSprite->drawMode = SpriteDrawMode::Sliced;
    goalSprite->size = {0.6f, 0.6f};
    goalSprite->sortingOrder = 2;
    auto* goalShape = goal->AddComponent<CircleCollider2D>();
    goalShape->SetRadius(0.25f);
    goalShape->SetIsTrigger(true);
    auto* switches = root->AddComponent<LayerCollisions>();
    for (int layer = 0; layer < 32; ++layer) switches->Ignore2D(kGoalLayer, layer, layer != kBallLayer);
    auto* trigger = goal->AddComponent<MazeCollider>();
    trigger->labirinto = map;
    trigger->suonoVittoria = AudioClip::Create("Mecung_Victory", 0.6f, 880);

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("MecungCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
