#pragma once
// A seeded storm of player input on one toy of the main scene: open it through its
// home-screen cell, hammer it (taps, holds, drags, swipes, multi-finger strokes, tilts,
// shakes, keys, the back key, presses on its own buttons and colliders, rewarded videos
// answered or skipped, the continue popup over it with time stopped), leave it, check
// it left nothing behind, open it again. Same seed, same storm. No test framework
// here: the tests and `toybox storm` share it.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Engine;
class GameObject;
class LogCapture;
class Scene;
class ScriptedInputSource;
}  // namespace engine

namespace game {

class Storm {
public:
    struct Options {
        std::string toy;
        double seconds = 3;  // of storm per visit
        uint64_t seed = 1;
        int visits = 2;  // open, storm, home; then again
        double frame = 1.0 / 60.0;
    };

    // What the home screen holds; a toy's visit must leave it as it was.
    struct HomeState {
        int objects = 0;
        int coroutines = 0;
        int timers = 0;
        int tweens = 0;
        int bodies2d = 0;
        int bodies3d = 0;
        int quality = 0;
        float timeScale = 1;
        engine::Vector2 gravity2d{0, 0};
        engine::Vector3 gravity3d{0, 0, 0};
        bool paused = false;
        // The layer pairs whose collisions are switched off, "a-b" with a <= b.
        std::vector<std::string> ignoredLayers2d, ignoredLayers3d;
    };

    struct Result {
        std::vector<std::string> problems;  // empty: the toy held
        int openedDirectly = 0;             // visits the shell could not open (opened by id instead)
        int reopened = 0;                   // times the toy was opened again after a back press
        int actions = 0;
        std::string Describe() const;  // toy, seed, replay command and the problems
        std::string toy;
        uint64_t seed = 0;
        double seconds = 0;
    };

    // Errors the game itself logs on purpose under a storm; any other error fails it.
    static const std::vector<std::string>& AllowedErrors();

    // log collects what the game logs during the run (errors are checked against it).
    Storm(engine::Engine& engine, const engine::LogCapture& log, Options options);
    ~Storm();

    // Needs the main scene built. Runs up to the home screen if it is not there yet.
    Result Run();

    // Steps until the home screen has opened and its loading screen is gone.
    static bool RunUntilHome(engine::Engine& engine, double maxSeconds, double frame = 1.0 / 60.0);
    static HomeState CaptureHome(engine::Engine& engine);
    static std::vector<std::string> CompareHome(const HomeState& before, const HomeState& now);
    // "path: what" for every object with a NaN or infinite position, rotation or scale.
    static std::vector<std::string> NonFiniteTransforms(engine::Scene& scene);

private:
    void Frames(int n);
    void Seconds(double s);
    bool Until(bool (*done)(), double seconds);
    bool OpenToy(Result& result);
    // False when the toy could not be reopened after a back press (the problem is in result).
    bool StormToy(Result& result, double seconds);
    void OneAction();
    bool GoHome(bool midGesture);
    void CloseHomeOffers();
    std::string Owners();  // objects holding delayed calls or coroutines
    void ScriptRewardedVideos();
    void OpenPopup();
    void ClosePopupIfDone(bool force);
    void CollectToyObjects();
    std::vector<engine::Vector2> Targets();
    engine::Vector2 RandomPoint();
    float Uniform(float a, float b);
    int Below(int n);
    void Check(Result& result, const std::string& when, bool home);

    engine::Engine& engine_;
    const engine::LogCapture& log_;
    Options options_;
    std::mt19937_64 rng_;
    std::shared_ptr<engine::ScriptedInputSource> input_;
    std::vector<engine::Ref<engine::GameObject>> toyObjects_;
    size_t logChecked_ = 0;
    bool popupUp_ = false;
    int actions_ = 0;
};

}  // namespace game
