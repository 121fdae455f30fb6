// Cost of one frame of every toy of the catalogue, on the main scene, under the same
// scripted input (one finger circling over the screen, the phone tilting slowly).
//
// How to read it: build Release (`cmake -S . -B build/release -G Ninja
// -DCMAKE_BUILD_TYPE=Release && cmake --build build/release`), run
// `build/release/bench/bench_toys`. One benchmark per toy (BM_Toy/<ID>); its counters
// and the table printed at the end give, in microseconds per frame, the median of
//   frame_us    the whole frame (input, scripts, physics, UI, tweens, render bookkeeping)
//   physics_us  the physics engines' own fixed steps (Box2D and Bullet, with the contact
//               callbacks they queue), summed over the frame's fixed steps
//   other_us    frame_us - physics_us: our own per-frame work for the toy and the shell.
// Goal: other_us under 100 (0.1 ms) per toy. The home screen alone (HOME) is the floor
// every toy stands on; a toy's own cost is its other_us minus HOME's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/sdk/Simulators.h"
#include "game/scenes/MainScene.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/HovantaController.h"
#include "game/toys/ToyRegistry.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

struct Line {
    double frame = 0, physics = 0, other = 0;
};
std::map<std::string, Line>& Lines() {
    static std::map<std::string, Line> lines;
    return lines;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

bool Steps(engine::Engine& eng, bool (*done)(), double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        eng.Step(kFrame);
        if (done()) return true;
    }
    return false;
}

bool HomeOpened() {
    auto* home = game::HovantaController::Instance();
    return home && home->isFirstOpen && home->LoadingAnim && !home->LoadingAnim->activeSelf();
}

bool ToyOpen() {
    auto* c = game::Controller::Instance();
    return c && c->scenaAttiva && !(c->fakeLoadingCanvas && c->fakeLoadingCanvas->gameObject()->activeSelf());
}

// id empty: the home screen alone.
void BM_Toy(benchmark::State& state, const std::string& id) {
    engine::Debug::SetConsole(false);
    const auto dir = std::filesystem::temp_directory_path() / ("toybox-bench-" + (id.empty() ? "HOME" : id));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::DataFolder::Set(dir);
    engine::PlayerPrefs::Open(dir / engine::PlayerPrefs::kFileName);
    engine::Random::InitState(1);
    engine::Screen::Set(1080, 1920);
    engine::sdk::Simulators::ResetAll();
    {
        engine::Engine eng;
        // The physics worlds' steps sit between these two marks (hooks run in the order added).
        Clock::time_point mark;
        double physics = 0;
        eng.AddHook(engine::Phase::FixedStep, [&] { mark = Clock::now(); });
        engine::Physics2DWorld::Current();
        engine::Physics3DWorld::Get();
        eng.AddHook(engine::Phase::FixedStep,
                    [&] { physics += std::chrono::duration<double, std::micro>(Clock::now() - mark).count(); });
        auto input = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input);

        game::BuildMainScene();
        if (!Steps(eng, HomeOpened, 60)) {
            state.SkipWithError("the home screen never opened");
            return;
        }
        if (!id.empty()) {
            game::Controller::Instance()->CreaScena(id);
            if (!Steps(eng, ToyOpen, 20)) {
                state.SkipWithError("the toy did not open");
                return;
            }
        }
        std::vector<double> frames, physicsTimes;
        int n = 0;
        input->FingerDown(0, {540, 960});
        for (auto _ : state) {
            // Fixed script: a finger circling once per two seconds, lifted every 3 s; a slow tilt.
            const float t = static_cast<float>(n) * static_cast<float>(kFrame);
            if (n % 180 == 179)
                input->FingerUp(0);
            else if (n % 180 == 0)
                input->FingerDown(0, {540, 960});
            else
                input->FingerMove(0, {540 + 300 * std::cos(t * 3.14159f), 960 + 300 * std::sin(t * 3.14159f)});
            input->SetAcceleration({0.3f * std::sin(t), 0.3f * std::cos(t * 0.7f), -0.9f});
            ++n;
            physics = 0;
            const auto start = Clock::now();
            eng.Step(kFrame);
            frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            physicsTimes.push_back(physics);
        }
        std::vector<double> others(frames.size());
        for (size_t i = 0; i < frames.size(); ++i) others[i] = frames[i] - physicsTimes[i];
        Line line{Median(frames), Median(physicsTimes), Median(others)};
        state.counters["frame_us"] = line.frame;
        state.counters["physics_us"] = line.physics;
        state.counters["other_us"] = line.other;
        Lines()[id.empty() ? "HOME" : id] = line;
        eng.Quit();
    }
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
    game::ToyRegistry::RegisterCatalogue();
    benchmark::RegisterBenchmark("BM_Toy/HOME", [](benchmark::State& s) { BM_Toy(s, ""); })->MinTime(0.5);
    for (const auto& toy : game::ToyRegistry::Toys()) {
        const std::string id = toy.id;
        benchmark::RegisterBenchmark(("BM_Toy/" + id).c_str(), [id](benchmark::State& s) { BM_Toy(s, id); })
            ->MinTime(0.5);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-12s %10s %10s %10s   (median us per frame)\n", "toy", "frame", "physics", "other");
    for (const auto& [id, line] : Lines())
        std::printf("%-12s %10.2f %10.2f %10.2f\n", id.c_str(), line.frame, line.physics, line.other);
    return 0;
}
