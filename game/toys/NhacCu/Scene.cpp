#include "game/toys/NhacCu/Scene.h"

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/NhacCu/MusicalInstrumentButton.h"

namespace game {

using namespace engine;

namespace {

// A xylophone: eight bars of one scale, shorter as they go up, side by side without gaps
// so a finger sliding along the row enters one bar as it leaves the last.
constexpr int kBars = 8;
constexpr float kBarWidth = 0.6f;
const std::array<float, kBars> kPitches = {1.f, 1.122f, 1.26f, 1.335f, 1.498f, 1.682f, 1.888f, 2.f};
const std::array<const char*, kBars> kColours = {"rounded_red",  "rounded_orange", "rounded_yellow", "rounded_lime",
                                                 "rounded_teal", "rounded_sky",    "rounded_blue",   "rounded_purple"};

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace

GameObject* BuildNhacCu() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("NhacCu");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Backdrop and the frame the bars lie on
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_navy", {5.7f, 10.1f}, -10);
    auto* frame = GameObject::Create("Frame", root->transform());
    frame->transform()->localPosition = {0, -0.3f, 0.5f};
    AddPicture(frame, "rounded_brown", {kBarWidth * kBars + 0.4f, 4.4f}, -5);

    // Burst under the finger, shared by the bars
    auto* burst = GameObject::Create("Burst", root->transform());
    auto* sparks = burst->AddComponent<ParticleSystem>();
    sparks->main.loop = false;
    sparks->main.duration = 0.2f;
    sparks->main.startLifetime = MinMaxCurve(0.3f, 0.5f);
    sparks->main.startSpeed = MinMaxCurve(1.5f, 3.f);
    sparks->main.startSize = MinMaxCurve(0.15f, 0.3f);
    sparks->main.startColor = MinMaxGradient(Color(1, 1, 0.7f, 1));
    sparks->main.playOnAwake = false;
    sparks->emission.rateOverTime = 0;
    sparks->emission.bursts.push_back({0, 24});
    sparks->shape.angle = 180;
    burst->SetActive(false);

    // Bars: one note each
    const float first = -kBarWidth * (kBars - 1) / 2.f;
    for (int i = 0; i < kBars; ++i) {
        const float height = 4.f - 0.25f * static_cast<float>(i);
        auto* bar = GameObject::Create("Bar" + std::to_string(i), root->transform());
        bar->transform()->localPosition = {first + kBarWidth * static_cast<float>(i), -0.3f, 0};
        AddPicture(bar, kColours[i], {kBarWidth - 0.06f, height}, -1);  // under the burst (order 0)
        auto* box = bar->AddComponent<BoxCollider2D>();
        box->SetSize({kBarWidth, height});
        auto* pad = bar->AddComponent<MusicalInstrumentButton>();
        pad->pitch = kPitches[i];
        pad->sound = AudioClip::Create("NhacCu_Bar" + std::to_string(i), 0.8f, 523);
        pad->myCollider = box;
        pad->particle = burst;
    }

    // Canvas and relax gauge
    auto* canvas = ui::ToyCanvas("NhacCuCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));

    return root;
}

}  // namespace game
