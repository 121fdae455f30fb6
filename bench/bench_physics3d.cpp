// The same scene of N bodies (spheres and boxes dropped in layers of 100 onto a
// floor; N is the argument, 100 to 800) stepped through our components and
// through bare Bullet set up alike. Counter "ratio" = our time / Bullet's (target:
// at most 1.15), the median over pairs of runs made back to back, the two sides
// taking turns to go first ("ratio_ours_first", "ratio_bare_first": the medians of
// each half; "ratio_best": fastest run over fastest run; "ratio_cpu": the median
// over the same pairs of the thread's CPU time, which a loaded machine's waits
// for a core don't swell). The two runs must end in the same state: "drift" is the mean
// distance between matching bodies at the end (0 while both sides add things in
// the same order with the same settings; piles tumble chaotically, so any
// difference parts them body by body), "height_diff" and
// "spread_diff" compare the piles as a whole (mean height, mean distance from
// the centre line) and "apart" is 1 when either differs by more than 5 cm; the
// run fails when a body left the floor or went missing.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/physics3d/SphereCollider.h"

namespace {

constexpr int kSteps = 200;  // 4 s: the fall, the pile-up and most of the settling
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.3f;
constexpr float kHalfBox = 0.25f;
constexpr float kMaxSpin = 7;  // radians per second

struct Spot {
    float x, y, z;
    bool sphere;
};

// Piles further apart than this (metres) at the end did not simulate the same scene.
constexpr double kMaxPileDiff = 0.05;

std::vector<Spot> Layout(int bodies) {
    std::vector<Spot> spots;
    for (int i = 0; i < bodies; ++i) {
        int layer = i / 100, cell = i % 100;
        float jitter = 0.05f * static_cast<float>((i * 7) % 5);
        spots.push_back({(cell % 10 - 4.5f) * 0.8f + jitter, 1.0f + layer * 1.2f + jitter,
                         (cell / 10 - 4.5f) * 0.8f - jitter, i % 2 == 0});
    }
    return spots;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// This thread's CPU time: unlike the wall clock it doesn't count the spells the
// thread waits for a core on a loaded machine.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

using Positions = std::vector<btVector3>;

// Through the engine: one frame per physics step.
double RunComponents(const std::vector<Spot>& spots, Positions& end, double& cpu) {
    engine::Engine eng;
    auto* floor = engine::GameObject::Create("floor");
    floor->transform()->localPosition = {0, -0.5f, 0};
    floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    std::vector<engine::Rigidbody*> bodies;
    for (const Spot& s : spots) {
        auto* go = engine::GameObject::Create("body");
        go->transform()->localPosition = {s.x, s.y, s.z};
        if (s.sphere)
            go->AddComponent<engine::SphereCollider>()->radius = kRadius;
        else
            go->AddComponent<engine::BoxCollider>()->size = {2 * kHalfBox, 2 * kHalfBox, 2 * kHalfBox};
        bodies.push_back(go->AddComponent<engine::Rigidbody>());
    }
    eng.Step(kDt);  // bodies made
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CpuSeconds();
    for (int i = 0; i < kSteps; ++i) eng.Step(kDt);
    cpu = CpuSeconds() - c0;
    auto t1 = std::chrono::steady_clock::now();
    end.clear();
    for (auto* rb : bodies) {
        engine::Vector3 p = rb->position();
        end.emplace_back(p.x, p.y, p.z);
    }
    return Seconds(t0, t1);
}

// Bare Bullet with the settings our layer uses: average-combined friction 0.6
// (Bullet multiplies, so sqrt(0.6) each), angular drag 0.05, our sleep speeds and
// bounce threshold, one step per call.
double RunBare(const std::vector<Spot>& spots, Positions& end, double& cpu) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_restitutionVelocityThreshold = 2;
    const float friction = std::sqrt(0.6f);
    const float angularDamping = 1 - std::pow(1 - 0.05f * kDt, 1 / kDt);

    btBoxShape floorShape(btVector3(20, 0.5f, 20));
    btCollisionObject floor;
    floor.setCollisionShape(&floorShape);
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    floor.setFriction(friction);
    floor.forceActivationState(ISLAND_SLEEPING);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Spot& s : spots) {
        if (s.sphere)
            shapes.push_back(std::make_unique<btSphereShape>(kRadius));
        else
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(kHalfBox, kHalfBox, kHalfBox)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(1, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(btVector3(s.x, s.y, s.z));
        info.m_friction = friction;
        info.m_angularDamping = angularDamping;
        info.m_linearSleepingThreshold = 0.1f;
        info.m_angularSleepingThreshold = 0.1f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    // Our layer adds bodies first, then the objects of static colliders; the
    // broadphase's order decides the solver's, so this side keeps it.
    world.addCollisionObject(&floor);
    // Our bodies spin at most kMaxSpin (the default maxAngularVelocity).
    auto step = [&] {
        world.stepSimulation(kDt, 0, kDt);
        for (auto& b : bodies) {
            btVector3 w = b->getAngularVelocity();
            if (w.length2() > kMaxSpin * kMaxSpin) b->setAngularVelocity(w * (kMaxSpin / w.length()));
        }
    };
    step();
    auto t0 = std::chrono::steady_clock::now();
    double c0 = CpuSeconds();
    for (int i = 0; i < kSteps; ++i) step();
    cpu = CpuSeconds() - c0;
    auto t1 = std::chrono::steady_clock::now();
    end.clear();
    for (auto& b : bodies) end.push_back(b->getWorldTransform().getOrigin());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
    return Seconds(t0, t1);
}

struct Pile {
    double height = 0, spread = 0;
    bool fellThrough = false;
};
Pile PileOf(const Positions& p) {
    Pile pile;
    for (const btVector3& v : p) {
        pile.height += v.y();
        pile.spread += std::sqrt(v.x() * v.x() + v.z() * v.z());
        pile.fellThrough = pile.fellThrough || v.y() < -0.5f;
    }
    if (!p.empty()) {
        pile.height /= static_cast<double>(p.size());
        pile.spread /= static_cast<double>(p.size());
    }
    return pile;
}

double Drift(const Positions& a, const Positions& b) {
    if (a.size() != b.size() || a.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]).length();
    return sum / static_cast<double>(a.size());
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void BM_Physics3DComponentsVsBareBullet(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    const auto spots = Layout(static_cast<int>(state.range(0)));
    double ours = 0, bare = 0, drift = 0, heightDiff = 0, spreadDiff = 0;
    double oursMin = 1e30, bareMin = 1e30;
    std::vector<double> ratios, cpuRatios, oursFirst, bareFirst;
    bool lost = false;
    Positions endOurs, endBare;
    for (auto _ : state) {
        // The two sides take turns going first: whoever runs second finds the memory
        // the first one freed ready, and the machine's load drifts between runs.
        const bool ourTurn = ratios.size() % 2 == 0;
        double a = 0, b = 0, ac = 0, bc = 0;
        if (ourTurn) {
            a = RunComponents(spots, endOurs, ac);
            b = RunBare(spots, endBare, bc);
        } else {
            b = RunBare(spots, endBare, bc);
            a = RunComponents(spots, endOurs, ac);
        }
        ours += a;
        bare += b;
        oursMin = std::min(oursMin, a);
        bareMin = std::min(bareMin, b);
        ratios.push_back(a / b);
        cpuRatios.push_back(ac / bc);
        (ourTurn ? oursFirst : bareFirst).push_back(a / b);
        drift = std::max(drift, Drift(endOurs, endBare));
        Pile pa = PileOf(endOurs), pb = PileOf(endBare);
        heightDiff = std::max(heightDiff, std::fabs(pa.height - pb.height));
        spreadDiff = std::max(spreadDiff, std::fabs(pa.spread - pb.spread));
        lost = lost || pa.fellThrough || pb.fellThrough || endOurs.size() != endBare.size();
        state.SetIterationTime(a + b);
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs * 1e3;
    state.counters["bare_ms"] = bare / runs * 1e3;
    // Each pair of runs back to back gives a ratio; their median stands against a
    // load spike in either run, the ratio of the fastest runs against a loaded spell.
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_best"] = bareMin > 0 ? oursMin / bareMin : 0;
    state.counters["ratio_cpu"] = Median(cpuRatios);
    state.counters["ratio_ours_first"] = Median(oursFirst);
    state.counters["ratio_bare_first"] = Median(bareFirst);
    state.counters["drift"] = drift;
    state.counters["height_diff"] = heightDiff;
    state.counters["spread_diff"] = spreadDiff;
    state.counters["apart"] = lost || heightDiff > kMaxPileDiff || spreadDiff > kMaxPileDiff ? 1 : 0;
    if (lost) state.SkipWithError("a body left the floor or went missing");
}

// At least six pairs of runs at every size (two seconds' worth would be one pair at 800).
void Sizes(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Physics3DComponentsVsBareBullet)->Apply(Sizes)->Arg(100)->Iterations(24);
BENCHMARK(BM_Physics3DComponentsVsBareBullet)->Apply(Sizes)->Arg(200)->Iterations(12);
BENCHMARK(BM_Physics3DComponentsVsBareBullet)->Apply(Sizes)->Arg(400)->Iterations(8);
BENCHMARK(BM_Physics3DComponentsVsBareBullet)->Apply(Sizes)->Arg(800)->Iterations(6);

}  // namespace

BENCHMARK_MAIN();
