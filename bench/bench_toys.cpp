// Cost of one frame of the home screen and of every toy of the catalogue, on the
// main scene, under the same scripted input (one finger circling over the screen,
// the phone tilting slowly).
//
// How to read it: build Release (`cmake -S . -B build/release -G Ninja
// -DCMAKE_BUILD_TYPE=Release && cmake --build build/release`), run
// `build/release/bench/bench_toys`. One benchmark per screen (BM_Toy/HOME,
// BM_Toy/<ID>); its counters and the table printed at the end give, in
// microseconds per frame, the median of
//   frame_us    the whole frame (input, scripts, physics, UI, tweens, render bookkeeping)
//   physics_us  the physics engines' own fixed steps (Box2D and Bullet, with the contact
//               callbacks they queue), summed over the frame's fixed steps
//   shell_us    the same frames with the toy's object switched off: the shell and the
//               engine's frame loop around a toy (HOME: none, the home screen is the shell)
//   own_us      frame_us - physics_us - shell_us: the toy's own work (HOME: the home
//               screen's work, frame_us - physics_us)
// Each timing (the screen, then the shell alone) starts after a second of untimed
// frames of the same script, so a figure doesn't depend on which screens ran before it.
// Goals: own_us at most 100 per toy, at most 50 for HOME.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "MainSceneRig.h"
#include "game/toys/ToyRegistry.h"

namespace {

struct Line {
    double frame = 0, physics = 0, shell = 0, own = 0;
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

constexpr int kWarmUpFrames = 60;

// id empty: the home screen alone.
void BM_Toy(benchmark::State& state, const std::string& id) {
    bench::MainSceneRig rig(id);
    if (std::string error = rig.Open(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Untimed frames first: what a screen makes on its first frames (lists, caches, pages
    // of a heap that grows) is paid before timing, whatever ran before it in the process.
    for (int i = 0; i < kWarmUpFrames; ++i) rig.Frame();
    std::vector<double> frames, physics, rest;
    for (auto _ : state) {
        double f = rig.Frame();
        frames.push_back(f);
        physics.push_back(rig.physicsUs());
        rest.push_back(f - rig.physicsUs());
    }
    Line line{Median(frames), Median(physics), 0, Median(rest)};
    if (!id.empty()) {
        // The shell's part: the same script for as many frames, the toy switched off.
        rig.HideToy();
        for (int i = 0; i < kWarmUpFrames; ++i) rig.Frame();
        std::vector<double> shell;
        for (size_t i = 0; i < std::max<size_t>(frames.size(), 120); ++i) {
            double f = rig.Frame();
            shell.push_back(f - rig.physicsUs());
        }
        line.shell = Median(shell);
        line.own = std::max(0.0, line.own - line.shell);
    }
    state.counters["frame_us"] = line.frame;
    state.counters["physics_us"] = line.physics;
    state.counters["shell_us"] = line.shell;
    state.counters["own_us"] = line.own;
    Lines()[id.empty() ? "HOME" : id] = line;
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
    std::printf("\n%-12s %10s %10s %10s %10s   (median us per frame)\n", "screen", "frame", "physics", "shell",
                "own");
    for (const auto& [id, line] : Lines())
        std::printf("%-12s %10.2f %10.2f %10.2f %10.2f\n", id.c_str(), line.frame, line.physics, line.shell,
                    line.own);
    return 0;
}
