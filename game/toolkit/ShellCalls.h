#pragma once
// The toolkit's few calls into the shell, each tolerating a missing service (a
// toy scene run without the shell, or a toy closed in the same frame).
namespace game {

class ShellCalls {
public:
    // HovantaController.isGamePause; false without a home-screen controller.
    static bool IsGamePause();
    // One haptic pulse through VibrationController.
    static void Vibrate();
    // CanvasProcessRelax.SetRelax on the running toy's gauge.
    static void SetRelax(int countRate, bool isReduced, float timeSpeed);
};

}  // namespace game
