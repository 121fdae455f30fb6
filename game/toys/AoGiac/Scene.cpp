#include "game/toys/AoGiac/Scene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/ui/UIText.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/AoGiac/AoGiac.h"
#include "game/toys/AoGiac/Mirror.h"
#include "game/toys/AoGiac/MoveVelocity.h"
#include "game/toys/AoGiac/RotationAoGiac.h"

namespace game {

using namespace engine;

namespace {

constexpr int kPicturePx = 96;
constexpr float kPictureWorld = 12;  // covers the screen's diagonal however it turns

// A picture for the fold: rings and wedges of colour around a hue, different per picture.
std::shared_ptr<Sprite> Picture(const std::string& name, float hue, int wedges, float rings) {
    auto texture = Texture2D::Create(kPicturePx, kPicturePx);
    std::vector<Color> pixels(static_cast<size_t>(kPicturePx * kPicturePx));
    for (int y = 0; y < kPicturePx; ++y)
        for (int x = 0; x < kPicturePx; ++x) {
            const float u = (x + 0.5f) / kPicturePx - 0.5f, v = (y + 0.5f) / kPicturePx - 0.3f;
            const float r = std::sqrt(u * u + v * v);
            const float a = std::atan2(v, u);
            const bool wedge = std::sin(a * wedges + r * 9) > 0;
            const bool ring = std::sin(r * rings) > 0.3f;
            const float h = std::fmod(hue + (wedge ? 0.12f : 0) + (ring ? 0.45f : 0), 1.f);
            pixels[static_cast<size_t>(y * kPicturePx + x)] = Color::HSVToRGB(h, ring ? 0.85f : 0.6f, wedge ? 1 : 0.7f);
        }
    texture->SetPixels(pixels);
    texture->Apply();
    return Sprite::Create(name, texture, {0, 0, kPicturePx, kPicturePx}, {0.5f, 0.5f}, kPicturePx / kPictureWorld);
}

SpriteRenderer* Layer(const std::string& name, Transform* parent, int order) {
    auto* go = GameObject::Create(name, parent);
    auto* layer = go->AddComponent<SpriteRenderer>();
    layer->sortingOrder = order;
    return layer;
}

}  // namespace

GameObject* BuildAoGiac() {
    BuildScope build;

    // Toy object: the controller and its background sound
    auto* root = GameObject::Create("AoGiac");
    auto* music = root->AddComponent<AudioSource>();
    music->loop = true;
    music->playOnAwake = false;
    auto* kaleidoscope = root->AddComponent<AoGiac>();
    kaleidoscope->velocitaLerp = 3000;   // a full sideways tilt adds 50 degrees a second at 60 fps
    kaleidoscope->startVelocity = 1200;  // 20 degrees a second held level, at 60 fps
    kaleidoscope->velocitaTransizione = 4;
    kaleidoscope->sprite = {Picture("AoGiac_Picture0", 0.02f, 5, 40), Picture("AoGiac_Picture1", 0.55f, 3, 25),
                            Picture("AoGiac_Picture2", 0.8f, 7, 55)};
    kaleidoscope->audioClips = {AudioClip::Create("AoGiac_Music0", 8, 330), AudioClip::Create("AoGiac_Music1", 8, 392),
                                AudioClip::Create("AoGiac_Music2", 8, 440)};

    // Camera: draws the picture and folds it into six mirrored segments
    auto* camObject = GameObject::Create("KaleidoscopeCamera", root->transform());
    camObject->transform()->localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->depth = 1;
    cam->backgroundColor = {0.05f, 0.02f, 0.1f, 1};
    auto* mirror = camObject->AddComponent<Mirror>();
    mirror->velocitaOffset = 9;
    mirror->velocitaRoll = 6;
    mirror->_repeat = 6;
    mirror->_symmetry = true;
    mirror->_shader = std::string(kShaderKaleidoscope);

    // Interface camera: draws only canvases, over the folded picture
    auto* uiCamObject = GameObject::Create("UICamera", root->transform());
    uiCamObject->transform()->localPosition = {0, 0, -10};
    auto* uiCam = uiCamObject->AddComponent<Camera>();
    uiCam->orthographic = true;
    uiCam->depth = 2;
    uiCam->clearDepthOnly = true;
    uiCam->cullingMask = 0;
    kaleidoscope->camUI = uiCam;

    // Picture: drifts slowly, spins, and cross-fades between its two layers
    auto* drift = GameObject::Create("Drift", root->transform());
    drift->AddComponent<MoveVelocity>()->velocity = {0.6f, 0.4f, 0};
    auto* spin = GameObject::Create("Spin", drift->transform());
    kaleidoscope->rotazioneScript = spin->AddComponent<RotationAoGiac>();
    auto* front = Layer("Forward", spin->transform(), 1);
    front->sprite = kaleidoscope->sprite[0];
    kaleidoscope->forward = front;
    auto* back = Layer("Backward", spin->transform(), 0);
    back->gameObject()->SetActive(false);
    kaleidoscope->backward = back;

    // Hint, on the overlay canvas so the fold leaves it readable
    auto* canvas = ui::ToyCanvas("AoGiacCanvas", root->transform());
    ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 0}, {0, 140}, {900, 90}), "TOUCH TO CHANGE THE PICTURE", 44);

    return root;
}

}  // namespace game
