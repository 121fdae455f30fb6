#pragma once
// UI test fixture: an overlay canvas at 1 canvas unit per pixel and scripted
// pointers fed to the event system each frame.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace uitest {

using namespace engine;

class UiTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        events = EventSystem::current();
        events->SetPointerSource([this] {
            auto out = pointers;
            // down and up last one frame; a released pointer leaves the list.
            std::erase_if(pointers, [](const UIPointer& p) { return p.up; });
            for (auto& p : pointers)
                if (p.down) {
                    p.down = false;
                    p.held = true;
                }
            return out;
        });
        canvas = Canvas::Create("Canvas");
    }

    // An image of size w x h centred at pixel (x, y).
    Image* Box(const char* name, Component* parent, float x, float y, float w, float h) {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->SetAnchors({0, 0}, {0, 0});
        if (auto* p = rt->parentRect()) {
            // Measure from the parent's lower-left corner in canvas pixels.
            Vector3 c[4];
            p->GetWorldCorners(c);
            x -= c[0].x;
            y -= c[0].y;
        }
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt->gameObject()->AddComponent<Image>();
    }

    UIPointer* Find(int id) {
        for (auto& p : pointers)
            if (p.id == id) return &p;
        return nullptr;
    }
    void Down(float x, float y, int id = 0) {
        pointers.push_back({id, {x, y}, true, true, false});
        StepFrames(1);
    }
    void MoveTo(float x, float y, int id = 0) {
        if (auto* p = Find(id)) p->position = {x, y};
        StepFrames(1);
    }
    void Up(int id = 0) {
        if (auto* p = Find(id)) {
            p->up = true;
            p->held = false;
        }
        StepFrames(1);
    }
    void Tap(float x, float y, int id = 0) {
        Down(x, y, id);
        Up(id);
    }
    // A pointer present without a press: a hovering mouse.
    void Hover(float x, float y, int id = -1) {
        if (auto* p = Find(id))
            p->position = {x, y};
        else
            pointers.push_back({id, {x, y}, false, false, false});
        StepFrames(1);
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    std::vector<UIPointer> pointers;
};

// Records every pointer event it gets, by name.
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
  public:
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

class DragLog : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
  public:
    std::vector<std::string> events;
    Vector2 lastDelta{0, 0};
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& d) override {
        events.push_back("drag");
        lastDelta = d.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

}  // namespace uitest
