/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle. Pointer
 * input becomes a 0..1 proportion along the slider's axis, then a value through SetValue, so
 * dragging and code share the same clamping and change event.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

// The limits are sorted first, so min_ may lie above max_. With wholeNumbers, 7.6 in 0..10 becomes
// 8.
float Slider::ClampValue(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // An unchanged value stops here: no redraw and no event.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Set may return early, yet the proportion changes with the range: value 5 moves from 0.5 to
    // 0.25 when the maximum goes from 10 to 20. SetMaxValue redraws for the same reason.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(min_, max_, v));
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        auto* img = fill->gameObject()->GetComponent<Image>();
        // A filled image shows the proportion itself, so its rectangle stays stretched over the
        // whole parent.
        if (img && img->type == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (reversed()) {
            lo[a] = 1 - n;
        } else {
            hi[a] = n;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // Both anchors meet at one point on the slider's axis, so the handle keeps its own size
        // there.
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        handle->SetAnchors(lo, hi);
    }
}

// The handle's parent is the track the anchors refer to, so pointer positions are measured in that
// same rectangle.
RectTransform* Slider::ClickRect() const {
    if (handleRect)
        if (auto* p = handleRect->parentRect()) return p;
    if (fillRect)
        if (auto* p = fillRect->parentRect()) return p;
    return gameObject()->GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const PointerEventData& data, Camera* cam) {
    RectTransform* click = ClickRect();
    if (!click) return;
    Rect r = click->rect();
    int a = axis();
    if (r.size()[a] <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(click, data.position, cam, local)) return;
    // From pivot-relative to measured from the lower-left corner. With width 200, a point at 150
    // and a grab offset of 10, v is 0.7, or 0.3 when reversed.
    local -= Vector2(r.x, r.y);
    float v = Mathf::Clamp01((local - offset_)[a] / r.size()[a]);
    SetNormalizedValue(reversed() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(data);
    // Forgets the last grab, so a press on the track puts the value right under the pointer.
    offset_ = {0, 0};
    RectTransform* handle = handleRect.get();
    Vector2 local;
    if (handle &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, data.position, data.enterEventCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, data.position,
                                                                 data.pressEventCamera(), local)) {
        offset_ = local;  // grabbing the handle doesn't make it jump
    } else {
        UpdateDrag(data, data.pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(data, data.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    // Dragging starts with the first movement, so small adjustments aren't swallowed.
    data.useDragThreshold = false;
}

}  // namespace engine
