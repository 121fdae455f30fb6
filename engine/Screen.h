#pragma once
// The device screen in pixels (origin bottom left, y up).
namespace engine {

struct Screen {
    static inline int width = 1080;
    static inline int height = 1920;
    static inline float dpi = 420.f;
    static inline bool sleepTimeoutNever = false;  // "never sleep" switch

    static void Set(int w, int h, float d = 420.f) {
        width = w;
        height = h;
        dpi = d;
    }
};

}  // namespace engine
