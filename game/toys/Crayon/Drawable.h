#pragma once
// The crayon canvas: a sprite whose texture the finger draws on. Between the pointer's
// pixels of two frames the brush square is stamped at every pixel of the way; texels are
// replaced, never blended. A moving finger repeats the crayon sound and every 5th moving
// frame gives a relax tick.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Color32.h"
#include "engine/render/Texture2D.h"

namespace game {

class Drawable : public engine::Component {
public:
    using Brush_Function = std::function<void(engine::Vector2 world)>;
    static constexpr int kRelaxFrames = 5;
    static constexpr double kEndAudioSeconds = 0.1;

    // Class-wide: one set for the toy.
    static inline engine::Color Pen_Colour{1, 0, 0, 1};
    static inline int Pen_Width = 3;  // half-width: a stamp is 2 x Pen_Width + 1 pixels square
    static inline engine::Ref<Drawable> drawable;  // the canvas (cleared with it)

    engine::Ref<engine::Camera> cam;
    Brush_Function current_brush;
    int Drawing_Layers = 0;
    bool Reset_Canvas_On_Play = true;
    engine::Color Reset_Colour{0, 0, 0, 0};
    std::shared_ptr<engine::Sprite> drawable_sprite;
    std::shared_ptr<engine::Texture2D> drawable_texture;
    engine::Vector2 previous_drag_position{0, 0};
    std::vector<engine::Color> clean_colours_array;
    engine::Color transparent{0, 0, 0, 0};  // not read
    std::vector<engine::Color32> cur_colors;
    bool mouse_was_previously_held_down = false;
    bool no_drawing_on_current_drag = false;
    std::shared_ptr<engine::AudioClip> clipPaint;
    bool isPlay = false;
    int delayTime = 50;  // milliseconds between crayon sounds
    int countPixel = 0;
    bool isPaint = false;  // the pointer is down on the control that suspends drawing

    void Awake() override;
    void Update() override;

    void SetPenBrush();
    void PenBrush(engine::Vector2 world);
    // The same stroke as PenBrush; nothing calls it.
    void BrushTemplate(engine::Vector2 world);
    void ResetCanvas();

    engine::Vector2 WorldToPixelCoordinates(engine::Vector2 world) const;
    void MarkPixelsToColour(engine::Vector2 centre, int penThickness, const engine::Color& colour);
    void MarkPixelToChange(int x, int y, const engine::Color& colour);
    void ColourBetween(engine::Vector2 start, engine::Vector2 end, int width, const engine::Color& colour);
    void ApplyMarkedPixelChanges();
    // Writes the square straight into the texture (unclipped) and uploads it; nothing calls it.
    void ColourPixels(engine::Vector2 centre, int penThickness, const engine::Color& colour);

    void PlayAudioPaint();
    void EndAudioPain();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void SyncColours();

    int width_ = 0, height_ = 0;
    // The texels written since the last upload, so only they go to the texture.
    std::vector<size_t> marked_;
    int appliesSeen_ = -1;  // the texture's apply count after our own last write
};

}  // namespace game
