/*
 * Builds the darts toy in code and returns its root, with the camera, wall, board, aim markers,
 * dart, gauge and score label below it. The Darts component is made early because BoardMesh reads
 * its ring radii, and later steps hand it the objects it works with, such as the markers, the dart
 * and its trail. The board is painted by the same angles and radii that Darts scores by, so a
 * change to the scoring sectors needs the matching change here.
 */
#include "game/toys/PhiTieu/Scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/PhiTieu/Darts.h"

namespace game {

using namespace engine;

namespace {

// The dart's layer and the touch ray's mask are both made from this number, so the ray that starts
// a throw tests the dart's layer alone.
constexpr int kDartLayer = 8;
constexpr float kBoardY = 1;
constexpr float kBorder = 2.45f;
const Vector3 kDartRest{0, 0.35f, -8};

// Sector values counter-clockwise from the right of the bull (standard board, seen from the front).
constexpr int kRing[20] = {6, 13, 4, 18, 1, 20, 5, 12, 9, 14, 11, 8, 16, 7, 19, 3, 17, 2, 15, 10};

void Paint(GameObject* go, const Color& color, const char* shader = "Unlit") {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(shader, color));
}

// The board face in the plane z = 0 of its object, facing -z: 20 sectors, the treble and
// double rings, the bulls and a border, coloured per vertex.
std::shared_ptr<Mesh> BoardMesh(const Darts& d) {
    const Color black{0.08f, 0.08f, 0.08f, 1}, cream{0.95f, 0.9f, 0.75f, 1}, red{0.85f, 0.1f, 0.1f, 1},
        green{0.05f, 0.55f, 0.25f, 1}, border{0.15f, 0.12f, 0.1f, 1};
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int> triangles;
    auto band = [&](float r0, float r1, float a0, float a1, const Color& c) {
        constexpr int steps = 4;
        for (int i = 0; i < steps; ++i) {
            const float u0 = (a0 + (a1 - a0) * static_cast<float>(i) / steps) * Mathf::Deg2Rad;
            const float u1 = (a0 + (a1 - a0) * static_cast<float>(i + 1) / steps) * Mathf::Deg2Rad;
            // Quads share no vertices, so a colour stops sharply at its edge instead of blending
            // into the next band. Seven bands over 20 sectors with 4 quads apiece make 560 quads
            // and 2240 vertices.
            const int base = static_cast<int>(vertices.size());
            vertices.push_back({r0 * std::cos(u0), r0 * std::sin(u0), 0});
            vertices.push_back({r1 * std::cos(u0), r1 * std::sin(u0), 0});
            vertices.push_back({r1 * std::cos(u1), r1 * std::sin(u1), 0});
            vertices.push_back({r0 * std::cos(u1), r0 * std::sin(u1), 0});
            colors.insert(colors.end(), 4, c);
            // Wound to face the camera at -z.
            triangles.insert(triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    };
    for (int k = 0; k < 20; ++k) {
        // Angles here start at the right of the bull and the scoring table's at the left, so one
        // is 180 minus the other. Sector k = 5 runs from 80 to 98 here, which is 100 down to 82
        // there: the 20.
        const float a0 = -10 + 18 * static_cast<float>(k), a1 = a0 + 18;  // as the scoring table has them
        const bool dark = k % 2 == 0;
        // The seven bands meet edge to edge from 0 to kBorder and take their inner radii from the
        // Darts object, so the drawn rings lie where ScoreFor changes its answer. The radii are
        // read once, at build time; a later change to them would not repaint the board.
        band(d.dis2, d.dis3, a0, a1, dark ? black : cream);
        band(d.dis3, d.dis4, a0, a1, dark ? red : green);
        band(d.dis4, d.dis5, a0, a1, dark ? black : cream);
        band(d.dis5, d.dis6, a0, a1, dark ? red : green);
        band(d.dis6, kBorder, a0, a1, border);
        band(d.dis1, d.dis2, a0, a1, green);
        band(0, d.dis1, a0, a1, red);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Dartboard";
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    return mesh;
}

GameObject* Part(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at,
                 const Vector3& scale, const Color& color, const Vector3& euler = {0, 0, 0}) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = scale;
    go->transform()->localRotation = Euler(euler);
    Paint(go, color, "Standard");
    return go;
}

Transform* Marker(const std::string& name, Transform* parent, const Vector3& at) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    return go->transform();
}

}  // namespace

GameObject* BuildPhiTieu() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("PHITIEU");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* darts = root->AddComponent<Darts>();
    // Used as the flight time in seconds for aims up to a height of 2.17.
    darts->velocity = 0.45f;
    darts->layerMask = 1 << kDartLayer;
    // Overshoots the change in height by 12 percent at 55 percent of the flight, then settles on
    // the aim. From the rest height 0.35 to an aim at 1 the dart passes through 0.35 + 0.65 * 1.12
    // = 1.078.
    darts->curveY = AnimationCurve({{0, 0}, {0.55f, 1.12f}, {1, 1}});
    darts->clap = AudioClip::Create("DartClap", 0.5f, 990);
    darts->launch = AudioClip::Create("DartLaunch", 0.15f, 300);
    darts->stranded = AudioClip::Create("DartHit", 0.1f, 150);

    // Camera: at negative z, looking along +z at the board
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = {0, kBoardY, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 55;
    cam->backgroundColor = {0.3f, 0.22f, 0.16f, 1};
    darts->teleCamera = cam;

    // Wall behind the board
    Part(PrimitiveType::Quad, "Wall", root->transform(), {0, kBoardY, -0.3f}, {14, 20, 1}, {0.62f, 0.48f, 0.34f, 1});

    // Board: centred on x = 0, its face at z = -0.47; the bull marks the scoring centre,
    // the four extents the aim
    auto* board = GameObject::Create("Board", root->transform());
    // The board is moved but not scaled, since the mesh radii, the markers and the dis values have
    // to share one unit.
    board->transform()->localPosition = {0, kBoardY, Darts::kBoardZ};
    board->AddComponent<MeshFilter>()->SetMesh(BoardMesh(*darts));
    board->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit", Color::White()));
    // Sits at the board's own z, so the distance that Hit takes is measured in the plane of the
    // face.
    darts->posCenter = Marker("Bull", board->transform(), {0, 0, 0});
    darts->center = darts->posCenter;
    // The extents lie just outside the double ring's edge at 2.03, so a flick at full range
    // misses: an aim 2.1 from the centre on either axis scores 0.
    darts->left = Marker("Left", board->transform(), {-2.1f, 0, 0});
    darts->right = Marker("Right", board->transform(), {2.1f, 0, 0});
    darts->top = Marker("Top", board->transform(), {0, 2.1f, 0});
    darts->down = Marker("Down", board->transform(), {0, -2.1f, 0});
    for (int k = 0; k < 20; ++k) {
        // Sector k spans -10 + 18k to 8 + 18k degrees, so its middle is 18k - 1. The 20, at k = 5,
        // stands at 89 degrees, just right of straight up.
        const float a = (static_cast<float>(k) * 18 - 1) * Mathf::Deg2Rad;
        auto* number = GameObject::Create("Number" + std::to_string(kRing[k]), board->transform());
        // Radius 2.24 is the middle of the border band, which runs from 2.03 to 2.45. The small
        // negative z puts the text in front of the face as the camera sees it.
        number->transform()->localPosition = {2.24f * std::cos(a), 2.24f * std::sin(a), -0.01f};
        auto* text = number->AddComponent<TextMesh>();
        text->text = std::to_string(kRing[k]);
        text->fontSize = 40;
        text->characterSize = 0.035f;
        text->color = {1, 1, 1, 1};
        text->anchor = TextAnchor::MiddleCenter;
        text->alignment = TextAlignment::Center;
    }

    // Aim marker: moved onto the board before each flight
    darts->target = Marker("Target", root->transform(), {0, kBoardY, Darts::kBoardZ});

    // Dart: its object sits at the tip and points along +z; a box round it takes the touch
    auto* dart = GameObject::Create("Dart", root->transform());
    // The touch box below is on this same object, so the layer has to be set here and not on the
    // child parts.
    dart->layer = kDartLayer;
    // Darts::Start records this pose, and ResetDart puts the dart back into it after a throw.
    dart->transform()->localPosition = kDartRest;
    dart->transform()->localRotation = Euler(-25, 0, 0);
    // The turn of 90 degrees about x lays the cylinder's long y axis along the dart's z.
    Part(PrimitiveType::Cylinder, "Shaft", dart->transform(), {0, 0, -0.3f}, {0.05f, 0.25f, 0.05f},
         {0.75f, 0.75f, 0.8f, 1}, {90, 0, 0});
    Part(PrimitiveType::Sphere, "Tip", dart->transform(), {0, 0, -0.04f}, {0.03f, 0.03f, 0.1f}, {0.3f, 0.3f, 0.35f, 1});
    Part(PrimitiveType::Cube, "FlightA", dart->transform(), {0, 0, -0.5f}, {0.2f, 0.01f, 0.14f},
         {0.1f, 0.5f, 0.95f, 1});
    Part(PrimitiveType::Cube, "FlightB", dart->transform(), {0, 0, -0.5f}, {0.01f, 0.2f, 0.14f},
         {0.1f, 0.5f, 0.95f, 1});
    auto* grip = dart->AddComponent<BoxCollider>();
    // Along z the box runs from -0.65 to 0.05, from behind the flights to just past the tip. It is
    // much wider than the 0.05 shaft, so a touch need not be exact.
    grip->center = {0, 0, -0.3f};
    grip->size = {0.35f, 0.35f, 0.7f};
    auto* trail = dart->AddComponent<TrailRenderer>();
    // Off until Throw turns it on, so the dart draws no streak while it rests in the hand.
    trail->emitting = false;
    trail->time = 0.25f;
    trail->startWidth = 0.05f;
    trail->endWidth = 0;
    trail->startColor = {1, 1, 1, 0.8f};
    trail->endColor = {1, 1, 1, 0};
    darts->darts = dart;
    darts->trail = trail;

    // Feather: the bright flights shown while the dart sticks in the board
    GameObject* feather = Part(PrimitiveType::Sphere, "Feather", dart->transform(), {0, 0, -0.55f}, {0.3f, 0.3f, 0.06f},
                               {1, 0.85f, 0.1f, 1});
    // As a child of the dart it travels along; Hit shows it and ResetDart hides it again.
    feather->SetActive(false);
    darts->feather = feather;

    // Canvas
    Canvas* canvas = ui::ToyCanvas("PhiTieuCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Points of the last throw
    auto* points = ui::AddLabel(ui::Box("Score", canvas, {0.5f, 1}, {0, -400}, {600, 160}), "0", 120);
    darts->txtScore = points;

    return root;
}

}  // namespace game
