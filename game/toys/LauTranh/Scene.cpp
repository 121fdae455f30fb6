#include "game/toys/LauTranh/Scene.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/LauTranh/PictureBrush.h"

namespace game {

using namespace engine;

namespace {

constexpr int kSheetX = 256;  // sheet texels; the sheet is 4.8 x 7.2 world units
constexpr int kSheetY = 384;
constexpr Vector3 kSheetSize{4.8f, 7.2f, 1};
const Color kFog{0.86f, 0.89f, 0.93f, 0.94f};

std::shared_ptr<Texture2D> Picture(const std::string& name, int w, int h,
                                   const std::function<Color(float u, float v)>& at) {
    auto t = Texture2D::Create(w, h);
    t->name = name;
    t->wrapMode = TextureWrapMode::Clamp;
    std::vector<Color> texels;
    texels.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels.push_back(at((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(h)));
    t->SetPixels(texels);
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Stamp(const std::string& name, int size, const Color& c) {
    return Picture(name, size, size, [c](float, float) { return c; });
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Three pictures behind the glass: a sunset, a sea with a boat's sail, a garden.
std::vector<std::shared_ptr<Texture2D>> Pictures() {
    return {
        Picture("Sunset", 96, 144,
                [](float u, float v) {
                    const float sun = std::hypot(u - 0.5f, (v - 0.45f) * 1.5f);
                    if (sun < 0.22f) return Color{1, 0.85f, 0.2f, 1};
                    return Mix({1, 0.45f, 0.1f, 1}, {0.4f, 0.15f, 0.55f, 1}, v);
                }),
        Picture(
            "Sea", 96, 144,
            [](float u, float v) {
                if (v > 0.35f && v < 0.7f && u > 0.35f && u < 0.65f && (v - 0.35f) < (0.65f - u) * 1.2f)
                    return Color{0.95f, 0.2f, 0.25f, 1};
                if (v < 0.35f)
                    return std::sin(u * 40 + v * 90) > 0.6f ? Color{0.9f, 0.95f, 1, 1} : Color{0.1f, 0.35f, 0.75f, 1};
                return Mix({0.55f, 0.8f, 1, 1}, {0.2f, 0.5f, 0.95f, 1}, v);
            }),
        Picture("Garden", 96, 144,
                [](float u, float v) {
                    const int cx = static_cast<int>(u * 6), cy = static_cast<int>(v * 9);
                    const float fu = u * 6 - static_cast<float>(cx) - 0.5f, fv = v * 9 - static_cast<float>(cy) - 0.5f;
                    if (std::hypot(fu, fv) < 0.28f)
                        return (cx + cy) % 2 ? Color{1, 0.4f, 0.7f, 1} : Color{1, 0.95f, 0.3f, 1};
                    return Color{0.2f, 0.6f + 0.1f * static_cast<float>((cx + cy) % 2), 0.25f, 1};
                }),
    };
}

RectTransform* AddButton(const std::string& name, Component* parent, float x, const std::string& art,
                         const std::string& text, std::function<void()> onClick) {
    auto* rect = ui::Box(name, parent, {0.5f, 0}, {x, 150}, {300, 130});
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = ui::AddImage(rect, art, true);
    button->onClick.AddSceneListener(std::move(onClick));
    ui::AddLabel(ui::Box("Label", rect, {0.5f, 0.5f}, {0, 0}, {300, 130}), text, 48);
    return rect;
}

GameObject* Cursor(const std::string& name, Transform* parent, const std::string& art, Vector2 size, bool shown) {
    auto* cursor = GameObject::Create(name, parent);
    cursor->transform()->localPosition = {2.2f, 4.25f, -0.1f};
    auto* sprite = cursor->AddComponent<SpriteRenderer>();
    sprite->sprite = ArtCatalogue::Get(art);
    sprite->drawMode = SpriteDrawMode::Sliced;
    sprite->size = size;
    sprite->sortingOrder = 2;
    cursor->SetActive(shown);
    return cursor;
}

}  // namespace

GameObject* BuildLauTranh() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("LauTranh");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Picture behind the glass: one of three, drawn at start
    auto* back = CreatePrimitive(PrimitiveType::Quad, "Picture", root->transform());
    back->transform()->localPosition = {0, 0.1f, 0.5f};
    back->transform()->localScale = kSheetSize;
    auto behind = Material::Create("Unlit");
    back->GetComponent<MeshRenderer>()->SetSharedMaterial(behind);

    // Glass: the sheet the finger wipes, its texture written at start
    auto* glass = CreatePrimitive(PrimitiveType::Quad, "Glass", root->transform());
    glass->transform()->localPosition = {0, 0.1f, 0};
    glass->transform()->localScale = kSheetSize;
    auto sheet = Material::Create("Unlit/Transparent");
    glass->GetComponent<MeshRenderer>()->SetSharedMaterial(sheet);
    auto* collider = glass->AddComponent<MeshCollider>();
    collider->SetMesh(*glass->GetComponent<MeshFilter>()->sharedMesh);

    // Brush: fogged-glass mode, stamps, colours and the swish
    auto* brush = glass->AddComponent<PictureBrush>();
    brush->gommaAppannato = true;
    brush->vibrazione = true;
    brush->resX = kSheetX;
    brush->resY = kSheetY;
    brush->meshCollider = collider;
    brush->materialeFoglio = sheet;
    brush->materialeSfondo = behind;
    brush->BgOrigin = Picture("Fog", kSheetX, kSheetY, [](float u, float v) {
        Color c = kFog;
        c.a -= 0.04f * (1 + std::sin(u * 37) * std::cos(v * 23));
        return c;
    });
    brush->sfondoVetro = Pictures();
    brush->coloreFoglio = kFog;
    brush->pennelloGesso = Stamp("Chalk", 8, {0.95f, 0.95f, 0.95f, 1});
    brush->pennelloCancellino = Stamp("Eraser", 24, kFog);
    brush->pennelloAppannato = Stamp("Wipe", 20, {0, 0, 0, 0});
    brush->colori = {{1, 1, 1, 1}, {1, 0.9f, 0.3f, 1}, {1, 0.5f, 0.7f, 1}, {0.5f, 0.8f, 1, 1}};
    brush->suonoStriscia = AudioClip::Create("LauTranh_Swish", 0.3f, 520);
    brush->magnitudeStriscia = 0.01f;
    brush->sogliaCambioDirezione = 90;

    // Cursors: which tool the finger holds
    brush->cursorePennello = Cursor("CursorWipe", root->transform(), "circle_white", {0.5f, 0.5f}, true);
    brush->cursoreCancellino = Cursor("CursorEraser", root->transform(), "rounded_pink", {0.7f, 0.45f}, false);

    // Canvas: the relax gauge and the wipe, eraser and clear buttons
    auto* canvas = ui::ToyCanvas("LauTranhCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -200}, {600, 60}));
    const Ref<PictureBrush> target(brush);
    AddButton("BtnWipe", canvas, -330, "button_sky", "WIPE", [target] {
        if (target) target->CambiaColore(0);
    });
    AddButton("BtnEraser", canvas, 0, "button_pink", "ERASER", [target] {
        if (target) target->Cancellino();
    });
    AddButton("BtnClear", canvas, 330, "button_orange", "CLEAR", [target] {
        if (target) target->CancellaCanvas();
    });

    return root;
}

}  // namespace game
