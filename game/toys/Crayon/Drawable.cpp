/*
 * Turns pointer positions into texel changes on the sprite's texture. While the button is held
 * over the drawing layers, Update calls current_brush, which leads to PenBrush: the position
 * becomes a pixel, squares are marked in the working copy cur_colors, and only the changed texels
 * are sent to the texture. previous_drag_position links one frame's point to the next, with (0, 0)
 * meaning that no stroke is under way. Separately, touch phases drive the crayon sound and the
 * relax ticks.
 */
#include "game/toys/Crayon/Drawable.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"

namespace game {

using namespace engine;

void Drawable::Awake() {
    drawable = this;
    SetPenBrush();
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>()) drawable_sprite = sr->sprite;
    drawable_texture = drawable_sprite ? drawable_sprite->texture : nullptr;
    if (!drawable_sprite || !drawable_texture) {
        Debug::LogWarning("Drawable: the canvas has no sprite texture to draw on");
        return;
    }
    width_ = static_cast<int>(drawable_sprite->rect.width);
    height_ = static_cast<int>(drawable_sprite->rect.height);
    clean_colours_array.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Reset_Colour);
    if (Reset_Canvas_On_Play) ResetCanvas();
}

void Drawable::Update() {
    // Returns before the touch handling as well, so the crayon sound and relax ticks pause along
    // with the drawing.
    if (isPaint) return;
    const bool held = Input::GetMouseButton(0);
    if (held && !no_drawing_on_current_drag) {
        Vector3 w = cam ? cam->ScreenToWorldPoint(Input::mousePosition()) : Input::mousePosition();
        if (Physics2D::OverlapPoint({w.x, w.y}, Drawing_Layers)) {
            if (current_brush) current_brush({w.x, w.y});
        } else {
            // A press that begins off the canvas is ignored until release, even if it slides onto
            // it. A stroke that began on the canvas may leave and return; the cleared position
            // makes it start anew instead of drawing a line across the gap.
            previous_drag_position = {0, 0};
            if (!mouse_was_previously_held_down) no_drawing_on_current_drag = true;
        }
    } else if (!held) {
        previous_drag_position = {0, 0};
        no_drawing_on_current_drag = false;
    }
    mouse_was_previously_held_down = held;

    if (Input::touchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Ended) {
        EndAudioPain();
        isPlay = false;
    }
    if (touch.phase == TouchPhase::Moved) {
        if (!isPlay) PlayAudioPaint();
        if (++countPixel >= kRelaxFrames) {
            ShellCalls::SetRelax(1, true, 0.2f);
            countPixel = 0;
        }
    }
}

void Drawable::SetPenBrush() {
    current_brush = [self = Ref<Drawable>(this)](Vector2 w) {
        if (self) self->PenBrush(w);
    };
}

void Drawable::PenBrush(Vector2 world) {
    const Vector2 p = WorldToPixelCoordinates(world);
    // Must precede the marking: after ResetCanvas the copy is empty, and MarkPixelToChange drops
    // indexes beyond its size.
    SyncColours();
    if (glm::dot(previous_drag_position, previous_drag_position) < 1e-10f)
        MarkPixelsToColour(p, Pen_Width, Pen_Colour);
    else
        ColourBetween(previous_drag_position, p, Pen_Width, Pen_Colour);
    ApplyMarkedPixelChanges();
    previous_drag_position = p;
}

void Drawable::BrushTemplate(Vector2 world) {
    PenBrush(world);
}

void Drawable::ResetCanvas() {
    if (!drawable_texture) return;
    drawable_texture->SetPixels(clean_colours_array);
    drawable_texture->Apply();
    cur_colors.clear();  // read afresh at the next stroke
    marked_.clear();
}

Vector2 Drawable::WorldToPixelCoordinates(Vector2 world) const {
    const Vector3 l = transform()->InverseTransformPoint({world.x, world.y, 0});
    const float boundsWidth = drawable_sprite ? drawable_sprite->bounds().size().x : 0;
    // One scale serves both axes. With 400 texels over 5 units at scale 1, k is 80, so local (1,
    // -0.5) on a 400 x 480 canvas becomes (80 + 200, -40 + 240) = (280, 200). Adding half the size
    // relies on a centre pivot.
    const float k = boundsWidth > 0 ? static_cast<float>(width_) / boundsWidth * transform()->localScale.x : 0;
    const float cx = l.x * k + static_cast<float>(width_) / 2;
    const float cy = l.y * k + static_cast<float>(height_) / 2;
    return {std::nearbyint(cx), std::nearbyint(cy)};  // halves to the even neighbour
}

void Drawable::MarkPixelsToColour(Vector2 centre, int penThickness, const Color& colour) {
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int x = cx - penThickness; x <= cx + penThickness; ++x) {
        // Columns are clipped here because the flat index would wrap into the neighbouring row: at
        // width 400, x = -1 and y = 1 give 399, the last texel of row 0. Rows outside the canvas
        // fail the range test in MarkPixelToChange.
        if (x < 0 || x >= width_) continue;
        for (int y = cy - penThickness; y <= cy + penThickness; ++y) MarkPixelToChange(x, y, colour);
    }
}

void Drawable::MarkPixelToChange(int x, int y, const Color& colour) {
    const long long i = static_cast<long long>(y) * width_ + x;
    if (i < 0 || i >= static_cast<long long>(cur_colors.size())) return;
    const Color32 c(colour);
    Color32& texel = cur_colors[static_cast<size_t>(i)];
    if (texel == c) return;
    texel = c;
    marked_.push_back(static_cast<size_t>(i));
}

void Drawable::ColourBetween(Vector2 start, Vector2 end, int width, const Color& colour) {
    const float d = glm::distance(start, end);
    if (!(d > 0)) {
        MarkPixelsToColour(start, width, colour);
        return;
    }
    // One square per pixel of distance, the first at start.
    for (int k = 0;; ++k) {
        // A distance of 3 gives f = 0, 1/3, 2/3 and 1, so four stamps. At 2.5 the last is at f =
        // 0.8, short of the end; if the stroke goes on, the next segment starts with a stamp at
        // that end point.
        const float f = static_cast<float>(k) / d;
        if (f > 1) break;
        MarkPixelsToColour(start + (end - start) * std::clamp(f, 0.f, 1.f), width, colour);
    }
}

void Drawable::ApplyMarkedPixelChanges() {
    if (!drawable_texture) return;
    if (!marked_.empty()) {
        const size_t w = static_cast<size_t>(std::max(1, drawable_texture->width()));
        for (size_t i : marked_)
            drawable_texture->SetPixel(static_cast<int>(i % w), static_cast<int>(i / w), cur_colors[i].ToColor());
        marked_.clear();
    }
    drawable_texture->Apply();
    // Recorded after Apply, so that SyncColours doesn't take this upload for someone else's write
    // and read the whole texture back.
    appliesSeen_ = drawable_texture->applyCount();
}

void Drawable::ColourPixels(Vector2 centre, int penThickness, const Color& colour) {
    if (!drawable_texture) return;
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int x = cx - penThickness; x <= cx + penThickness; ++x)
        for (int y = cy - penThickness; y <= cy + penThickness; ++y) drawable_texture->SetPixel(x, y, colour);
    drawable_texture->Apply();
    // This write bypassed the working copy, so emptying it forces a fresh read at the next stroke.
    cur_colors.clear();
}

// The working copy stands for the texture's texels; it is read again only when something
// else wrote the texture since our own last write (a whole copy per frame costs too much).
void Drawable::SyncColours() {
    if (!drawable_texture) return;
    const size_t n = static_cast<size_t>(drawable_texture->width()) * static_cast<size_t>(drawable_texture->height());
    if (cur_colors.size() == n && appliesSeen_ == drawable_texture->applyCount()) return;
    cur_colors = drawable_texture->GetPixels32();
    marked_.clear();
}

void Drawable::PlayAudioPaint() {
    // Update starts no new sound while isPlay is set. With delayTime at 50 the delayed call clears
    // it after 0.05 s, and a finger still moving then starts the sound again.
    isPlay = true;
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(clipPaint, false, 0, false);
    Invoke(
        [self = Ref<Drawable>(this)] {
            if (self) self->isPlay = false;
        },
        delayTime / 1000.0, true);
}

void Drawable::EndAudioPain() {
    Invoke(
        [] {
            if (auto* audio = AudioController::Instance())
                if (audio->sfxSource) audio->sfxSource->Stop();
        },
        kEndAudioSeconds, true);
}

}  // namespace game
