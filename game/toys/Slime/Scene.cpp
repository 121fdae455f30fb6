#include "game/toys/Slime/Scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/ItemPicker.h"
#include "game/shell/ModelOfferControl.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/ItemRowUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/Slime/MeshDeformer.h"
#include "game/toys/Slime/MeshDeformerInput.h"
#include "game/toys/Slime/SlimeController.h"

namespace game {

using namespace engine;

namespace {

struct SlimeLook {
    std::string art;  // the item icon
    Color base, swirl;
};
const std::vector<SlimeLook> kLooks = {{"circle_green", {0.45f, 0.9f, 0.45f, 1}, {0.75f, 1, 0.6f, 1}},
                                       {"heart_pink", {1, 0.5f, 0.75f, 1}, {1, 0.8f, 0.9f, 1}},
                                       {"star_blue", {0.35f, 0.6f, 1, 1}, {0.7f, 0.9f, 1, 1}},
                                       {"diamond_purple", {0.65f, 0.4f, 0.95f, 1}, {0.95f, 0.75f, 0.3f, 1}}};

// Soft swirls of two colours, so a dent and its spring-back read on the surface.
std::shared_ptr<Texture2D> Swirl(const SlimeLook& look) {
    constexpr int kSize = 32;
    auto tex = Texture2D::Create(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float k = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.6f + std::sin(static_cast<float>(y) * 0.4f) * 2);
            tex->SetPixel(x, y, Color::Lerp(look.base, look.swirl, k));
        }
    tex->Apply();
    return tex;
}

std::shared_ptr<Mesh> Blob(const Vector3& radii) {
    auto mesh = PrimitiveMeshes::Sphere(1, 36, 22);
    std::vector<Vector3> vertices = mesh->vertices;
    for (Vector3& v : vertices) v = Vector3(v.x * radii.x, v.y * radii.y, v.z * radii.z);
    mesh->SetVertices(std::move(vertices));
    mesh->RecalculateNormals();
    return mesh;
}

}  // namespace

GameObject* BuildSlime() {
    BuildScope build;

    // Toy object: the relax gauge, the item offer and the picker, registered when it is made
    auto* root = GameObject::Create("SLIME");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* offer = root->AddComponent<ModelOfferControl>();
    auto* picker = root->AddComponent<ItemPicker>();
    picker->settings.nameEvent = "model_SLIME";
    picker->beginOnStart = false;  // the controller begins it once its handler is set
    auto* ctrl = root->AddComponent<SlimeController>();
    Ref<SlimeController> self(ctrl);
    ctrl->picker = picker;

    // Camera and light: looking down at the table from the player's side
    Camera* cam = world::ToyCamera(root->transform(), {0, 4.2f, -3.6f}, {0, 0, -0.2f}, {0.93f, 0.88f, 0.8f, 1}, 50);
    world::Sun(root->transform(), {55, 20, 0});

    // Table
    world::Block("Table", root->transform(), {0, -0.75f, 0}, {8, 0.5f, 6}, {0.75f, 0.55f, 0.38f, 1});

    // Slime: a fine sphere squashed into a blob in its own mesh, so pushes work in table
    // units; the collider is the rest shape and takes the fingers' rays
    GameObject* slime = CreatePrimitive(PrimitiveType::Sphere, "Slime", root->transform());
    slime->transform()->localPosition = {0, -0.2f, 0};
    slime->GetComponent<MeshFilter>()->SetMesh(Blob({1.25f, 0.5f, 1.05f}));
    ctrl->material = Material::Create("Standard", Color::White());
    ctrl->material->name = "SlimeMaterial";
    slime->GetComponent<MeshRenderer>()->SetSharedMaterial(ctrl->material);
    slime->AddComponent<MeshCollider>()->SetMesh(*Blob({1.25f, 0.5f, 1.05f}));
    slime->AddComponent<MeshDeformer>();

    // Textures, one per item
    for (const SlimeLook& look : kLooks) ctrl->texture2Ds.push_back(Swirl(look));

    // Fingers: pushes, squish, relax ticks and pulses; the deformer is found by the first touch
    auto* input = root->AddComponent<MeshDeformerInput>();
    input->audioClippo = AudioClip::Create("SlimeSquish", 0.8f, 140);
    input->cam = cam;

    // Canvas
    Canvas* canvas = ui::ToyCanvas("SlimeCanvas", root->transform());

    // Relax gauge
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    // Item buttons: one texture each
    std::vector<std::string> art;
    for (const SlimeLook& look : kLooks) art.push_back(look.art);
    ItemRow items = BuildItemRow(canvas, art, {0.5f, 0}, {0, 200}, 170, [self](int i) {
        if (self) self->InitSlime(i);
    });
    ctrl->iconRewards = items.locks;
    picker->iconRewards = items.locks;

    // Item offer
    BuildItemOfferPopup(offer, canvas, art);

    return root;
}

}  // namespace game
