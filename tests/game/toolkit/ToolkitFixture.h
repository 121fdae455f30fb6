#pragma once
#include "engine/fx/Haptics.h"
// Scenes for the toolkit's component tests: a main camera, the shell services the
// toolkit calls, scripted input, and a per-frame log of raised events.
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/HovantaController.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "support/EngineFixture.h"
#include "support/InputHelpers.h"

namespace toolkittest {

// Collects the names noted during a frame; LateUpdate closes the frame.
class FrameLog : public engine::Component {
public:
    void Note(const std::string& name) { current_.push_back(name); }
    void LateUpdate() override {
        std::string frame;
        for (auto& n : current_) frame += (frame.empty() ? "" : " ") + n;
        frames_.push_back(frame.empty() ? "-" : frame);
        current_.clear();
    }
    void Clear() {
        frames_.clear();
        current_.clear();
    }
    // Frames joined by " | "; a run of equal frames reads "X*n".
    std::string Text() const {
        std::string out;
        for (size_t i = 0; i < frames_.size();) {
            size_t j = i;
            while (j < frames_.size() && frames_[j] == frames_[i]) ++j;
            if (!out.empty()) out += " | ";
            out += frames_[i];
            if (j - i > 1) out += "*" + std::to_string(j - i);
            i = j;
        }
        return out;
    }

private:
    std::vector<std::string> current_;
    std::vector<std::string> frames_;
};

class ToolkitTest : public testsupport::EngineTest {
protected:
    static constexpr int kLayer = 8;
    static constexpr int kMask = 1 << kLayer;

    void SetUp() override {
        EngineTest::SetUp();
        game::CanvasProcessRelax::recordCalls = true;
        input = std::make_unique<testsupport::InputHelpers>(*engine);
        frames = engine::GameObject::Create("FrameLog")->AddComponent<FrameLog>();
    }
    void TearDown() override {
        game::CanvasProcessRelax::recordCalls = false;
        input.reset();
        EngineTest::TearDown();
    }

    // Orthographic (size 5) or perspective, at z = -10 looking along +z.
    engine::Camera* MakeCamera(bool orthographic = true) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 0, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = orthographic;
        return cam;
    }

    // The services the toolkit calls, registered as the main scene does.
    void MakeShell() {
        engine::BuildScope build;
        auto* go = engine::GameObject::Create("Shell");
        home = go->AddComponent<game::HovantaController>();
        vibration = go->AddComponent<game::VibrationController>();
        relax = go->AddComponent<game::CanvasProcessRelax>();
        go->AddComponent<game::RegisteredSingletonInit>();
    }

    // What reached the shell (read here, so one place follows the services' API).
    int VibrateCount() const { return engine::Haptics::Current() ? engine::Haptics::Current()->count() : 0; }
    const std::vector<game::CanvasProcessRelax::RelaxCall>& RelaxCalls() const { return relax->relaxCalls; }

    std::unique_ptr<testsupport::InputHelpers> input;
    FrameLog* frames = nullptr;
    game::HovantaController* home = nullptr;
    game::VibrationController* vibration = nullptr;
    game::CanvasProcessRelax* relax = nullptr;
};

}  // namespace toolkittest
