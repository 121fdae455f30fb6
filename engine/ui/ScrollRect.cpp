/*
 * Moves the content by drag, glide and spring, and reports its scroll position. Bounds of view and
 * content are kept in the view's local space, and UpdateBounds has to run after a move before
 * CalculateOffset or the normalized position can be trusted to match. Drag events place the
 * content from where the press began, while LateUpdate measures the drag speed, runs the motion
 * after release and raises onValueChanged. CalculateOffset is the shared edge rule: it gives the
 * shift that would bring the content back over the view.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Damps the overshoot so that it approaches viewSize but never reaches it: 100 past the edge of a
// 200 view gives (1 - 1 / 1.275) * 200, about 43. The sign follows the input.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1)) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    Rect vr = view->rect();
    viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
    if (!content) {
        contentBounds_ = {};
        return;
    }
    Vector3 corners[4];
    content->GetWorldCorners(corners);
    Transform* vt = view->transform();
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& c : corners) {
        // The corners pass through world space into the view's space, so scale or rotation between
        // content and view is accounted for.
        Vector3 p = vt->InverseTransformPoint(c);
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    // Content smaller than the view counts as view-sized around its pivot.
    Vector2 size = hi - lo, center = (lo + hi) * 0.5f, pivot = content->pivot();
    Vector2 excess = viewBounds_.size() - size;
    for (int a = 0; a < 2; ++a)
        if (excess[a] > 0) {
            // In a view from -50 to 50, content from -10 to 50 with pivot 1 has excess 40, so its
            // centre moves from 20 to 0 and its bounds fill the view. Top-aligned content
            // therefore counts as in place.
            center[a] -= excess[a] * (pivot[a] - 0.5f);
            size[a] = viewBounds_.size()[a];
        }
    contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset{0, 0};
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 lo = contentBounds_.min, hi = contentBounds_.max;
    if (horizontal) {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - lo.x;
        else if (hi.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - hi.x;
    }
    if (vertical) {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - hi.y;
        else if (lo.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - lo.y;
    }
    return offset;
}

// A locked axis keeps its current value. The bounds are refreshed only on a real move.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    Vector2 cur = content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        content->SetAnchoredPosition(p);
        UpdateBounds();
    }
}

// A press stops the glide at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    pointerStartLocal_ = {0, 0};
    // From the press, not from where the drag threshold was passed, so the content stays under the finger.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.pressPosition,
                                                             data.pressEventCamera(), pointerStartLocal_);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), data.position,
                                                                  data.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the drag's start rather than added up per event, so the damping below doesn't
    // build on itself.
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // position now sits exactly at the edge; taking off the damped offset lets it stretch past
        // by the reduced amount.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime;
    Vector2 offset = CalculateOffset({0, 0});
    // A zero time step is skipped, because the drag speed below divides by dt.
    if (dt > 0) {
        if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
            Vector2 position = content->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if (movementType == MovementType::Elastic && offset[a] != 0) {
                    float speed = velocity_[a];
                    // Springs towards the edge, carrying velocity_ in and out through speed so
                    // that a fling runs smoothly into the spring. Speeds below 1 are cut to zero
                    // to let it settle.
                    position[a] =
                        Mathf::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    velocity_[a] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: at 0.135,
                    // a speed of 1000 falls to 135 after one second.
                    velocity_[a] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                    position[a] += velocity_[a] * dt;
                } else {
                    velocity_[a] = 0;
                }
            }
            if (movementType == MovementType::Clamped) {
                // Tests the new position before it is applied, so clamped content never shows a
                // gap for a frame.
                offset = CalculateOffset(position - content->anchoredPosition());
                position += offset;
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia) {
            // prevPosition_ still holds the last LateUpdate's position, so this must run before it
            // is stored below. The blend smooths uneven pointer motion: a 0.02 s frame takes a
            // fifth of the new speed, and frames of 0.1 s or more take all of it.
            Vector2 v = (content->anchoredPosition() - prevPosition_) / dt;
            velocity_ = velocity_ + (v - velocity_) * std::min(1.f, dt * 10);
        }
    }
    Vector2 pos = content->anchoredPosition();
    // pos was read before the event, so a listener that moves the content causes another event
    // next frame.
    if (viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ || pos != prevPosition_) {
        onValueChanged.Invoke(normalizedPosition());
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = pos;
    }
}

// View 0..200 over content -150..350 hides 300, so the result is 150 / 300 = 0.5. With nothing
// hidden there is no range to divide by, and the answer is 0 or 1. An elastic stretch can take it
// outside 0..1.
float ScrollRect::NormalizedOnAxis(int a) {
    UpdateBounds();
    float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    if (hidden <= 1e-4f) return viewBounds_.min[a] > contentBounds_.min[a] + 1e-4f ? 1.f : 0.f;
    return (viewBounds_.min[a] - contentBounds_.min[a]) / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float v, int a) {
    if (!content) return;
    v = Mathf::Clamp01(v);
    UpdateBounds();
    float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    if (hidden <= 0) return;  // everything shows: nothing to scroll
    float targetMin = viewBounds_.min[a] - v * hidden;
    Vector2 p = content->anchoredPosition();
    // Shifts the anchored position by the distance the content's lower edge has to travel. With
    // 300 hidden and that edge at -150, v = 1 targets -300 and moves it by -150.
    float np = p[a] + targetMin - contentBounds_.min[a];
    if (std::fabs(np - p[a]) > 0.01f) {
        p[a] = np;
        // Set directly, so an axis locked against dragging can still be scrolled from code.
        content->SetAnchoredPosition(p);
        velocity_[a] = 0;
        UpdateBounds();
    }
}

Vector2 ScrollRect::normalizedPosition() {
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}
float ScrollRect::horizontalNormalizedPosition() {
    return NormalizedOnAxis(0);
}
float ScrollRect::verticalNormalizedPosition() {
    return NormalizedOnAxis(1);
}
void ScrollRect::SetNormalizedPosition(const Vector2& v) {
    SetNormalizedOnAxis(v.x, 0);
    SetNormalizedOnAxis(v.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedOnAxis(v, 0);
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedOnAxis(v, 1);
}

}  // namespace engine
