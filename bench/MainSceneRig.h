#pragma once
// The game's main scene set up as the app runs it, for the frame and render
// benchmarks: its own data folder, the SDK simulators, the home screen opened
// (or a toy opened from it), and one fixed input script.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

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
#include "game/shell/HovantaController.h"

namespace bench {

constexpr double kFrame = 1.0 / 60.0;

class MainSceneRig {
  public:
    using Clock = std::chrono::steady_clock;

    // id empty: the home screen.
    explicit MainSceneRig(const std::string& id) : id_(id) {
        engine::Debug::SetConsole(false);
        dir_ = std::filesystem::temp_directory_path() / ("toybox-bench-" + (id.empty() ? "HOME" : id));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::DataFolder::Set(dir_);
        engine::PlayerPrefs::Open(dir_ / engine::PlayerPrefs::kFileName);
        engine::Random::InitState(1);
        engine::Screen::Set(1080, 1920);
        engine::sdk::Simulators::ResetAll();
        eng_ = std::make_unique<engine::Engine>();
        // The physics worlds' steps sit between these two marks (hooks run in the order added).
        eng_->AddHook(engine::Phase::FixedStep, [this] { mark_ = Clock::now(); });
        engine::Physics2DWorld::Current();
        engine::Physics3DWorld::Get();
        eng_->AddHook(engine::Phase::FixedStep, [this] {
            physicsUs_ += std::chrono::duration<double, std::micro>(Clock::now() - mark_).count();
        });
        input_ = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(input_);
        game::BuildMainScene();
    }
    ~MainSceneRig() {
        if (eng_) eng_->Quit();
        eng_.reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    MainSceneRig(const MainSceneRig&) = delete;
    MainSceneRig& operator=(const MainSceneRig&) = delete;

    // Home opened, then the toy opened from it; an error text when that failed.
    std::string Open() {
        if (!Steps(HomeOpened, 60)) return "the home screen never opened";
        // A fresh data folder shows the day's fortune cookie over everything: the player
        // closes it first, so the screens measured are the ones played.
        game::HovantaController::Instance()->OnClickCloseFortuneCookies();
        for (int i = 0; i < 90; ++i) eng_->Step(kFrame);
        if (!id_.empty()) {
            game::Controller::Instance()->CreaScena(id_);
            if (!Steps(ToyOpen, 20)) return "the toy did not open";
        }
        input_->FingerDown(0, {540, 960});
        return "";
    }

    // One scripted frame: a finger circling once per two seconds, lifted every 3 s; a slow tilt.
    // Returns the frame's time and sets physicsUs() to the physics steps' share, in microseconds.
    double Frame() {
        const float t = static_cast<float>(n_) * static_cast<float>(kFrame);
        if (n_ % 180 == 179)
            input_->FingerUp(0);
        else if (n_ % 180 == 0)
            input_->FingerDown(0, {540, 960});
        else
            input_->FingerMove(0, {540 + 300 * std::cos(t * 3.14159f), 960 + 300 * std::sin(t * 3.14159f)});
        input_->SetAcceleration({0.3f * std::sin(t), 0.3f * std::cos(t * 0.7f), -0.9f});
        ++n_;
        physicsUs_ = 0;
        const auto start = Clock::now();
        eng_->Step(kFrame);
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
    double physicsUs() const { return physicsUs_; }

    // Switches the running toy's object off: what is left is the shell's part of a toy's frame.
    void HideToy() {
        if (auto* c = game::Controller::Instance())
            if (c->scenaAttiva) c->scenaAttiva->SetActive(false);
    }

    engine::Engine& engine() { return *eng_; }

  private:
    bool Steps(bool (*done)(), double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            eng_->Step(kFrame);
            if (done()) return true;
        }
        return false;
    }
    static bool HomeOpened() {
        auto* home = game::HovantaController::Instance();
        return home && home->isFirstOpen && home->LoadingAnim && !home->LoadingAnim->activeSelf();
    }
    static bool ToyOpen() {
        auto* c = game::Controller::Instance();
        return c && c->scenaAttiva && !(c->fakeLoadingCanvas && c->fakeLoadingCanvas->gameObject()->activeSelf());
    }

    std::string id_;
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> eng_;
    std::shared_ptr<engine::ScriptedInputSource> input_;
    Clock::time_point mark_;
    double physicsUs_ = 0;
    int n_ = 0;
};

}  // namespace bench
