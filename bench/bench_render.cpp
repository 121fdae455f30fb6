// One software-rendered frame at 720 x 1280: a busy test scene (hundreds of
// placeholder sprites, lit meshes, particles, lines, icons and labels), and the
// real screens of the game: the home screen once it opened (BM_RenderScreen/HOME)
// and every registered toy in play (BM_RenderScreen/<ID>, a second after it
// opened under the scripted finger). Goals: every real screen in at most 4 ms,
// the busy scene in at most 8 ms. With TOYBOX_BENCH_FRAMES=/some/folder each
// frame drawn is also written there (<name>.png and the raw RGBA bytes,
// <name>.rgba), so two builds' frames can be compared byte by byte.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "MainSceneRig.h"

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
#include "game/toys/ToyRegistry.h"

namespace {

using namespace engine;

// BuildBusyScene indexes both lists with literal sizes, i % 8 for the shapes and (i / 8) % 10 for
// the colours. A name added here isn't drawn until those numbers grow too, and one removed would
// make them read past the end.
const char* kShapes[] = {"rect", "rounded", "circle", "triangle", "ring", "star", "heart", "diamond"};
const char* kColours[] = {"red", "orange", "yellow", "green", "teal", "sky", "blue", "purple", "pink", "gold"};

// Both anchors sit at the parent's bottom-left corner, so the size delta is the box's full size
// and x, y count from that corner, whatever size the parent has.
RectTransform* Box(Component* parent, float x, float y, float w, float h) {
    RectTransform* rt = RectTransform::Create("Box", parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

// The label stretches over its parent and centres its text there, so the box passed as the parent
// decides where the text lands and how much room it has.
UIText* Label(Component* parent, const std::string& text, int size) {
    RectTransform* rt = RectTransform::Create("Label", parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<UIText>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

// Does nothing unless TOYBOX_BENCH_FRAMES is set and not empty. The callers run it after their
// timing loop, so writing files never counts towards a result. It saves the frame of the last
// Render, and the folder must exist already, since an ofstream doesn't create one.
void KeepFrame(const SoftwareRenderer& renderer, const std::string& name) {
    const char* dir = std::getenv("TOYBOX_BENCH_FRAMES");
    if (!dir || !*dir) return;
    const FrameBuffer& fb = renderer.frame();
    fb.WritePng(std::string(dir) + "/" + name + ".png");
    std::ofstream raw(std::string(dir) + "/" + name + ".rgba", std::ios::binary);
    // Four bytes per pixel: a 720 x 1280 frame is 3,686,400 bytes. The width is widened before
    // multiplying, so the product isn't worked out in int.
    raw.write(reinterpret_cast<const char*>(fb.data()),
              static_cast<std::streamsize>(fb.width()) * fb.height() * 4);
}

// Needs a live Engine, so both callers construct one first. They step it once afterwards, before
// the first Render.
void BuildBusyScene() {
    // The fixed seed makes each run build the same scene, without which frames of two builds
    // couldn't be compared. Each sprite draws x, y, angle and scale in that order, so an extra
    // Random call anywhere in the loop moves the sprites after it.
    Random::InitState(7);
    auto* camGo = GameObject::Create("Main Camera");
    // Camera::main() finds cameras by this tag, and BM_RenderEffects relies on it to reach this
    // one.
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    // With the default orthographicSize of 5 the view spans 10 units in height. At 720 x 1280 its
    // half width is 5 * 0.5625 = 2.8125, so the sprite ranges below, 2.8 and 5 either way, just
    // fill the screen.
    cam->orthographic = true;

    // Sprites
    for (int i = 0; i < 300; ++i) {
        // The colour changes after each run of eight shapes, which gives 80 different pictures
        // before they repeat. For i = 83 the shape is 83 % 8 = 3 and the colour (83 / 8) % 10 = 0,
        // so the name is triangle_red.
        std::string art = std::string(kShapes[i % 8]) + "_" + kColours[(i / 8) % 10];
        auto* go = GameObject::Create(art);
        go->transform()->SetPosition({Random::Range(-2.8f, 2.8f), Random::Range(-5.f, 5.f), 0});
        go->transform()->SetEulerAngles({0, 0, Random::Range(0.f, 360.f)});
        float s = Random::Range(0.3f, 1.2f);
        go->transform()->localScale = {s, s, 1};
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = ArtCatalogue::Get(art);
        // Spreads the sprites evenly over five sorting orders, 60 in each, so neighbours in
        // creation order don't share one.
        sr->sortingOrder = i % 5;
    }
    // Meshes
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({40, 30, 0});
    sun->AddComponent<Light>()->type = LightType::Directional;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = CreatePrimitive(i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube, "Mesh");
        // Two rows of three: i = 4 lands at x = -2 + 1 * 2 = 0, y = -2.5. At z = -1 the meshes
        // stand one unit nearer to the camera than the sprites.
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
    // With the steady rate at zero the burst is the one source of particles, so their number
    // doesn't hang on how much time has passed.
    ps->emission.rateOverTime = 0.f;
    ps->emission.SetBursts({ParticleSystem::Burst(0, 200)});
    // Lines
    for (int k = 0; k < 2; ++k) {
        auto* go = GameObject::Create("Line");
        auto* lr = go->AddComponent<LineRenderer>();
        std::vector<Vector3> pts;
        // The 40 points run from x = -2.7 to -2.7 + 39 * 0.14 = 2.76, nearly the full view width.
        // Adding k shifts the second wave by one radian, so the two lines cross rather than
        // coincide.
        for (int i = 0; i < 40; ++i) pts.push_back({-2.7f + i * 0.14f, std::sin(i * 0.4f + k) * 1.5f, 0});
        lr->SetPositions(pts);
        lr->startWidth = lr->endWidth = 0.08f;
        lr->startColor = Color(1, 1, 1);
        lr->endColor = Color(1, 0.4f, 0.2f);
    }

    // Its overlay, without the backdrop that would hide the rest.
    Canvas* canvas = Canvas::Create("Canvas");
    for (int i = 0; i < 16; ++i) {
        // A grid of four columns, filled from the top row down; i / 4 must stay an integer
        // division. Icon 5 gets x = 150 + 260 = 410 and y = 1500 - 300 = 1200.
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
    // One step before any drawing lets the new objects start. The scene isn't stepped again, so
    // each timed Render draws the same state and the figure holds rendering alone.
    eng.Step(1.0 / 60.0);
    SoftwareRenderer renderer;
    renderer.Render();  // glyphs and art made once
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
    KeepFrame(renderer, "BUSY");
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
        // Camera::main() returns null when no tagged camera exists, so BuildBusyScene has to run
        // before this. The camera shares ownership of the material, which therefore outlives this
        // block.
        Camera::main()->imageEffectMaterial = fold;
    }
    eng.Step(1.0 / 60.0);
    SoftwareRenderer renderer;
    renderer.Render();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
    state.counters["effects"] = renderer.stats().effects;
}
BENCHMARK(BM_RenderEffects)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// id empty: the home screen.
void BM_RenderScreen(benchmark::State& state, const std::string& id) {
    bench::MainSceneRig rig(id);
    // Open reports failure as a text, empty on success. After SkipWithError the function must
    // return without entering the timing loop.
    if (std::string error = rig.Open(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // These frames are played before the renderer exists and aren't timed. The loop below then
    // draws the screen as they left it.
    for (int i = 0; i < 60; ++i) rig.Frame();
    SoftwareRenderer renderer;
    renderer.Render();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render().data());
    KeepFrame(renderer, id.empty() ? "HOME" : id);
    state.counters["sprites"] = renderer.stats().sprites;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["ui"] = renderer.stats().uiGraphics;
}

}  // namespace

// Written out instead of BENCHMARK_MAIN because the toy benchmarks are known only at run time. The
// catalogue must be registered before Toys() is read, and the benchmarks before
// RunSpecifiedBenchmarks.
int main(int argc, char** argv) {
    game::ToyRegistry::RegisterCatalogue();
    benchmark::RegisterBenchmark("BM_RenderScreen/HOME", [](benchmark::State& s) { BM_RenderScreen(s, ""); })
        ->Unit(benchmark::kMillisecond);
    for (const auto& toy : game::ToyRegistry::Toys()) {
        // The lambda keeps its own copy of the id, since the benchmark runs long after this loop
        // step has ended.
        const std::string id = toy.id;
        benchmark::RegisterBenchmark(("BM_RenderScreen/" + id).c_str(),
                                     [id](benchmark::State& s) { BM_RenderScreen(s, id); })
            ->Unit(benchmark::kMillisecond);
    }
    // Initialize takes the flags it knows out of argv; whatever is left over is reported and ends
    // the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
