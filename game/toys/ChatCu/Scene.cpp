#include "game/toys/ChatCu/Scene.h"

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/ShakeTrigger.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/ChatCu/Carota.h"
#include "game/toys/ChatCu/CarotaPezzi.h"

namespace game {

using namespace engine;

namespace {

// The board runs along z; the camera looks at it from +x, so z runs left to right on
// the screen. Cut k falls at the camera's z after k steps: the first at kFirstCut.
constexpr float kFirstCut = 0;
constexpr float kCameraX = 7.2f;
constexpr float kCameraY = 4.4f;
constexpr float kBoardHalfX = 2;
constexpr float kBoardFrom = -12, kBoardTo = 16;
constexpr int kTapLayer = 9;  // the tap zone the shell's camera sees

struct VegetableLook {
    std::string art;  // the item icon
    int slices;
    float radius;  // at the first slice
    float taper;   // radius lost per slice
    Color color;
};
const std::vector<VegetableLook> kVegetables = {{"circle_orange", 8, 0.45f, 0.025f, {0.95f, 0.5f, 0.1f, 1}},
                                                {"circle_green", 7, 0.5f, 0, {0.2f, 0.55f, 0.2f, 1}},
                                                {"circle_purple", 6, 0.6f, 0.03f, {0.4f, 0.15f, 0.45f, 1}}};

void Paint(GameObject* go, const Color& color, const char* shader = "Standard") {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(shader, color));
}

GameObject* Block(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// A vegetable lying along z: child 0 holds its slices in cutting order, each a kinematic
// body with a convex mesh collider; the first cut falls at kFirstCut.
GameObject* Vegetable(const std::string& name, Transform* parent, const VegetableLook& look, int item) {
    const float t = Carota::PosZFor(item, Carota::kStartPosZ);
    auto* veg = GameObject::Create(name, parent);
    veg->transform()->localPosition = {0, look.radius, kFirstCut - t};
    auto* slicesObject = GameObject::Create("Slices", veg->transform());
    auto* pezzi = slicesObject->AddComponent<CarotaPezzi>();
    const auto material = Material::Create("Standard", look.color);
    const auto cutFace = Material::Create("Standard", {look.color.r * 1.1f, look.color.g * 1.1f, look.color.b, 1});
    for (int k = 0; k < look.slices; ++k) {
        const float r = look.radius - look.taper * static_cast<float>(k);
        GameObject* slice =
            CreatePrimitive(PrimitiveType::Cylinder, "Slice" + std::to_string(k), slicesObject->transform());
        slice->transform()->localPosition = {0, 0, (static_cast<float>(k) + 0.5f) * t};
        slice->transform()->localRotation = Euler(90, 0, 0);
        slice->transform()->localScale = {2 * r, t * 0.49f, 2 * r};  // a hair apart, so the cuts show
        slice->GetComponent<MeshRenderer>()->SetSharedMaterial(k % 2 ? material : cutFace);
        auto* collider = slice->AddComponent<MeshCollider>();
        collider->convex = true;
        collider->SetMesh(*slice->GetComponent<MeshFilter>()->sharedMesh);
        auto* body = slice->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->mass = 0.2f;
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        pezzi->pezziCarota.emplace_back(body);
    }
    return veg;
}

}  // namespace

GameObject* BuildChatCu() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("CHATCU");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_CHATCU";
    picker->beginOnStart = false;  // the toy begins it once its handler is set
    auto* toy = root->AddComponent<Carota>();
    Ref<Carota> ctrl(toy);
    toy->picker = picker;
    toy->suonoTaglio = AudioClip::Create("Chop", 0.08f, 700);

    // Camera: beside the board and a little ahead of the cut, looking down across it at
    // the knife's side; it steps along z
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = {kCameraX, kCameraY, kFirstCut - 4.2f};
    camObject->transform()->LookAt(Vector3(0, 0.5f, kFirstCut));
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 45;
    cam->backgroundColor = {0.85f, 0.8f, 0.7f, 1};
    toy->telecamera = camObject->transform();

    // Knife: rides with the camera over the cut, chops down and back up
    auto* knifeRig = GameObject::Create("KnifeRig", camObject->transform());
    knifeRig->transform()->SetPositionAndRotation({0, 1.8f, kFirstCut}, QuatIdentity());
    auto* knife = GameObject::Create("Knife", knifeRig->transform());
    GameObject* blade = CreatePrimitive(PrimitiveType::Cube, "Blade", knife->transform());
    blade->transform()->localPosition = {0, 0, 0};
    blade->transform()->localScale = {2.2f, 0.9f, 0.04f};
    Paint(blade, {0.85f, 0.87f, 0.9f, 1});
    GameObject* handle = CreatePrimitive(PrimitiveType::Cube, "Handle", knife->transform());
    handle->transform()->localPosition = {1.7f, 0.25f, 0};
    handle->transform()->localScale = {1.3f, 0.3f, 0.15f};
    Paint(handle, {0.3f, 0.18f, 0.1f, 1});
    auto chop = AnimationClip::Create("Chop");
    chop->SetCurve("", "Transform", "localPosition.y", AnimationCurve({{0, 0}, {0.08f, -1.3f}, {0.22f, 0}}));
    auto* animation = knife->AddComponent<Animation>();
    animation->clip = chop;
    animation->AddClip(chop);
    animation->playAutomatically = false;
    toy->animazione = animation;

    // Score: over the board, in the camera's view
    auto* scoreObject = GameObject::Create("Score", camObject->transform());
    scoreObject->transform()->localPosition = {0, 1.9f, 8};
    auto* score = scoreObject->AddComponent<TextMesh>();
    score->text = "0";
    score->fontSize = 90;
    score->characterSize = 0.06f;
    score->color = {0.25f, 0.15f, 0.1f, 1};
    score->anchor = TextAnchor::MiddleCenter;
    score->alignment = TextAlignment::Center;
    toy->scrittaPunti = score;

    // Board and the unseen walls round it: loose slices stay on the table
    GameObject* board = CreatePrimitive(PrimitiveType::Cube, "Board", root->transform());
    board->transform()->localPosition = {0, -0.1f, (kBoardFrom + kBoardTo) / 2};
    board->transform()->localScale = {2 * kBoardHalfX, 0.2f, kBoardTo - kBoardFrom};
    board->AddComponent<BoxCollider>();
    Paint(board, {0.72f, 0.5f, 0.3f, 1});
    const float midZ = (kBoardFrom + kBoardTo) / 2, lengthZ = kBoardTo - kBoardFrom;
    Block("WallNear", root->transform(), {kBoardHalfX + 0.25f, 2, midZ}, {0.5f, 4.4f, lengthZ});
    Block("WallFar", root->transform(), {-kBoardHalfX - 0.25f, 2, midZ}, {0.5f, 4.4f, lengthZ});
    Block("WallLeft", root->transform(), {0, 2, kBoardFrom - 0.25f}, {2 * kBoardHalfX, 4.4f, 0.5f});
    Block("WallRight", root->transform(), {0, 2, kBoardTo + 0.25f}, {2 * kBoardHalfX, 4.4f, 0.5f});
    Block("Lid", root->transform(), {0, 4.45f, midZ}, {2 * kBoardHalfX + 1, 0.5f, lengthZ});

    // Vegetables: the one on the board at start, and one hidden template per item
    toy->carota = Vegetable("Vegetable", root->transform(), kVegetables[0], 0);
    for (size_t i = 0; i < kVegetables.size(); ++i) {
        GameObject* model =
            Vegetable("Model" + std::to_string(i), root->transform(), kVegetables[i], static_cast<int>(i));
        model->SetActive(false);
        toy->prefabCarotas.emplace_back(model);
    }
    toy->scriptCarota = toy->carota->transform()->GetChild(0)->gameObject()->GetComponent<CarotaPezzi>();

    // Markers: where a new vegetable comes in and sits, where a finished one leaves to
    auto marker = [&](const std::string& name, const Vector3& at) {
        auto* go = GameObject::Create(name, root->transform());
        go->transform()->localPosition = at;
        return go->transform();
    };
    toy->posizioneCarotaEntra = marker("Entra", {0, 0.5f, kFirstCut});
    toy->posizioneCarotaSeduta = marker("Seduta", {0, 0.5f, kFirstCut});
    toy->posizioneCarotaEsce = marker("Esce", {0, 0.5f, kFirstCut - 9});

    // Tap zone: where the shell's camera sees the middle of the screen; a tap chops
    auto* zone = GameObject::Create("TapZone", root->transform());
    zone->layer = kTapLayer;
    zone->transform()->localPosition = {0, 0.3f, -9};
    auto* zoneBox = zone->AddComponent<BoxCollider>();
    zoneBox->size = {6, 6.4f, 0.1f};
    zoneBox->isTrigger = true;
    auto* touch = zone->AddComponent<Touchable>();
    touch->layerMask = 1 << kTapLayer;
    touch->onTap.AddSceneListener([ctrl](const Tocco&) {
        if (ctrl) ctrl->Affetta();
    });

    // Shake: throws the loose slices about
    auto* shake = root->AddComponent<ShakeTrigger>();
    shake->callbackShake.AddSceneListener([ctrl] {
        if (ctrl) ctrl->Shake();
    });

    // Canvas
    Canvas* canvas = ui::ToyCanvas("ChatCuCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one vegetable each
    std::vector<std::string> art;
    for (const VegetableLook& look : kVegetables) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 220}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    toy->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
