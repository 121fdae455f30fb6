/*
 * Builds the crayon toy in code and returns its root: a table, white paper, a canvas sprite with a
 * Drawable, and an interface of crayon buttons, eraser, slider and clear button. Button and slider
 * events go to DrawingSettings, which sets the pen that Drawable reads, while the clear button
 * calls the Drawable directly. The paper, sprite and collider take their size from the same
 * constants, so picture, hit area and pixel mapping agree. The listeners hold a Ref and test it
 * before use, so a click does nothing once its target is gone.
 */
#include "game/toys/Crayon/Scene.h"

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/Crayon/CrayOnChangeValue.h"
#include "game/toys/Crayon/Drawable.h"
#include "game/toys/Crayon/DrawingSettings.h"

namespace game {

using namespace engine;

namespace {

// Used on both sides of the hit test: the canvas object sits on this layer and Drawing_Layers is
// its mask, 1 << 26, so Physics2D::OverlapPoint can find the canvas.
constexpr int kDrawingLayer = 26;
constexpr int kCanvasWidth = 400;  // texels; the sprite is drawn at 80 per world unit
constexpr int kCanvasHeight = 480;
// Makes the canvas 400 / 80 by 480 / 80, that is 5 x 6 world units.
constexpr float kPixelsPerUnit = 80;

SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* picture = go->AddComponent<SpriteRenderer>();
    picture->sprite = ArtCatalogue::Get(art);
    picture->drawMode = SpriteDrawMode::Sliced;
    picture->size = size;
    picture->sortingOrder = order;
    return picture;
}

UIText* AddLabel(Component* parent, const std::string& text, Vector2 size, int fontSize) {
    return ui::AddLabel(ui::Box("Label", parent, {0.5f, 0.5f}, {0, 0}, size), text, fontSize);
}

template <class F>
RectTransform* AddButton(const std::string& name, Component* parent, Vector2 anchor, Vector2 at, Vector2 size,
                         const std::string& art, F onClick) {
    auto* rect = ui::Box(name, parent, anchor, at, size);
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = ui::AddImage(rect, art, true);
    button->onClick.AddSceneListener(std::move(onClick));
    return rect;
}

}  // namespace

GameObject* BuildCrayon() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("Crayon");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Table, and the paper that shows wherever the canvas is clear
    auto* table = GameObject::Create("Table", root->transform());
    table->transform()->localPosition = {0, 0, 2};
    AddPicture(table, "rect_brown", {5.8f, 10.2f}, -10)->color = {0.55f, 0.4f, 0.3f, 1};
    auto* paper = GameObject::Create("Paper", root->transform());
    paper->transform()->localPosition = {0, 0.4f, 1};
    AddPicture(paper, "rect_white", {kCanvasWidth / kPixelsPerUnit, kCanvasHeight / kPixelsPerUnit}, -5);

    // Canvas: a sprite over exactly its own texture, scale 1, centre pivot, on the drawing layer
    auto* canvasObject = GameObject::Create("Canvas", root->transform());
    canvasObject->layer = kDrawingLayer;
    // Same x and y as the paper, so cleared texels show it exactly underneath.
    canvasObject->transform()->localPosition = {0, 0.4f, 0};
    auto texture = Texture2D::Create(kCanvasWidth, kCanvasHeight);
    texture->name = "CrayonCanvas";
    texture->filterMode = FilterMode::Point;
    texture->wrapMode = TextureWrapMode::Clamp;
    auto* sprite = canvasObject->AddComponent<SpriteRenderer>();
    // Drawable::WorldToPixelCoordinates adds half the size to a local position, which holds only
    // with the pivot at the centre.
    sprite->sprite =
        Sprite::Create("CrayonCanvas", texture, {0, 0, kCanvasWidth, kCanvasHeight}, {0.5f, 0.5f}, kPixelsPerUnit);
    // Drawable draws only where the pointer overlaps a collider, so this box, 5 x 6 like the
    // sprite, bounds the drawing area.
    canvasObject->AddComponent<BoxCollider2D>()->SetSize(
        {kCanvasWidth / kPixelsPerUnit, kCanvasHeight / kPixelsPerUnit});
    // Drawable::Awake takes its sprite from the SpriteRenderer on this object and its size from
    // the sprite's rect, hence the sprite is set up first.
    auto* canvas = canvasObject->AddComponent<Drawable>();
    canvas->cam = Camera::main();
    canvas->Drawing_Layers = 1 << kDrawingLayer;
    canvas->clipPaint = AudioClip::Create("Crayon_Paint", 0.3f, 2400);
    const Ref<Drawable> drawable(canvas);

    // Interface: the relax gauge, the crayons, the eraser, the transparency slider, clear
    auto* ui = ui::ToyCanvas("CrayonCanvasUi", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", ui, {0.5f, 1}, {0, -260}, {700, 60}));
    auto* settings = ui->gameObject()->AddComponent<DrawingSettings>();
    const Ref<DrawingSettings> choose(settings);
    // The button rects are kept so that DrawingSettings::Enlarge can scale the chosen one up and
    // the others back.
    settings->redPaint = AddButton("BtnRed", ui, {0.5f, 0}, {-330, 150}, {160, 160}, "circle_red", [choose] {
        if (choose) choose->SetMarkerRed();
    });
    settings->greenPaint = AddButton("BtnGreen", ui, {0.5f, 0}, {-110, 150}, {160, 160}, "circle_green", [choose] {
        if (choose) choose->SetMarkerGreen();
    });
    settings->bluePaint = AddButton("BtnBlue", ui, {0.5f, 0}, {110, 150}, {160, 160}, "circle_blue", [choose] {
        if (choose) choose->SetMarkerBlue();
    });
    settings->eraserPaint = AddButton("BtnEraser", ui, {0.5f, 0}, {330, 150}, {160, 160}, "rounded_white", [choose] {
        if (choose) choose->SetEraser();
    });
    AddLabel(settings->eraserPaint.get(), "ERASE", {160, 160}, 34)->color = {0.2f, 0.2f, 0.25f, 1};

    auto* sliderRect = ui::Box("Transparency", ui, {0.5f, 0}, {0, 330}, {700, 60});
    ui::AddImage(sliderRect, "rounded_gray", true);
    auto* fill = RectTransform::Create("Fill", sliderRect);
    fill->Stretch();
    ui::AddImage(fill, "rounded_sky", false);
    auto* handle =
        ui::Box("Handle", sliderRect, {1, 0.5f}, {0, 0}, {80, 20});  // the slider stretches it over its height
    ui::AddImage(handle, "circle_white", false);
    auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Set before the listener is attached, so this call doesn't reach SetTransparency; it matches
    // DrawingSettings' own default of 1.
    slider->SetValue(1);
    slider->onValueChanged.AddSceneListener([choose](float a) {
        if (choose) choose->SetTransparency(a);
    });
    // Sits on the slider's own object, so that it gets the presses made there and is disabled
    // along with the slider when the eraser hides it.
    sliderRect->gameObject()->AddComponent<CrayOnChangeValue>()->drawable = canvas;
    settings->transparencySlider = sliderRect->gameObject();

    // Clears the texels only; the pen's colour and width and the chosen button stay as they are.
    auto* clear = AddButton("BtnClear", ui, {1, 1}, {-150, -80}, {220, 100}, "button_orange", [drawable] {
        if (drawable) drawable->ResetCanvas();
    });
    AddLabel(clear, "CLEAR", {220, 100}, 44);

    return root;
}

}  // namespace game
