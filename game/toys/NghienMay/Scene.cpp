#include "game/toys/NghienMay/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/CapsuleCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "game/shell/ItemPicker.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/MayEp/MeshDestroy.h"
#include "game/toys/NghienMay/CrusherController.h"
#include "game/toys/NghienMay/ItemCrusher.h"

namespace game {

using namespace engine;

namespace {

constexpr float kRollerRadius = 0.55f;
constexpr float kRollerX = 0.8f;  // a 0.5 gap: small pieces drop through into the tray
const Vector3 kDropAt{0, 2.4f, 0};

struct ModelLook {
    PrimitiveType shape;
    Vector3 scale;
    Color color;
    int countBreak;
    std::string art;  // the item icon
};
const std::vector<ModelLook> kModels = {{PrimitiveType::Cube, {0.9f, 0.9f, 0.9f}, {0.55f, 0.55f, 0.6f, 1}, 2, "box_gray"},
                                        {PrimitiveType::Sphere, {1.1f, 1.1f, 1.1f}, {0.3f, 0.7f, 0.25f, 1}, 3, "ball_green"},
                                        {PrimitiveType::Cylinder, {0.7f, 0.5f, 0.7f}, {0.9f, 0.2f, 0.2f, 1}, 2, "circle_red"}};

// A roller: turns about its local x axis, which lies along the world z axis.
Transform* Roller(const std::string& name, Transform* parent, float x) {
    auto* roller = GameObject::Create(name, parent);
    roller->transform()->localPosition = {x, 0, 0};
    roller->transform()->localRotation = Euler(0, 90, 0);
    auto* collider = roller->AddComponent<CapsuleCollider>();
    collider->direction = 0;
    collider->radius = kRollerRadius;
    collider->height = 2.6f;
    GameObject* drum = CreatePrimitive(PrimitiveType::Cylinder, "Drum", roller->transform());
    drum->transform()->localRotation = Euler(0, 0, 90);
    drum->transform()->localScale = {2 * kRollerRadius, 1.2f, 2 * kRollerRadius};
    world::Paint(drum, {0.35f, 0.37f, 0.4f, 1});
    // Teeth, so the turning shows.
    for (int k = 0; k < 6; ++k) {
        auto* arm = GameObject::Create("Tooth", roller->transform());
        arm->transform()->localRotation = Euler(60.f * k, 0, 0);
        GameObject* tooth = CreatePrimitive(PrimitiveType::Cube, "Tooth", arm->transform());
        tooth->transform()->localPosition = {0, kRollerRadius, 0};
        tooth->transform()->localScale = {2.5f, 0.14f, 0.14f};
        world::Paint(tooth, {0.95f, 0.75f, 0.1f, 1});
    }
    return roller->transform();
}

// An item model over the rollers: a breakable body whose first contact starts the sequence.
GameObject* Model(const std::string& name, Transform* parent, const ModelLook& look, CrusherController* ctrl,
                  Transform* pieces, const std::vector<std::shared_ptr<AudioClip>>& crunches) {
    GameObject* go = CreatePrimitive(look.shape, name, parent);
    go->transform()->localPosition = kDropAt;
    go->transform()->localRotation = Euler(15, 30, 10);
    go->transform()->localScale = look.scale;
    world::Paint(go, look.color);
    auto* collider = go->AddComponent<MeshCollider>();
    collider->convex = true;
    collider->SetMesh(*go->GetComponent<MeshFilter>()->sharedMesh);
    auto* body = go->AddComponent<Rigidbody>();
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    auto* md = go->AddComponent<MeshDestroy>();
    md->posSet = pieces;
    md->ExplodeForce = 20;
    auto* item = go->AddComponent<ItemCrusher>();
    item->crusherController = ctrl;
    item->countBreak = look.countBreak;
    item->clipBreaks = crunches;
    return go;
}

}  // namespace

GameObject* BuildNghienMay() {
    BuildScope build;

    // Toy object: the picker, registered when it is made
    auto* root = GameObject::Create("NGHIENMAY");
    root->AddComponent<RegisteredSingletonInit>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_NGHIENMAY";
    picker->beginOnStart = false;  // the toy begins it once its handler is set
    auto* toy = root->AddComponent<CrusherController>();
    Ref<CrusherController> ctrl(toy);
    toy->picker = picker;
    toy->timeSpawn = 0.1f;

    // Camera: in front of the machine
    world::ToyCamera(root->transform(), {0, 1.2f, -10.5f}, {0, -0.5f, 0}, {0.86f, 0.9f, 0.82f, 1}, 50);
    world::Sun(root->transform(), {50, 30, 0});

    // Rollers and the housing above them
    toy->posRotateOne = Roller("RollerOne", root->transform(), -kRollerX);
    toy->posRotateTwo = Roller("RollerTwo", root->transform(), kRollerX);
    const Color housing{0.2f, 0.45f, 0.75f, 1};
    world::Block("HousingLeft", root->transform(), {-1.6f, 1.2f, 0}, {0.3f, 3.2f, 2.8f}, housing);
    world::Block("HousingRight", root->transform(), {1.6f, 1.2f, 0}, {0.3f, 3.2f, 2.8f}, housing);
    for (float z : {-1.35f, 1.35f}) {
        GameObject* glass = world::Block("Glass", root->transform(), {0, 1.2f, z}, {3.4f, 3.2f, 0.1f}, housing);
        glass->GetComponent<MeshRenderer>()->SetEnabled(false);
    }

    // Tray below: the crushed pieces end up here
    const Color tray{0.3f, 0.25f, 0.2f, 1};
    world::Block("TrayFloor", root->transform(), {0, -2.6f, 0}, {3.6f, 0.4f, 2.8f}, tray);
    world::Block("TrayLeft", root->transform(), {-1.95f, -1.7f, 0}, {0.3f, 2.2f, 2.8f}, tray);
    world::Block("TrayRight", root->transform(), {1.95f, -1.7f, 0}, {0.3f, 2.2f, 2.8f}, tray);
    for (float z : {-1.55f, 1.55f}) {
        GameObject* side = world::Block("TraySide", root->transform(), {0, -1.7f, z}, {4.2f, 2.2f, 0.3f}, tray);
        if (z < 0) side->GetComponent<MeshRenderer>()->SetEnabled(false);  // the near side lets the camera in
    }

    // Spawn point of the dropped pieces
    auto* spawn = GameObject::Create("PosSpawn", root->transform());
    spawn->transform()->localPosition = {0, 3, 0};
    toy->posSpawn = spawn->transform();

    // Pieces: their parent stays at the world origin, unturned and unscaled
    auto* pieces = GameObject::Create("Pieces", root->transform());

    // Models: hidden templates, one copied into the machine when chosen; the machine
    // starts with a copy of its own of model 0
    const std::vector<std::shared_ptr<AudioClip>> crunches = {AudioClip::Create("Crunch1", 0.2f, 150),
                                                              AudioClip::Create("Crunch2", 0.2f, 190),
                                                              AudioClip::Create("Crunch3", 0.25f, 120)};
    for (size_t i = 0; i < kModels.size(); ++i) {
        GameObject* model =
            Model("Model" + std::to_string(i), root->transform(), kModels[i], toy, pieces->transform(), crunches);
        model->SetActive(false);
        toy->models.emplace_back(model);
    }
    Model("Model0", root->transform(), kModels[0], toy, pieces->transform(), crunches);

    // Canvas
    Canvas* canvas = ui::ToyCanvas("NghienMayCanvas", root->transform());

    // Item buttons: one model each
    std::vector<std::string> art;
    for (const ModelLook& look : kModels) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 220}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    items.locks[0]->SetActive(false);  // the first model is free
    toy->iconRewards = items.locks;

    return root;
}

}  // namespace game
