#include "game/toys/MayEp/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/CameraShake.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/InputEventButton.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/MayEp/CompressorController.h"
#include "game/toys/MayEp/ItemCompressor.h"
#include "game/toys/MayEp/MeshDestroy.h"
#include "game/toys/MayEp/PauseCompressor.h"

namespace game {

using namespace engine;

namespace {

constexpr float kHeadUp = 2.15f;    // head centre at rest, half a unit over the tallest item
constexpr float kHeadDown = 0.7f;   // head centre at the end of its stroke (0.45 over the bed)
const Vector3 kHeadSize{2.6f, 0.5f, 1.8f};

ParticleSystem* Burst(const std::string& name, Transform* parent, const Vector3& at, int count, float speed,
                      const Color& a, const Color& b) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* fx = go->AddComponent<ParticleSystem>();
    fx->main.loop = false;
    fx->main.playOnAwake = false;
    fx->main.duration = 0.5f;
    fx->main.startLifetime = MinMaxCurve(0.4f, 1.0f);
    fx->main.startSpeed = MinMaxCurve(speed * 0.5f, speed);
    fx->main.startSize = MinMaxCurve(0.08f, 0.18f);
    fx->main.startColor = MinMaxGradient(a, b);
    fx->main.gravityModifier = 0.6f;
    fx->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fx->emission.rateOverTime = 0;
    fx->emission.SetBursts({ParticleSystem::Burst(0, count)});
    fx->shape.shapeType = ParticleSystemShapeType::Sphere;
    fx->shape.radius = 0.3f;
    return fx;
}

// An item template on the bed: its trigger box, its effects and sounds.
ItemCompressor* Item(const std::string& name, Transform* parent, CompressorController* ctrl, const Vector3& box,
                     const Color& colour) {
    auto* go = GameObject::Create(name, parent);
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = box;
    trigger->center = {0, box.y / 2, 0};
    auto* item = go->AddComponent<ItemCompressor>();
    item->compressor = ctrl;
    item->particle = Burst("Particle", go->transform(), {0, box.y, 0}, 20, 2.5f, colour, {1, 1, 1, 1});
    item->particleBoom = Burst("ParticleBoom", go->transform(), {0, box.y / 2, 0}, 60, 5, colour, {1, 0.9f, 0.3f, 1});
    item->oneBreakClip = AudioClip::Create(name + "Crack", 0.15f, 320);
    item->breakClip = AudioClip::Create(name + "Burst", 0.4f, 140);
    return item;
}

// A breakable mesh on an item: its pieces stay inside the item.
MeshDestroy* Breakable(PrimitiveType shape, Transform* item, const Vector3& at, const Vector3& scale,
                       const Color& colour) {
    GameObject* go = CreatePrimitive(shape, "Breakable", item);
    go->transform()->localPosition = at;
    go->transform()->localScale = scale;
    world::Paint(go, colour);
    auto* md = go->AddComponent<MeshDestroy>();
    md->posSet = item;
    md->ExplodeForce = 40;
    return md;
}

// A loose body of an item: held as a trigger without gravity until released.
GameObject* Body(PrimitiveType shape, Transform* item, const Vector3& at, float size, const Color& colour) {
    GameObject* go = CreatePrimitive(shape, "Body", item);
    go->transform()->localPosition = at;
    go->transform()->localScale = kOne3 * size;
    world::Paint(go, colour);
    auto* collider = go->AddComponent<MeshCollider>();
    collider->convex = true;
    collider->SetMesh(*go->GetComponent<MeshFilter>()->sharedMesh);
    collider->isTrigger = true;
    auto* body = go->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 0.3f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    return go;
}

}  // namespace

GameObject* BuildMayEp() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("MAYEP");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_MAYEP";
    picker->beginOnStart = false;  // the toy begins it once its handler is set
    auto* toy = root->AddComponent<CompressorController>();
    Ref<CompressorController> ctrl(toy);
    toy->picker = picker;
    toy->timeDrop = 2;
    toy->holdClip = AudioClip::Create("PressHum", 1, 90);
    toy->downClip = AudioClip::Create("PressHit", 0.2f, 110);
    toy->pressUpClip = AudioClip::Create("PressUp", 0.2f, 260);
    auto* hum = root->AddComponent<AudioSource>();
    hum->loop = true;
    hum->playOnAwake = false;
    toy->audioSource = hum;

    // Camera: in front of the press; it shakes while the head is held against an item
    Camera* cam = world::ToyCamera(root->transform(), {0, 2, -8}, {0, 1.3f, 0}, {0.82f, 0.85f, 0.88f, 1}, 50);
    toy->cameraShake = cam->gameObject()->AddComponent<CameraShake>();
    world::Sun(root->transform(), {50, 30, 0});

    // Bed and frame; unseen walls keep the pieces on the bed
    const Color steel{0.45f, 0.5f, 0.58f, 1};
    world::Block("Bed", root->transform(), {0, -1.5f, 0}, {3.2f, 3, 2.2f}, steel);  // thick: squeezed pieces pop back up
    world::Block("Base", root->transform(), {0, -2.75f, 0}, {5, 0.5f, 3}, {0.25f, 0.27f, 0.3f, 1});
    world::Block("PillarLeft", root->transform(), {-2.1f, 1.3f, 0}, {0.35f, 4.6f, 0.35f}, {0.9f, 0.7f, 0.1f, 1});
    world::Block("PillarRight", root->transform(), {2.1f, 1.3f, 0}, {0.35f, 4.6f, 0.35f}, {0.9f, 0.7f, 0.1f, 1});
    world::Block("Beam", root->transform(), {0, 3.3f, 0}, {4.6f, 0.6f, 0.7f}, {0.9f, 0.7f, 0.1f, 1});
    world::Block("Motor", root->transform(), {0, 4.3f, 0}, {1.1f, 1.4f, 0.9f}, {0.2f, 0.22f, 0.25f, 1});
    for (float x : {-2.2f, 2.2f}) {
        GameObject* wall = world::Block("WallSide", root->transform(), {x, 1.5f, 0}, {1, 6, 4.2f}, steel);
        wall->GetComponent<MeshRenderer>()->SetEnabled(false);
    }
    for (float z : {-1.6f, 1.6f}) {
        GameObject* wall = world::Block("WallFront", root->transform(), {0, 1.5f, z}, {5.4f, 6, 1}, steel);
        wall->GetComponent<MeshRenderer>()->SetEnabled(false);
    }

    // Head positions
    auto* start = GameObject::Create("PosStart", root->transform());
    start->transform()->localPosition = {0, kHeadUp, 0};
    toy->posStart = start->transform();
    auto* end = GameObject::Create("PosEnd", root->transform());
    end->transform()->localPosition = {0, kHeadDown, 0};
    toy->posEnd = end->transform();

    // Press head: a kinematic "Wall" block moved by the controller, its rod up into the beam
    GameObject* head = world::Block("Head", root->transform(), {0, kHeadUp, 0}, kHeadSize, {0.3f, 0.32f, 0.36f, 1}, "Wall");
    auto* headBody = head->AddComponent<Rigidbody>();
    headBody->isKinematic = true;
    headBody->useGravity = false;
    GameObject* rod = CreatePrimitive(PrimitiveType::Cylinder, "Rod", head->transform());
    rod->transform()->localPosition = {0, (kHeadSize.y / 2 + 1.2f) / kHeadSize.y, 0};
    rod->transform()->localScale = {0.35f / kHeadSize.x, 1.2f / kHeadSize.y, 0.35f / kHeadSize.z};
    world::Paint(rod, {0.8f, 0.82f, 0.85f, 1});
    toy->epTran = head;

    // Head-down zone: while the head is in it, items can't be changed
    GameObject* zone = world::Zone("PauseZone", root->transform(), {0, 0.8f, 0}, {2.4f, 1.6f, 1.6f}, "Untagged");
    toy->pauseCompressor = zone->AddComponent<PauseCompressor>();

    // Items: hidden templates, one copied onto the bed when chosen
    {
        // A crate: bursts into fragments
        const Color wood{0.72f, 0.48f, 0.22f, 1};
        ItemCompressor* crate = Item("Crate", root->transform(), toy, {1.2f, 1.2f, 1.2f}, wood);
        crate->isMeshBreak = true;
        crate->timeDelayBoom = 600;
        crate->countBreak = 2;
        Breakable(PrimitiveType::Cube, crate->transform(), {0, 0.6f, 0}, kOne3 * 1.2f, wood);
        toy->itemCompressors.emplace_back(crate);
    }
    {
        // A melon: cracks in two, then bursts
        const Color green{0.25f, 0.65f, 0.2f, 1};
        ItemCompressor* melon = Item("Melon", root->transform(), toy, {1.3f, 1.3f, 1.3f}, {0.9f, 0.2f, 0.25f, 1});
        melon->isMeshBreak = true;
        melon->countDrop = 1;
        melon->timeDelayBoom = 500;
        melon->countBreak = 1;
        Breakable(PrimitiveType::Sphere, melon->transform(), {0, 0.65f, 0}, kOne3 * 1.3f, green);
        toy->itemCompressors.emplace_back(melon);
    }
    {
        // A tower of balls: the top three fall off, then the rest burst
        ItemCompressor* balls = Item("Balls", root->transform(), toy, {1.0f, 1.3f, 1.0f}, {0.2f, 0.5f, 0.95f, 1});
        balls->countDrop = 1;
        balls->timeDelayBoom = 500;
        const Color colours[] = {{0.95f, 0.25f, 0.2f, 1}, {0.2f, 0.5f, 0.95f, 1}, {1, 0.8f, 0.15f, 1}};
        const float r = 0.24f;
        std::vector<Vector3> at = {{-r, 1.1f, 0}, {r, 1.1f, 0}, {0, 1.1f, r}};  // the top first
        for (float x : {-r, r})
            for (float z : {-r, r}) at.push_back({x, 0.7f, z});
        for (float x : {-r, r})
            for (float z : {-r, r}) at.push_back({x, 0.25f, z});
        for (size_t i = 0; i < at.size(); ++i)
            balls->bodys.emplace_back(Body(PrimitiveType::Sphere, balls->transform(), at[i], 2 * r, colours[i % 3]));
        toy->itemCompressors.emplace_back(balls);
    }
    {
        // A jelly: squashes under the head, then bursts into cubes
        const Color pink{0.95f, 0.4f, 0.7f, 1};
        ItemCompressor* jelly = Item("Jelly", root->transform(), toy, {1.1f, 0.8f, 1.1f}, pink);
        jelly->isScaleY = true;
        const float s = 0.36f;
        for (int y = 0; y < 2; ++y)
            for (int x = -1; x <= 1; ++x)
                for (int z = -1; z <= 1; ++z)
                    jelly->bodys.emplace_back(Body(PrimitiveType::Cube, jelly->transform(),
                                                   {x * s * 1.02f, s / 2 + y * s * 1.02f, z * s * 1.02f}, s,
                                                   (x + y + z) % 2 ? pink : Color{1, 0.6f, 0.8f, 1}));
        toy->itemCompressors.emplace_back(jelly);
    }
    for (const auto& item : toy->itemCompressors) item->gameObject()->SetActive(false);

    // Canvas
    Canvas* canvas = ui::ToyCanvas("MayEpCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Press button: held down, the head goes down
    Button* press = ui::LabelButton("BtnCompre", canvas, {0.5f, 0}, {300, 480}, {320, 320}, "circle_red", "PRESS");
    auto* hold = press->gameObject()->AddComponent<InputEventButton>();
    hold->down.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnStart();
    });
    hold->up.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnEnd();
    });
    toy->btnCompre = press->gameObject();

    // New item button: a fresh copy of the chosen item on the bed
    Button* reset = ui::LabelButton("BtnReset", canvas, {0.5f, 0}, {-300, 560}, {300, 110}, "button_green", "NEW");
    reset->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->InitGame();
    });
    toy->buttonReset = reset->gameObject();

    // Item panel: its first child slides up into view and down out of it
    RectTransform* scroll = ui::Box("Scroll", canvas, {0.5f, 0}, {0, 200}, {1080, 280});
    RectTransform* panel = ui::Box("Panel", scroll, {0.5f, 0.5f}, {0, -420}, {1000, 260});
    ui::AddImage(panel, "panel_cream", false);
    const std::vector<std::string> art = {"box_brown", "ball_green", "ball_blue", "square_pink"};
    ItemRow items = BuildItemRow(panel, art, {0.5f, 0.5f}, {0, 0}, 200, [ctrl](int i) {
        if (ctrl) ctrl->InitItem(i);
    });
    toy->iconRewards = items.locks;
    toy->Scroll = scroll->gameObject();
    toy->valueScrollX = 0;
    toy->valueScrollY = 0;
    toy->valueScrollXHide = 0;
    toy->valueScrollYHide = -420;
    Button* toggle = ui::LabelButton("BtnScroll", canvas, {0.5f, 0}, {-300, 420}, {300, 110}, "button_blue", "ITEMS");
    toggle->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnOffScroll(false);
    });

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
