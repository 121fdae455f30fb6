// One frame step of a scene of N objects (the argument, 250 to 4,000) with
// components, coroutines and delayed calls.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

namespace {

// Gives each object three kinds of per-frame work: an update, a waiting coroutine and a repeating
// call.
struct Spinner : engine::Component {
    float speed = 90;
    int ticks = 0;
    void Update() override { transform()->Rotate(engine::Vector3(0, 0, speed * 0.016f)); }
    engine::Coroutine Pulse() {
        // Never finishes, so the number of live coroutines stays constant while frames are
        // measured.
        for (;;) {
            co_await engine::WaitForSeconds(0.25);
            ++ticks;
        }
    }
};

void BM_FrameStep(benchmark::State& state) {
    engine::Debug::SetConsole(false);
    engine::Engine eng;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto* go = engine::GameObject::Create("obj");
        auto* s = go->AddComponent<Spinner>();
        s->StartCoroutine(s->Pulse());
        s->InvokeRepeating([s] { s->ticks++; }, 0.1, 0.5);
    }
    // Only stepping is timed. At 60 steps per simulated second a coroutine wakes about every 15
    // frames and the repeating call every 30, while Update runs throughout.
    for (auto _ : state) eng.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_FrameStep)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000);

}  // namespace

BENCHMARK_MAIN();
