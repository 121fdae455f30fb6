#include "game/toys/XucXac/Scene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/ShakeTrigger.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/XucXac/ColliderDado.h"
#include "game/toys/XucXac/Dice.h"
#include "game/toys/XucXac/InputFromKeyboard.h"
#include "game/toys/XucXac/Shaker.h"
#include "game/toys/XucXac/Xucxac.h"

namespace game {

using namespace engine;

namespace {

// The box lies on the floor y 0 and is closed on every side (walls and lid have no
// mesh above the rim, so the camera looks in from above).
constexpr float kHalf = 2.2f;  // inside half-width, x and z
constexpr float kHeight = 4;   // up to the lid
constexpr float kWall = 0.4f;
constexpr float kRim = 0.5f;  // the part of the walls that is drawn
constexpr float kDieSize = 0.8f;

struct DiceLook {
    std::string art;  // the item icon
    Color body;
    Color pips;
};
const std::vector<DiceLook> kSets = {{"square_white", {0.96f, 0.96f, 0.94f, 1}, {0.1f, 0.1f, 0.1f, 1}},
                                     {"square_red", {0.85f, 0.12f, 0.12f, 1}, {1, 1, 1, 1}},
                                     {"square_blue", {0.15f, 0.3f, 0.85f, 1}, {1, 1, 1, 1}}};

// Face k shows k + 1: its outward normal and two axes across it. Opposite faces add up to 7.
struct Face {
    Vector3 n, u, v;
};
const Face kFaces[6] = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
const std::vector<std::vector<std::pair<int, int>>> kPips = {{{0, 0}},
                                                             {{-1, -1}, {1, 1}},
                                                             {{-1, -1}, {0, 0}, {1, 1}},
                                                             {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}},
                                                             {{-1, -1}, {-1, 1}, {0, 0}, {1, -1}, {1, 1}},
                                                             {{-1, -1}, {-1, 0}, {-1, 1}, {1, -1}, {1, 0}, {1, 1}}};

void Paint(GameObject* go, const std::shared_ptr<Material>& material) {
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// A wall: a full-height collider with only its rim drawn.
void Wall(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
          const std::shared_ptr<Material>& wood) {
    auto* wall = GameObject::Create(name, parent);
    wall->transform()->localPosition = at;
    wall->AddComponent<BoxCollider>()->size = size;
    GameObject* rim = CreatePrimitive(PrimitiveType::Cube, name + "Rim", wall->transform());
    rim->transform()->localPosition = {0, kRim / 2 - size.y / 2, 0};
    rim->transform()->localScale = {size.x, kRim, size.z};
    Paint(rim, wood);
}

// The pips of all six faces in one mesh (one renderer a die), slightly proud of the faces.
std::shared_ptr<Mesh> PipMesh() {
    std::vector<Vector3> vertices, normals;
    std::vector<int> triangles;
    for (int k = 0; k < 6; ++k) {
        const Face& f = kFaces[k];
        for (const auto& [a, b] : kPips[static_cast<size_t>(k)]) {
            const Vector3 centre = f.n * 0.5f + (f.u * static_cast<float>(a) + f.v * static_cast<float>(b)) * 0.26f;
            const Vector3 size = (kOne3 - glm::abs(f.n) * 0.95f) * 0.17f;
            auto pip = PrimitiveMeshes::Box(size);
            const int base = static_cast<int>(vertices.size());
            for (const Vector3& v : pip->vertices) vertices.push_back(v + centre);
            normals.insert(normals.end(), pip->normals.begin(), pip->normals.end());
            for (int i : pip->triangles()) triangles.push_back(base + i);
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Pips";
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// One die: body, pips, face markers, rattle source and trigger.
GameObject* Die(const std::string& name, Transform* parent, const Vector3& at, const DiceLook& look,
                const std::shared_ptr<AudioClip>& rattle, const std::shared_ptr<Mesh>& pipMesh) {
    GameObject* die = CreatePrimitive(PrimitiveType::Cube, name, parent);
    die->transform()->localPosition = at;
    die->transform()->localScale = kOne3 * kDieSize;
    Paint(die, Material::Create("Standard", look.body));
    auto* body = die->AddComponent<Rigidbody>();
    body->mass = 1;
    body->angularDrag = 0.5f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;  // a hard shake can't lose it
    die->AddComponent<BoxCollider>()->material.bounciness = 0.3f;
    auto* source = die->AddComponent<AudioSource>();
    source->clip = rattle;
    source->playOnAwake = false;
    auto* dice = die->AddComponent<Dice>();
    dice->audioSource = source;

    for (int k = 0; k < 6; ++k) {
        auto* marker = GameObject::Create("Face" + std::to_string(k + 1), die->transform());
        marker->transform()->localPosition = kFaces[k].n * 0.5f;
        dice->numeri.emplace_back(marker->transform());
    }
    GameObject* pips = CreatePrimitive(PrimitiveType::Cube, "Pips", die->transform());
    pips->GetComponent<MeshFilter>()->SetMesh(pipMesh);
    Paint(pips, Material::Create("Unlit", look.pips));

    auto* trigger = GameObject::Create("Rattle", die->transform());
    auto* zone = trigger->AddComponent<SphereCollider>();
    zone->radius = 0.6f;
    zone->isTrigger = true;
    auto* rattleTrigger = trigger->AddComponent<ColliderDado>();
    rattleTrigger->dado = dice;
    rattleTrigger->sogliaSuono = 1;
    return die;
}

}  // namespace

GameObject* BuildXucXac() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("XUCXAC");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_XUCXAC";
    picker->beginOnStart = false;  // the toy begins it once its handler is set
    auto* toy = root->AddComponent<Xucxac>();
    Ref<Xucxac> ctrl(toy);
    toy->picker = picker;
    toy->potenzaShake = 4;
    toy->potenzaShakeY = 6;
    toy->torquePotenza = 20;

    // Camera: looks down into the box from above its near side
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->localPosition = {0, 8.5f, -3.2f};
    camObject->transform()->LookAt(Vector3(0, 0, 0.2f));
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->fieldOfView = 50;
    cam->backgroundColor = {0.18f, 0.12f, 0.1f, 1};

    // Box: felt floor, walls drawn up to their rim, an unseen lid
    const auto wood = Material::Create("Unlit", {0.5f, 0.3f, 0.15f, 1});
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube, "Floor", root->transform());
    floor->transform()->localPosition = {0, -kWall / 2, 0};
    floor->transform()->localScale = {2 * kHalf + 2 * kWall, kWall, 2 * kHalf + 2 * kWall};
    floor->AddComponent<BoxCollider>();
    Paint(floor, Material::Create("Unlit", {0.1f, 0.45f, 0.25f, 1}));
    const float side = 2 * kHalf + 2 * kWall;
    Wall("WallLeft", root->transform(), {-kHalf - kWall / 2, kHeight / 2, 0}, {kWall, kHeight, side}, wood);
    Wall("WallRight", root->transform(), {kHalf + kWall / 2, kHeight / 2, 0}, {kWall, kHeight, side}, wood);
    Wall("WallFar", root->transform(), {0, kHeight / 2, kHalf + kWall / 2}, {2 * kHalf, kHeight, kWall}, wood);
    Wall("WallNear", root->transform(), {0, kHeight / 2, -kHalf - kWall / 2}, {2 * kHalf, kHeight, kWall}, wood);
    auto* lid = GameObject::Create("Lid", root->transform());
    lid->transform()->localPosition = {0, kHeight + kWall / 2, 0};
    lid->AddComponent<BoxCollider>()->size = {side, kWall, side};

    // Dice sets, one per item: hidden templates, copied into play when chosen
    const auto rattle = AudioClip::Create("DiceRattle", 0.12f, 520);
    const auto pipMesh = PipMesh();
    for (size_t i = 0; i < kSets.size(); ++i) {
        auto* set = GameObject::Create("DiceSet" + std::to_string(i), root->transform());
        Die("Die0", set->transform(), {-0.8f, 1.5f, 0}, kSets[i], rattle, pipMesh);
        Die("Die1", set->transform(), {0.8f, 1.8f, 0.4f}, kSets[i], rattle, pipMesh);
        set->SetActive(false);
        toy->dicePfs.emplace_back(set);
    }

    // Shake detector: every shaking frame throws the dice, the end of a shake reads them
    auto* shake = root->AddComponent<ShakeTrigger>();
    shake->callbackShake.AddSceneListener([ctrl] {
        if (ctrl) ctrl->Agita();
    });
    shake->callbackFineShake.AddSceneListener([ctrl] {
        if (ctrl) ctrl->FineShake();
    });
    toy->shakeTrigger = shake;

    // Keyboard: Return throws the dice once (the desktop's stand-in for a shaking frame)
    auto* keyboard = root->AddComponent<InputFromKeyboard>();
    keyboard->tasto = KeyCode::Return;
    keyboard->callback.AddSceneListener([ctrl] {
        if (ctrl) ctrl->Agita();
    });

    // Sum: pops up over the box when the dice are read
    auto* sumObject = GameObject::Create("Sum", root->transform());
    sumObject->transform()->localPosition = {0, 2.5f, 0.4f};
    sumObject->transform()->localScale = kZero3;
    auto* sum = sumObject->AddComponent<TextMesh>();
    sum->fontSize = 120;
    sum->characterSize = 0.05f;
    sum->color = {1, 0.85f, 0.2f, 1};
    sum->anchor = TextAnchor::MiddleCenter;
    sum->alignment = TextAlignment::Center;
    toy->scrittaPunti = sum;

    // Hint: jitters above the far wall
    auto* hintObject = GameObject::Create("Hint", root->transform());
    hintObject->transform()->localPosition = {0, 0.6f, kHalf + 0.9f};
    auto* hint = hintObject->AddComponent<TextMesh>();
    hint->text = "Shake the phone!";
    hint->fontSize = 40;
    hint->characterSize = 0.03f;
    hint->anchor = TextAnchor::MiddleCenter;
    hint->alignment = TextAlignment::Center;
    hintObject->AddComponent<Shaker>()->raggio = {0.03f, 0.03f, 0};

    // Canvas
    Canvas* canvas = ui::ToyCanvas("XucXacCanvas", root->transform());

    // Roll counter
    auto* rolls = ui::AddLabel(ui::Box("Rolls", canvas, {0.5f, 1}, {0, -380}, {700, 100}), "ROLLS: 0", 64);
    toy->scrittaLoss = rolls;

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one dice set each
    std::vector<std::string> art;
    for (const DiceLook& look : kSets) art.push_back(look.art);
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
