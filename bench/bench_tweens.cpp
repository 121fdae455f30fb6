// 5,000 running tweens updated per frame: the tween manager's frame cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;

void BM_TweenFrame(benchmark::State& state) {
    Debug::SetConsole(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> targets;
    for (int i = 0; i < n; ++i) targets.push_back(GameObject::Create("t")->transform());
    // Four kinds of tween in equal shares, 1,250 each for 5,000, mix targets, eases and loop
    // types. Each loops forever (-1), so the load stays the same however many iterations run.
    for (int i = 0; i < n; ++i) {
        Transform* t = targets[static_cast<size_t>(i)];
        switch (i % 4) {
            case 0:
                Tween::Move(t, {1, 2, 3}, 1).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::Scale(t, 2, 0.7f).SetLoops(-1, LoopType::Restart).SetEase(Ease::OutBack);
                break;
            case 2:
                Tween::Rotate(t, {0, 0, 180}, 1.3f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
                break;
            default:
                Tween::LocalMoveY(t, 5, 0.9f).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {});
                break;
        }
    }
    TweenManager& m = engine.System<TweenManager>();
    engine.Step(1.0 / 60);  // tweens start
    for (auto _ : state) {
        // The loop calls the manager directly, without Engine::Step, so it must set the time step
        // and frame count itself. That keeps the rest of the engine's frame out of the figure.
        Time::deltaTime = Time::unscaledDeltaTime = 1.f / 60;
        ++Time::frameCount;
        m.Update();
    }
    state.SetItemsProcessed(state.iterations() * n);
    // A tween that ended would make later frames cheaper, so a wrong count marks the result as an
    // error.
    if (m.ActiveCount() != n) state.SkipWithError("tweens ended early");
}
BENCHMARK(BM_TweenFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
