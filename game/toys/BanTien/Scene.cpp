/*
 * Builds the whole money-gun toy in code and returns its root object. The ShootMoneyController on
 * the root is the hub: it is handed the gun, the muzzle, the banknote template, the textures, the
 * sound and the picker, and the listeners set here lead back to it, a drag to Rotate and an item
 * button to InitItem. The item list kLooks feeds the textures, the buttons and the offer in the
 * same order, so one index means the same item in all three.
 */
#include "game/toys/BanTien/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/DestroyBuyTime.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/BanTien/ShootMoneyController.h"

namespace game {

using namespace engine;

namespace {

constexpr int kGunLayer = 8;
constexpr float kFloorY = -4.6f;
constexpr float kBanknoteSeconds = 3;  // a held finger can't pile up bodies without end

// One item: the art name for its button and offer, and the colours painted on the gun.
struct GunLook {
    std::string art;
    Color a, b;  // the texture's two stripes
};
// The position in this list is the item's id, 0 to 3 here. A new row adds a texture and a button
// together, so the two can't get out of step.
const std::vector<GunLook> kLooks = {{"star_gold", {0.95f, 0.75f, 0.2f, 1}, {0.7f, 0.5f, 0.1f, 1}},
                                     {"star_silver", {0.8f, 0.82f, 0.85f, 1}, {0.45f, 0.47f, 0.5f, 1}},
                                     {"star_pink", {1, 0.6f, 0.75f, 1}, {0.85f, 0.3f, 0.5f, 1}},
                                     {"star_black", {0.2f, 0.2f, 0.22f, 1}, {0.05f, 0.05f, 0.05f, 1}}};

std::shared_ptr<Texture2D> Stripes(const Color& a, const Color& b) {
    auto tex = Texture2D::Create(8, 8);
    // Bands are two rows high: rows 0 and 1 give (y / 2) % 2 = 0 and take b, rows 2 and 3 take a,
    // and so on up to row 7.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, (y / 2) % 2 ? a : b);
    tex->Apply();
    return tex;
}

GameObject* Part(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                 const std::shared_ptr<Material>& material) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = size;
    // The material is shared, not copied per part, so a later change to it shows on each part that
    // uses it.
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

}  // namespace

GameObject* BuildBanTien() {
    BuildScope build;

    // Toy object: the controller, the relax gauge, the item offer and the picker
    auto* root = GameObject::Create("BANTIEN");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_BANTIEN";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* shooter = root->AddComponent<ShootMoneyController>();
    Ref<ShootMoneyController> ctrl(shooter);
    shooter->picker = picker;
    shooter->velocitaRotazioneY = 6000;
    shooter->velocitaRotazioneX = 6000;
    // One note per 0.12 s and a life of 3 s leave about 3 / 0.12 = 25 notes in the scene while a
    // finger is held.
    shooter->timeShoot = 0.12f;
    shooter->speedDollar = 0.35f;
    // Units per second: at 60 frames a second the gun moves at most 0.2 units a frame towards the
    // finger.
    shooter->speedMoveGun = 12;
    shooter->cam = Camera::main();

    // Gun: barrel up the screen, its textured body; a drag on it turns it
    auto* gun = GameObject::Create("Gun", root->transform());
    gun->transform()->localPosition = {0, -2, 0};
    gun->layer = kGunLayer;
    auto* grab = gun->AddComponent<BoxCollider>();
    // With the centre at 0.1 the box reaches from -0.8 to 1.0 in the gun's own y.
    grab->size = {1.2f, 1.8f, 0.8f};
    grab->center = {0, 0.1f, 0};
    // The controller swaps the texture on this material, which only the body uses; the barrel and
    // the grip keep the dark one.
    shooter->materialGun = Material::Create("Unlit", Color::White());
    shooter->materialGun->name = "materialGun";
    const auto dark = Material::Create("Unlit", {0.15f, 0.15f, 0.17f, 1});
    Part(PrimitiveType::Cube, "Body", gun->transform(), {0, 0.1f, 0}, {0.9f, 1.0f, 0.5f}, shooter->materialGun);
    Part(PrimitiveType::Cylinder, "Barrel", gun->transform(), {0, 0.75f, 0}, {0.35f, 0.25f, 0.35f}, dark);
    Part(PrimitiveType::Cube, "Grip", gun->transform(), {0.25f, -0.6f, 0}, {0.3f, 0.6f, 0.4f}, dark);
    // The line from PosOrigin to PosShoot is the firing direction: 1.2 - 0.3 = 0.9 along the gun's
    // y, which is normalized before use. Both are children of the gun, so the aim turns with it.
    auto* origin = GameObject::Create("PosOrigin", gun->transform());
    origin->transform()->localPosition = {0, 0.3f, 0};
    auto* muzzle = GameObject::Create("PosShoot", gun->transform());
    // Above the top of the grab box at 1.0, so a note starts outside the gun's collider.
    muzzle->transform()->localPosition = {0, 1.2f, 0};
    shooter->gun = gun->transform();
    shooter->posOrigin = origin->transform();
    shooter->posShoot = muzzle->transform();
    auto* touch = gun->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::World;
    // The mask has one bit per layer: 1 << 8 = 256 selects the gun's layer alone, so it must
    // follow any change of gun->layer.
    touch->layerMask = 1 << kGunLayer;
    touch->onDrag.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->Rotate(t);
    });

    // Textures, one per item
    for (const GunLook& look : kLooks) shooter->texture2Ds.push_back(Stripes(look.a, look.b));

    // Banknote template: a light note that drifts down and goes after a few seconds
    const auto note = Material::Create("Unlit", {0.45f, 0.75f, 0.4f, 1});
    GameObject* dollar = Part(PrimitiveType::Cube, "Dollar", root->transform(), kZero3, {0.5f, 0.25f, 0.02f}, note);
    dollar->AddComponent<BoxCollider>();
    auto* noteBody = dollar->AddComponent<Rigidbody>();
    // The impulse of 0.35 on a mass of 0.05 starts a note at 0.35 / 0.05 = 7 units a second, so
    // changing the mass changes the shot too.
    noteBody->mass = 0.05f;
    noteBody->drag = 1.5f;
    noteBody->angularDrag = 1;
    dollar->AddComponent<DestroyBuyTime>()->timeDestroy = kBanknoteSeconds;
    // The template itself stays off; ShootDollar switches on each copy.
    dollar->SetActive(false);
    shooter->dollaPf = dollar;

    // Floor: the notes land and lie there until they go
    auto* floor = GameObject::Create("Floor", root->transform());
    // The box is 0.2 thick around this height, so the notes come to rest on its top at -4.5.
    floor->transform()->localPosition = {0, kFloorY, 0};
    floor->AddComponent<BoxCollider>()->size = {20, 0.2f, 4};

    // Cash sound: loops whenever it is enabled; off until a finger comes down
    auto* sound = root->AddComponent<AudioSource>();
    sound->clip = AudioClip::Create("CashLoop", 0.6f, 330);
    sound->loop = true;
    sound->playOnAwake = true;
    sound->SetEnabled(false);
    shooter->audioShootMoney = sound;

    // Canvas
    Canvas* canvas = ui::ToyCanvas("BanTienCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one gun texture each
    std::vector<std::string> art;
    for (const GunLook& look : kLooks) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 200}, 170, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    // Start copies the shooter's list over the picker's, and CheckOffer reads the shooter's as
    // well, so a change to the locks has to reach the shooter.
    shooter->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
