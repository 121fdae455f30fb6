// One software-rendered frame at 720 x 1280: a busy toy scene (hundreds of
// placeholder sprites, lit meshes, particles, lines, icons and labels), a home
// screen's overlay, and the game's main scene as it stands.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/renderer/SoftwareRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/scenes/MainScene.h"

namespace {

using namespace engine;

const char* kShapes[] = {"rect", "rounded", "circle", "triangle", "ring", "star", "heart", "diamond"};
const char* kColours[] = {"red", "orange", "yellow", "green", "teal", "sky", "blue", "purple", "pink", "gold"};

RectTransform* Box(Component* parent, float x, float y, float w, float h) {
    RectTransform* rt = RectTransform::Create("Box", parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

UIText* Label(Component* parent, const std::string& text, int size) {
    RectTransform* rt = RectTransform::Create("Label", parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<UIText>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// A home screen's overlay: a backdrop, top bar, a grid of toy icons with names, bottom buttons.
void BuildHomeOverlay() {
    Canvas* canvas = Canvas::Create("Canvas");
    auto* back = RectTransform::Create("Backdrop", canvas);
    back->Stretch();
    back->gameObject()->AddComponent<Image>()->color = Color(0.98f, 0.93f, 0.85f);
    auto* bar = Box(canvas, 540, 1820, 1080, 200)->gameObject()->AddComponent<Image>();
    bar->sprite = ArtCatalogue::Get("panel_navy");
    Label(bar, "Toy box", 64);
    for (int i = 0; i < 16; ++i) {
        float x = 150 + (i % 4) * 260, y = 1500 - (i / 4) * 300;
        auto* icon = Box(canvas, x, y, 220, 220)->gameObject()->AddComponent<Image>();
        icon->sprite = ArtCatalogue::Icon(i);
        auto* name = Box(canvas, x, y - 140, 240, 50);
        Label(name, "Toy " + std::to_string(i + 1), 30);
    }
    for (int i = 0; i < 3; ++i) {
        auto* b = Box(canvas, 200 + i * 340, 120, 300, 140)->gameObject()->AddComponent<Image>();
        b->sprite = ArtCatalogue::Get("button_green");
        b->type = Image::Type::Sliced;
        Label(b, i == 0 ? "Play" : i == 1 ? "Favourites" : "Settings", 36);
    }
}

void BuildBusyScene() {
    Random::InitState(7);
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;

    // Sprites
    for (int i = 0; i < 300; ++i) {
        std::string art = std::string(kShapes[i % 8]) + "_" + kColours[(i / 8) % 10];
        auto* go = GameObject::Create(art);
        go->transform()->SetPosition({Random::Range(-2.8f, 2.8f), Random::Range(-5.f, 5.f), 0});
        go->transform()->SetEulerAngles({0, 0, Random::Range(0.f, 360.f)});
        float s = Random::Range(0.3f, 1.2f);
        go->transform()->localScale = {s, s, 1};
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = ArtCatalogue::Get(art);
        sr->sortingOrder = i % 5;
    }
    // Meshes
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, 30, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = CreatePrimitive(i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube, "Mesh");
        go->transform()->SetPosition({-2.f + (i % 3) * 2.f, i < 3 ? 2.5f : -2.5f, -1});
        go->transform()->SetEulerAngles({20.f * i, 35, 0});
        go->GetComponent<MeshRenderer>()->SetMaterial(
            Material::Create("Standard", ArtCatalogue::ColorFromId(std::to_string(i))));
    }
    // Particles
    auto* fx = GameObject::Create("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->main.startSize = 0.15f;
    ps->main.startSpeed = 2.f;
    ps->emission.rateOverTime = 0.f;
    ps->emission.SetBursts({ParticleSystem::Burst(0, 200)});
    // Lines
    for (int k = 0; k < 2; ++k) {
        auto* go = GameObject::Create("Line");
        auto* lr = go->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        for (int i = 0; i < 40; ++i) pts.push_back({-2.7f + i * 0.14f, std::sin(i * 0.4f + k) * 1.5f, 0});
        lr->SetPositions(pts);
        lr->startWidth = lr->endWidth = 0.08f;
        lr->startColor = Color(1, 1, 1);
        lr->endColor = Color(1, 0.4f, 0.2f);
    }

    // Its overlay, without the backdrop that would hide the rest.
    Canvas* canvas = Canvas::Create("Canvas");
    for (int i = 0; i < 16; ++i) {
        float x = 150 + (i % 4) * 260, y = 1500 - (i / 4) * 300;
        auto* icon = Box(canvas, x, y, 160, 160)->gameObject()->AddComponent<Image>();
        icon->sprite = ArtCatalogue::Icon(i);
        Label(Box(canvas, x, y - 110, 240, 50), "Toy " + std::to_string(i + 1), 30);
    }
}

void BM_RenderBusyScene(benchmark::State& state) {
    Debug::SetConsole(false);
    Engine eng;
    BuildBusyScene();
    eng.Step(1.0 / 60.0);
    SoftwareRenderer renderer;
    renderer.Render();  // glyphs and art made once
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
    state.counters["sprites"] = renderer.stats().sprites;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["particles"] = renderer.stats().particles;
    state.counters["ui"] = renderer.stats().uiGraphics;
}
BENCHMARK(BM_RenderBusyScene)->Unit(benchmark::kMillisecond);

// Drawing effects: 0, the busy scene with none in use (as fast as BM_RenderBusyScene,
// counter effects 0); 1, with a dissolving sprite, a scratch stroke uncovering a
// masked picture and the kaleidoscope fold on the camera.
void BM_RenderEffects(benchmark::State& state) {
    Debug::SetConsole(false);
    Engine eng;
    BuildBusyScene();
    if (state.range(0) == 1) {
        auto* bubble = GameObject::Create("Bubble")->AddComponent<SpriteRenderer>();
        bubble->sprite = ArtCatalogue::Get("circle_sky_200");
        bubble->SetSharedMaterial(Material::Create(std::string(kShaderDissolve)));
        MaterialPropertyBlock block;
        block.SetFloat("_Level", 0.5f);
        bubble->SetPropertyBlock(block);
        auto* card = GameObject::Create("Card")->AddComponent<SpriteRenderer>();
        card->sprite = ArtCatalogue::Get("rect_gold_300");
        card->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        auto* stroke = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
        stroke->SetPositions({{-1, -1, 0}, {0, 0.5f, 0}, {1, -0.5f, 0}});
        stroke->startWidth = stroke->endWidth = 0.3f;
        stroke->SetSharedMaterial(Material::Create(std::string(kShaderMaskStroke)));
        auto fold = Material::Create(std::string(kShaderKaleidoscope));
        fold->SetFloat("_Divisor", 3.14159265f / 3);
        fold->EnableKeyword("SYMMETRY_ON");
        Camera::main()->imageEffectMaterial = fold;
    }
    eng.Step(1.0 / 60.0);
    SoftwareRenderer renderer;
    renderer.Render();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
    state.counters["effects"] = renderer.stats().effects;
}
BENCHMARK(BM_RenderEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RenderHomeScreen(benchmark::State& state) {
    Debug::SetConsole(false);
    Engine eng;
    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->orthographic = true;
    BuildHomeOverlay();
    eng.Step(1.0 / 60.0);
    SoftwareRenderer renderer;
    renderer.Render();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
    state.counters["ui"] = renderer.stats().uiGraphics;
}
BENCHMARK(BM_RenderHomeScreen)->Unit(benchmark::kMillisecond);

void BM_RenderMainScene(benchmark::State& state) {
    Debug::SetConsole(false);
    Engine eng;
    game::BuildMainScene();
    for (int i = 0; i < 120; ++i) eng.Step(1.0 / 60.0);
    SoftwareRenderer renderer;
    renderer.Render();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
}
BENCHMARK(BM_RenderMainScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
