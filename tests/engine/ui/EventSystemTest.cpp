#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::DragLog;
using uitest::EventLog;

namespace {

class EventSystemTest : public uitest::UiTest {
  protected:
    // The object the pointer at (x, y) would hit, or null.
    GameObject* TopAt(float x, float y) {
        auto hits = events->RaycastAll({x, y});
        return hits.empty() ? nullptr : hits.front().gameObject.get();
    }
};

TEST_F(EventSystemTest, HitOrderSiblingsCanvasesAndFilters) {
    Image* back = Box("back", canvas, 500, 500, 400, 400);
    Image* front = Box("front", canvas, 500, 500, 100, 100);
    EXPECT_EQ(TopAt(500, 500), front->gameObject());  // later sibling on top
    front->transform()->SetAsFirstSibling();
    EXPECT_EQ(TopAt(500, 500), back->gameObject());
    front->transform()->SetAsLastSibling();

    // A canvas with a higher order covers; equal orders go by hierarchy.
    Canvas* popup = Canvas::Create("Popup");
    Image* cover = Box("cover", popup, 500, 500, 50, 50);
    EXPECT_EQ(TopAt(500, 500), cover->gameObject());
    canvas->sortingOrder = 1;
    EXPECT_EQ(TopAt(500, 500), front->gameObject());

    // Not a target, blocked by a group, clipped by a mask: the hit falls through.
    front->raycastTarget = false;
    EXPECT_EQ(TopAt(500, 500), back->gameObject());
    auto* group = back->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(TopAt(500, 500), cover->gameObject());
    group->blocksRaycasts = true;
    canvas->sortingOrder = 0;
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt(500, 500), back->gameObject());
    EXPECT_EQ(TopAt(50, 50), nullptr);

    // A child sticking out of a masked parent is only hit inside the mask.
    Image* panel = Box("panel", canvas, 200, 1500, 100, 100);
    panel->gameObject()->AddComponent<RectMask2D>();
    Image* spill = Box("spill", panel, 250, 1500, 200, 50);
    EXPECT_EQ(TopAt(220, 1500), spill->gameObject());
    EXPECT_EQ(TopAt(320, 1500), nullptr);
    panel->gameObject()->GetComponent<RectMask2D>()->SetEnabled(false);
    EXPECT_EQ(TopAt(320, 1500), spill->gameObject());
    // Text is a target too; an inactive object is not.
    auto* label = RectTransform::Create("label", canvas)->gameObject()->AddComponent<UIText>();
    label->rectTransform()->SetAnchoredPosition({-540 + 900, -960 + 100});
    EXPECT_EQ(TopAt(900, 100), label->gameObject());
    label->gameObject()->SetActive(false);
    EXPECT_EQ(TopAt(900, 100), nullptr);
}

TEST_F(EventSystemTest, OverlayCanvasIsAboveCameraCanvas) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    camObj->transform()->localPosition = {0, 0, -10};
    Canvas* world = Canvas::Create("CameraCanvas", RenderMode::ScreenSpaceCamera);
    world->worldCamera = cam;
    world->planeDistance = 5;
    world->sortingOrder = 100;
    Canvas::ForceUpdateCanvases();
    // The camera canvas spans the camera's view: its corners sit on the view edges.
    Vector3 c[4];
    world->rectTransform()->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, -5 * 1080.f / 1920, 1e-3f);
    EXPECT_NEAR(c[0].y, -5, 1e-3f);
    EXPECT_NEAR(c[2].y, 5, 1e-3f);
    EXPECT_NEAR(c[2].z, -5, 1e-3f);

    RectTransform* worldBox = RectTransform::Create("worldBox", world);
    worldBox->gameObject()->AddComponent<Image>();
    EXPECT_EQ(TopAt(540, 960), worldBox->gameObject());
    EXPECT_EQ(TopAt(540 + 60, 960), nullptr);  // a 100-unit box is 100 px wide here
    Image* overlay = Box("overlay", canvas, 540, 960, 20, 20);
    EXPECT_EQ(TopAt(540, 960), overlay->gameObject());
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameHandler) {
    auto* a = Box("a", canvas, 200, 200, 100, 100)->gameObject()->AddComponent<EventLog>();
    auto* b = Box("b", canvas, 400, 200, 100, 100)->gameObject()->AddComponent<EventLog>();
    Tap(200, 200);
    EXPECT_EQ(a->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));

    a->events.clear();
    Down(200, 200);
    MoveTo(400, 200);
    Up();
    EXPECT_EQ(a->Count("click"), 0);
    EXPECT_EQ(a->Count("up"), 1);  // the press always gets its up
    EXPECT_EQ(b->Count("click"), 0);
    EXPECT_EQ(b->Count("down"), 0);
    EXPECT_EQ(b->events, (std::vector<std::string>{"enter", "exit"}));

    a->events.clear();
    Down(200, 200);
    MoveTo(600, 600);  // out and back in
    MoveTo(205, 200);
    Up();
    EXPECT_EQ(a->Count("click"), 1);
    EXPECT_EQ(a->Count("exit"), 2);
}

TEST_F(EventSystemTest, EventsBubbleToNearestHandlerAndButtonsObeyInteractable) {
    Image* panel = Box("panel", canvas, 500, 500, 300, 300);
    auto* log = panel->gameObject()->AddComponent<EventLog>();
    Image* icon = Box("icon", panel, 500, 500, 50, 50);  // no handler of its own
    Tap(500, 500);
    EXPECT_EQ(log->Count("click"), 1);
    EXPECT_EQ(log->Count("enter"), 1);

    auto* button = icon->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Tap(500, 500);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log->Count("click"), 1);  // the button took it

    button->interactable = false;
    Tap(500, 500);
    button->interactable = true;
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(500, 500);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log->Count("click"), 1);  // a non-interactable button still swallows the click
    group->interactable = true;
    button->SetEnabled(false);  // a disabled handler is skipped: the panel gets it
    Tap(500, 500);
    EXPECT_EQ(log->Count("click"), 2);
}

TEST_F(EventSystemTest, DragStartsPastThresholdAndCancelsTheClick) {
    Image* view = Box("view", canvas, 500, 500, 400, 400);
    auto* drag = view->gameObject()->AddComponent<DragLog>();
    auto* button = Box("button", view, 500, 500, 100, 100)->gameObject()->AddComponent<Button>();
    auto* log = button->gameObject()->AddComponent<EventLog>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Down(500, 500);
    MoveTo(505, 500);
    EXPECT_TRUE(drag->events.empty());  // under the 10 px threshold
    MoveTo(530, 500);
    EXPECT_EQ(drag->events, (std::vector<std::string>{"begin", "drag"}));
    EXPECT_EQ(drag->lastDelta, Vector2(25, 0));
    EXPECT_EQ(log->Count("up"), 1);  // the drag took over the press
    MoveTo(530, 500);                // no movement, no drag event
    MoveTo(540, 510);
    Up();
    EXPECT_EQ(drag->events, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(clicks, 0);

    Tap(500, 500);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PointerOverQueryHoverAndCancel) {
    auto* log = Box("box", canvas, 300, 300, 100, 100)->gameObject()->AddComponent<EventLog>();
    Down(300, 300, 3);
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(0));
    Up(3);
    EXPECT_TRUE(events->IsPointerOverGameObject(3));  // still true in the release frame
    StepFrames(1);
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
    Down(900, 900, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
    Up(1);

    log->events.clear();
    Hover(300, 300);
    Hover(310, 300);
    EXPECT_TRUE(events->IsPointerOverGameObject(-1));
    Hover(800, 300);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter", "exit"}));
    pointers.clear();

    // A finger that vanishes without a release gets up and exit but no click.
    log->events.clear();
    Down(300, 300, 2);
    pointers.clear();
    StepFrames(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter", "down", "up", "exit"}));
}

// Pointer handlers run before Update in the same frame.
class FrameOrder : public Component, public IPointerDownHandler {
  public:
    std::vector<std::string> order;
    void OnPointerDown(PointerEventData&) override { order.push_back("down"); }
    void Update() override {
        if (!order.empty() && order.back() == "down") order.push_back("update");
    }
};

TEST_F(EventSystemTest, HandlersRunBeforeUpdateAndDestroyedTargetsAreSafe) {
    Image* box = Box("box", canvas, 300, 300, 100, 100);
    auto* order = box->gameObject()->AddComponent<FrameOrder>();
    Down(300, 300);
    EXPECT_EQ(order->order, (std::vector<std::string>{"down", "update"}));
    Destroy(box->gameObject());
    MoveTo(350, 300);
    Up();
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
