/*
 * Assembles the balloon pump toy in code: a root that holds the logic components, with the
 * scenery, pump, balloon, burst, counter, pendulum and canvas beneath it. The pieces that Balloons
 * drives are handed to it by reference as they are made. Input runs the other way, from an unseen
 * press area on the canvas to ToccaPompa and LasciaPompa. The balloon and the barrel change form
 * through blend shapes, whose offsets are worked out here from primitive meshes.
 */
#include "game/toys/Bombong/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/InputEventButton.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Bombong/Balloons.h"
#include "game/toys/Bombong/PendulumBOMBONGTIENTRI.h"

namespace game {

using namespace engine;

namespace {

constexpr Vector3 kPumpAt{1.1f, -2.9f, 0};
constexpr float kPumpScale = 3;
constexpr Vector3 kBalloonAt{-0.6f, 0.4f, 0};
constexpr float kCanvasPxPerUnit = 192;  // 1920 layout pixels over the main camera's 10 units

// A mesh whose blend shapes move each vertex by shape(vertex).
template <class Shape>
void AddShape(Mesh& mesh, const std::string& name, Shape shape) {
    // At full weight the offset is added to the vertex, so shape gives a displacement and not the
    // final place. Round returns 3v, which takes a vertex to 4v and the radius from 0.3 to 1.2.
    std::vector<Vector3> deltas;
    deltas.reserve(mesh.vertices.size());
    for (const Vector3& v : mesh.vertices) deltas.push_back(shape(v));
    mesh.AddBlendShapeFrame(name, 100, std::move(deltas));
}

// The balloon: a small limp sphere with one full shape per balloon kind.
std::shared_ptr<Mesh> BalloonMesh() {
    // The primitive is copied so that the shapes land on the balloon's own mesh and not on the one
    // PrimitiveMeshes handed out.
    auto mesh = std::make_shared<Mesh>(*PrimitiveMeshes::Sphere(0.3f, 20, 14));
    mesh->name = "Balloon";
    AddShape(*mesh, "Round", [](Vector3 v) { return v * 3.f; });
    // At full weight the top vertex goes from 0.3 to 0.3 + 1.35 + 0.5 = 2.15 and the bottom one
    // from -0.3 to -1.15, so the added 0.5 makes the balloon grow mostly upwards.
    AddShape(*mesh, "Long", [](Vector3 v) { return Vector3(v.x * 1.8f, v.y * 4.5f + 0.5f, v.z * 1.8f); });
    // Vertices above the middle spread to 4.6 times their x and z and the rest to 3 times, which
    // leaves the lower half narrower.
    AddShape(*mesh, "Pear", [](Vector3 v) {
        const float top = v.y > 0 ? 3.6f : 2.f;
        return Vector3(v.x * top, v.y * 3.2f + 0.3f, v.z * top);
    });
    return mesh;
}

// The pump's barrel, swelling with the pressure.
std::shared_ptr<Mesh> BarrelMesh() {
    auto mesh = std::make_shared<Mesh>(*PrimitiveMeshes::Cylinder(0.14f, 0.6f, 20));
    mesh->name = "PumpBarrel";
    // The y offset is 0, so the barrel widens to 1.4 times its radius and gets no longer.
    AddShape(*mesh, "Pressure", [](Vector3 v) { return Vector3(v.x * 0.4f, 0, v.z * 0.4f); });
    return mesh;
}

SkinnedMeshRenderer* Skinned(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                             const Color& color) {
    auto* go = GameObject::Create(name, parent);
    auto* skin = go->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = std::move(mesh);
    skin->SetSharedMaterial(Material::Create("Standard", color));
    return skin;
}

GameObject* Part(PrimitiveType type, const std::string& name, Transform* parent, Vector3 at, Vector3 size,
                 const Color& color) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = size;
    world::Paint(go, color);
    return go;
}

}  // namespace

GameObject* BuildBombong() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("Bombong");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* balloons = root->AddComponent<Balloons>();
    balloons->colori = {{0.95f, 0.2f, 0.25f, 1}, {0.2f, 0.55f, 0.95f, 1}, {0.3f, 0.85f, 0.35f, 1},
                        {1, 0.8f, 0.15f, 1},     {0.75f, 0.35f, 0.9f, 1}, {1, 1, 1, 1}};
    balloons->suonoPompa = AudioClip::Create("Bombong_Pump", 0.25f, 180);
    balloons->suonoEsplosione = AudioClip::Create("Bombong_Burst", 0.4f, 90);
    world::Sun(root->transform(), {40, -30, 0});

    // Backdrop
    world::Picture("Backdrop", root->transform(), "rect_cream", {0, 0, 6}, {6, 10.2f}, -10)->color = {0.95f, 0.92f,
                                                                                                      0.85f, 1};
    world::Picture("Floor", root->transform(), "rect_brown", {0, -4.3f, 5}, {6, 1.6f}, -9);

    // Pump: the barrel shows the pressure, the handle goes down while held
    auto* pump = GameObject::Create("Pump", root->transform());
    pump->transform()->localPosition = kPumpAt;
    pump->transform()->localScale = {kPumpScale, kPumpScale, kPumpScale};
    auto* barrel = Skinned("Barrel", pump->transform(), BarrelMesh(), {0.2f, 0.45f, 0.8f, 1});
    balloons->meshPompa = barrel;
    Part(PrimitiveType::Cube, "Foot", pump->transform(), {0, -0.32f, 0}, {0.5f, 0.05f, 0.2f}, {0.25f, 0.25f, 0.3f, 1});
    auto* handle = GameObject::Create("Handle", pump->transform());
    // At pump scale 3 the travel from kHandleUp 0.34 to kHandleDown 0.15 is 0.57 units in the
    // root's space. Rod and Grip hang under this object, so moving it moves both.
    handle->transform()->localPosition = {0, Balloons::kHandleUp, 0};
    Part(PrimitiveType::Cylinder, "Rod", handle->transform(), {0, -0.12f, 0}, {0.04f, 0.12f, 0.04f},
         {0.7f, 0.7f, 0.75f, 1});
    Part(PrimitiveType::Cube, "Grip", handle->transform(), {0, 0, 0}, {0.45f, 0.06f, 0.08f}, {0.15f, 0.15f, 0.18f, 1});
    balloons->TayCam = handle;

    // Gauge: the needle points right at rest and left while pressed
    auto* dial = world::Picture("Gauge", pump->transform(), "circle_white", {-0.28f, 0.05f, -0.15f}, {0.2f, 0.2f}, 2);
    auto* needle = GameObject::Create("Needle", dial->transform());
    needle->transform()->localPosition = {0, 0, -0.01f};
    needle->transform()->SetLocalEulerAngles({0, 180, 90});
    // The tip is 0.08 long with its centre at 0.04, so one end sits on the needle's origin and
    // turning the needle swings it about the dial's centre.
    world::Picture("Tip", needle->transform(), "rect_red", {0, 0.04f, 0}, {0.015f, 0.08f}, 3);
    balloons->kim = needle;

    // Hose from the pump to the balloon
    Part(PrimitiveType::Cube, "Hose", root->transform(), {0.25f, -3.6f, 0.2f}, {1.7f, 0.08f, 0.08f},
         {0.15f, 0.15f, 0.15f, 1});
    // The nozzle runs from y -3.6, the height of the hose, up to 0.4, the balloon's origin. The
    // hose spans x -0.6 to 1.1, from the balloon to the pump, so its numbers must be changed by
    // hand along with kBalloonAt or kPumpAt.
    Part(PrimitiveType::Cube, "Nozzle", root->transform(), {kBalloonAt.x, -1.6f, 0.2f}, {0.08f, 4.0f, 0.08f},
         {0.15f, 0.15f, 0.15f, 1});

    // Balloon: one blend shape per kind, inflated 0..100
    auto* balloon = Skinned("Balloon", root->transform(), BalloonMesh(), Color::White());
    balloon->transform()->localPosition = kBalloonAt;
    balloons->meshPalloncino = balloon;

    // Burst: a puff in the colour of the balloon that burst
    auto* puff = GameObject::Create("Burst", root->transform());
    puff->transform()->localPosition = kBalloonAt + Vector3(0, 0.8f, -0.5f);
    auto* burst = puff->AddComponent<ParticleSystem>();
    burst->main.loop = false;
    burst->main.duration = 0.1f;
    burst->main.playOnAwake = false;
    burst->main.startLifetime = MinMaxCurve(0.5f, 0.9f);
    burst->main.startSpeed = MinMaxCurve(2.5f, 5.f);
    burst->main.startSize = MinMaxCurve(0.15f, 0.35f);
    burst->main.gravityModifier = 0.6f;
    // With no steady rate, no loop and no play on awake, nothing shows until the system is played;
    // each play then throws out 60 particles at once.
    burst->emission.rateOverTime = 0;
    burst->emission.SetBursts({ParticleSystem::Burst(0, 60)});
    burst->shape.shapeType = ParticleSystemShapeType::Sphere;
    burst->shape.radius = 0.8f;
    balloons->particelle = burst;

    // Counter
    auto* counter = GameObject::Create("Counter", root->transform());
    counter->transform()->localPosition = {0, 2.9f, -0.5f};
    auto* points = counter->AddComponent<TextMesh>();
    points->text = "0";
    points->fontSize = 90;
    points->characterSize = 0.06f;
    points->color = {0.2f, 0.2f, 0.3f, 1};
    points->anchor = TextAnchor::MiddleCenter;
    points->alignment = TextAlignment::Center;
    balloons->scrittaPunti = points;

    // Pendulum: an ornament hanging at the top right
    auto* hanger = GameObject::Create("Pendulum", root->transform());
    // The rod is 1.2 long with its centre 0.6 down, so its top lies at this object's origin and
    // the swing turns about that point.
    hanger->transform()->localPosition = {1.9f, 2.3f, 0};
    world::Picture("Rod", hanger->transform(), "rect_gray", {0, -0.6f, 0}, {0.05f, 1.2f}, 1);
    world::Picture("Bob", hanger->transform(), "circle_gold", {0, -1.25f, 0}, {0.45f, 0.45f}, 2);
    auto* pendulum = hanger->AddComponent<PendulumBOMBONGTIENTRI>();
    pendulum->velocita = 2.2f;
    pendulum->angolo = 25;
    pendulum->suono = AudioClip::Create("Bombong_Tick", 0.08f, 1500);
    pendulum->snap = AudioClip::Create("Bombong_Snap", 0.15f, 900);

    // Canvas: the relax gauge and the press area over the pump
    auto* canvas = ui::ToyCanvas("BombongCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, kRelaxGaugeTop}, {700, 60}));
    // Turns the pump's place into canvas pixels from the centre: 1.1 * 192 = 211.2 across and
    // (-2.9 + 0.15) * 192 = -528 down. Moving kPumpAt moves the press area with it.
    auto* pressArea = ui::Box("PumpPress", canvas, {0.5f, 0.5f},
                              {kPumpAt.x * kCanvasPxPerUnit, (kPumpAt.y + 0.15f) * kCanvasPxPerUnit}, {460, 640});
    // Alpha 0 hides the rectangle, so the pump stays in view while the button on the same object
    // takes the press.
    ui::AddImage(pressArea, "rect_white", true)->color = {1, 1, 1, 0};
    auto* press = pressArea->gameObject()->AddComponent<InputEventButton>();
    // The listeners hold a Ref and test it before each call, so a press or release that comes
    // after Balloons is gone does nothing.
    Ref<Balloons> target(balloons);
    press->down.AddSceneListener([target] {
        if (target) target->ToccaPompa();
    });
    press->up.AddSceneListener([target] {
        if (target) target->LasciaPompa();
    });
    auto* hint = ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 0}, {0, 130}, {900, 80}), "HOLD THE PUMP", 44);
    hint->color = {0.2f, 0.2f, 0.3f, 1};

    return root;
}

}  // namespace game
