/*
 * Builds the whole main scene in code: first the services, then the canvases with their screens
 * and popups, then the links between them. Small helpers make rectangles, images, buttons, popups,
 * grid rows and carousel cards, and hand back the part needed for wiring. Buttons reach the
 * controllers through listeners holding Ref handles, while the controllers reach the widgets
 * through public fields filled near the end. Order matters: the built-in records must be loaded
 * before the carousel picks its toys, and click feedback is added once the canvases hold their
 * buttons.
 */
#include "game/scenes/MainScene.h"
#include "game/toolkit/UiBuild.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/AnimationClip.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIText.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/AdmobBannerBigSize.h"
#include "game/ads/AppConfig.h"
#include "game/ads/AppOpenAdController.h"
#include "game/ads/CheckShowMrec.h"
#include "game/ads/GDPRController.h"
#include "game/ads/GoogleAdmobController.h"
#include "game/ads/MaxMediationController.h"
#include "game/ads/NativeAdsMaxPlugin.h"
#include "game/resources/BuiltInRecords.h"
#include "game/shell/AdsController.h"
#include "game/shell/BannerFeature.h"
#include "game/shell/ButtonClickAudio.h"
#include "game/shell/DeviceIdDisplay.h"
#include "game/shell/InterfaceFeedback.h"
#include "game/shell/PopupShow.h"
#include "game/shell/ShowFPS.h"
#include "game/shell/VersionDisplay.h"
#include "game/shell/Controller.h"
#include "game/shell/FakeLoadingController.h"
#include "game/shell/FeatureBannerControl.h"
#include "game/shell/FirebaseController.h"
#include "game/shell/HideBigBannerWhenDisable.h"
#include "game/shell/HovantaController.h"
#include "game/shell/PopUpCrackEnjoy.h"
#include "game/shell/PopupRandomToy.h"
#include "game/shell/TabToyPanel.h"
#include "game/shell/ToyContaner.h"
#include "game/shell/ToyData.h"
#include "game/shell/ToyItem.h"
#include "game/shell/VibrationController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/SoundManager.h"
#include "game/toys/ToyRegistry.h"

namespace game {

using namespace engine;

namespace {

// The reference screen size. Positions and sizes in this scene are in these units, and AddCanvas
// scales them by width alone, so on a screen 540 pixels wide a 300-unit cell covers 150 pixels.
constexpr float kWidth = 1080;
constexpr float kHeight = 1920;
constexpr float kRowHeight = 330;
const Color kInk{0.3f, 0.18f, 0.1f, 1};  // texts on the cream popup panels

std::shared_ptr<Sprite> Art(const std::string& name) {
    return ArtCatalogue::Get(name);
}

// A rectangle anchored at one point of its parent (0..1 each way), centred there plus pos.
using ui::Box;

RectTransform* Full(const std::string& name, Component* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->Stretch();
    return rt;
}

// Pass raycast as false for decoration that lies on a button; otherwise the picture, not the
// button's own image, would be what a touch hits.
Image* AddImage(RectTransform* rt, const std::string& sprite, bool raycast = true) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = Art(sprite);
    image->raycastTarget = raycast;
    return image;
}

UIText* Label(const std::string& name, Component* parent, const std::string& text, int fontSize,
              Vector2 anchor = {0.5f, 0.5f}, Vector2 pos = {0, 0}, Vector2 size = {800, 90}) {
    auto* rt = Box(name, parent, anchor, pos, size);
    return ui::AddLabel(rt, text, fontSize);
}

// The button sits on its own image, which is also its targetGraphic. An empty text adds no label
// child, which matters to callers such as BuildTab that need their own children in a fixed order.
Button* AddButton(const std::string& name, Component* parent, const std::string& sprite, const std::string& text,
                  Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = Box(name, parent, anchor, pos, size);
    auto* image = AddImage(rt, sprite);
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    if (!text.empty()) Label("Label", rt, text, 40, {0.5f, 0.5f}, {0, 0}, size);
    return button;
}

// A higher sortingOrder draws on top. The scene uses 0 for home, 10 for popups, 15 for the toy
// overlay, 20 for fake loading, 30 for loading, 40 for no connection and 50 for the app-open
// overlay, so a new canvas has to be fitted into that row.
Canvas* AddCanvas(const std::string& name, int sortingOrder) {
    Canvas* canvas = Canvas::Create(name);
    canvas->sortingOrder = sortingOrder;
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {kWidth, kHeight};
    // Zero follows the width only: a taller screen gains room between items anchored to the top
    // and to the bottom, and the items keep their size.
    scaler->matchWidthOrHeight = 0;
    return canvas;
}

// A hidden full-screen popup: a dim layer that swallows touches, and its panel.
RectTransform* Popup(const std::string& name, Component* parent, Vector2 panelSize, const std::string& title) {
    // The caller gets the inner panel back, not this root. To show, hide or link the popup, go up
    // one level with the panel's parent, or the dim layer will be left out.
    auto* root = Full(name, parent);
    auto* dim = AddImage(root, "rect_black");
    dim->color = {1, 1, 1, 0.6f};
    // The panel must keep the name "Panel" and stay a direct child of the root, since the headless
    // run finds close buttons by the path "Panel/BtnClose".
    auto* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 0}, panelSize);
    AddImage(panel, "panel_cream");
    // Grows and fades in each time it opens.
    panel->gameObject()->AddComponent<CanvasGroup>();
    panel->gameObject()->AddComponent<PopupShow>();
    Label("Title", panel, title, 56, {0.5f, 1}, {0, -80})->color = kInk;
    // Switched off at the root, so the dim layer and the panel appear and vanish together.
    root->gameObject()->SetActive(false);
    return panel;
}

// Connects a press to a method without arguments. The listener holds a Ref and tests it on each
// press, so a button that outlives its target does nothing.
template <class T>
void Bind(Button* button, Ref<T> target, void (T::*method)()) {
    button->onClick.AddSceneListener([target, method] {
        if (auto* t = target.get()) (t->*method)();
    });
}

// Pass the popup's root here, not its panel. The raw pointer is turned into a Ref before the
// listener takes it, so a popup that has been destroyed is skipped.
void BindHide(Button* button, GameObject* popup) {
    Ref<GameObject> target(popup);
    button->onClick.AddSceneListener([target] {
        if (target) target->SetActive(false);
    });
}

// Fingers reach the UI as pointers: a landing finger presses, a lifting one releases.
std::vector<UIPointer> PointersFromTouches() {
    std::vector<UIPointer> out;
    for (const Touch& t : Input::touches()) {
        UIPointer p;
        p.id = t.fingerId;
        p.position = t.position;
        // A cancelled touch counts as a release, just like a lifted finger, so a press cannot stay
        // stuck. Held is whatever is left, a finger that is resting or moving, so exactly one of
        // the three flags is set per pointer.
        p.down = t.phase == TouchPhase::Began;
        p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        p.held = !p.down && !p.up;
        out.push_back(p);
    }
    return out;
}

// One row of three cells: icon, new and hot badges, the favourite star, the name.
GameObject* BuildRowTemplate(Component* holder) {
    auto* row = RectTransform::Create("ToyContainer", holder);
    row->SetSizeDelta({kWidth, kRowHeight});
    // The row's component lists its three cells from left to right in toyItems, in the order of
    // the loop below.
    auto* container = row->gameObject()->AddComponent<ToyContaner>();
    for (int i = 0; i < 3; ++i) {
        // The anchors fall at 1/6, 3/6 and 5/6 of the row. In a width of 1080 the centres are at
        // 180, 540 and 900, so cells of 300 leave gaps of 60 between them and 30 at the sides.
        Button* cellButton = AddButton("Cell" + std::to_string(i), row, "rounded_white", "", {(1 + 2 * i) / 6.f, 0.5f},
                                       {0, 0}, {300, 300});
        auto* cellRect = cellButton->gameObject()->GetComponent<RectTransform>();
        auto* cell = cellButton->gameObject()->AddComponent<ToyItem>();
        cell->iconGame = AddImage(Box("Icon", cellRect, {0.5f, 0.5f}, {0, 0}, {240, 240}), "rounded_grey", false);
        // The new and hot badges share one spot in the top left corner, so with both shown the hot
        // one, added later, covers the other.
        cell->iconNew = AddImage(Box("New", cellRect, {0, 1}, {50, -30}, {90, 44}), "rounded_lime", false);
        cell->iconHot = AddImage(Box("Hot", cellRect, {0, 1}, {50, -30}, {90, 44}), "rounded_red", false);
        cell->starOn = Art("star_gold");
        cell->starOff = Art("star_grey");
        // A button inside the cell's button, with its own listener, so marking a favourite is a
        // separate press from opening the toy. Its star picture takes no touches and leaves them
        // to the disc beneath.
        Button* star = AddButton("Star", cellRect, "circle_white", "", {1, 1}, {-40, -40}, {70, 70});
        AddImage(Box("StarImage", star, {0.5f, 0.5f}, {0, 0}, {60, 60}), "star_grey", false);
        cell->starAddF = star;
        Bind(star, Ref<ToyItem>(cell), &ToyItem::AddFavourite);
        cell->txtNameGame = Label("Name", cellRect, "", 32, {0.5f, 0}, {0, 30}, {280, 50});
        container->toyItems.emplace_back(cell);
    }
    return row->gameObject();
}

// A tab's scroll view: viewport -> scrolled rectangle -> the grid of rows.
TabToyPanel* BuildGrid(const std::string& name, Component* parent, bool favourites, GameObject* rowTemplate) {
    auto* panel = RectTransform::Create(name, parent);
    panel->SetAnchors({0, 0}, {1, 1});
    // The view fills the menu except for 200 units at the bottom, where the random button reaches
    // up to 165, and 760 at the top, where the tabs reach down to 700. Moving either means
    // changing these offsets too.
    panel->SetOffsetMin({0, 200});
    panel->SetOffsetMax({0, -760});
    // Fully transparent but still a raycast target, so a drag that begins between the cells has
    // something to land on.
    AddImage(panel, "rect_white")->color = {1, 1, 1, 0};
    auto* scroll = panel->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;

    auto* scrolled = RectTransform::Create("Scrolled", panel);
    // Anchored and pivoted at the top edge, so added height extends downwards and the first row
    // keeps its place. The grid inside is set up the same way.
    scrolled->SetAnchors({0, 1}, {1, 1});
    scrolled->SetPivot({0.5f, 1});
    scrolled->SetSizeDelta({0, 0});
    auto* column = scrolled->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    column->childControlWidth = true;
    // Takes the height from the content, which gives the scroll view its length as the content
    // grows.
    auto* fitter = scrolled->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = scrolled;

    auto* gridRect = RectTransform::Create("Grid", scrolled);
    gridRect->SetAnchors({0, 1}, {1, 1});
    gridRect->SetPivot({0.5f, 1});
    gridRect->SetSizeDelta({0, 0});
    auto* rows = gridRect->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Rows keep the height they were built with, kRowHeight, while their width follows the grid.
    rows->childControlHeight = false;
    rows->childForceExpandHeight = false;
    rows->childControlWidth = true;
    // The panel component sits on the innermost object, two levels below the rectangle made first.
    // BuildMainScene climbs two parents to reach that outer rectangle, so a change in this nesting
    // must be matched there.
    auto* grid = gridRect->gameObject()->AddComponent<TabToyPanel>();
    grid->isFavourite = favourites;
    // Both grids receive the same row template, which therefore has to stay unchanged once it is
    // built.
    grid->toyContainerPf = rowTemplate;
    if (favourites) {
        // The message stays the grid's first child when the grid is cleared.
        auto* message = Label("MesNoToy", gridRect, "Tap the star on a toy to keep it here", 40, {0.5f, 1}, {0, -100},
                              {kWidth, 200});
        grid->mesNoToy = message->gameObject();
        message->gameObject()->SetActive(false);
    }
    return grid;
}

// Returns the tab's image, because the home controller is linked to images; the Button is on the
// same object and can be fetched from there. At x = -250 and 250, tabs 480 wide leave a gap of 20
// between them.
Image* BuildTab(const std::string& name, Component* parent, float x, const std::string& text) {
    Button* button = AddButton(name, parent, "rounded_silver", "", {0.5f, 1}, {x, -640}, {480, 120});
    // Children 0 and 1 grow on the selected tab.
    AddImage(Box("Icon", button, {0, 0.5f}, {70, 0}, {70, 70}), "circle_white", false);
    Label("Label", button, text, 44, {0.5f, 0.5f}, {30, 0}, {300, 100});
    return button->gameObject()->GetComponent<Image>();
}

// The catalogue's featured toys this build has, in catalogue order; without any, its
// first toys, so the carousel always shows something that plays.
std::vector<std::string> FeaturedToys() {
    // Upper limit on carousel cards, kept by each of the loops below.
    constexpr size_t kMostCards = 4;
    std::vector<ToyData> catalogue;
    // A missing record or one that does not parse does not stop the build: the registry itself can
    // still supply toys further down.
    if (auto text = Resources::LoadText("Game_ID")) {
        std::string error;
        if (!FromJsonText(*text, catalogue, &error)) Debug::LogWarning("Game_ID does not parse: " + error);
    }
    // The first choice takes catalogue entries with a non-zero feature value that this build can
    // open. One such toy is enough to return, so the list may hold fewer than four.
    std::vector<std::string> featured;
    for (const ToyData& toy : catalogue)
        if (toy.feature != 0 && ToyRegistry::Has(toy.id) && featured.size() < kMostCards) featured.push_back(toy.id);
    if (!featured.empty()) return featured;
    // With nothing featured, the feature value is ignored and the first playable catalogue entries
    // are taken.
    for (const ToyData& toy : catalogue)
        if (ToyRegistry::Has(toy.id) && featured.size() < kMostCards) featured.push_back(toy.id);
    // Free places are then filled from the registry, skipping toys already chosen: two from the
    // catalogue leave room for two more. The list comes out empty only when the registry holds no
    // toys.
    for (const ToyRegistry::Toy& toy : ToyRegistry::Toys())
        if (featured.size() < kMostCards && std::find(featured.begin(), featured.end(), toy.id) == featured.end())
            featured.push_back(toy.id);
    return featured;
}

// One card template: the toy's icon and name, a button through the fake loading screen,
// and a small trigger at its middle that leaves the carousel's centre trigger when dragged.
Image* BuildCard(Component* holder, FeatureBannerControl* carousel, const std::string& id) {
    auto* card = Box("Card" + id, holder, {0.5f, 0.5f}, {0, 0}, {kWidth - 80, 360});
    auto* image = AddImage(card, "rounded_white");
    auto* feature = card->gameObject()->AddComponent<BannerFeature>();
    feature->featureBannerControl = carousel;
    // The toy id that the press handler works with; the same id names the card object and its
    // icon.
    feature->nameGame = id;
    auto* button = card->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    Bind(button, Ref<BannerFeature>(feature), &BannerFeature::OnClickPlayGame);
    auto* icon = AddImage(Box("Icon", card, {0, 0.5f}, {200, 0}, {300, 300}), "rounded_grey", false);
    // A toy without an icon in the registry's folder keeps the grey rectangle.
    if (auto sprite = Resources::Load<Sprite>(std::string(ToyRegistry::kIconFolder) + "/" + id)) icon->sprite = sprite;
    Label("Name", card, id, 64, {0.5f, 0.5f}, {160, 0}, {560, 120})->color = kInk;
    auto* trigger = card->gameObject()->AddComponent<BoxCollider2D>();
    // Much smaller than the card, so what counts is where the card's middle is and not where its
    // edges are.
    trigger->SetSize({40, 40});
    trigger->SetIsTrigger(true);
    return image;
}

FeatureBannerControl* BuildCarousel(RectTransform* root, Component* templates, const std::vector<std::string>& ids) {
    // With no toys the whole strip is hidden and null is returned, so whoever receives the
    // carousel has to expect null.
    if (ids.empty()) {
        root->gameObject()->SetActive(false);
        return nullptr;
    }
    auto* carousel = root->gameObject()->AddComponent<FeatureBannerControl>();

    // The card is dragged sideways inside the scroll rectangle.
    auto* view = Full("Scroll", root);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Sideways only, matching the three resting places a card's width apart.
    scroll->vertical = false;
    auto* content = Full("Content", view);
    scroll->content = content;
    carousel->scroll = scroll;
    carousel->content = content;

    // Left, centre and right: a card's width apart.
    for (float x : {-kWidth, 0.f, kWidth})
        carousel->posMoves.emplace_back(Box("Pos", root, {0.5f, 0.5f}, {x, 0}, {10, 10})->transform());

    // A card whose middle leaves this area has been swiped.
    auto* centre = Box("CentreTrigger", root, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // Both areas are centred, so the small one leaves this one after a sideways move of (400 + 40)
    // / 2 = 220 units. Changing either size changes how far a swipe has to go.
    auto* centreTrigger = centre->gameObject()->AddComponent<BoxCollider2D>();
    centreTrigger->SetSize({400, 400});
    centreTrigger->SetIsTrigger(true);

    // The cards are made under the template holder, not in the visible strip, and are listed in
    // the order of ids.
    for (const std::string& id : ids) carousel->bannerPfs.emplace_back(BuildCard(templates, carousel, id));

    // Each card adds 40 units of width, so four cards give 160. The layout group leaves the dots
    // at their own 16 by 16.
    auto* dots = Box("Dots", root, {0.5f, 0}, {0, -30}, {40.f * ids.size(), 30});
    auto* row = dots->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->childControlWidth = false;
    row->childControlHeight = false;
    carousel->layoutGroup = row;
    // One dot per card in the same order, so an index into nodes matches the same index in
    // bannerPfs.
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* dot = RectTransform::Create("Dot", dots);
        dot->SetSizeDelta({16, 16});
        AddImage(dot, "circle_white", false);
        carousel->nodes.emplace_back(dot->gameObject());
    }
    return carousel;
}

// A popup that shows the medium rectangle under its panel while it is open.
void AddMrec(RectTransform* panel) {
    constexpr float kPanelUp = 250;  // room for the rectangle below the panel
    // The component goes on the popup's root, which is the object switched on and off. The panel
    // must therefore come from Popup, where its parent is that root.
    auto* mrec = panel->transform()->parent()->gameObject()->AddComponent<CheckShowMrec>();
    mrec->adMRECPlacement = MaxMediationController::AdMRECPlacement::none;
    mrec->panelSet = panel;
    // Call this after the panel is placed, since its present height is taken as the resting one.
    // Popup centres its panels at 0, so the raised position is 250.
    mrec->valueStart = panel->anchoredPosition().y;
    mrec->valueAds = mrec->valueStart + kPanelUp;
}

// The cookie: a golden half-moon with a lighter fold; cracked, its two halves part.
void BuildCookie(RectTransform* panel, Vector2 pos, bool cracked) {
    auto* cookie = Box("Cookie", panel, {0.5f, 0.5f}, pos, {300, 220});
    // Whole, the halves lie at -60 and 60 and, being 150 wide, overlap by 30 to look like one
    // piece. Cracked, they move to -130 and 130, which opens a gap of 110 before the tilt is
    // counted.
    const float apart = cracked ? 70.f : 0.f;
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? -1.f : 1.f;
        auto* half = Box(side == 0 ? "Left" : "Right", cookie, {0.5f, 0.5f}, {sign * (60 + apart), 0}, {150, 180});
        AddImage(half, "circle_gold", false);
        // The sign gives the halves opposite tilts when cracked, 20 degrees for the left and -20
        // for the right; a whole cookie has none.
        half->transform()->SetLocalEulerAngles({0, 0, cracked ? -sign * 20.f : 0.f});
        AddImage(Box("Fold", half, {0.5f, 0.5f}, {-sign * 30, -10}, {70, 110}), "circle_yellow", false);
    }
    // Added after the halves, so the paper strip is drawn over them.
    if (cracked) AddImage(Box("Paper", cookie, {0.5f, 0.5f}, {0, -10}, {220, 50}), "rect_white", false);
}

}  // namespace

// Creates everything in one pass and connects it at the end. Several locals are kept just for that
// wiring, so an object made early may get its links hundreds of statements later.
void BuildMainScene() {
    // FeaturedToys reads the "Game_ID" record during this build, so the records have to be in
    // Resources before the carousel is made.
    AddBuiltInRecords();
    // A missing or repeated ad unit is told once, before anything asks for it.
    AppConfig::CheckSettings();
    // Lives until the function returns, so its scope covers the creation of the objects below as
    // well as their wiring.
    BuildScope build;

    // Camera
    auto* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographic = true;

    // Pointer input to the UI
    if (auto* events = EventSystem::current()) events->SetPointerSource(PointersFromTouches);

    // Services. Controller comes first: when it starts it cancels running tweens, which
    // must happen before the home controller starts the loading bar.
    auto* controllerObject = GameObject::Create("Controller");
    auto* controller = controllerObject->AddComponent<Controller>();
    controllerObject->AddComponent<RegisteredSingletonInit>();

    auto* homeObject = GameObject::Create("HovantaController");
    auto* home = homeObject->AddComponent<HovantaController>();
    homeObject->AddComponent<RegisteredSingletonInit>();
    // Handles for the listeners below, which may run long after this function has returned and its
    // raw pointers are gone.
    Ref<HovantaController> homeRef(home);
    Ref<Controller> controllerRef(controller);

    auto* dataObject = GameObject::Create("DataController");
    dataObject->AddComponent<DataController>();
    dataObject->AddComponent<RegisteredSingletonInit>();

    auto* remoteObject = GameObject::Create("FirebaseController");
    auto* remote = remoteObject->AddComponent<FirebaseController>();
    remoteObject->AddComponent<RegisteredSingletonInit>();
    // Asked at the time of use, so the answer follows the toy selected then; it is an empty string
    // if the home controller no longer exists.
    remote->runningToyId = [homeRef] { return homeRef ? homeRef->nameToySelect : std::string(); };
    // Looks the instance up when a record arrives, because AdmobAdsController is created further
    // down and does not exist yet. A record that comes while there is none is dropped.
    remote->onBigBannerAdsData = [](const BigBannerAdsData& record) {
        if (auto* admob = AdmobAdsController::Instance()) admob->bigBannerAdsData = record;
    };

    auto* audioObject = GameObject::Create("AudioController");
    auto* audio = audioObject->AddComponent<AudioController>();
    audioObject->AddComponent<RegisteredSingletonInit>();
    // Music and effects have separate sources, so the looping music and single sounds do not share
    // one player. Neither starts by itself.
    auto* music = GameObject::Create("Music", audioObject->transform())->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    auto* sfx = GameObject::Create("Sfx", audioObject->transform())->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    audio->asMusic = music;
    audio->sfxSource = sfx;
    audio->GameMusic = AudioClip::Create("GameMusic", 32, 262);

    auto* soundObject = GameObject::Create("SoundManager");
    auto* sound = soundObject->AddComponent<SoundManager>();
    soundObject->AddComponent<RegisteredSingletonInit>();
    // Each channel is a source on its own child object, entered in canali in the order 0, 1, 2.
    for (int i = 0; i < 3; ++i) {
        auto* channel = GameObject::Create("Channel" + std::to_string(i), soundObject->transform());
        auto* source = channel->AddComponent<AudioSource>();
        source->playOnAwake = false;
        sound->canali.emplace_back(source);
    }

    auto* vibrationObject = GameObject::Create("VibrationController");
    vibrationObject->AddComponent<VibrationController>();
    vibrationObject->AddComponent<RegisteredSingletonInit>();

    auto* adsObject = GameObject::Create("AdsController");
    adsObject->AddComponent<AdsController>();
    adsObject->AddComponent<RegisteredSingletonInit>();

    auto* maxObject = GameObject::Create("MaxMediationController");
    maxObject->AddComponent<MaxMediationController>();
    maxObject->AddComponent<RegisteredSingletonInit>();

    auto* appOpenObject = GameObject::Create("AppOpenAdController");
    // Kept in a local because its overlay is built near the end and linked only then.
    auto* appOpen = appOpenObject->AddComponent<AppOpenAdController>();
    appOpenObject->AddComponent<RegisteredSingletonInit>();

    auto* googleObject = GameObject::Create("GoogleAdmobController");
    googleObject->AddComponent<GoogleAdmobController>();
    googleObject->AddComponent<RegisteredSingletonInit>();

    // The remote big-banner record decides the gate once a fetch has completed. The big
    // banner is linked so the fake loading screen can toggle it; nothing loads it.
    auto* admobObject = GameObject::Create("AdmobAdsController");
    auto* admob = admobObject->AddComponent<AdmobAdsController>();
    admob->isInited = true;
    admob->_bannerBigSize = admobObject->AddComponent<AdmobBannerBigSize>();
    auto* consent = GameObject::Create("GDPRController")->AddComponent<GDPRController>();
    // The test devices are read from the settings, so the list can change without touching this
    // code.
    consent->testDeviceIds = Settings::GetStringList("testDevices.consentIds");

    // Native-ads bridge; a missing ad picture shows the placeholder.
    auto* nativeAds = GameObject::Create("NativeAdsMaxPlugin")->AddComponent<NativeAdsMaxPlugin>();
    // ImageFromBase64 returns this very object for each picture it cannot show; without it,
    // callers would receive null.
    nativeAds->texture2DNull = Texture2D::Create(1, 1);

    // Home screen
    Canvas* homeCanvas = AddCanvas("HomeCanvas", 0);
    // The home screen's parts all hang under this one object, so switching it off hides them
    // together. The popups are on another canvas and are not affected.
    auto* menu = Full("Menu", homeCanvas);
    // Made first so that it is drawn behind the rest of the menu.
    AddImage(Full("Background", menu), "rect_sky");
    Label("Title", menu, "toybox", 80, {0.5f, 1}, {0, -80}, {800, 120});
    Button* setting = AddButton("BtnSetting", menu, "circle_white", "", {1, 1}, {-90, -80}, {110, 110});
    Bind(setting, homeRef, &HovantaController::OnBtnSettingClick);

    // Row and card templates, kept under a hidden holder so only their copies take part
    auto* templates = RectTransform::Create("Templates", menu);
    GameObject* rowTemplate = BuildRowTemplate(templates);

    // Carousel of the featured toys; a build with no toys has nothing to feature.
    auto* carouselRect = Box("Carousel", menu, {0.5f, 1}, {0, -360}, {kWidth, 400});
    AddImage(carouselRect, "panel_white")->color = {1, 1, 1, 0.4f};
    // Null when the build has no toys. It is passed on to the home controller unchanged.
    FeatureBannerControl* carousel = BuildCarousel(carouselRect, templates, FeaturedToys());
    // Only the holder is switched off. The templates keep their own active state, so a copy placed
    // under a visible parent shows up without being switched on.
    templates->gameObject()->SetActive(false);

    // Tabs and grids
    Image* btnGame = BuildTab("BtnGame", menu, -250, "GAME");
    Image* btnFavourite = BuildTab("BtnFavourite", menu, 250, "FAVOURITE");
    auto* gameButton = btnGame->gameObject()->GetComponent<Button>();
    auto* favouriteButton = btnFavourite->gameObject()->GetComponent<Button>();
    // The text passed here selects the panel, so it is a key and not just the caption, even though
    // the two look alike.
    gameButton->onClick.AddSceneListener([homeRef] {
        if (homeRef) homeRef->OnClickSelectPanel("GAME");
    });
    favouriteButton->onClick.AddSceneListener([homeRef] {
        if (homeRef) homeRef->OnClickSelectPanel("FAVOURITE");
    });
    // A second listener on the same button: a press on this tab selects the panel and also calls
    // OnShowPanelFavourite.
    Bind(favouriteButton, homeRef, &HovantaController::OnShowPanelFavourite);
    TabToyPanel* gameGrid = BuildGrid("PanelGame", menu, false, rowTemplate);
    TabToyPanel* favouriteGrid = BuildGrid("PanelFavourite", menu, true, rowTemplate);

    // Random button
    Button* random = AddButton("BtnRandom", menu, "rounded_orange", "RANDOM", {0.5f, 0}, {0, 100}, {420, 130});
    // The random choice is handled by Controller, unlike the settings button and the tabs, which
    // go to the home controller.
    Bind(random, controllerRef, &Controller::OnBtnRandomClick);

    // Popups
    Canvas* popupCanvas = AddCanvas("PopupCanvas", 10);

    auto* settingPanel = Popup("PopUpSetting", popupCanvas, {860, 1100}, "SETTINGS");
    Button* volume = AddButton("BtnVolume", settingPanel, "circle_white", "", {0.5f, 1}, {-160, -280}, {200, 200});
    Bind(volume, controllerRef, &Controller::ToggleVolume);
    Button* vibration = AddButton("BtnVibration", settingPanel, "circle_white", "", {0.5f, 1}, {160, -280}, {200, 200});
    // Both icons lie on the same spot and take no touches, so the press reaches the button. They
    // are linked to the controller separately as iconVibOn and iconVibOff.
    auto* vibOn = AddImage(Box("IconVibOn", vibration, {0.5f, 0.5f}, {0, 0}, {140, 140}), "diamond_green", false);
    auto* vibOff = AddImage(Box("IconVibOff", vibration, {0.5f, 0.5f}, {0, 0}, {140, 140}), "diamond_grey", false);
    Bind(vibration, controllerRef, &Controller::ToggleVibrazione);
    Bind(AddButton("BtnRate", settingPanel, "rounded_gold", "RATE US", {0.5f, 0.5f}, {0, -40}, {560, 120}), homeRef,
         &HovantaController::OnBtnRateUsClick);
    Bind(AddButton("BtnPrivacy", settingPanel, "rounded_silver", "PRIVACY", {0.5f, 0.5f}, {0, -190}, {560, 120}),
         homeRef, &HovantaController::OnBtnPrivacyClick);
    Bind(AddButton("BtnQuit", settingPanel, "rounded_red", "QUIT", {0.5f, 0.5f}, {0, -340}, {560, 120}), homeRef,
         &HovantaController::OnBtnQuitCLick);
    // Version, and the debug texts a tester reads off the screen
    Label("Version", settingPanel, "", 30, {0.5f, 0}, {0, 150}, {700, 44})
        ->gameObject()
        ->AddComponent<VersionDisplay>();
    Label("DeviceId", settingPanel, "", 24, {0.5f, 0}, {0, 105}, {760, 40})
        ->gameObject()
        ->AddComponent<DeviceIdDisplay>();
    UIText* fps = Label("Fps", settingPanel, "", 24, {0.5f, 0}, {0, 65}, {400, 40});
    fps->gameObject()->AddComponent<ShowFPS>()->fpsText = fps;
    for (const char* text : {"Version", "DeviceId", "Fps"})
        settingPanel->transform()->Find(text)->gameObject()->GetComponent<UIText>()->color = kInk;
    // The root and not the panel, so that closing also removes the dim layer that swallows
    // touches.
    GameObject* settingPopup = settingPanel->transform()->parent()->gameObject();
    BindHide(AddButton("BtnClose", settingPanel, "circle_red", "X", {1, 1}, {-60, -60}, {90, 90}), settingPopup);

    auto* noAdsPanel = Popup("PopupNoAds", popupCanvas, {800, 600}, "NO VIDEO");
    Label("Message", noAdsPanel, "No video is ready yet. Try again in a moment.", 40, {0.5f, 0.5f}, {0, 0}, {700, 200});
    GameObject* noAdsPopup = noAdsPanel->transform()->parent()->gameObject();
    BindHide(AddButton("BtnClose", noAdsPanel, "rounded_silver", "OK", {0.5f, 0}, {0, 90}, {300, 110}), noAdsPopup);

    auto* continuePanel = Popup("PopUpContinueToyVideo", popupCanvas, {800, 700}, "KEEP PLAYING?");
    Label("Message", continuePanel, "Watch a video to play on", 44, {0.5f, 0.5f}, {0, 40}, {700, 120});
    // Gets no listener here; the button itself is handed to the home controller as btnContinue.
    Button* btnContinue =
        AddButton("BtnContinue", continuePanel, "rounded_green", "WATCH", {0.5f, 0}, {0, 110}, {420, 130});
    AddMrec(continuePanel);

    // The item offer's own panel lives in each toy; this is its place on the home canvas.
    auto* offerPanel = Popup("PopupModelOffer", popupCanvas, {800, 800}, "NEW ITEM");
    // Placed on the root, since that is the object whose active state changes when the popup opens
    // or closes.
    offerPanel->transform()->parent()->gameObject()->AddComponent<HideBigBannerWhenDisable>();
    AddMrec(offerPanel);

    // This outer object stays active and carries the component, while the popup nested inside it
    // is what gets hidden. The component is thus on an active object even with the popup closed.
    auto* randomRoot = Full("PopupRandomToy", popupCanvas);
    auto* randomToy = randomRoot->gameObject()->AddComponent<PopupRandomToy>();
    auto* randomPanel = Popup("Popup", randomRoot, {800, 900}, "TRY THIS ONE");
    randomToy->popup = randomPanel->transform()->parent()->gameObject();
    randomToy->iconGame = AddImage(Box("Icon", randomPanel, {0.5f, 0.5f}, {0, 40}, {300, 300}), "rounded_grey", false);
    Bind(AddButton("BtnPlay", randomPanel, "rounded_green", "PLAY", {0.5f, 0}, {0, 110}, {420, 130}),
         Ref<PopupRandomToy>(randomToy), &PopupRandomToy::OnClickPlayGame);
    BindHide(AddButton("BtnClose", randomPanel, "circle_red", "X", {1, 1}, {-60, -60}, {90, 90}),
             randomToy->popup.get());

    // Fortune cookies: the offer, whose open button plays the video, and the crack popup
    auto* fortunePanel = Popup("PopUpFortuneCookies", popupCanvas, {800, 900}, "FORTUNE COOKIE");
    // The whole cookie for the offer; the crack popup below draws the same one in two parts.
    BuildCookie(fortunePanel, {0, 80}, false);
    Label("Message", fortunePanel, "Watch a video to crack today's cookie", 40, {0.5f, 0.5f}, {0, -160},
          {700, 120})->color = kInk;
    Button* openCookie = AddButton("BtnOpen", fortunePanel, "rounded_gold", "OPEN", {0.5f, 0}, {0, 110}, {420, 130});
    // Kept in a local because the home controller is given the icon on its own, apart from the
    // button.
    auto* videoIcon = AddImage(Box("IconVideo", openCookie, {0, 0.5f}, {60, 0}, {70, 70}), "triangle_white", false);
    Bind(openCookie, homeRef, &HovantaController::OnClickShowVideoFortuneCookies);
    Bind(AddButton("BtnClose", fortunePanel, "circle_red", "X", {1, 1}, {-60, -60}, {90, 90}), homeRef,
         &HovantaController::OnClickCloseFortuneCookies);
    AddMrec(fortunePanel);
    auto* crackPanel = Popup("PopUpCrackEnjoy", popupCanvas, {800, 900}, "YOUR FORTUNE");
    BuildCookie(crackPanel, {0, 170}, true);
    // Starts empty, as the fortune is filled in later through the home controller's
    // txtContentFortuneCookies.
    UIText* fortuneText = Label("Message", crackPanel, "", 44, {0.5f, 0.5f}, {0, -100}, {700, 260});
    fortuneText->color = kInk;
    GameObject* crackPopup = crackPanel->transform()->parent()->gameObject();
    Button* enjoy = AddButton("BtnEnjoy", crackPanel, "rounded_green", "ENJOY", {0.5f, 0}, {0, 110}, {420, 130});
    Button* crackClose = AddButton("BtnClose", crackPanel, "circle_red", "X", {1, 1}, {-60, -60}, {90, 90});
    // Both buttons just hide the popup, so either way out has the same effect.
    BindHide(enjoy, crackPopup);
    BindHide(crackClose, crackPopup);
    auto* crack = crackPopup->AddComponent<PopUpCrackEnjoy>();
    crack->btnEnjoy = enjoy->gameObject();
    crack->btnClose = crackClose->gameObject();
    crack->openCookiesClip = AnimationClip::Create("OpenCookies", 1.0f);
    crack->CrackClip = AudioClip::Create("Crack", 0.3f, 880);
    // The crack popup grows this button in from nothing: its press keeps the size it has.
    enjoy->gameObject()->AddComponent<ButtonClickAudio>()->isNoScale = true;

    // Toy overlay, above the popups so the back button always leads home
    Canvas* overlayCanvas = AddCanvas("OverlayCanvas", 15);
    auto* opzioni = Full("Opzioni", overlayCanvas);
    // Keep this the first button under the overlay: the headless run takes the first one it finds
    // there to go home.
    Button* back = AddButton("BtnBack", opzioni, "circle_white", "<", {0, 1}, {90, -90}, {120, 120});
    // A dark arrow, so it reads on the white disc.
    if (auto* arrow = back->gameObject()->GetComponentInChildren<UIText>(true)) arrow->color = {0.1f, 0.1f, 0.25f, 1};
    Bind(back, homeRef, &HovantaController::BackMenuFromToy);
    // Hidden at the start, as no toy is open yet.
    opzioni->gameObject()->SetActive(false);

    // Fake loading screen, outside the home screen and the toys so nothing stops its run
    Canvas* fakeCanvas = AddCanvas("FakeLoadingCanvas", 20);
    auto* fakeRoot = Full("FakeLoading", fakeCanvas);
    AddImage(fakeRoot, "rect_navy");
    Label("Title", fakeRoot, "Loading ...", 60, {0.5f, 0.5f}, {0, 120});
    auto* fakeBarBack = Box("BarBack", fakeRoot, {0.5f, 0.5f}, {0, 0}, {880, 50});
    AddImage(fakeBarBack, "rounded_white", false)->color = {1, 1, 1, 0.3f};
    auto* fakeBar = RectTransform::Create("Bar", fakeBarBack);
    // Stretched over the frame with its pivot on the left edge, so scaling it sideways keeps the
    // left end fixed. The start-up bar below is built differently and is sized by width.
    fakeBar->Stretch();
    fakeBar->SetPivot({0, 0.5f});
    AddImage(fakeBar, "rounded_gold", false);
    auto* fakeLoading = fakeRoot->gameObject()->AddComponent<FakeLoadingController>();
    // Linked while the screen is still on; the root is switched off as the last step.
    fakeLoading->progressBar = fakeBar;
    fakeRoot->gameObject()->AddComponent<HideBigBannerWhenDisable>();
    fakeRoot->gameObject()->SetActive(false);

    // Loading screen: swallows touches while shown
    Canvas* loadingCanvas = AddCanvas("LoadingCanvas", 30);
    // Unlike the popups, this screen is left on, so it covers the home screen from the first
    // frame. The headless run takes its going inactive as the sign that home is open.
    auto* loadingRoot = Full("LoadingAnim", loadingCanvas);
    AddImage(loadingRoot, "rect_navy");
    loadingRoot->gameObject()->AddComponent<CanvasGroup>();
    Label("Title", loadingRoot, "toybox", 90, {0.5f, 0.5f}, {0, 300}, {800, 140});
    // The frame is exactly as wide as a full bar, so the bar ends flush with it when loading is
    // complete.
    auto* barBack = Box("BarBack", loadingRoot, {0.5f, 0.5f}, {0, -200}, {HovantaController::kBarFullWidth, 45.2f});
    AddImage(barBack, "rounded_white", false)->color = {1, 1, 1, 0.3f};
    auto* bar = RectTransform::Create("LoadingProgress", barBack);
    // Fixed to the left end of the frame with no width, so setting the width alone makes it grow
    // to the right.
    bar->SetAnchors({0, 0.5f}, {0, 0.5f});
    bar->SetPivot({0, 0.5f});
    bar->SetSizeDelta({0, HovantaController::kBarHeight});
    bar->SetAnchoredPosition({0, 0});
    AddImage(bar, "rounded_gold", false);
    UIText* status = Label("TxtLoadingStates", loadingRoot, "", 40, {0.5f, 0.5f}, {0, -290});

    // Dims the screen while an app-open ad comes up
    Canvas* openAdsCanvas = AddCanvas("OpenAdsCanvas", 50);
    auto* openAdsOverlay = Full("PopupOverlayOpenAds", openAdsCanvas);
    AddImage(openAdsOverlay, "rect_black")->color = {1, 1, 1, 0.8f};
    openAdsOverlay->gameObject()->SetActive(false);
    // The link promised to the controller made among the services; the overlay starts hidden and
    // is the controller's to show.
    appOpen->popupOverlayOpenAds = openAdsOverlay->gameObject();

    // No-connection popup, over everything
    Canvas* noConnectionCanvas = AddCanvas("NoConnectionCanvas", 40);
    auto* noConnectionPanel = Popup("PopupNoConnection", noConnectionCanvas, {820, 700}, "NO CONNECTION");
    Label("Message", noConnectionPanel, "Check your internet connection and try again.", 40, {0.5f, 0.5f}, {0, 20},
          {720, 200});
    Button* reconnect =
        AddButton("BtnReConnect", noConnectionPanel, "rounded_green", "RETRY", {0.5f, 0}, {0, 110}, {420, 130});

    // Wiring: the switcher
    controller->fakeLoadingCanvas = fakeLoading;
    controller->menu = menu->gameObject();
    controller->opzioni = opzioni->gameObject();
    controller->iconVibOn = vibOn;
    controller->iconVibOff = vibOff;
    // The volume button has no icon of its own: its round image is linked together with the two
    // sprites that stand for on and off.
    controller->spriteVolume = volume->gameObject()->GetComponent<Image>();
    controller->volumOn = Art("circle_green");
    controller->volumOff = Art("circle_grey");

    // Wiring: the home controller
    home->LoadingAnim = loadingRoot->gameObject();
    // Popup links name the root, one level above the panel that Popup returned. Linking the panel
    // would leave the dim layer out of reach.
    home->PopupNoConnection = noConnectionPanel->transform()->parent()->gameObject();
    home->BtnReConnect = reconnect;
    home->loadingProgress = bar;
    home->txtLoadingStates = status;
    home->PopUpSetting = settingPopup;
    home->PopupNoAds = noAdsPopup;
    home->PopUpContinueToyVideo = continuePanel->transform()->parent()->gameObject();
    home->btnContinue = btnContinue;
    home->popupRamdomToy = randomToy;
    home->spriteNormalMenu = Art("rounded_silver");
    home->spriteSelectMenu = Art("rounded_gold");
    home->toyPanel = gameGrid;
    // Up from the grid to the scrolled rectangle and then to the tab's outer view, so hiding this
    // object hides the scroll area as well as the rows.
    home->panelGame = gameGrid->transform()->parent()->parent()->gameObject();
    home->btnGame = btnGame;
    home->toyFavouritePanel = favouriteGrid;
    home->panelFavourite = favouriteGrid->transform()->parent()->parent()->gameObject();
    home->btnFavourite = btnFavourite;
    // May be null, when the carousel had no toys to show.
    home->featureBannerControl = carousel;
    home->PopUpFortuneCookies = fortunePanel->transform()->parent()->gameObject();
    home->PopUpCrackEnjoy = crackPopup;
    home->iconVdCookies = videoIcon->gameObject();
    home->txtContentFortuneCookies = fortuneText;

    // Click sound and press shrink on every button, every canvas fitted to the screen
    for (Canvas* canvas : {homeCanvas, popupCanvas, overlayCanvas, fakeCanvas, loadingCanvas, openAdsCanvas,
                           noConnectionCanvas})
        AddInterfaceFeedback(canvas->gameObject());
    // This button received its component early, to set isNoScale, and is given its clip by hand
    // here. The back button gets no such component before the loop above, so the lookup that
    // follows has to stay after it.
    enjoy->gameObject()->GetComponent<ButtonClickAudio>()->btnClickAudio = ButtonClickClip();
    // The return home tests the connection through its own empty effect.
    back->gameObject()->GetComponent<ButtonClickAudio>()->isNoCheckInternet = true;
}

}  // namespace game
