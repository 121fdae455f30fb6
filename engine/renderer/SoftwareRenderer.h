#pragma once
// Draws a frame of the current engine's scene and UI into an RGBA8 buffer at
// any size (the default is a phone's 720 x 1280). Screen pixels and camera
// views map onto the buffer by its size over Screen's, so the game sees the
// same screen whatever the picture's resolution.
//
// Order: every enabled camera by depth (clears to its background colour unless
// clearDepthOnly, then opaque meshes front to back with depth, then sprites,
// see-through meshes, particles, lines, trails and 3D text back to front by
// sorting layer, sorting order and distance, then the canvases that camera
// shows, then its image effect and effect material); overlay canvases last.
// Materials may name a drawing effect (ShaderEffects.h).
// Placeholder sprites are drawn as their shape in their colour; meshes are
// flat-shaded by the scene's lights (a soft light from the camera when there
// is none; "Unlit", "Sprites" and "UI" shaders are not lit).
#include <memory>
#include <string>
#include <vector>

#include "engine/renderer/FrameBuffer.h"

namespace engine {

class SoftwareRenderer {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    SoftwareRenderer(int width = kDefaultWidth, int height = kDefaultHeight);
    ~SoftwareRenderer();
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    void Resize(int width, int height);
    int width() const;
    int height() const;

    // Draws the current frame (black without an engine or a camera).
    const FrameBuffer& Render();
    const FrameBuffer& frame() const;
    FrameBuffer& frame();
    bool SavePng(const std::string& path) const { return frame().WritePng(path); }

    // Threads that draw the picture, each a band of rows at a time (the same picture
    // whatever the number). Starts at TOYBOX_RENDER_THREADS, or the machine's cores up to 8.
    void SetThreads(int n);
    int threads() const;

    // Sorting layers back to front; a name not listed sorts with "Default".
    std::vector<std::string> sortingLayers{"Background", "Default", "Foreground", "UI"};

    // What the last frame drew.
    struct Stats {
        int cameras = 0;
        int sprites = 0;
        int meshes = 0;
        int triangles = 0;
        int particles = 0;
        int lines = 0;
        int texts = 0;
        int uiGraphics = 0;
        int effects = 0;  // image passes, dissolved sprites and mask strokes (ShaderEffects.h)
    };
    const Stats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
