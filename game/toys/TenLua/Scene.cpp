/*
 * Builds the whole rocket toy in code and returns its root. The launcher component is made first
 * and then filled in as the camera, flight paths and rocket template come into being. Its splines
 * must be set before its Start runs, because Start looks up the busy flags from them. World
 * positions here have to agree with Rocket's kStartY, which is where every copy appears.
 */
#include "game/toys/TenLua/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/SplinePath.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/TenLua/DestroyRK.h"
#include "game/toys/TenLua/Rocket.h"
#include "game/toys/TenLua/SplineRk.h"

namespace game {

using namespace engine;

namespace {

constexpr float kViewHalfHeight = 22;
// The view covers y -19 - 22 = -41 to -19 + 22 = 3. Launches at -40 thus start one unit above the
// lower edge, and paths ending at y 8 finish five units beyond the upper one.
constexpr float kViewCentreY = -19;  // the launch line (y -40) near the bottom, the paths' ends above the top

// A striped rocket skin.
std::shared_ptr<Texture2D> Stripes(const Color& a, const Color& b, int bands) {
    constexpr int kSize = 32;
    auto texture = Texture2D::Create(kSize, kSize);
    std::vector<Color> pixels(static_cast<size_t>(kSize * kSize));
    // Integer division picks the band, and odd bands take b. With 4 bands each is 8 rows high;
    // with 3 they cover rows 0-10, 11-21 and 22-31, coloured a, b, a.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) pixels[static_cast<size_t>(y * kSize + x)] = (y * bands / kSize) % 2 ? b : a;
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// The busy flag must sit on the same object as the path, since Rocket::Start fetches it from
// there.
SplinePath* Path(const std::string& name, Transform* parent, std::vector<Vector3> points) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<SplineRk>();
    auto* path = go->AddComponent<SplinePath>();
    path->points = std::move(points);
    return path;
}

}  // namespace

GameObject* BuildTenLua() {
    BuildScope build;

    // Toy object: the launcher and the relax gauge, registered when it is made
    auto* root = GameObject::Create("TenLua");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* launcher = root->AddComponent<Rocket>();
    launcher->sound = AudioClip::Create("TenLua_Launch", 1.2f, 140);
    // Filled before the template is built, because the body below borrows the first shape.
    launcher->meshs = {PrimitiveMeshes::Capsule(0.7f, 4, 16, 6), PrimitiveMeshes::Cylinder(0.8f, 3.6f, 16),
                       PrimitiveMeshes::Capsule(0.55f, 4.6f, 16, 6)};
    launcher->texture2Ds = {Stripes({0.95f, 0.95f, 0.95f, 1}, {0.9f, 0.2f, 0.2f, 1}, 4),
                            Stripes({0.95f, 0.8f, 0.2f, 1}, {0.2f, 0.3f, 0.8f, 1}, 6),
                            Stripes({0.6f, 0.9f, 0.95f, 1}, {0.5f, 0.3f, 0.8f, 1}, 3)};
    world::Sun(root->transform(), {30, -20, 0});

    // Camera: orthographic, looking at the launch line from the front
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = {0, kViewCentreY, -50};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kViewHalfHeight;
    cam->depth = 1;
    cam->backgroundColor = {0.08f, 0.1f, 0.28f, 1};
    launcher->cam = cam;

    // Sky and ground
    world::Picture("Sky", root->transform(), "rect_navy", {0, kViewCentreY, 20}, {30, 2 * kViewHalfHeight + 2}, -10)
        ->color = {0.25f, 0.3f, 0.6f, 1};
    // Centred at -41.5 and 4 high, the ground reaches up to -39.5, so rockets start half a unit
    // below its top edge.
    world::Picture("Ground", root->transform(), "rect_green", {0, -41.5f, 10}, {30, 4}, -8);
    // Spreads the stars from x -11 to 12.1 while y cycles through -2, -5.3, -8.6 and -11.9; star
    // 5, for example, lands at (-0.5, -5.3).
    for (int i = 0; i < 12; ++i)
        world::Picture("Star", root->transform(), "star_white", {-11 + 2.1f * i, -2.f - 3.3f * (i % 4), 19},
                       {0.6f, 0.6f}, -9);

    // Flight paths: rising from y -40 under a parent at the origin
    auto* paths = GameObject::Create("Paths", root->transform());
    // Each first point must stay at (0, kStartY), because Launch skips it and uses the copy's own
    // position instead. The x values are offsets from the tap: Path2 ends at 7, so a tap at x 3
    // sends its rocket to x 10.
    launcher->splines = {
        Path("Path0", paths->transform(), {{0, -40, 0}, {0, -28, 0}, {2, -16, 0}, {-1, -4, 0}, {1, 8, 0}}),
        Path("Path1", paths->transform(), {{0, -40, 0}, {-1, -30, 0}, {-4, -18, 0}, {-2, -6, 0}, {-6, 8, 0}}),
        Path("Path2", paths->transform(), {{0, -40, 0}, {1, -30, 0}, {4, -20, 0}, {3, -8, 0}, {7, 8, 0}}),
        Path("Path3", paths->transform(), {{0, -40, 0}, {0, -25, 0}, {-2, -12, 0}, {2, -2, 0}, {0, 8, 0}})};

    // Rocket template: the body (child 0) takes a random shape and skin; fins and a flame
    auto* rocket = GameObject::Create("Rocket", root->transform());
    // Has to be created before the fins and flame: RandomLook changes child 0, whichever that is.
    auto* body = GameObject::Create("Body", rocket->transform());
    body->AddComponent<MeshFilter>()->sharedMesh = launcher->meshs[0];
    body->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", Color::White()));
    auto* fins = CreatePrimitive(PrimitiveType::Cube, "Fins", rocket->transform());
    fins->transform()->localPosition = {0, -1.6f, 0};
    fins->transform()->localScale = {2.6f, 0.9f, 0.3f};
    world::Paint(fins, {0.85f, 0.25f, 0.2f, 1});
    world::Picture("Flame", rocket->transform(), "triangle_orange", {0, -2.9f, 0.5f}, {1.2f, 1.8f}, 2)
        ->transform()
        ->SetLocalEulerAngles({0, 0, 180});
    // The builder leaves isCanDestroy false, and in that state contacts are ignored and removal is
    // left to the end of the flight tween.
    rocket->AddComponent<DestroyRK>();
    // Kept inactive so the template itself is not seen; Launch activates each copy.
    rocket->SetActive(false);
    launcher->rocket = rocket;

    // Canvas: the relax gauge and a hint
    auto* canvas = ui::ToyCanvas("TenLuaCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, kRelaxGaugeTop}, {700, 60}));
    ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 0}, {0, 110}, {900, 80}), "TAP TO LAUNCH A ROCKET", 44);

    return root;
}

}  // namespace game
