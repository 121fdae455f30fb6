#include "game/toys/DapLua/Scene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/DapLua/ExtinguisherMover.h"
#include "game/toys/DapLua/FireFlighting.h"
#include "game/toys/DapLua/FireOff.h"
#include "game/toys/DapLua/Toggle.h"

namespace game {

using namespace engine;

namespace {

struct FireSpot {
    Vector2 at;
    int flames;  // flames that burn and go out together
};

// Three maps of fires, all in the band the spray reaches and the extinguisher does not
// (the extinguisher's own band is below y = -2 and its top stays under -1.1).
const std::vector<std::vector<FireSpot>> kMaps = {
    {{{-1.6f, 0.4f}, 1}, {{0, 1.6f}, 2}, {{1.5f, 0.5f}, 1}},
    {{{-1.8f, 1.8f}, 1}, {{-0.6f, 0.3f}, 2}, {{0.7f, 1.9f}, 1}, {{1.8f, 0.5f}, 1}},
    {{{-1.6f, 1.0f}, 2}, {{0, 0.1f}, 1}, {{0, 2.1f}, 1}, {{1.6f, 1.1f}, 2}},
};
constexpr float kFireRadius = 0.4f;
constexpr Vector2 kBodySize{0.7f, 1.6f};
constexpr Vector2 kSpraySize{1.1f, 3.4f};

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = order;
    return sprite;
}

// One flame: an upward cone of orange sparks whose life the fire's strength sets.
GameObject* AddFlame(Transform* parent, float x) {
    auto* flame = GameObject::Create("Flame", parent);
    flame->transform()->localPosition = {x, -0.15f, 0};
    flame->transform()->SetLocalEulerAngles({-90, 0, 0});  // the cone's axis points up
    auto* effect = flame->AddComponent<ParticleSystem>();
    effect->main.startLifetime = 2;
    effect->main.startSpeed = MinMaxCurve(0.35f, 0.6f);
    effect->main.startSize = MinMaxCurve(0.18f, 0.34f);
    effect->main.startColor = MinMaxGradient(Color(1, 0.35f, 0.05f, 1), Color(1, 0.85f, 0.2f, 1));
    effect->main.maxParticles = 120;
    effect->emission.rateOverTime = 30;
    effect->shape.radius = 0.15f;
    effect->shape.angle = 12;
    return flame;
}

}  // namespace

GameObject* BuildDapLua() {
    BuildScope build;

    // Toy object: the controller and the relax gauge, registered when it is made
    auto* root = GameObject::Create("DapLua");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();
    auto* flighting = root->AddComponent<FireFlighting>();

    // Backdrop
    auto* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->transform()->localPosition = {0, 0, 1};
    AddPicture(backdrop, "rect_navy", {5.7f, 10.1f}, -10);

    // Fire maps: each fire a trigger with its flames; only the first map starts shown
    for (size_t m = 0; m < kMaps.size(); ++m) {
        auto* map = GameObject::Create("Map" + std::to_string(m), root->transform());
        for (size_t f = 0; f < kMaps[m].size(); ++f) {
            const FireSpot& spot = kMaps[m][f];
            auto* fire = GameObject::Create("Fire" + std::to_string(f), map->transform());
            fire->transform()->localPosition = {spot.at.x, spot.at.y, 0};
            AddPicture(fire, "rounded_brown", {0.7f, 0.18f}, 1);  // the embers stay when it is out
            auto* trigger = fire->AddComponent<CircleCollider2D>();
            trigger->SetRadius(kFireRadius);
            trigger->SetIsTrigger(true);
            auto* off = fire->AddComponent<FireOff>();
            for (int k = 0; k < spot.flames; ++k)
                off->fires.emplace_back(AddFlame(fire->transform(), (k - (spot.flames - 1) / 2.f) * 0.28f));
            flighting->fireOffs.emplace_back(off);
        }
        map->SetActive(m == 0);
        flighting->maps.emplace_back(map);
    }

    // Extinguisher: a kinematic body with the press collider, moved by the finger
    auto* extinguisher = GameObject::Create("Extinguisher", root->transform());
    extinguisher->transform()->localPosition = {0, -3.6f, 0};
    AddPicture(extinguisher, "rounded_red", kBodySize, 4);
    auto* nozzle = GameObject::Create("Nozzle", extinguisher->transform());
    nozzle->transform()->localPosition = {0, kBodySize.y / 2 + 0.1f, 0};
    AddPicture(nozzle, "rect_black", {0.22f, 0.25f}, 4);
    auto* body = extinguisher->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    extinguisher->AddComponent<BoxCollider2D>()->SetSize(kBodySize + Vector2(0.3f, 0.3f));
    auto* sound = extinguisher->AddComponent<AudioSource>();
    sound->clip = AudioClip::Create("DapLua_Spray", 1.5f, 90);
    sound->loop = true;
    sound->playOnAwake = true;  // plays each time the trigger switches it on
    sound->SetEnabled(false);

    // Spray: the picture and its trigger, both children of the extinguisher
    const float sprayY = kBodySize.y / 2 + 0.2f + kSpraySize.y / 2;
    auto* smoke = GameObject::Create("Smoke", extinguisher->transform());
    smoke->transform()->localPosition = {0, sprayY, 0};
    smoke->transform()->SetLocalEulerAngles({0, 0, 180});  // the point at the nozzle
    AddPicture(smoke, "triangle_white", kSpraySize, 3)->color = {0.9f, 0.95f, 1, 0.7f};
    auto* col = GameObject::Create("SmokeCollider", extinguisher->transform());
    col->tag = FireOff::kSprayTag;
    col->transform()->localPosition = {0, sprayY, 0};
    auto* sprayTrigger = col->AddComponent<BoxCollider2D>();
    sprayTrigger->SetSize(kSpraySize);
    sprayTrigger->SetIsTrigger(true);
    col->SetActive(false);

    auto* toggle = extinguisher->AddComponent<Toggle>();
    toggle->smoke = smoke;
    toggle->col = col;
    toggle->soundSc = sound;
    toggle->fireFlighting = flighting;
    extinguisher->AddComponent<ExtinguisherMover>()->toggle = toggle;
    flighting->sherFire = sound;

    // Canvas, relax gauge and the next-map button
    auto* canvas = ui::ToyCanvas("DapLuaCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    auto* next = ui::LabelButton("NextMap", canvas, {1, 1}, {-160, -400}, {240, 110}, "button_orange", "NEXT", 44);
    next->onClick.AddSceneListener([target = Ref<FireFlighting>(flighting)] {
        if (target) target->NextMap();
    });

    return root;
}

}  // namespace game
