#include "game/toys/Bupbe/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/PrimitiveMeshes.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Bupbe/DollController.h"

namespace game {

using namespace engine;

namespace {

struct DollLook {
    std::string art;  // the item icon
    Color dress;
    Color hair;
    Color skin;
};
const std::vector<DollLook> kDolls = {
    {"heart_pink", {1, 0.45f, 0.65f, 1}, {0.95f, 0.8f, 0.3f, 1}, {1, 0.85f, 0.72f, 1}},
    {"star_blue", {0.25f, 0.45f, 0.95f, 1}, {0.3f, 0.18f, 0.1f, 1}, {0.95f, 0.78f, 0.62f, 1}},
    {"circle_yellow", {1, 0.85f, 0.2f, 1}, {0.1f, 0.08f, 0.08f, 1}, {0.8f, 0.6f, 0.45f, 1}},
    {"diamond_purple", {0.6f, 0.3f, 0.85f, 1}, {0.9f, 0.3f, 0.2f, 1}, {1, 0.88f, 0.78f, 1}}};

GameObject* Piece(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at,
                  const Vector3& scale, const Color& color) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = scale;
    world::Paint(go, color);
    return go;
}

// A doll standing about the origin, its face towards the camera (-z); the dress is
// two-tone front and back so a turn reads at a glance.
GameObject* Doll(const std::string& name, Transform* parent, const DollLook& look) {
    auto* doll = GameObject::Create(name, parent);
    Transform* t = doll->transform();
    Piece(PrimitiveType::Sphere, "Head", t, {0, 1.25f, 0}, {0.9f, 0.9f, 0.9f}, look.skin);
    Piece(PrimitiveType::Sphere, "Hair", t, {0, 1.4f, 0.12f}, {0.98f, 0.85f, 0.9f}, look.hair);
    Piece(PrimitiveType::Sphere, "EyeLeft", t, {-0.17f, 1.3f, -0.42f}, {0.12f, 0.12f, 0.06f}, {0.1f, 0.1f, 0.12f, 1});
    Piece(PrimitiveType::Sphere, "EyeRight", t, {0.17f, 1.3f, -0.42f}, {0.12f, 0.12f, 0.06f}, {0.1f, 0.1f, 0.12f, 1});
    Piece(PrimitiveType::Cube, "Mouth", t, {0, 1.08f, -0.43f}, {0.2f, 0.05f, 0.03f}, {0.85f, 0.2f, 0.3f, 1});
    Piece(PrimitiveType::Cylinder, "Dress", t, {0, 0.15f, 0}, {0.95f, 0.6f, 0.7f}, look.dress);
    Piece(PrimitiveType::Cube, "Bow", t, {0, 0.55f, -0.36f}, {0.4f, 0.18f, 0.05f}, {1, 1, 1, 1});
    Piece(PrimitiveType::Cube, "Back", t, {0, 0.15f, 0.34f}, {0.5f, 0.8f, 0.05f}, look.hair);
    Piece(PrimitiveType::Capsule, "ArmLeft", t, {-0.6f, 0.3f, 0}, {0.2f, 0.45f, 0.2f}, look.skin);
    Piece(PrimitiveType::Capsule, "ArmRight", t, {0.6f, 0.3f, 0}, {0.2f, 0.45f, 0.2f}, look.skin);
    Piece(PrimitiveType::Capsule, "LegLeft", t, {-0.22f, -0.8f, 0}, {0.24f, 0.45f, 0.24f}, look.skin);
    Piece(PrimitiveType::Capsule, "LegRight", t, {0.22f, -0.8f, 0}, {0.24f, 0.45f, 0.24f}, look.skin);
    Piece(PrimitiveType::Cube, "ShoeLeft", t, {-0.22f, -1.28f, -0.06f}, {0.28f, 0.14f, 0.4f}, look.dress);
    Piece(PrimitiveType::Cube, "ShoeRight", t, {0.22f, -1.28f, -0.06f}, {0.28f, 0.14f, 0.4f}, look.dress);
    return doll;
}

}  // namespace

GameObject* BuildBupbe() {
    BuildScope build;

    // Toy object: the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("BUPBE");
    root->AddComponent<RegisteredSingletonInit>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_BUPBE";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* toy = root->AddComponent<DollController>();
    Ref<DollController> ctrl(toy);
    toy->picker = picker;
    toy->velocitaRotazioneY = 3000;
    toy->velocitaRotazioneX = 1500;

    // Camera and light: the doll stands at the origin, in front of the camera
    world::ToyCamera(root->transform(), {0, 0.2f, -6}, {0, 0.1f, 0}, {0.85f, 0.9f, 0.98f, 1}, 45);
    world::Sun(root->transform(), {40, 20, 0});

    // Dolls, one per item: hidden models, copied into view when chosen
    for (size_t i = 0; i < kDolls.size(); ++i) {
        GameObject* doll = Doll("Doll" + std::to_string(i), root->transform(), kDolls[i]);
        doll->SetActive(false);
        toy->dolls.emplace_back(doll);
    }

    // Finger: a drag anywhere turns the doll on show
    auto* touch = root->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::Screen;
    touch->onDrag.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->Rotate(t);
    });

    // Canvas
    Canvas* canvas = ui::ToyCanvas("BupbeCanvas", root->transform());

    // Item buttons: one doll each
    std::vector<std::string> art;
    for (const DollLook& look : kDolls) art.push_back(look.art);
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
