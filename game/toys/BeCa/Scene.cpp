/*
 * Builds the whole aquarium in code under one root and wires each part into the Aquarium component
 * as it is made. The water and fish meshes carry their motion in blend shape 0, whose weight
 * Aquarium::Waves drives. The glass and the food box sit on separate layers that match the
 * component's two ray masks, which is how a touch tells them apart. Some steps depend on earlier
 * ones: the materials must exist before the fish, and the sprinkle before its box.
 */
#include "game/toys/BeCa/Scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/BeCa/Aquarium.h"

namespace game {

using namespace engine;

namespace {

// Seen through the shell's orthographic camera: 5.6 x 10 units around the origin.
constexpr int kGlassLayer = 8;
constexpr int kFoodLayer = 9;
constexpr float kTankTop = 1.4f, kTankBottom = -3.9f, kTankWidth = 5.4f;
// A fish at the limit has its nose at 2.2 + 0.55 * 0.9 = 2.695, just inside the tank's half width
// of 2.7.
constexpr float kLimitX = 2.2f;
// At the lowest point of its shake the box's bottom edge is at 1.6 + 0.37 - 0.35 = 1.62. The glass
// ends at 1.4, so the two touch areas never overlap.
constexpr float kSprinkleY = 1.6f;

// Two triangles sharing the bl-tr diagonal, both clockwise with x right and y up. FishMesh winds
// the same way, matching the normals towards -z.
void Quad(std::vector<int>& tris, int bl, int tl, int tr, int br) {
    tris.insert(tris.end(), {bl, tl, tr, bl, tr, br});
}

// The water's surface: a strip whose blend shape 0 raises its top edge into waves.
std::shared_ptr<Mesh> SurfaceMesh() {
    constexpr int kColumns = 24;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "WaterSurface";
    std::vector<Vector3> v;
    std::vector<Vector3> waves;
    std::vector<int> tris;
    // Runs to kColumns inclusive: 24 quads need 25 pairs of vertices.
    for (int c = 0; c <= kColumns; ++c) {
        const float x = -kTankWidth / 2 + kTankWidth * c / kColumns;
        v.push_back({x, -0.15f, 0});
        v.push_back({x, 0.1f, 0});
        waves.push_back({0, 0, 0});
        // Only the top vertex moves, by 0.12 at most. It stays between -0.02 and 0.22, above the
        // bottom edge at -0.15, so the strip never folds over.
        waves.push_back({0, 0.12f * std::sin(x * 4), 0});
        // Column c owns vertices 2c (bottom) and 2c + 1 (top), so c = 1 joins 0, 1, 3 and 2.
        // Column 0 has nothing to its left to join.
        if (c > 0) Quad(tris, 2 * c - 2, 2 * c - 1, 2 * c + 1, 2 * c);
    }
    mesh->SetVertices(v);
    mesh->SetNormals(std::vector<Vector3>(v.size(), Vector3(0, 0, -1)));
    mesh->SetTriangles(tris);
    // Needs one offset per vertex, in vertex order, which is why the still bottom vertices get
    // zeros.
    mesh->AddBlendShapeFrame("Waves", 100, waves);
    return mesh;
}

// A flat fish, head to the left: a body and a tail that blend shape 0 swings up.
std::shared_ptr<Mesh> FishMesh() {
    constexpr int kRim = 14;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Fish";
    // Vertex 0 is the body's centre, the hub of the triangle fan below.
    std::vector<Vector3> v{{-0.1f, 0, 0}};
    for (int k = 0; k < kRim; ++k) {
        const float a = 2 * Mathf::PI * k / kRim;
        v.push_back({-0.1f + 0.45f * std::cos(a), 0.28f * std::sin(a), 0});
    }
    std::vector<int> tris;
    // The remainder closes the fan: the last triangle, k = 13, joins 0, 1 and 14. The rim runs
    // anticlockwise, so the later point comes first.
    for (int k = 0; k < kRim; ++k) tris.insert(tris.end(), {0, 1 + (k + 1) % kRim, 1 + k});
    // Taken before the tail is added, so it is the index of the tail's root.
    const int tail = static_cast<int>(v.size());
    // The root at 0.28 lies inside the body, which reaches 0.35, so no gap shows between them.
    v.insert(v.end(), {{0.28f, 0, 0}, {0.72f, 0.1f, 0}, {0.72f, -0.5f, 0}});
    tris.insert(tris.end(), {tail, tail + 1, tail + 2});
    std::vector<Vector3> swing(v.size(), Vector3(0, 0, 0));
    // Full weight takes the tips from 0.1 and -0.5 to 0.5 and -0.1, the mirror image of the rest
    // pose. The root has no offset and stays joined to the body.
    swing[static_cast<size_t>(tail + 1)] = {0, 0.4f, 0};
    swing[static_cast<size_t>(tail + 2)] = {0, 0.4f, 0};
    mesh->SetVertices(v);
    mesh->SetNormals(std::vector<Vector3>(v.size(), Vector3(0, 0, -1)));
    mesh->SetTriangles(tris);
    mesh->AddBlendShapeFrame("Tail", 100, swing);
    return mesh;
}

// The layer is set on this object alone; pictures added below it keep their own.
BoxCollider* Hit(GameObject* go, int layer, Vector3 size) {
    go->layer = layer;
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
}

}  // namespace

GameObject* BuildBeCa() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("BeCa");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* tank = root->AddComponent<Aquarium>();
    tank->suonoTap = AudioClip::Create("BeCa_Tap", 0.15f, 700);
    tank->suonoCibo = AudioClip::Create("BeCa_Food", 0.4f, 2400);
    tank->velocitaOnde = 2.5f;
    // A mask has one bit per layer, so layer 8 becomes 256. Changing a layer constant moves the
    // object and its mask together.
    tank->layerMaskVetro = 1 << kGlassLayer;
    tank->layerMaskCibo = 1 << kFoodLayer;
    // Filled before the fish are made, since each takes entry 0 until Aquarium::Start picks one at
    // random.
    tank->materiali = {Material::Create("Unlit", {1, 0.55f, 0.15f, 1}), Material::Create("Unlit", {1, 0.85f, 0.2f, 1}),
                       Material::Create("Unlit", {1, 0.45f, 0.65f, 1}), Material::Create("Unlit", {0.7f, 0.5f, 1, 1})};

    // Room, water, sand and weed
    const float tankY = (kTankTop + kTankBottom) / 2, tankH = kTankTop - kTankBottom;
    world::Picture("Wall", root->transform(), "rect_cream", {0, 0, 4}, {6, 10.2f}, -20)->color = {0.9f, 0.86f, 0.78f,
                                                                                                  1};
    world::Picture("Water", root->transform(), "rect_blue", {0, tankY, 3}, {kTankWidth, tankH}, -10)->color = {
        0.2f, 0.5f, 0.85f, 1};
    world::Picture("Sand", root->transform(), "rect_gold", {0, kTankBottom + 0.25f, 2}, {kTankWidth, 0.5f}, -8)
        ->color = {0.85f, 0.75f, 0.5f, 1};
    for (int i = 0; i < 3; ++i)
        world::Picture("Weed", root->transform(), "triangle_green", {-1.8f + 1.7f * i, kTankBottom + 0.9f, 2.5f},
                       {0.5f, 1.2f + 0.3f * i}, -9);
    auto* surface = GameObject::Create("Surface", root->transform());
    surface->transform()->localPosition = {0, kTankTop - 0.1f, 1};
    auto* waves = surface->AddComponent<SkinnedMeshRenderer>();
    waves->sharedMesh = SurfaceMesh();
    waves->SetSharedMaterial(Material::Create("Unlit", {0.55f, 0.8f, 1, 1}));
    tank->acquarioOndoso = waves;

    // Swim limits
    auto* right = GameObject::Create("LimitRight", root->transform());
    // Keep the two limits mirrored about x = 0: swimming uses the right one for both ends, while a
    // flight uses each as placed.
    right->transform()->localPosition = {kLimitX, 0, 0};
    tank->limiteDx = right->transform();
    auto* left = GameObject::Create("LimitLeft", root->transform());
    left->transform()->localPosition = {-kLimitX, 0, 0};
    tank->limiteSx = left->transform();

    // Fish: one swim time each, a tail that waves, an eye on the head
    auto fishMesh = FishMesh();
    const float heights[] = {-3.0f, -1.9f, -0.8f, 0.4f};
    // Seconds per crossing, so a larger number is a slower fish: 4.4 units in 4 s is 1.1 units a
    // second.
    const float legs[] = {4, 5.5f, 3.2f, 6};
    for (int i = 0; i < 4; ++i) {
        auto* fish = GameObject::Create("Fish" + std::to_string(i), root->transform());
        fish->transform()->localPosition = {-1.5f + i, heights[i], 0};
        fish->transform()->localScale = {0.9f, 0.9f, 0.9f};
        auto* skin = fish->AddComponent<SkinnedMeshRenderer>();
        // One mesh serves all the fish, because the blend weight belongs to the renderer and each
        // tail still moves by itself.
        skin->sharedMesh = fishMesh;
        skin->SetSharedMaterial(tank->materiali[0]);
        // A child of the fish, so it mirrors to the other side when the fish turns.
        world::Picture("Eye", fish->transform(), "circle_black", {-0.36f, 0.07f, -0.05f}, {0.09f, 0.09f}, 3);
        // These three lists grow together, so one index means the same fish in each.
        tank->pesci.emplace_back(fish);
        tank->pesciSkin.emplace_back(skin);
        tank->velocitaPesci.push_back(legs[i]);
    }

    // Glass: its own layer, over the whole tank, in front of the fish
    auto* glass = GameObject::Create("Glass", root->transform());
    glass->transform()->localPosition = {0, tankY, -1};
    Hit(glass, kGlassLayer, {kTankWidth, tankH, 0.2f});
    world::Picture("Shine", glass->transform(), "rect_white", {-1.9f, 0.6f, 0}, {0.25f, tankH - 1.4f}, 5)->color = {
        1, 1, 1, 0.25f};

    // Food: the sprinkle follows the finger, the box on its own layer shakes above it
    auto* sprinkle = GameObject::Create("Sprinkle", root->transform());
    sprinkle->transform()->localPosition = {0, kSprinkleY, 0};
    auto* food = sprinkle->AddComponent<ParticleSystem>();
    // Silent until TapOrFeed starts it.
    food->main.playOnAwake = false;
    food->main.startLifetime = MinMaxCurve(1.5f, 2.2f);
    food->main.startSpeed = MinMaxCurve(0.1f, 0.4f);
    food->main.startSize = MinMaxCurve(0.06f, 0.1f);
    food->main.startColor = MinMaxGradient(Color(0.6f, 0.35f, 0.15f, 1));
    food->main.gravityModifier = 0.12f;
    // Grains already falling keep their place while the emitter follows the finger.
    food->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // With lives of up to 2.2 s, at most about 66 grains are in the air.
    food->emission.rateOverTime = 30;
    food->shape.shapeType = ParticleSystemShapeType::Sphere;
    food->shape.radius = 0.15f;
    tank->ciboTrans = sprinkle->transform();
    // As a child it follows the sprinkle sideways, while its shake moves only itself and the food
    // keeps falling from a steady height.
    auto* box = GameObject::Create("FoodBox", sprinkle->transform());
    box->transform()->localPosition = {0, 0.87f, -1};
    Hit(box, kFoodLayer, {1.1f, 0.7f, 0.4f});
    world::Picture("Box", box->transform(), "rounded_red", {0, 0, 0}, {1.1f, 0.7f}, 6);
    tank->ciboScatola = box->transform();

    // Canvas: the relax gauge and a hint
    auto* canvas = ui::ToyCanvas("BeCaCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, kRelaxGaugeTop}, {700, 60}));
    auto* hint = ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 0}, {0, 70}, {1000, 70}),
                              "TAP THE GLASS, DRAG THE FOOD BOX", 40);
    hint->color = {0.2f, 0.2f, 0.3f, 1};

    return root;
}

}  // namespace game
