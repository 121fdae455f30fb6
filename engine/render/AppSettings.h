#pragma once
// Global frame settings. targetFrameRate: -1 means the platform default; the
// desktop window treats it as a cap, headless runs ignore it.
namespace engine {

struct AppSettings {
    static inline int targetFrameRate = -1;
    static inline int vSyncCount = 0;
};

}  // namespace engine
