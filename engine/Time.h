#pragma once
// Frame time. The clock is injected: Engine::Step(realSeconds) advances it.
// deltaTime = min(real, maximumDeltaTime) * timeScale; inside FixedUpdate it is
// fixedDeltaTime. Unscaled and real time ignore the time scale.
namespace engine {

struct Time {
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.f / 3.f;

    // Written by the engine.
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline double time = 0;           // game time
    static inline double fixedTime = 0;
    static inline double unscaledTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline int frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        timeScale = 1.f;
        fixedDeltaTime = 0.02f;
        maximumDeltaTime = 1.f / 3.f;
        deltaTime = unscaledDeltaTime = 0;
        time = fixedTime = unscaledTime = realtimeSinceStartup = 0;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace engine
