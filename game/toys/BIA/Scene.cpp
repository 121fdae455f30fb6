#include "game/toys/BIA/Scene.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Touchable.h"
#include "game/toys/BIA/BallBIA.h"
#include "game/toys/BIA/Billiard.h"
#include "game/toys/BIA/TableView.h"

namespace game {

using namespace engine;

namespace {

// The table faces the shell's camera (it looks along +z): the cloth's face is the plane
// z 0 and the balls roll in front of it, held in that plane, with no gravity.
constexpr int kTableLayer = 8;
constexpr float kBallRadius = 0.2f;
constexpr float kBallZ = -0.25f;   // ball centres, just off the cloth
constexpr float kHalfWidth = 2.2f;   // playing area, x
constexpr float kHalfLength = 4.2f;  // playing area, y (the long side runs up the screen)
constexpr float kCushion = 0.3f;
constexpr float kTouchSpan = 40;     // the touch area's side, well past any screen's edge
const Vector3 kCueSpot{0, -2.2f, kBallZ};
const Vector3 kFootSpot{0, 1.8f, kBallZ};

using ui::Box;

void Paint(GameObject* go, const Color& color) {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit", color));
}

// A solid block of the table (cloth or cushion).
GameObject* Block(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                  const Color& color) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = size;
    go->AddComponent<BoxCollider>();
    Paint(go, color);
    return go;
}

// A trigger zone tagged "Hole".
GameObject* Hole(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = BallBIA::kHoleTag;
    go->transform()->localPosition = at;
    auto* zone = go->AddComponent<BoxCollider>();
    zone->size = size;
    zone->isTrigger = true;
    return go;
}

// A ball body: light, slowed by the cloth, kept in the table's plane, swept so a fast
// shot can't pass a cushion.
Rigidbody* BallBody(GameObject* go) {
    go->transform()->localScale = kOne3 * (2 * kBallRadius);
    go->AddComponent<SphereCollider>()->radius = 0.5f;  // scaled with the ball
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = 0.17f;
    body->drag = 0.6f;
    body->angularDrag = 0.8f;
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FreezePositionZ;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    return body;
}

// A flat marker mesh lying along +z of its parent, from 0 to length.
void Marker(const std::string& name, Transform* parent, float width, float length, const Color& color) {
    GameObject* mesh = CreatePrimitive(PrimitiveType::Cube, name, parent);
    mesh->transform()->localPosition = {0, 0, length / 2};
    mesh->transform()->localScale = {width, 0.01f, length};  // thin along the table's up
    Paint(mesh, color);
}

TextMesh* Label(const std::string& name, Transform* parent, const Vector3& at, const std::string& text, int size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* label = go->AddComponent<TextMesh>();
    label->text = text;
    label->fontSize = size;
    label->characterSize = 0.03f;
    label->anchor = TextAnchor::MiddleCenter;
    label->alignment = TextAlignment::Center;
    return label;
}

}  // namespace

GameObject* BuildBIA() {
    BuildScope build;

    // Toy object: the relax gauge is registered when it is made
    auto* root = GameObject::Create("BIA");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    root->AddComponent<TableView>();

    // Table: the cloth carries the Touchable and the controller. Its touch area reaches far
    // past the cloth (behind the balls' plane, so nothing rolls on it): a pull may end
    // anywhere on the screen and still shoot.
    const Vector3 tableSize{2 * (kHalfWidth + kCushion), 2 * (kHalfLength + kCushion), 1};
    GameObject* table = Block("Table", root->transform(), {0, 0, 0.5f}, tableSize, {0.05f, 0.45f, 0.2f, 1});
    table->layer = kTableLayer;
    table->GetComponent<BoxCollider>()->size = {kTouchSpan / tableSize.x, kTouchSpan / tableSize.y, 1};
    auto* touch = table->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::World;
    touch->layerMask = 1 << kTableLayer;
    auto* billiard = table->AddComponent<Billiard>();
    billiard->tableUp = kBack;
    Ref<Billiard> ctrl(billiard);
    touch->onPress.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->OnPress(t);
    });
    touch->onKeep.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->OnKeep(t);
    });
    touch->onRelease.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->Lancia(t);
    });

    // Cushions
    const Color wood{0.45f, 0.25f, 0.1f, 1};
    const float side = 2 * (kHalfLength + kCushion);
    Block("CushionLeft", root->transform(), {-kHalfWidth - kCushion / 2, 0, kBallZ}, {kCushion, side, 1}, wood);
    Block("CushionRight", root->transform(), {kHalfWidth + kCushion / 2, 0, kBallZ}, {kCushion, side, 1}, wood);
    Block("CushionTop", root->transform(), {0, kHalfLength + kCushion / 2, kBallZ}, {2 * kHalfWidth, kCushion, 1},
          wood);
    Block("CushionBottom", root->transform(), {0, -kHalfLength - kCushion / 2, kBallZ},
          {2 * kHalfWidth, kCushion, 1}, wood);

    // Pockets: four corners and two sides, each a "Hole" zone with a dark disc on the cloth
    auto* pockets = GameObject::Create("Pockets", root->transform());
    int n = 0;
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 0.f, 1.f}) {
            const bool middle = y == 0;
            const Vector3 at{x * (kHalfWidth - (middle ? 0.1f : 0.2f)), y * (kHalfLength - 0.2f), kBallZ};
            GameObject* hole = Hole("Hole" + std::to_string(n++), pockets->transform(), at,
                                    middle ? Vector3(0.3f, 0.6f, 1) : Vector3(0.5f, 0.5f, 1));
            GameObject* disc = CreatePrimitive(PrimitiveType::Cylinder, "Disc", hole->transform());
            disc->transform()->localPosition = {0, 0, -kBallZ - 0.01f};
            disc->transform()->localRotation = Euler(90, 0, 0);
            disc->transform()->localScale = {0.55f, 0.005f, 0.55f};
            Paint(disc, Color::Black());
        }

    // Cue ball: tagged, with its trail, the pull-back arrow and the shot marker
    auto* cueSpot = GameObject::Create("BallCulbe", root->transform());
    cueSpot->transform()->localPosition = kCueSpot;
    GameObject* cue = CreatePrimitive(PrimitiveType::Sphere, "CueBall", root->transform());
    cue->tag = BallBIA::kCueTag;
    cue->transform()->localPosition = kCueSpot;
    Paint(cue, Color::White());
    Rigidbody* cueBody = BallBody(cue);
    auto* trail = cue->AddComponent<TrailRenderer>();
    trail->time = 0.4f;
    trail->startWidth = 2 * kBallRadius;
    trail->endWidth = 0;
    trail->startColor = {1, 1, 1, 0.6f};
    trail->endColor = {1, 1, 1, 0};
    auto* cueBall = cue->AddComponent<BallBIA>();
    cueBall->ballCulbe = cueBody;
    cueBall->spawer = cueSpot->transform();
    auto* arrow = GameObject::Create("Arrow", cue->transform());
    Marker("ArrowMesh", arrow->transform(), 0.12f, 0.3f, {1, 0.8f, 0.2f, 1});
    arrow->SetActive(false);
    auto* trajectory = GameObject::Create("Trajectory", cue->transform());
    Marker("TrajectoryMesh", trajectory->transform(), 0.04f, 3, {1, 1, 1, 0.5f});
    trajectory->SetActive(false);

    // Rack template: 15 balls in a triangle at the foot spot, apex towards the cue ball
    auto* rack = GameObject::Create("BallPrefab", root->transform());
    const Color colours[] = {{1, 0.85f, 0, 1},   {0, 0.3f, 0.9f, 1}, {0.9f, 0.1f, 0.1f, 1}, {0.4f, 0.1f, 0.6f, 1},
                             {1, 0.5f, 0, 1},    {0, 0.5f, 0.2f, 1}, {0.5f, 0.1f, 0.1f, 1}, {0.05f, 0.05f, 0.05f, 1}};
    const float gap = 2 * kBallRadius + 0.01f;
    int k = 0;
    for (int row = 0; row < 5; ++row)
        for (int i = 0; i <= row; ++i, ++k) {
            GameObject* b = CreatePrimitive(PrimitiveType::Sphere, "Ball" + std::to_string(k + 1), rack->transform());
            b->transform()->localPosition =
                kFootSpot + Vector3((static_cast<float>(i) - static_cast<float>(row) / 2) * gap,
                                    static_cast<float>(row) * gap * 0.866f, 0);
            Paint(b, colours[k % 8]);
            BallBody(b);
            auto* ballBia = b->AddComponent<BallBIA>();
            ballBia->ballCulbe = cueBody;
            ballBia->spawer = cueSpot->transform();
        }
    rack->SetActive(false);
    auto* spawn = GameObject::Create("Spawn", root->transform());

    // Shot hint, hidden while a shot rolls (no collider: a zone would reset the cue ball)
    TextMesh* hint = Label("Trigger", root->transform(), {0, -3.4f, -0.05f}, "Pull back from the ball and let go", 30);

    // Score: the balls pocketed in this rack
    TextMesh* point = Label("ShowPoint", root->transform(), {kHalfWidth, kHalfLength + 0.55f, -0.05f}, "0", 60);

    billiard->ball = cueBody;
    billiard->trailRenderer = trail;
    billiard->arrow = arrow->transform();
    billiard->trajectory = trajectory->transform();
    billiard->trigger = hint->gameObject();
    billiard->ballPrefab = rack;
    billiard->spawn = spawn->transform();
    billiard->ballCulbe = cueSpot->transform();
    billiard->showPoint = point;
    billiard->clipBall = AudioClip::Create("BallHit", 0.08f, 1200);

    // Canvas: the relax gauge, below the table
    Canvas* canvas = ui::ToyCanvas("BIACanvas", root->transform());
    BuildRelaxGaugeUi(relax, Box("Relax", canvas, {0.5f, 0}, {40, 50}, {700, 50}), 80);

    // Button feedback and canvas fitting
    AddInterfaceFeedback(root);

    return root;
}

}  // namespace game
