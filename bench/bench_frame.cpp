// One frame step of a scene of 1,000 objects with components, coroutines and delayed calls.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace {

struct Spinner : engine::Component {
    float speed = 90;
    int ticks = 0;
    void Update() override { transform()->Rotate(engine::Vector3(0, 0, speed * 0.016f)); }
    engine::Coroutine Pulse() {
        for (;;) {
            co_await engine::WaitForSeconds(0.25);
            ++ticks;
        }
    }
};

void BM_FrameStep1000(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::Engine eng;
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("obj");
        auto* s = go->AddComponent<Spinner>();
        s->StartCoroutine(s->Pulse());
        s->InvokeRepeating([s] { s->ticks++; }, 0.1, 0.5);
    }
    for (auto _ : state) eng.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameStep1000);

}  // namespace

BENCHMARK_MAIN();
