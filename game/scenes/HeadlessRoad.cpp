/*
 * Plays a fixed run through the main scene by stepping the engine and feeding it scripted finger
 * events, and reports how far it got. The Road class turns taps, drags and waits into whole
 * frames; the free functions read the controllers to find out what is on screen. RunHeadlessRoad
 * strings them together, and each stage must succeed before the next begins, so a flag still false
 * in the result shows where the run ended. Time limits count simulated seconds, not real ones.
 */
#include "game/scenes/HeadlessRoad.h"

#include <cmath>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/HovantaController.h"
#include "game/shell/PopupRandomToy.h"
#include "game/shell/TabToyPanel.h"
#include "game/shell/ToyItem.h"

namespace game {

using namespace engine;

namespace {

// Owns the scripted input and installs it as the source for Input, so build it before the first
// touch is needed. It keeps a reference to the engine, which must outlive it.
class Road {
  public:
    Road(Engine& engine, double frame)
        : engine_(engine), frame_(frame), input_(std::make_shared<ScriptedInputSource>()) {
        Input::SetSource(input_);
    }

    // A quit request stops the stepping early, so fewer than n frames may run.
    void Frames(int n) {
        for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.Step(frame_);
    }
    // Rounds to the nearest frame: 0.4 seconds at 1/60 is 24 frames.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s / frame_))); }
    // Steps first and tests afterwards, so a condition that already holds still costs one frame.
    // False means that time ran out or a quit was requested.
    bool Until(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds / frame_));
        for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
            engine_.Step(frame_);
            if (done()) return true;
        }
        return false;
    }
    void Tap(const Vector2& pixel) {
        input_->FingerDown(0, pixel);
        input_->FingerUp(0);
        Frames(2);
    }
    void Drag(const Vector2& from, const Vector2& to, double seconds) {
        // At least one step, since the count is a divisor below. Half a second at 1/60 gives 30
        // moves, the last landing exactly on the end point.
        const int steps = std::max(1, static_cast<int>(std::lround(seconds / frame_)));
        input_->FingerDown(0, from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            input_->FingerMove(0, from + (to - from) * t);
            Frames(1);
        }
        input_->FingerUp(0);
        Frames(1);
    }
    // The screen point at the middle of a UI object (overlay canvases draw in pixels).
    static Vector2 Centre(const Component* c) {
        auto* rect = c ? c->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (!rect) return {0, 0};
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

  private:
    Engine& engine_;
    double frame_;
    std::shared_ptr<ScriptedInputSource> input_;
};

// Home means the menu is on, no toy is active and the fake loading screen is off; a missing
// loading screen counts as off.
bool AtHome() {
    auto* controller = Controller::Instance();
    return controller && controller->menu && controller->menu->activeSelf() && !controller->scenaAttiva &&
           !(controller->fakeLoadingCanvas && controller->fakeLoadingCanvas->gameObject()->activeSelf());
}

// The close button of an offer that popped up over the home screen.
Button* OpenOfferClose(HovantaController& home) {
    GameObject* offers[] = {home.PopUpFortuneCookies.get(),
                            home.popupRamdomToy ? home.popupRamdomToy->popup.get() : nullptr};
    for (GameObject* popup : offers)
        if (popup && popup->activeInHierarchy())
            if (Transform* close = popup->transform()->Find("Panel/BtnClose"))
                return close->gameObject()->GetComponent<Button>();
    return nullptr;
}

ToyItem* FirstShownCell(HovantaController& home) {
    auto* grid = home.toyPanel.get();
    if (!grid) return nullptr;
    // Cells with an empty id are passed over, as they name no toy to open.
    for (auto* cell : grid->gameObject()->GetComponentsInChildren<ToyItem>())
        if (!cell->id.empty()) return cell;
    return nullptr;
}

}  // namespace

RoadResult RunHeadlessRoad(Engine& engine, double frame) {
    RoadResult result;
    Road road(engine, frame);

    Debug::Log("Road: start-up");
    result.homeOpened = road.Until(
        [] {
            auto* home = HovantaController::Instance();
            return home && home->isFirstOpen && home->LoadingAnim && !home->LoadingAnim->activeSelf();
        },
        60);
    auto* home = HovantaController::Instance();
    if (!result.homeOpened || !home) {
        Debug::LogError("Road: the home screen did not open");
        return result;
    }
    road.Seconds(1);  // the offers tested at the opening
    // More than one offer can be open, so the search is repeated after each tap until none is
    // found.
    while (Button* close = OpenOfferClose(*home)) {
        Debug::Log("Road: closing " + close->transform()->parent()->parent()->gameObject()->name);
        road.Tap(Road::Centre(close));
    }

    // A build without toys is not an error: the run ends with homeOpened true and an empty toy
    // name.
    ToyItem* cell = FirstShownCell(*home);
    if (!cell) {
        Debug::Log("Road: no toy in this build to open");
        road.Seconds(2);
        return result;
    }
    result.toy = cell->id;
    Debug::Log("Road: tapping the cell of " + result.toy);
    road.Tap(Road::Centre(cell));
    result.toyOpened = road.Until(
        [] {
            auto* controller = Controller::Instance();
            return controller && controller->scenaAttiva &&
                   !(controller->fakeLoadingCanvas && controller->fakeLoadingCanvas->gameObject()->activeSelf());
        },
        30);
    if (!result.toyOpened) {
        Debug::LogError("Road: the toy did not open");
        return result;
    }

    Debug::Log("Road: playing " + result.toy);
    const Vector2 middle{Screen::width / 2.f, Screen::height / 2.f};
    for (int i = 0; i < 3; ++i) {
        road.Tap(middle + Vector2(0, -200.f * static_cast<float>(i)));
        road.Seconds(0.4);
    }
    road.Drag(middle + Vector2(-300, -300), middle + Vector2(300, 100), 0.5);
    road.Seconds(1);

    Debug::Log("Road: back home");
    auto* controller = Controller::Instance();
    // Takes the first button under opzioni, which the main scene builds as the back button.
    auto* back = controller && controller->opzioni ? controller->opzioni->GetComponentInChildren<Button>() : nullptr;
    if (back) road.Tap(Road::Centre(back));
    result.backHome = road.Until(AtHome, 30);
    if (!result.backHome) Debug::LogError("Road: the home screen did not come back");
    road.Seconds(1);
    return result;
}

}  // namespace game
