/*
 * Plays a toy with random input and reports errors, broken transforms and whatever remains after
 * the return home. Run records the home screen's state once, then for each visit opens the toy,
 * storms it, goes home and compares the state with that record. Gestures go into a scripted input
 * source, and time passes by stepping the engine with a fixed frame length. The choices made here
 * come from one seeded generator, so the order of draws is part of a replay. The popup flag, the
 * collected toy objects and the log position carry over between steps.
 */
#include "game/storm/Storm.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Physics3DWorld.h"
#include "engine/render/QualitySettings.h"
#include "engine/sdk/MaxSimulator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/HovantaController.h"
#include "game/shell/PopupRandomToy.h"
#include "game/shell/TabToyPanel.h"
#include "game/shell/ToyItem.h"
#include "game/toolkit/AudioController.h"

using namespace engine;

namespace game {

namespace {

// A missing LoadingAnim counts as not opened, so a wait on this condition then runs to its time
// limit.
bool HomeOpened() {
    auto* home = HovantaController::Instance();
    return home && home->isFirstOpen && home->LoadingAnim && !home->LoadingAnim->activeSelf();
}

bool FakeLoadingShown() {
    auto* c = Controller::Instance();
    return c && c->fakeLoadingCanvas && c->fakeLoadingCanvas->gameObject()->activeSelf();
}

// False while the loading screen is up, even if the toy already exists. AtHome has the same
// condition, so waits on either one last through the loading screen.
bool ToyOpen() {
    auto* c = Controller::Instance();
    return c && c->scenaAttiva && !FakeLoadingShown();
}

bool AtHome() {
    auto* c = Controller::Instance();
    return c && c->menu && c->menu->activeSelf() && c->opzioni && !c->opzioni->activeSelf() && !c->scenaAttiva &&
           !FakeLoadingShown();
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Checks the local values, so a bad number is reported on the object that holds it and not on its
// children as well. Paths read like "Canvas/Panel/Icon: scale".
void WalkTransforms(Transform* t, const std::string& parentPath, std::vector<std::string>& out) {
    const std::string path = parentPath.empty() ? t->gameObject()->name : parentPath + "/" + t->gameObject()->name;
    if (!Finite(t->localPosition)) out.push_back(path + ": position");
    if (!Finite(t->localRotation)) out.push_back(path + ": rotation");
    if (!Finite(t->localScale)) out.push_back(path + ": scale");
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* child = t->GetChild(i)) WalkTransforms(child, path, out);
}

// The screen point at the middle of a UI rectangle, through its canvas's camera.
bool ScreenCentre(const RectTransform* rect, Vector2& out) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are taken as opposite, so their average is the middle even when the
    // rectangle is rotated.
    const Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
    const Camera* cam = nullptr;
    if (canvas) {
        Canvas* root = const_cast<Canvas*>(canvas)->rootCanvas();
        // For an overlay canvas the camera stays null, since its corners are already in screen
        // units. The render mode is read from the root canvas because the nearest one may be
        // nested.
        if (root && root->renderMode != RenderMode::ScreenSpaceOverlay) cam = root->worldCamera.get();
    }
    out = RectTransformUtility::WorldToScreenPoint(cam, centre);
    return Finite(Vector3(out, 0));
}

bool OnScreen(const Vector2& p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Screen::width) &&
           p.y <= static_cast<float>(Screen::height);
}

// A world that doesn't exist yet counts as zero bodies.
int Bodies2D() {
    auto* world = Physics2DWorld::Existing();
    return world ? world->world().GetBodyCount() : 0;
}

int Bodies3D() {
    auto* world = Physics3DWorld::Find();
    return world ? world->bodyCount() : 0;
}

// A service (ads, analytics, data, sound, haptics) runs timed work on its own clock, such
// as the ad layer's retry after a rewarded video found no ad: that is not the toy's. The
// shell's two screens, the canvases and the toy are not services.
bool ServiceObject(GameObject* root) {
    return root && !root->GetComponent<Controller>() && !root->GetComponent<HovantaController>() &&
           !root->GetComponentInChildren<Canvas>(true);
}

// Delayed calls and coroutines of the services.
void ServiceWork(Scene& scene, int& timers, int& coroutines) {
    // Adds up the work of the components under service roots, so CaptureHome can subtract it from
    // the scene's totals.
    timers = coroutines = 0;
    for (GameObject* root : scene.RootObjects())
        if (ServiceObject(root))
            for (Component* c : root->GetComponentsInChildren<Component>(true)) {
                timers += scene.TimerCount(c);
                coroutines += scene.CoroutineCount(c);
            }
}

constexpr KeyCode kKeys[] = {KeyCode::Escape,    KeyCode::Space,      KeyCode::Return,
                             KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                             KeyCode::DownArrow, KeyCode::Menu,       KeyCode::A};

}  // namespace

// While the list is empty, each new error-level log entry becomes a problem in Check.
const std::vector<std::string>& Storm::AllowedErrors() {
    // Exact texts. Keep this short: every line is an error a toy logs by design.
    static const std::vector<std::string> allowed = {};
    return allowed;
}

// The first line doubles as a command that repeats the run with the same toy, length and seed; the
// problems follow, one to a line.
std::string Storm::Result::Describe() const {
    std::ostringstream os;
    os << "toy " << toy << ", seed " << seed << " (replay: toybox storm --toy " << toy << " --seconds " << seconds
       << " --seed " << seed << ")";
    for (const auto& p : problems) os << "\n  " << p;
    return os.str();
}

// rng_ is seeded from the member options_, since the parameter has been moved from by then.
// Members are initialised in the order the class declares them, so options_ must stay declared
// before rng_.
Storm::Storm(Engine& engine, const LogCapture& log, Options options)
    : engine_(engine),
      log_(log),
      options_(std::move(options)),
      rng_(options_.seed),
      input_(std::make_shared<ScriptedInputSource>()) {
    Input::SetSource(input_);
}

Storm::~Storm() = default;

void Storm::Frames(int n) {
    for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.Step(options_.frame);
}

// Rounds to whole frames, with one as the minimum: at 0.02 seconds a frame, 0.5 seconds is 25
// frames and 0.001 seconds is still one.
void Storm::Seconds(double s) {
    Frames(std::max(1, static_cast<int>(std::lround(s / options_.frame))));
}

// Steps before it asks, so a condition that already holds still costs one frame. Returns false
// when the time runs out or the engine wants to quit first.
bool Storm::Until(bool (*done)(), double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / options_.frame));
    for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
        engine_.Step(options_.frame);
        if (done()) return true;
    }
    return false;
}

float Storm::Uniform(float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng_);
}

// Gives 0 to n - 1. For n of 1 or less it returns 0 without drawing, so the generator's sequence
// doesn't move.
int Storm::Below(int n) {
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_);
}

// Takes the engine and frame length as arguments, so it can run before a Storm has been made.
bool Storm::RunUntilHome(Engine& engine, double maxSeconds, double frame) {
    const int frames = static_cast<int>(std::ceil(maxSeconds / frame));
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        engine.Step(frame);
        if (HomeOpened()) return true;
    }
    return false;
}

Storm::HomeState Storm::CaptureHome(Engine& engine) {
    HomeState s;
    Scene& scene = engine.scene();
    s.objects = scene.ObjectCount();
    int serviceTimers = 0, serviceCoroutines = 0;
    ServiceWork(scene, serviceTimers, serviceCoroutines);
    // Service work is taken out here because it runs on its own clock and would make two snapshots
    // differ for reasons unrelated to the toy.
    s.coroutines = scene.CoroutineCount() - serviceCoroutines;
    s.timers = scene.TimerCount() - serviceTimers;
    s.tweens = Tween::TotalActiveTweens();
    s.bodies2d = Bodies2D();
    s.bodies3d = Bodies3D();
    s.quality = QualitySettings::GetQualityLevel();
    s.timeScale = Time::timeScale;
    s.gravity2d = Physics2D::gravity();
    s.gravity3d = Physics::gravity;
    auto* home = HovantaController::Instance();
    s.paused = home && home->isGamePause;
    // b starts at a, so each unordered pair is visited once, a layer with itself included: 32 * 33
    // / 2 = 528 pairs.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b) {
            const std::string pair = std::to_string(a) + "-" + std::to_string(b);
            if (Physics2D::GetIgnoreLayerCollision(a, b)) s.ignoredLayers2d.push_back(pair);
            if (Physics::GetIgnoreLayerCollision(a, b)) s.ignoredLayers3d.push_back(pair);
        }
    return s;
}

// Settings such as gravity or quality count as a problem on any change, while the counts matter
// just when they grow. The pause flag is reported whenever it is set now, whatever it was before.
std::vector<std::string> Storm::CompareHome(const HomeState& before, const HomeState& now) {
    std::vector<std::string> out;
    // More than before is a leftover; fewer is the home screen's own work that ended.
    auto count = [&](const char* what, int a, int b) {
        if (b > a)
            out.push_back(std::string(what) + " at home: " + std::to_string(b) + ", before the toy " +
                          std::to_string(a));
    };
    count("objects", before.objects, now.objects);
    count("coroutines", before.coroutines, now.coroutines);
    count("delayed calls", before.timers, now.timers);
    count("tweens", before.tweens, now.tweens);
    count("2D bodies", before.bodies2d, now.bodies2d);
    count("3D bodies", before.bodies3d, now.bodies3d);
    if (now.quality != before.quality)
        out.push_back("quality level " + std::to_string(now.quality) + " at home, before the toy " +
                      std::to_string(before.quality));
    if (now.timeScale != before.timeScale)
        out.push_back("time scale " + Text(now.timeScale) + " at home, before the toy " + Text(before.timeScale));
    if (now.gravity2d != before.gravity2d)
        out.push_back("2D gravity " + Text(now.gravity2d.x) + "," + Text(now.gravity2d.y) + " at home");
    if (now.gravity3d != before.gravity3d)
        out.push_back("3D gravity " + Text(now.gravity3d.x) + "," + Text(now.gravity3d.y) + "," +
                      Text(now.gravity3d.z) + " at home");
    if (now.paused) out.push_back("the pause flag is still set at home");
    auto layers = [&](const char* what, const std::vector<std::string>& a, const std::vector<std::string>& b) {
        // CaptureHome lists the pairs in a fixed order, so equal sets of pairs compare equal as
        // plain vectors.
        if (a == b) return;
        std::string was, is;
        for (const auto& p : a) was += " " + p;
        for (const auto& p : b) is += " " + p;
        out.push_back(std::string(what) + " layer pairs without collisions at home:" + (is.empty() ? " none" : is) +
                      ", before the toy:" + (was.empty() ? " none" : was));
    };
    layers("2D", before.ignoredLayers2d, now.ignoredLayers2d);
    layers("3D", before.ignoredLayers3d, now.ignoredLayers3d);
    return out;
}

std::vector<std::string> Storm::NonFiniteTransforms(Scene& scene) {
    std::vector<std::string> out;
    for (GameObject* root : scene.RootObjects())
        if (root) WalkTransforms(root->transform(), "", out);
    return out;
}

Storm::Result Storm::Run() {
    Result result;
    result.toy = options_.toy;
    result.seed = options_.seed;
    result.seconds = options_.seconds;
    // Seeds the engine's own generator too, which is separate from rng_, so code that draws from
    // it starts from the same state on each run. The seed is cut to 32 bits here.
    Random::InitState(static_cast<uint32_t>(options_.seed));
    if (!HomeOpened() && !RunUntilHome(engine_, 60, options_.frame)) {
        result.problems.push_back("the home screen never opened");
        return result;
    }
    // The carousel's automatic steps swap cards (objects, tweens, 2D triggers) on their
    // own clock: hold them so the home counts before and after a visit compare.
    for (auto* carousel : FindObjectsOfType<game::FeatureBannerControl>(true)) carousel->timeRateSwipe = 1e9f;
    // Lets the home screen settle, closes its offers and waits again, so that popups and their
    // closing aren't part of the snapshot.
    Seconds(1);
    CloseHomeOffers();
    Seconds(0.5);
    // Made now so a world made later by a query is not taken for a leftover.
    Physics2DWorld::Current();
    Physics3DWorld::Get();
    // Entries logged up to here belong to the start, and Check won't report them.
    logChecked_ = log_.Entries().size();
    const HomeState before = CaptureHome(engine_);

    for (int visit = 1; visit <= options_.visits; ++visit) {
        const std::string when = "visit " + std::to_string(visit);
        // Remembers how many problems there were, both to label the ones StormToy adds and to tell
        // at the end whether this visit found any.
        const size_t problemsBefore = result.problems.size();
        if (!OpenToy(result)) {
            result.problems.push_back(when + ": the toy did not open");
            break;
        }
        ScriptRewardedVideos();
        if (!StormToy(result, options_.seconds)) {
            // StormToy reports without a visit number, so the messages it added get theirs here.
            for (std::size_t i = problemsBefore; i < result.problems.size(); ++i)
                result.problems[i] = when + ": " + result.problems[i];
            break;
        }
        // The toy is still open, so its objects are expected and aren't checked as leftovers yet.
        Check(result, when + ", after the storm", false);
        // Forced, because a popup left open would keep the time scale at 0 during the way home and
        // in the comparison.
        ClosePopupIfDone(true);
        if (!GoHome(Below(2) == 0)) {
            result.problems.push_back(when + ": the home screen did not come back");
            break;
        }
        Seconds(1);
        CloseHomeOffers();
        // The return home's own delayed work (the sound service's recheck) runs out first.
        Seconds(game::AudioController::kRecheckSeconds);
        Check(result, when + ", at home", true);
        const HomeState now = CaptureHome(engine_);
        for (const auto& p : CompareHome(before, now)) result.problems.push_back(when + ": " + p);
        // The counts alone don't show where the work comes from, so the owners are added when
        // either has grown.
        if (now.timers > before.timers || now.coroutines > before.coroutines)
            result.problems.push_back(when + ": delayed calls and coroutines at home: " + Owners());
        if (result.problems.size() > problemsBefore) break;  // the next visit would only repeat it
    }
    result.actions = actions_;
    return result;
}

// Skips the same service roots as the counts do. It lists what is pending now, which can include
// work that was there before the visit.
std::string Storm::Owners() {
    std::string out;
    for (GameObject* root : engine_.scene().RootObjects())
        if (!ServiceObject(root))
            for (Component* c : root->GetComponentsInChildren<Component>(true)) {
                const int timers = engine_.scene().TimerCount(c), coroutines = engine_.scene().CoroutineCount(c);
                if (timers || coroutines)
                    out += c->gameObject()->name + " (" + std::to_string(timers) + " calls, " +
                           std::to_string(coroutines) + " coroutines) ";
            }
    return out;
}

void Storm::CloseHomeOffers() {
    auto* home = HovantaController::Instance();
    if (!home) return;
    // One popup is closed per round, the later one in the array first if both are up. The limit of
    // five ends the loop when a popup doesn't go away.
    for (int guard = 0; guard < 5; ++guard) {
        GameObject* offers[] = {home->PopUpFortuneCookies.get(),
                                home->popupRamdomToy ? home->popupRamdomToy->popup.get() : nullptr};
        Button* close = nullptr;
        for (GameObject* popup : offers)
            if (popup && popup->activeInHierarchy())
                if (Transform* t = popup->transform()->Find("Panel/BtnClose"))
                    close = t->gameObject()->GetComponent<Button>();
        if (!close) return;
        close->onClick.Invoke();
        Seconds(0.5);
    }
}

// First tries the player's way, a click on the toy's active cell, and waits up to 20 seconds. If
// there is no such cell or the toy doesn't appear, it opens the toy by id, counts that in
// openedDirectly and waits up to 20 seconds more.
bool Storm::OpenToy(Result& result) {
    auto* home = HovantaController::Instance();
    auto* grid = home ? home->toyPanel.get() : nullptr;
    Button* button = nullptr;
    if (grid)
        for (auto* cell : grid->gameObject()->GetComponentsInChildren<game::ToyItem>(true))
            if (cell->id == options_.toy && cell->gameObject()->activeInHierarchy())
                button = cell->gameObject()->GetComponent<Button>();
    if (button) {
        button->onClick.Invoke();
        if (Until(ToyOpen, 20)) {
            CollectToyObjects();
            return true;
        }
    }
    // The shell could not open it (no cell, or the road is broken): open it by id so the
    // storm and the checks still run on the toy.
    auto* controller = Controller::Instance();
    if (!controller) return false;
    ++result.openedDirectly;
    controller->CreaScena(options_.toy);
    if (!Until(ToyOpen, 20)) return false;
    CollectToyObjects();
    return true;
}

// Walks the toy's tree with an explicit stack and adds objects not yet in the list. Calling it
// again is harmless and picks up what has been spawned since. Check later treats the refs that
// still point to something as leftovers.
void Storm::CollectToyObjects() {
    auto* controller = Controller::Instance();
    GameObject* toy = controller ? controller->scenaAttiva.get() : nullptr;
    if (!toy) return;
    std::vector<Transform*> stack{toy->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        if (std::none_of(toyObjects_.begin(), toyObjects_.end(),
                         [go](const Ref<GameObject>& r) { return r.get() == go; }))
            toyObjects_.emplace_back(go);
        for (int i = 0; i < t->childCount(); ++i)
            if (Transform* child = t->GetChild(i)) stack.push_back(child);
    }
}

// Queues twelve simulated videos for the visit. About three in four have an ad to show, and the
// reward comes before closing, after closing or not at all with equal chance. Without a configured
// unit id it returns before drawing any numbers.
void Storm::ScriptRewardedVideos() {
    using engine::sdk::MaxAdBehaviour;
    using engine::sdk::MaxSimulator;
    using engine::sdk::RewardTiming;
    const std::string unit = Settings::GetString("max.rewardedId");
    if (unit.empty()) return;
    std::vector<MaxAdBehaviour> videos;
    for (int i = 0; i < 12; ++i) {
        MaxAdBehaviour v;
        v.fill = Below(4) != 0;
        v.loadLatency = Uniform(0.1f, 1.f);
        v.showDuration = Uniform(0.3f, 2.f);
        const int kind = Below(3);
        v.reward = kind == 0 ? RewardTiming::BeforeHidden : kind == 1 ? RewardTiming::AfterHidden : RewardTiming::Never;
        videos.push_back(v);
    }
    MaxSimulator::Script(MaxSimulator::Format::Rewarded, unit, std::move(videos));
}

Vector2 Storm::RandomPoint() {
    // Values in a braced list are evaluated left to right, so x is drawn before y and a seed gives
    // the same point on each compiler.
    return {Uniform(0, static_cast<float>(Screen::width)), Uniform(0, static_cast<float>(Screen::height))};
}

// Gathers on-screen points worth touching: the middles of the toy's buttons, those of the continue
// popup while it is up, and the positions of the toy's 2D and 3D colliders. Without a main camera
// the colliders are left out.
std::vector<Vector2> Storm::Targets() {
    std::vector<Vector2> out;
    auto* controller = Controller::Instance();
    GameObject* toy = controller ? controller->scenaAttiva.get() : nullptr;
    std::vector<GameObject*> roots;
    if (toy) roots.push_back(toy);
    auto* home = HovantaController::Instance();
    if (popupUp_ && home && home->PopUpContinueToyVideo) roots.push_back(home->PopUpContinueToyVideo.get());
    for (GameObject* root : roots) {
        for (Button* b : root->GetComponentsInChildren<Button>())
            if (auto* rect = b->gameObject()->GetComponent<RectTransform>()) {
                Vector2 p;
                if (ScreenCentre(rect, p) && OnScreen(p)) out.push_back(p);
            }
    }
    if (toy)
        if (Camera* cam = Camera::main()) {
            auto aim = [&](const Vector3& world) {
                Vector3 s = cam->WorldToScreenPoint(world);
                Vector2 p{s.x, s.y};
                if (Finite(s) && OnScreen(p)) out.push_back(p);
            };
            for (Collider2D* c : toy->GetComponentsInChildren<Collider2D>()) aim(c->transform()->position());
            for (Collider* c : toy->GetComponentsInChildren<Collider>()) aim(c->transform()->position());
        }
    return out;
}

bool Storm::StormToy(Result& result, double seconds) {
    // Measured in unscaled time, because the popup sets the time scale to 0 and a scaled clock
    // would stand still under it.
    const double end = Time::unscaledTime + seconds;
    bool ok = true;
    while (Time::unscaledTime < end && !engine_.quitRequested()) {
        if (!ToyOpen()) {
            // The storm pressed back (the button or the key): the visit goes on once the
            // toy is open again, so a visit lasts the time asked for.
            ClosePopupIfDone(true);
            for (int f = 0; f < 5; ++f) input_->FingerUp(f);
            if (!Until(AtHome, 20)) {
                result.problems.push_back("the home screen did not come back after a back press");
                ok = false;
                break;
            }
            ++result.reopened;
            CloseHomeOffers();
            if (!OpenToy(result)) {
                result.problems.push_back("the toy did not open again after a back press");
                ok = false;
                break;
            }
            continue;
        }
        OneAction();
        ++actions_;
        ClosePopupIfDone(false);
        // Objects the toy creates while it is played are picked up at actions 8, 16, 24 and so on,
        // counted across visits.
        if (actions_ % 8 == 0) CollectToyObjects();
    }
    // No finger stays down into the next part.
    for (int f = 0; f < 5; ++f) input_->FingerUp(f);
    // One frame lets the releases be processed before the caller goes on.
    Frames(1);
    return ok;
}

void Storm::OneAction() {
    // Collected once per action, so a long gesture keeps aiming at where things were when it
    // began.
    const std::vector<Vector2> targets = Targets();
    auto point = [&]() -> Vector2 {
        // With targets available, two points in three land on one and the rest fall anywhere on
        // the screen.
        if (!targets.empty() && Below(3) != 0) return targets[Below(static_cast<int>(targets.size()))];
        return RandomPoint();
    };
    auto frames = [&](double s) { return std::max(1, static_cast<int>(std::lround(s / options_.frame))); };
    // Runs a gesture whose finger positions come from at(i, t), with t going from 0 to 1. The
    // fingers go down at t = 0 and get a frame of their own, then move once a frame. With 5 frames
    // t is 0.2, 0.4 and so on, and the last move lands exactly on t = 1 before the release.
    auto stroke = [&](int fingers, double seconds, auto&& at) {
        for (int i = 0; i < fingers; ++i) input_->FingerDown(i, at(i, 0.f));
        Frames(1);
        const int n = frames(seconds);
        for (int k = 1; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            for (int i = 0; i < fingers; ++i) input_->FingerMove(i, at(i, t));
            Frames(1);
        }
        for (int i = 0; i < fingers; ++i) input_->FingerUp(i);
        Frames(1);
    };

    // The number of case labels sets the odds: a tap is 3 in 12, a drag 2 in 12 and each other
    // action 1 in 12, with 11 falling to the default.
    switch (Below(12)) {
        case 0:
        case 1:
        case 2: {  // tap, often on the toy's own buttons and bodies
            input_->FingerDown(0, point());
            // Down and up are both given before the next frame, which makes this the shortest
            // possible tap.
            input_->FingerUp(0);
            Frames(1 + Below(3));
            break;
        }
        case 3: {  // hold
            input_->FingerDown(0, point());
            Frames(frames(Uniform(0.1f, 1.2f)));
            input_->FingerUp(0);
            Frames(1);
            break;
        }
        case 4:
        case 5: {  // drag or swipe, slow to flick
            // a is fully evaluated before b, so the order of the draws is fixed. About half the
            // drags end at a point that may be a target, the others anywhere.
            const Vector2 a = point(), b = Below(2) ? point() : RandomPoint();
            stroke(1, Uniform(0.03f, 1.f), [&](int, float t) { return a + (b - a) * t; });
            break;
        }
        case 6: {  // two to four fingers: pinch, rotate, pan or a mess
            const int fingers = 2 + Below(3);
            const Vector2 c = point();
            const float span = Uniform(50, 600), turn = Uniform(-3.f, 3.f), grow = Uniform(0.3f, 2.5f);
            const Vector2 pan{Uniform(-300, 300), Uniform(-300, 300)};
            stroke(fingers, Uniform(0.1f, 0.8f), [&](int i, float t) {
                // The fingers are spread evenly on a circle, so two of them are opposite each
                // other. The circle turns, grows and drifts together: with span 200 and grow 2 the
                // radius goes from 100 to 200.
                const float a = turn * t + 6.2831853f * static_cast<float>(i) / static_cast<float>(fingers);
                const float r = span * 0.5f * (1 + (grow - 1) * t);
                return c + pan * t + Vector2(std::cos(a), std::sin(a)) * r;
            });
            break;
        }
        case 7: {  // tilt
            const float x = Uniform(-1, 1), y = Uniform(-1, 1);
            // z completes the vector to length 1, like gravity on a device at rest: x = 0.6 and y
            // = 0 give z = -0.8. The min and max keep the square root's argument from going
            // negative when x and y alone are longer than 1, and z is then 0.
            input_->SetAcceleration({x, y, -std::sqrt(std::max(0.f, 1 - std::min(1.f, x * x + y * y)))});
            Frames(frames(Uniform(0.05f, 0.5f)));
            break;
        }
        case 8: {  // shake
            const int n = 1 + Below(8);
            input_->Shake({Uniform(-3, 3), Uniform(-3, 3), Uniform(-3, 3)}, n);
            Frames(n);
            break;
        }
        case 9: {  // a key, the back key the most
            // Escape comes up in 5 of 9 key presses: half of the time directly, and once in nine
            // from the table in the other half.
            const KeyCode key = Below(2) ? KeyCode::Escape : kKeys[Below(static_cast<int>(std::size(kKeys)))];
            input_->KeyDown(key);
            Frames(1 + Below(10));
            input_->KeyUp(key);
            Frames(1);
            break;
        }
        case 10: {  // the continue popup over the toy, time stopped under it
            // The draw is made just when no popup is up, so two are never opened on top of each
            // other. Otherwise the toy or the popup runs on for a moment.
            if (!popupUp_ && Below(3) == 0)
                OpenPopup();
            else
                Frames(frames(Uniform(0.05f, 0.4f)));
            break;
        }
        default:  // nothing: the toy runs on
            Frames(frames(Uniform(0.05f, 0.5f)));
            break;
    }
}

void Storm::OpenPopup() {
    auto* home = HovantaController::Instance();
    if (!home || !home->PopUpContinueToyVideo) return;
    home->ShowPopupContinue();
    Time::timeScale = 0;
    // From here Targets also offers the popup's buttons, and ClosePopupIfDone starts watching for
    // its end.
    popupUp_ = true;
    Frames(1);
}

// Brings time back once the popup has gone. While it is still shown, an unforced call closes it
// with a chance of 1 in 20, so it stays up for some twenty actions on average unless a touch ends
// it sooner.
void Storm::ClosePopupIfDone(bool force) {
    if (!popupUp_) return;
    auto* home = HovantaController::Instance();
    GameObject* popup = home ? home->PopUpContinueToyVideo.get() : nullptr;
    const bool shown = popup && popup->activeSelf();
    if (shown && !force && Below(20) != 0) return;
    // Rewarded (the popup closed itself) or the player gave up on it.
    if (shown && home) home->OnContinueReward();
    Time::timeScale = 1;
    popupUp_ = false;
}

// Leaves through the back button found under the controller's opzioni object, by calling its click
// handler directly, and waits up to 20 seconds for the home screen. Returns false at once if there
// is no such button.
bool Storm::GoHome(bool midGesture) {
    if (!ToyOpen()) return Until(AtHome, 20);  // the storm's last action left the toy
    // Sometimes the player leaves with a finger still on the toy.
    if (midGesture) {
        input_->FingerDown(1, RandomPoint());
        Frames(2);
    }
    auto* controller = Controller::Instance();
    auto* back =
        controller && controller->opzioni ? controller->opzioni->GetComponentInChildren<Button>(true) : nullptr;
    if (!back) return false;
    back->onClick.Invoke();
    const bool home = Until(AtHome, 20);
    // The finger is lifted after the wait, so the toy is closed while the touch is still down.
    if (midGesture) {
        input_->FingerUp(1);
        Frames(1);
    }
    return home;
}

// Looks at the transforms of the whole scene and at the log entries added since the last call.
// With home set, it also reports objects of the toy that still exist.
void Storm::Check(Result& result, const std::string& when, bool home) {
    for (const auto& p : NonFiniteTransforms(engine_.scene())) result.problems.push_back(when + ": not finite " + p);
    const auto& entries = log_.Entries();
    const auto& allowed = AllowedErrors();
    for (size_t i = logChecked_; i < entries.size(); ++i)
        if (entries[i].level == LogLevel::Error &&
            std::find(allowed.begin(), allowed.end(), entries[i].text) == allowed.end())
            result.problems.push_back(when + ": error logged: " + entries[i].text);
    // Moves the mark forward, so an error is reported by one check and not again by the next.
    logChecked_ = entries.size();
    if (home) {
        int left = 0;
        std::string names;
        for (const auto& r : toyObjects_)
            if (r) {
                // left counts each remaining object but only the first five are named: 8 leftovers
                // give the number 8 and five names.
                if (left++ < 5) names += (names.empty() ? "" : ", ") + r->name;
            }
        if (left)
            result.problems.push_back(when + ": " + std::to_string(left) + " objects of the toy remain (" + names +
                                      ")");
        // Starts the next visit with an empty list, so it doesn't report this visit's leftovers
        // again.
        toyObjects_.clear();
    }
}

}  // namespace game
