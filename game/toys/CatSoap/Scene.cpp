#include "game/toys/CatSoap/Scene.h"

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/LayerCollisions.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/CatSoap/CutSoapController.h"
#include "game/toys/CatSoap/KnifeSoapController.h"
#include "game/toys/CatSoap/SoapBar.h"
#include "game/toys/CatSoap/SurfaceSoap.h"

namespace game {

using namespace engine;

namespace {

// The bar: kRows layers of kAcross x kDeep cubes on the board (top y 0), centred on the
// origin. Rows are one cube apart, under the knife's single row step at 240 fps.
constexpr int kAcross = 13, kDeep = 12, kRows = 5;
constexpr float kCube = 0.04f;
constexpr int kBoardLayer = 10;  // what the finger's ray meets
constexpr int kBarLayer = 11;    // the bar's cubes: they touch each other, so they ignore each other
constexpr float kHalfX = kAcross * kCube / 2, kHalfZ = kDeep * kCube / 2;
constexpr float kRoom = 0.75f;  // half the inside of the walls

void Paint(GameObject* go, const Color& color, const char* shader = "Standard") {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(shader, color));
}

float RowY(int layer) {
    return kCube * (static_cast<float>(layer) + 0.5f);
}

GameObject* Wall(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                 const std::shared_ptr<Material>& look) {
    GameObject* wall = CreatePrimitive(PrimitiveType::Cube, name, parent);
    wall->tag = SurfaceSoap::kWallTag;
    wall->transform()->localPosition = at;
    wall->transform()->localScale = size;
    wall->AddComponent<BoxCollider>();
    wall->GetComponent<MeshRenderer>()->SetSharedMaterial(look);
    return wall;
}

}  // namespace

GameObject* BuildCatSoap() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made; the knife's parent, at the
    // origin, unrotated and unscaled
    auto* root = GameObject::Create("CATSOAP");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Camera: above the near side of the board, looking down at the bar
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = {0, 1.5f, -1.25f};
    camObject->transform()->LookAt(Vector3(0, 0.02f, -0.12f));
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 40;
    cam->nearClipPlane = 0.05f;
    cam->backgroundColor = {0.7f, 0.85f, 0.9f, 1};

    // Board: what the finger points at; walls round it keep the loose cubes on it
    GameObject* board = CreatePrimitive(PrimitiveType::Cube, "Board", root->transform());
    board->layer = kBoardLayer;
    board->transform()->localPosition = {0, -0.05f, 0};
    board->transform()->localScale = {2 * kRoom + 0.2f, 0.1f, 2 * kRoom + 0.2f};
    board->AddComponent<BoxCollider>();
    Paint(board, {0.55f, 0.38f, 0.22f, 1});
    const auto rim = Material::Create("Standard", {0.42f, 0.27f, 0.15f, 1});
    const float h = 0.3f, side = 2 * kRoom + 0.2f;
    Wall("WallLeft", root->transform(), {-kRoom - 0.05f, h / 2, 0}, {0.1f, h, side}, rim);
    Wall("WallRight", root->transform(), {kRoom + 0.05f, h / 2, 0}, {0.1f, h, side}, rim);
    Wall("WallFar", root->transform(), {0, h / 2, kRoom + 0.05f}, {side, h, 0.1f}, rim);
    Wall("WallNear", root->transform(), {0, h / 2, -kRoom - 0.05f}, {side, h, 0.1f}, rim);
    auto* lid = GameObject::Create("Lid", root->transform());
    lid->tag = SurfaceSoap::kWallTag;
    lid->transform()->localPosition = {0, h + 0.05f, 0};
    lid->AddComponent<BoxCollider>()->size = {side, 0.1f, side};

    // End zone: past the near end of the bar, every row's
    auto* endZone = GameObject::Create("EndZone", root->transform());
    endZone->tag = KnifeSoapController::kResetTag;
    endZone->transform()->localPosition = {0, 0.15f, -kHalfZ - 0.12f};
    auto* endBox = endZone->AddComponent<BoxCollider>();
    endBox->size = {2 * kRoom, 0.3f, 0.08f};
    endBox->isTrigger = true;

    // Soap: the template of the bar, one mesh per layer; a cube becomes an object with its
    // kinematic trigger body once the blade reaches it
    root->AddComponent<LayerCollisions>()->Ignore3D(kBarLayer, kBarLayer);
    auto* soap = GameObject::Create("Soap", root->transform());
    auto* grid = soap->AddComponent<SoapBar>();
    grid->across = kAcross;
    grid->deep = kDeep;
    grid->rows = kRows;
    grid->cube = kCube;
    grid->first = {-kHalfX + kCube * 0.5f, RowY(0), -kHalfZ + kCube * 0.5f};
    grid->cubeScale = 0.98f;
    grid->cubeLayer = kBarLayer;
    grid->cubeForce = 0.05f;
    for (int layer = 0; layer < kRows; ++layer) {
        const float shade = 0.88f + 0.03f * static_cast<float>(layer);
        grid->looks.push_back(Material::Create("Standard", {0.98f * shade, 0.62f * shade, 0.78f * shade, 1}));
        auto* picture = GameObject::Create("Layer" + std::to_string(layer), soap->transform());
        grid->layerMeshes.emplace_back(picture->AddComponent<MeshFilter>());
        picture->AddComponent<MeshRenderer>()->SetSharedMaterial(grid->looks.back());
        auto* loose = GameObject::Create("Loose" + std::to_string(layer), soap->transform());
        grid->looseMeshes.emplace_back(loose->AddComponent<MeshFilter>());
        loose->AddComponent<MeshRenderer>()->SetSharedMaterial(grid->looks.back());
    }
    for (int layer = 0; layer < kRows; ++layer) grid->Rebuild(layer);
    soap->SetActive(false);

    // Knife: its object stands one unit right of the blade (the finger is over the blade);
    // the blade's trigger lies just ahead of the object, so cubes are cut as it is drawn
    // towards the player (-z)
    auto* knife = GameObject::Create("Knife", root->transform());
    knife->transform()->localPosition = {1, RowY(kRows - 1), kHalfZ + 0.12f};
    GameObject* blade = CreatePrimitive(PrimitiveType::Cube, "Blade", knife->transform());
    blade->transform()->localPosition = {-1, 0.004f, 0.04f};
    blade->transform()->localScale = {0.62f, 0.006f, 0.16f};
    Paint(blade, {0.82f, 0.84f, 0.88f, 1});
    GameObject* handle = CreatePrimitive(PrimitiveType::Cube, "Handle", knife->transform());
    handle->transform()->localPosition = {-0.52f, 0.02f, 0.06f};
    handle->transform()->localScale = {0.4f, 0.04f, 0.06f};
    Paint(handle, {0.25f, 0.15f, 0.08f, 1});
    auto* edge = knife->AddComponent<BoxCollider>();
    edge->isTrigger = true;
    edge->center = {-1, 0, -0.03f};
    edge->size = {0.62f, kCube * 0.6f, 0.06f};
    auto* knifeBody = knife->AddComponent<Rigidbody>();
    knifeBody->isKinematic = true;
    knifeBody->useGravity = false;
    auto* cutter = knife->AddComponent<KnifeSoapController>();
    cutter->cam = cam;
    cutter->force = 0.25f;
    cutter->speedKnife = 1.5f;
    cutter->layerMask = 1 << kBoardLayer;
    for (int row = 0; row < kRows; ++row) cutter->posKnife.push_back({0, RowY(kRows - 1 - row), 0});
    cutter->cutClips = {AudioClip::Create("SoapCrunch1", 0.05f, 1300), AudioClip::Create("SoapCrunch2", 0.05f, 1500)};
    knife->SetActive(false);

    // Turns: a fresh knife and bar each
    auto* turns = root->AddComponent<CutSoapController>();
    turns->Knife = knife;
    turns->Soap = soap;

    // Canvas
    Canvas* canvas = ui::ToyCanvas("CatSoapCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Reset button: a new bar and knife
    auto* resetRect = ui::Box("BtnReset", canvas, {0.5f, 0}, {0, 240}, {420, 140});
    auto* reset = resetRect->gameObject()->AddComponent<Button>();
    reset->targetGraphic = ui::AddImage(resetRect, "button_blue", true);
    auto* label = ui::Box("Label", resetRect, {0.5f, 0.5f}, {0, 0}, {420, 140})->gameObject()->AddComponent<UIText>();
    label->text = "NEW SOAP";
    label->fontSize = 56;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    Ref<CutSoapController> self(turns);
    reset->onClick.AddSceneListener([self] {
        if (self) self->ResetGame(false);
    });

    return root;
}

}  // namespace game
