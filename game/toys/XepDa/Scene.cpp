#include "game/toys/XepDa/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/ShakeTrigger.h"
#include "game/toolkit/Touchable.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/XepDa/MeditationStone.h"
#include "game/toys/XepDa/MuoviNuovo.h"
#include "game/toys/XepDa/Stone.h"
#include "game/toys/XepDa/SuonoOnCollision.h"

namespace game {

using namespace engine;

namespace {

// The stack stands in the shell camera's view plane: stones move in x and y and turn
// about z only, so none drifts out of the picture.
constexpr int kStoneLayer = 8;
const Vector3 kSpawn{0, 2.6f, 0};
// The four shapes: a sphere stretched per axis.
const std::vector<Vector3> kShapes = {
    {1.3f, 0.5f, 0.9f}, {0.9f, 0.6f, 0.8f}, {1.5f, 0.42f, 1.0f}, {1.0f, 0.75f, 0.75f}};

struct StoneLook {
    std::string art;
    Color base;
};
const std::vector<StoneLook> kLooks = {{"circle_gray", {0.6f, 0.6f, 0.62f, 1}},
                                       {"circle_cream", {0.85f, 0.78f, 0.62f, 1}},
                                       {"circle_navy", {0.3f, 0.33f, 0.42f, 1}},
                                       {"circle_teal", {0.35f, 0.6f, 0.5f, 1}}};

std::shared_ptr<Mesh> Pebble(const Vector3& shape, int longitude, int latitude) {
    auto mesh = PrimitiveMeshes::Sphere(0.5f, longitude, latitude);
    std::vector<Vector3> v = mesh->vertices;
    for (Vector3& p : v) p *= shape;
    mesh->SetVertices(std::move(v));
    mesh->RecalculateNormals();
    return mesh;
}

// A speckled stone texture around its base colour (fixed speckles: the toy's own
// random draws stay as they are).
std::shared_ptr<Texture2D> Speckles(const Color& base, unsigned seed) {
    auto tex = Texture2D::Create(16, 16);
    unsigned h = seed;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            h = h * 1103515245u + 12345u;
            const float k = 0.85f + 0.3f * static_cast<float>((h >> 16) & 0xff) / 255.f;
            tex->SetPixel(x, y, {base.r * k, base.g * k, base.b * k, 1});
        }
    tex->Apply();
    return tex;
}

GameObject* Block(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                  const Color& color) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube, name, parent);
    go->transform()->localPosition = at;
    go->transform()->localScale = size;
    go->AddComponent<BoxCollider>();
    go->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Unlit", color));
    return go;
}

SpriteRenderer* Sprite(const std::string& name, Transform* parent, const Vector3& at, const std::string& art,
                       const Color& color, int order) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->color = color;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace

GameObject* BuildXepDa() {
    BuildScope build;

    // Toy object: the controller, the relax gauge, the item offer and the picker
    auto* root = GameObject::Create("XEPDA");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_XEPDA";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* stack = root->AddComponent<MeditationStone>();
    Ref<MeditationStone> ctrl(stack);
    stack->picker = picker;

    // Ground: a rock to stack on, a floor that keeps what falls off, side walls
    Block("Rock", root->transform(), {0, -3.4f, 0}, {2.4f, 0.8f, 2}, {0.45f, 0.38f, 0.32f, 1});
    Block("Floor", root->transform(), {0, -4.6f, 0}, {8, 0.4f, 2}, {0.3f, 0.55f, 0.35f, 1});
    for (float x : {-3.1f, 3.1f}) {
        auto* wall = GameObject::Create(x < 0 ? "WallLeft" : "WallRight", root->transform());
        wall->transform()->localPosition = {x, 0, 0};
        wall->AddComponent<BoxCollider>()->size = {0.4f, 12, 2};
    }

    // Spawn point and the pool's parent
    auto* spawn = GameObject::Create("Pos", root->transform());
    spawn->transform()->localPosition = kSpawn;
    stack->pos = spawn->transform();
    auto* container = GameObject::Create("ContainerStone", root->transform());
    stack->containerStone = container->transform();

    // Shapes: render meshes and their coarser collider meshes
    for (const Vector3& shape : kShapes) {
        stack->meshStone.push_back(Pebble(shape, 20, 12));
        stack->colliderStone.push_back(Pebble(shape, 8, 6));
    }

    // Textures, one per item, on the material all stones share
    stack->material = Material::Create("Standard", Color::White());
    stack->material->name = "StoneMaterial";
    for (size_t i = 0; i < kLooks.size(); ++i)
        stack->texture2Ds.push_back(Speckles(kLooks[i].base, 7u + static_cast<unsigned>(i)));

    // Stone template: kinematic until pressed, so a stone brought in waits at the spawn
    GameObject* tpl = CreatePrimitive(PrimitiveType::Sphere, "Stone", root->transform());
    tpl->layer = kStoneLayer;
    auto* filter = tpl->GetComponent<MeshFilter>();
    filter->SetMesh(stack->meshStone[0]);
    tpl->GetComponent<MeshRenderer>()->SetSharedMaterial(stack->material);
    auto* hull = tpl->AddComponent<MeshCollider>();
    hull->convex = true;
    hull->SetMesh(*stack->colliderStone[0]);
    hull->material.dynamicFriction = 0.9f;
    auto* body = tpl->AddComponent<Rigidbody>();
    body->mass = 1;
    body->isKinematic = true;
    body->angularDrag = 0.5f;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                        RigidbodyConstraints::FreezeRotationY;
    auto* touch = tpl->AddComponent<Touchable>();
    touch->tipoInput = Touchable::TipoInput::World;
    touch->layerMask = 1 << kStoneLayer;
    // The record names the copy that raised it, so each stone hands over itself.
    touch->onPress.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl && t.gameObjectTocco) ctrl->PrendiPietra(t.gameObjectTocco->GetComponent<Stone>());
    });
    touch->onBeginDrag.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->OnBeginDrag(t);
    });
    touch->onKeep.AddSceneListener([ctrl](const Tocco& t) {
        if (ctrl) ctrl->OnKeep(t);
    });
    touch->onRelease.AddSceneListener([ctrl](const Tocco&) {
        if (ctrl) ctrl->LasciaPietra();
    });
    auto* stoneData = tpl->AddComponent<Stone>();
    stoneData->myRigid = body;
    stoneData->scriptTocco = touch;
    stoneData->meshFilter = filter;
    stoneData->meshCollider = hull;
    auto* click = tpl->AddComponent<SuonoOnCollision>();
    click->suoni = {AudioClip::Create("StoneClick1", 0.07f, 700), AudioClip::Create("StoneClick2", 0.07f, 850)};
    click->sogliaRumore = 0.3f;
    tpl->SetActive(false);
    stack->stonePrefab = tpl;

    // Hints: a ghost stone at the spawn that fades, and a finger that shows the way down
    stack->stoneTutorial =
        Sprite("StoneTutorial", root->transform(), kSpawn + Vector3(0, 0, 0.5f), "circle_white", {1, 1, 1, 0.5f}, 0);
    stack->stoneTutorial->transform()->localScale = {1.4f, 0.6f, 1};
    SpriteRenderer* finger = Sprite("Tutorial", root->transform(), kSpawn + Vector3(0.3f, -0.2f, -1),
                                    "circle_yellow_50", {1, 1, 1, 0.8f}, 5);
    finger->transform()->localScale = kZero3;
    auto* mover = finger->gameObject()->AddComponent<MuoviNuovo>();
    mover->vettoreMovimento = {0, -2.2f, 0};
    mover->velocita = 0.6f;
    stack->tutorial = finger->gameObject();

    // Shaking the phone jolts every stone but the held one
    auto* shake = root->AddComponent<ShakeTrigger>();
    shake->callbackShake.AddSceneListener([ctrl] {
        if (ctrl) ctrl->Shake();
    });

    // Canvas
    Canvas* canvas = ui::ToyCanvas("XepDaCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item panel: slides in from the left; out of view at first
    auto* panel = ui::Box("Scroll", canvas, {0.5f, 0}, {MeditationStone::kPanelOut, 330}, {1000, 240});
    ui::AddImage(panel, "panel_white", true)->color = {1, 1, 1, 0.8f};
    std::vector<std::string> art;
    for (const StoneLook& look : kLooks) art.push_back(look.art);
    ItemRow items = BuildItemRow(panel, art, {0.5f, 0.5f}, {0, 0}, 180, [ctrl](int i) {
        if (ctrl) ctrl->InitStone(i);
    });
    stack->iconRewards = items.locks;
    stack->items = items.cells;
    picker->iconRewards = items.locks;
    stack->Scroll = panel;

    // Panel button
    auto* toggle = ui::LabelButton("BtnItems", canvas, {1, 0}, {-170, 130}, {260, 110}, "button_green", "Stones", 44);
    toggle->onClick.AddSceneListener([ctrl] {
        if (ctrl) ctrl->OnOff();
    });

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
