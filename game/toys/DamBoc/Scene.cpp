#include "game/toys/DamBoc/Scene.h"

#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/fx/CameraShake.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/HingeJoint.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/DamBoc/BoxingItem.h"
#include "game/toys/DamBoc/BoxingSandbag.h"

namespace game {

using namespace engine;

namespace {

constexpr int kIgnoreRaycast = 2;
constexpr int kZoneLayer = 9;  // the bag's hit zones, the only thing the fingers' rays look for
const Vector3 kHook{0, 2.3f, 0};
constexpr float kBagTop = -0.7f;  // below the hook, in the bag's space
constexpr float kBagLength = 3.2f;
constexpr float kBagRadius = 0.85f;

struct BagLook {
    std::string art;  // the item icon
    Color body, band;
};
const std::vector<BagLook> kBags = {{"circle_red", {0.8f, 0.15f, 0.15f, 1}, {0.15f, 0.15f, 0.18f, 1}},
                                    {"star_blue", {0.2f, 0.35f, 0.8f, 1}, {0.95f, 0.95f, 0.95f, 1}},
                                    {"diamond_gold", {0.9f, 0.7f, 0.2f, 1}, {0.3f, 0.2f, 0.1f, 1}},
                                    {"heart_black", {0.18f, 0.18f, 0.2f, 1}, {0.85f, 0.1f, 0.2f, 1}}};

GameObject* Piece(PrimitiveType type, const std::string& name, Transform* parent, const Vector3& at,
                  const Vector3& scale, const Color& color) {
    GameObject* go = CreatePrimitive(type, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = scale;
    world::Paint(go, color);
    return go;
}

// One hit zone over a third of the bag's front where it hangs at rest. The zones stay
// put while the bag swings: a ray's hit names the body above a collider, so a zone on
// the swinging body would never be the object hit.
Touchable* Zone(const std::string& name, Transform* bag, float x, float width) {
    auto* zone = GameObject::Create(name, bag);
    zone->layer = kZoneLayer;
    zone->transform()->localPosition = {x, kBagTop - kBagLength / 2, -kBagRadius * 0.6f};
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {width, kBagLength, 0.4f};
    box->isTrigger = true;  // the swinging bag passes through
    auto* touch = zone->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::World;
    touch->layerMask = 1 << kZoneLayer;
    return touch;
}

// A bag model hanging from the hook: astaX swings back and forth about x at the hook,
// asta sideways about z under it; both have limits and damping, so punches swing and
// the bag settles.
GameObject* Bag(const std::string& name, Transform* parent, const BagLook& look, BoxingSandbag* ctrl) {
    auto* bag = GameObject::Create(name, parent);
    bag->transform()->localPosition = kHook;
    auto* item = bag->AddComponent<BoxingItem>();

    auto* swingX = GameObject::Create("AstaX", bag->transform());
    swingX->layer = kIgnoreRaycast;
    swingX->AddComponent<SphereCollider>()->radius = 0.15f;
    auto* bodyX = swingX->AddComponent<Rigidbody>();
    bodyX->mass = 0.5f;
    bodyX->angularDrag = 2.5f;
    auto* hingeX = swingX->AddComponent<HingeJoint>();
    hingeX->axis = {1, 0, 0};
    hingeX->useLimits = true;
    hingeX->limits = {-35, 35, 0.2f};

    auto* swing = GameObject::Create("Asta", bag->transform());
    swing->layer = kIgnoreRaycast;
    auto* body = swing->AddComponent<Rigidbody>();
    body->mass = 1.2f;
    body->angularDrag = 2.5f;
    auto* hinge = swing->AddComponent<HingeJoint>();
    hinge->axis = {0, 0, 1};
    hinge->connectedBody = bodyX;
    hinge->useLimits = true;
    hinge->limits = {-40, 40, 0.2f};
    Transform* s = swing->transform();
    Piece(PrimitiveType::Cylinder, "Chain", s, {0, kBagTop / 2, 0}, {0.08f, -kBagTop / 2, 0.08f},
          {0.6f, 0.6f, 0.62f, 1});
    Piece(PrimitiveType::Cylinder, "Body", s, {0, kBagTop - kBagLength / 2, 0},
          {2 * kBagRadius, kBagLength / 2, 2 * kBagRadius}, look.body);
    Piece(PrimitiveType::Cylinder, "BandTop", s, {0, kBagTop - 0.35f, 0}, {2 * kBagRadius + 0.04f, 0.12f, 2 * kBagRadius + 0.04f},
          look.band);
    Piece(PrimitiveType::Cylinder, "BandBottom", s, {0, kBagTop - kBagLength + 0.35f, 0},
          {2 * kBagRadius + 0.04f, 0.12f, 2 * kBagRadius + 0.04f}, look.band);
    // The weight sits in the bag, not at the hook, so it hangs and swings back.
    auto* solid = GameObject::Create("Solid", s);
    solid->layer = kIgnoreRaycast;
    solid->transform()->localPosition = {0, kBagTop - kBagLength / 2, 0};
    solid->AddComponent<BoxCollider>()->size = {2 * kBagRadius, kBagLength, 2 * kBagRadius};

    // Hit zones: press punches; on the sides a drag punches again
    Ref<BoxingSandbag> self(ctrl);
    const float third = 2 * kBagRadius / 3;
    Transform* b = bag->transform();
    Touchable* left = Zone("HitLeft", b, -third, third);
    left->onPress.AddSceneListener([self](const Tocco& t) {
        if (self) self->ColpitoSinistra(t);
    });
    left->onDrag.AddSceneListener([self](const Tocco& t) {
        if (self) self->ColpitoSinistraSwipe(t);
    });
    Touchable* right = Zone("HitRight", b, third, third);
    right->onPress.AddSceneListener([self](const Tocco& t) {
        if (self) self->ColpitoDestra(t);
    });
    right->onDrag.AddSceneListener([self](const Tocco& t) {
        if (self) self->ColpitoDestraSwipe(t);
    });
    Touchable* centre = Zone("HitCentre", b, 0, third);
    centre->onPress.AddSceneListener([self](const Tocco& t) {
        if (self) self->ColpitoCentro(t);
    });

    item->asta = body;
    item->astaX = bodyX;
    bag->SetActive(false);
    return bag;
}

ParticleSystem* Spark(Transform* parent) {
    auto* go = GameObject::Create("HitSpark", parent);
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.duration = 0.3f;
    fx->main.startLifetime = MinMaxCurve(0.2f, 0.45f);
    fx->main.startSpeed = MinMaxCurve(2, 5);
    fx->main.startSize = MinMaxCurve(0.12f, 0.25f);
    fx->main.startColor = MinMaxGradient({1, 0.95f, 0.5f, 1}, {1, 0.55f, 0.1f, 1});
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->emission.rateOverTime = 0;
    fx->emission.SetBursts({ParticleSystem::Burst(0, 18)});
    fx->shape.shapeType = ParticleSystemShapeType::Sphere;
    fx->shape.radius = 0.1f;
    return fx;
}

}  // namespace

GameObject* BuildDamBoc() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("DAMBOC");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_DAMBOC";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* ctrl = root->AddComponent<BoxingSandbag>();
    Ref<BoxingSandbag> self(ctrl);
    ctrl->picker = picker;
    ctrl->tempoTraColpi = 0.15f;
    ctrl->suonoPugno = AudioClip::Create("BagPunch", 0.15f, 90);

    // Camera: the main camera's view (the zones' rays go through it), drawn by the toy's
    // own copy of it, which shakes on every punch
    auto* camObject = GameObject::Create("Camera", root->transform());
    camObject->transform()->SetPosition({0, 0, -10});
    auto* cam = camObject->AddComponent<Camera>();
    cam->depth = 1;
    cam->orthographic = true;
    cam->backgroundColor = {0.82f, 0.86f, 0.9f, 1};
    ctrl->cameraShake = camObject->AddComponent<CameraShake>();
    world::Sun(root->transform(), {30, 25, 0});

    // Gym: a back wall and the beam the bag hangs from
    world::Block("BackWall", root->transform(), {0, 0, 3}, {12, 14, 0.2f}, {0.72f, 0.76f, 0.82f, 1});
    world::Block("Beam", root->transform(), kHook + Vector3(0, 0.12f, 0), {6, 0.3f, 0.5f}, {0.45f, 0.3f, 0.2f, 1});

    // Bags, one per item: hidden models, copied into play when chosen
    for (size_t i = 0; i < kBags.size(); ++i)
        ctrl->boxings.emplace_back(Bag("Bag" + std::to_string(i), root->transform(), kBags[i], ctrl));

    // Spark where the finger lands
    ParticleSystem* spark = Spark(root->transform());
    ctrl->particellaTransform = spark->transform();
    ctrl->particellaTransformSystem = spark;

    // Canvas
    Canvas* canvas = ui::ToyCanvas("DamBocCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Punch counter
    auto* count = ui::AddLabel(ui::Box("Punches", canvas, {0.5f, 1}, {0, -380}, {600, 120}), "0", 96);
    count->color = {0.15f, 0.15f, 0.2f, 1};
    ctrl->scrittaPugni = count;

    // Item buttons: one bag each
    std::vector<std::string> art;
    for (const BagLook& look : kBags) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 200}, 170, [self](int i) {
        if (self) self->InitItem(i);
    });
    ctrl->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
