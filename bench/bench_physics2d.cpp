// The same 2D scene (a box with N falling circles and squares that pile up; N is
// the argument, 100 to 800) stepped through our components and through bare
// Box2D. BM_Overhead runs both and reports ours / bare as the counter "ratio"
// (target: at most 1.15; the median over pairs of runs made back to back, the two
// sides taking turns to go first; "ratio_best": fastest run over fastest run;
// "ratio_cpu": the median over the same pairs of the thread's CPU time, which a
// loaded machine's waits for a core don't swell): our
// physics step (what the engine's fixed-step hook runs: transforms in, Box2D
// step, transforms out, callbacks). "ratio_frames" steps whole engine frames
// instead, so it also counts the frame loop's own work. "drift" is the mean
// distance between the two runs' final body positions: 0 when both sides ran the
// same simulation.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace {

constexpr int kSteps = 300;  // six seconds: falling, piling, settling
constexpr float kDt = 0.02f;

struct Spot {
    float x, y;
    bool circle;
};

Spot SpotOf(int i) {
    return {-4.5f + 0.6f * (i % 16), 2.f + 0.6f * (i / 16), i % 2 == 0};
}

struct Wall {
    float x, y, w, h;
};
// Side walls tall enough for the pile (12 up to 200 bodies).
std::vector<Wall> Walls(int bodies) {
    float h = std::max(12.f, 4.f + 0.6f * static_cast<float>((bodies + 15) / 16));
    return {{0, 0, 12, 1}, {-5.5f, h / 2, 1, h}, {5.5f, h / 2, 1, h}};
}

// ---- bare Box2D ----

std::unique_ptr<b2World> BuildBare(int bodies) {
    auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    for (const Wall& w : Walls(bodies)) {
        b2BodyDef bd;
        bd.position.Set(w.x, w.y);
        b2PolygonShape box;
        box.SetAsBox(w.w / 2, w.h / 2);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.friction = 0.4f;
        world->CreateBody(&bd)->CreateFixture(&fd);
    }
    for (int i = 0; i < bodies; ++i) {
        Spot s = SpotOf(i);
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position.Set(s.x, s.y);
        bd.angularDamping = 0.05f;
        b2Body* b = world->CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        b2FixtureDef fd;
        fd.shape = s.circle ? static_cast<b2Shape*>(&circle) : &box;
        fd.density = 1;
        fd.friction = 0.4f;
        b->CreateFixture(&fd);
        // Mass 1, as our bodies have by default.
        b2MassData md;
        b->GetMassData(&md);
        md.I *= 1 / md.mass;
        md.mass = 1;
        b->SetMassData(&md);
    }
    return world;
}

void StepBare(b2World& world) {
    for (int i = 0; i < kSteps; ++i) world.Step(kDt, 8, 3);
}

// ---- through our components ----

std::unique_ptr<engine::Engine> BuildOurs(int bodies) {
    engine::Debug::SetConsole(false);
    auto e = std::make_unique<engine::Engine>();
    engine::Time::fixedDeltaTime = kDt;
    for (const Wall& w : Walls(bodies)) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetActive(false);  // shapes made once, at their size
        go->transform()->localPosition = {w.x, w.y, 0};
        go->AddComponent<engine::BoxCollider2D>()->SetSize({w.w, w.h});
        go->SetActive(true);
    }
    for (int i = 0; i < bodies; ++i) {
        Spot s = SpotOf(i);
        auto* go = engine::GameObject::Create("Body");
        // Set up switched off, body first, so each shape is made once on its body:
        // shapes made, dropped and made again would leave Box2D's tree (and with
        // it the solver's order) unlike the bare side's.
        go->SetActive(false);
        go->transform()->localPosition = {s.x, s.y, 0};
        go->AddComponent<engine::Rigidbody2D>();
        if (s.circle)
            go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
        else
            go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        go->SetActive(true);
    }
    return e;
}

// One frame per fixed step: the frame loop runs the physics once each time.
void StepOurs(engine::Engine& e) {
    for (int i = 0; i < kSteps; ++i) e.Step(kDt);
}

void StepPhysics(engine::Engine& e) {
    auto& world = e.System<engine::Physics2DWorld>();
    for (int i = 0; i < kSteps; ++i) world.Simulate(kDt);
}

// Mean distance between matching bodies of the two runs.
double Drift(b2World& bare, engine::Engine& ours) {
    std::vector<b2Vec2> a, b;
    for (b2Body* x = bare.GetBodyList(); x; x = x->GetNext())
        if (x->GetType() == b2_dynamicBody) a.push_back(x->GetPosition());
    for (auto* rb : ours.scene().FindObjectsOfType<engine::Rigidbody2D>())
        b.push_back({rb->position().x, rb->position().y});
    // Box2D lists bodies newest first.
    std::reverse(a.begin(), a.end());
    double sum = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) sum += (a[i] - b[i]).Length();
    return a.size() == b.size() && !a.empty() ? sum / a.size() : 1e9;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// This thread's CPU time: unlike the wall clock it doesn't count the spells the
// thread waits for a core on a loaded machine.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

void BM_Box2D(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = BuildBare(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        StepBare(*world);
        benchmark::DoNotOptimize(world->GetBodyList()->GetPosition());
    }
}

void BM_Components(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto e = BuildOurs(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        StepOurs(*e);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_Overhead(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double bare = 0, ours = 0, drift = 0, bareMin = 1e30, oursMin = 1e30;
    std::vector<double> ratios, cpuRatios, frameRatios;
    for (auto _ : state) {
        // The two sides take turns going first: whoever runs second finds the memory
        // the first one freed ready, and the machine's load drifts between runs.
        const bool bareFirst = ratios.size() % 2 == 0;
        auto world = bareFirst ? BuildBare(n) : nullptr;
        double b = 0, bc = 0;
        if (bareFirst) {
            auto t0 = std::chrono::steady_clock::now();
            double c0 = CpuSeconds();
            StepBare(*world);
            bc = CpuSeconds() - c0;
            b = Seconds(t0);
        }
        auto e = BuildOurs(n);
        auto t0 = std::chrono::steady_clock::now();
        double c0 = CpuSeconds();
        StepPhysics(*e);
        double ac = CpuSeconds() - c0;
        double a = Seconds(t0);
        if (!bareFirst) {
            world = BuildBare(n);
            t0 = std::chrono::steady_clock::now();
            c0 = CpuSeconds();
            StepBare(*world);
            bc = CpuSeconds() - c0;
            b = Seconds(t0);
        }
        drift = std::max(drift, Drift(*world, *e));
        e.reset();

        e = BuildOurs(n);
        t0 = std::chrono::steady_clock::now();
        StepOurs(*e);
        double f = Seconds(t0);
        bare += b;
        ours += a;
        bareMin = std::min(bareMin, b);
        oursMin = std::min(oursMin, a);
        ratios.push_back(a / b);
        cpuRatios.push_back(ac / bc);
        frameRatios.push_back(f / b);
    }
    state.counters["bare_ms"] = benchmark::Counter(bare * 1000, benchmark::Counter::kAvgIterations);
    state.counters["ours_ms"] = benchmark::Counter(ours * 1000, benchmark::Counter::kAvgIterations);
    // Each pair of runs back to back gives a ratio; their median stands against a
    // load spike in either run, the ratio of the fastest runs against a loaded spell.
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_best"] = oursMin / bareMin;
    state.counters["ratio_cpu"] = Median(cpuRatios);
    state.counters["ratio_frames"] = Median(frameRatios);
    state.counters["drift"] = drift;
}

}  // namespace

BENCHMARK(BM_Box2D)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(100)->Arg(200)->Arg(400)->Arg(800);
BENCHMARK(BM_Components)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(100)->Arg(200)->Arg(400)->Arg(800);
BENCHMARK(BM_Overhead)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(100)->Arg(200)->Arg(400)->Arg(800);

BENCHMARK_MAIN();
