#pragma once
// The per-engine input state behind Input: polls the source in the Input phase
// and turns held states into touch phases and button/key edges.
#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem : public EngineSystem {
  public:
    explicit InputSystem(Engine& engine);
    ~InputSystem() override;

    void Snapshot();

    // Taps closer than this in time and distance count up Touch::tapCount.
    static constexpr double kMultiTapSeconds = 0.5;
    static constexpr float kMultiTapInches = 0.25f;

  private:
    friend class Input;
    struct Finger {
        int id;
        Vector2 position;
        bool reported;  // false: hidden while multi-touch is off
        int tapCount;
        double beganAt;
    };
    void SnapshotTouches();
    void BeginFinger(const InputFrame::Finger& f);
    void EndFinger(const Finger& f, TouchPhase phase, const Vector2& delta);

    Engine& engine_;
    int hook_ = 0;
    std::shared_ptr<InputSource> source_;
    InputFrame frame_;
    std::vector<Finger> fingers_;
    struct {
        double time = -1e9;
        Vector2 position{0, 0};
        int count = 0;
    } lastTap_;

    bool multiTouchEnabled_ = true;
    Compass compass_;
    Input::PointerOverUIQuery pointerOverUI_;

    std::vector<Touch> touches_;
    bool mousePresent_ = false;
    Vector3 mousePosition_{0, 0, 0};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    std::bitset<kKeyCodeCount> keys_, keysDown_, keysUp_;
    Vector3 acceleration_{0, 0, 0};
};

}  // namespace engine
