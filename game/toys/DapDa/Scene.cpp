/*
 * Builds the whole rock-breaking toy in code and returns its root object. The controller, camera
 * and spark are made first because each rock template stores pointers to all three. Rocks and
 * prizes are built as inactive templates and listed in the controller, which copies one of each
 * into play per round. The reset button closes the loop by asking the controller for another
 * round.
 */
#include "game/toys/DapDa/Scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/fx/CameraShake.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/DapDa/BreakStoneController.h"
#include "game/toys/DapDa/PieceOfRock.h"
#include "game/toys/DapDa/PlaneStoneDrop.h"
#include "game/toys/DapDa/StoneBreak.h"

namespace game {

using namespace engine;

namespace {

constexpr float kFloorTop = -1.2f;
// Distance from the centre to each wall's inner face, so the room is 4.4 wide and deep.
constexpr float kHalfRoom = 2.2f;  // walls left, right, front and back
const Vector3 kRockAt{0, 0.6f, 0};
constexpr int kIgnoreRaycast = 2;  // pieces let the tap through to the core

// The look of one rock template; cell also sets the spacing of the pieces and the radius of the
// tap collider.
struct RockLook {
    float cell;  // size of one piece
    Color color;
};
const std::vector<RockLook> kRocks = {{0.6f, {0.52f, 0.5f, 0.48f, 1}}, {0.55f, {0.55f, 0.42f, 0.3f, 1}}};

// Expects an object that already has a MeshRenderer, as the primitives made here do, and gives it
// a material of its own.
void Paint(GameObject* go, const Color& color, const char* shader = "Standard") {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(shader, color));
}

// A rough chunk: a box whose corners are pushed in and out a little.
std::shared_ptr<Mesh> Chunk(float size, int seed) {
    auto mesh = PrimitiveMeshes::Box(kOne3 * size);
    std::vector<Vector3> vertices = mesh->vertices;
    for (Vector3& v : vertices) {
        // The offset depends only on position and seed, so vertices that share a corner move
        // together and the box's faces do not come apart. k lies between -1 and 1, which scales
        // each corner by 0.88 to 1.12. A different seed gives each piece a different shape.
        const float k = std::sin(v.x * 17.3f + v.y * 11.1f + v.z * 7.7f + static_cast<float>(seed) * 1.3f);
        v *= 1 + 0.12f * k;
    }
    mesh->SetVertices(std::move(vertices));
    // The normals still belong to the straight box until they are rebuilt from the moved corners.
    mesh->RecalculateNormals();
    return mesh;
}

// Only a collider, with no mesh to draw. The tag is what PieceOfRock looks for when a falling
// piece touches it.
GameObject* Wall(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
    auto* wall = GameObject::Create(name, parent);
    wall->tag = PieceOfRock::kWallTag;
    wall->layer = kIgnoreRaycast;  // unseen, and not in the way of a tap
    wall->transform()->localPosition = at;
    wall->AddComponent<BoxCollider>()->size = size;
    return wall;
}

// A rock template: its core collider takes the taps, 26 pieces around it hide the prize.
GameObject* Rock(const std::string& name, Transform* parent, const RockLook& look, BreakStoneController* ctrl,
                 Camera* cam, ParticleSystem* spark) {
    auto* rock = GameObject::Create(name, parent);
    rock->transform()->localPosition = kRockAt;
    // For a cell of 0.6 the radius is 0.96, just past the outer faces of the middle pieces at
    // about 0.9. Since the pieces ignore rays, this sphere alone decides whether a tap hits the
    // rock.
    rock->AddComponent<SphereCollider>()->radius = look.cell * 1.6f;
    auto* stone = rock->AddComponent<StoneBreak>();
    stone->breakStoneController = ctrl;
    stone->cam = cam;
    stone->particellaTransformSystem = spark;
    int k = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                // The centre of the 3 x 3 x 3 grid stays empty as the hollow for the prize, which
                // leaves 27 - 1 = 26 pieces.
                if (x == 0 && y == 0 && z == 0) continue;
                auto* piece = CreatePrimitive(PrimitiveType::Cube, "Piece" + std::to_string(k), rock->transform());
                piece->layer = kIgnoreRaycast;
                // Grid steps become offsets from the rock's centre: (-1, 0, 1) with a cell of 0.6
                // lands at (-0.6, 0, 0.6).
                piece->transform()->localPosition = Vector3(x, y, z) * look.cell;
                // Slightly under a full cell, to leave thin cracks. The piece number serves as the
                // seed.
                auto mesh = Chunk(look.cell * 0.98f, k);
                piece->GetComponent<MeshFilter>()->SetMesh(mesh);
                // (k * 7) % 5 runs through 0, 2, 4, 1, 3, so neighbouring numbers differ in
                // brightness. Piece 0 gets 0.85, piece 1 gets 0.925 and piece 2 gets the full
                // colour.
                const float shade = 0.85f + 0.15f * static_cast<float>((k * 7) % 5) / 4;
                Paint(piece, {look.color.r * shade, look.color.g * shade, look.color.b * shade, 1});
                auto* collider = piece->AddComponent<MeshCollider>();
                collider->convex = true;
                collider->SetMesh(*mesh);
                // Pushed-out corners can reach into the next cell; as triggers, overlapping pieces
                // do not shove each other apart. PieceOfRock clears the flag on contact with a
                // wall or the floor.
                collider->isTrigger = true;
                auto* body = piece->AddComponent<Rigidbody>();
                // Without this the pieces would drop as soon as the rock is activated, before any
                // tap.
                body->useGravity = false;
                body->mass = 0.3f;
                body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
                piece->AddComponent<PieceOfRock>();
                stone->rigidBodys.emplace_back(body);
                ++k;
            }
    // Equals the number of entries in rigidBodys, 26 here; change the two together.
    stone->length = k;
    // The template itself stays hidden; InitRock activates the copy it makes.
    rock->SetActive(false);
    return rock;
}

// A one-shot effect that waits for Play and then releases count particles at once. The size and
// speed given are upper bounds: the spark's speed of 4 yields 2 to 4, and its size of 0.12 yields
// 0.072 to 0.12.
ParticleSystem* Burst(const std::string& name, Transform* parent, const Vector3& at, int count, float size, float speed,
                      const MinMaxGradient& colors, float gravity) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.duration = 0.5f;
    fx->main.startLifetime = MinMaxCurve(0.4f, 1.2f);
    fx->main.startSpeed = MinMaxCurve(speed * 0.5f, speed);
    fx->main.startSize = MinMaxCurve(size * 0.6f, size);
    fx->main.startColor = colors;
    fx->main.gravityModifier = gravity;
    // Particles already in flight stay on their own paths if the emitter is moved for the next
    // burst.
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->emission.rateOverTime = 0;
    fx->emission.SetBursts({ParticleSystem::Burst(0, count)});
    fx->shape.shapeType = ParticleSystemShapeType::Sphere;
    fx->shape.radius = 0.1f;
    return fx;
}

}  // namespace

GameObject* BuildDapDa() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("DAPDA");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* ctrl = root->AddComponent<BreakStoneController>();
    ctrl->tapStoneClip = {AudioClip::Create("RockKnock1", 0.08f, 180), AudioClip::Create("RockKnock2", 0.08f, 220)};
    ctrl->winClip = AudioClip::Create("RockWin", 0.6f, 880);

    // Camera: in front of the rock, a little above; it shakes on every knock
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = {0, 1.6f, -9};
    // Looks down by about 9 degrees, from a height of 1.6 to 0.2 over a distance of 9.
    camObject->transform()->LookAt(Vector3(0, 0.2f, 0));
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 40;
    cam->backgroundColor = {0.55f, 0.75f, 0.9f, 1};
    camObject->AddComponent<CameraShake>();

    // Ground: the floor and the walls around it, all "Wall", so pieces settle in the room
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube, "Floor", root->transform());
    floor->tag = PieceOfRock::kWallTag;
    // The cube is 1 high, so its centre sits half a unit under the intended top: -1.7 puts the
    // surface at -1.2.
    floor->transform()->localPosition = {0, kFloorTop - 0.5f, 0};
    floor->transform()->localScale = {2 * kHalfRoom, 1, 2 * kHalfRoom};
    floor->AddComponent<BoxCollider>();
    floor->AddComponent<PlaneStoneDrop>()->dropStoneClip = AudioClip::Create("RockDrop", 0.1f, 120);
    Paint(floor, {0.45f, 0.6f, 0.3f, 1});
    // Half the 0.5 thickness is added to kHalfRoom, so the inner face lies exactly at the floor's
    // edge. A height of 6 around 1.5 spans -1.5 to 4.5, starting below the floor's surface so no
    // gap is left for pieces.
    Wall("WallLeft", root->transform(), {-kHalfRoom - 0.25f, 1.5f, 0}, {0.5f, 6, 2 * kHalfRoom});
    Wall("WallRight", root->transform(), {kHalfRoom + 0.25f, 1.5f, 0}, {0.5f, 6, 2 * kHalfRoom});
    Wall("WallBack", root->transform(), {0, 1.5f, kHalfRoom + 0.25f}, {2 * kHalfRoom, 6, 0.5f});
    Wall("WallFront", root->transform(), {0, 1.5f, -kHalfRoom - 0.25f}, {2 * kHalfRoom, 6, 0.5f});

    // Spark where the finger hits, confetti at completion
    ParticleSystem* spark = Burst("Spark", root->transform(), kRockAt, 24, 0.12f, 4,
                                  MinMaxGradient({1, 0.9f, 0.3f, 1}, {1, 0.6f, 0.1f, 1}), 0.3f);
    const MinMaxGradient confetti({0.95f, 0.2f, 0.4f, 1}, {0.2f, 0.6f, 1, 1});
    ctrl->paperFxs = {Burst("ConfettiLeft", root->transform(), {-1.4f, 2.2f, -2}, 80, 0.14f, 5, confetti, 0.6f),
                      Burst("ConfettiRight", root->transform(), {1.4f, 2.2f, -2}, 80, 0.14f, 5, confetti, 0.6f)};

    // Rocks: hidden templates, one copied into play each turn
    for (size_t i = 0; i < kRocks.size(); ++i)
        ctrl->rockPfs.emplace_back(Rock("Rock" + std::to_string(i), root->transform(), kRocks[i], ctrl, cam, spark));

    // Prizes: hidden templates, one inside each rock
    const std::vector<std::pair<PrimitiveType, Color>> prizes = {{PrimitiveType::Sphere, {1, 0.8f, 0.1f, 1}},
                                                                 {PrimitiveType::Cube, {0.85f, 0.1f, 0.25f, 1}},
                                                                 {PrimitiveType::Capsule, {0.1f, 0.75f, 0.4f, 1}}};
    for (size_t i = 0; i < prizes.size(); ++i) {
        GameObject* prize = CreatePrimitive(prizes[i].first, "Prize" + std::to_string(i), root->transform());
        prize->transform()->localPosition = kRockAt;
        // About the size of the one empty cell in the middle of a rock; a much larger prize would
        // show through the pieces.
        prize->transform()->localScale = kOne3 * 0.6f;
        // The tilt survives into play, since InitRock resets only the copy's position. It also
        // leans the z axis the prize later spins about.
        prize->transform()->localRotation = Euler(20, 35, 15);
        Paint(prize, prizes[i].second);
        prize->SetActive(false);
        ctrl->items.emplace_back(prize);
    }

    // Show point: the prize comes close to the camera
    auto* show = GameObject::Create("PosShow", root->transform());
    // Halfway between the camera at z = -9 and the rock at z = 0, in front of the front wall.
    show->transform()->localPosition = {0, 1.3f, -4.5f};
    ctrl->posShow = show->transform();

    // Canvas
    Canvas* canvas = ui::ToyCanvas("DapDaCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Reset button: shown once the rock is broken
    auto* resetRect = ui::Box("BtnReset", canvas, {0.5f, 0}, {0, 260}, {420, 140});
    auto* reset = resetRect->gameObject()->AddComponent<Button>();
    reset->targetGraphic = ui::AddImage(resetRect, "button_green", true);
    ui::AddLabel(ui::Box("Label", resetRect, {0.5f, 0.5f}, {0, 0}, {420, 140}), "NEW ROCK", 56);
    Ref<BreakStoneController> self(ctrl);
    // Passing false marks this as a later round, so InitRock also runs the popup check that the
    // first rock skips. The captured Ref is tested before use, in case the controller is gone.
    reset->onClick.AddSceneListener([self] {
        if (self) self->InitRock(false);
    });
    // Hidden from the start; from then on Complete shows it and InitRock hides it again.
    resetRect->gameObject()->SetActive(false);
    ctrl->btnReset = reset;

    return root;
}

}  // namespace game
