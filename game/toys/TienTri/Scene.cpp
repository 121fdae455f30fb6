#include "game/toys/TienTri/Scene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/WorldBuild.h"
#include "game/toys/TienTri/MagicBall.h"

namespace game {

using namespace engine;

namespace {

TextMesh* Text(const std::string& name, Transform* parent, const std::string& text, Vector3 at, int fontSize,
               float characterSize) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->localPosition = at;
    auto* t = go->AddComponent<TextMesh>();
    t->text = text;
    t->fontSize = fontSize;
    t->characterSize = characterSize;
    t->anchor = TextAnchor::MiddleCenter;
    t->alignment = TextAlignment::Center;
    return t;
}

}  // namespace

GameObject* BuildTienTri() {
    BuildScope build;

    // Toy object
    auto* root = GameObject::Create("TIENTRI");
    root->AddComponent<RegisteredSingletonInit>();
    auto* ball = root->AddComponent<MagicBall>();
    ball->risposte = {"YES",           "NO",    "MAYBE",  "ASK AGAIN",        "DEFINITELY", "NOT LIKELY",
                      "WITHOUT DOUBT", "LATER", "SURELY", "DON'T COUNT ON IT"};

    // Camera: a rig at the origin holding the camera back, so gliding the rig home keeps it back
    auto* rig = GameObject::Create("CameraRig", root->transform());
    auto* camObject = GameObject::Create("Camera", rig->transform());
    camObject->transform()->localPosition = {0, 0, -10};
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->depth = 1;
    cam->backgroundColor = {0.25f, 0.1f, 0.35f, 1};
    ball->telecamera = rig->transform();

    // Ball: black, with a dark window where the answer floats
    auto* body = GameObject::Create("Ball", root->transform());
    body->transform()->localPosition = {0, 0.3f, 0};
    world::Picture("Shell", body->transform(), "circle_black", {0, 0, 0.2f}, {4.6f, 4.6f}, -3);
    world::Picture("Window", body->transform(), "circle_navy", {0, 0, 0.1f}, {2.4f, 2.4f}, -2);

    // Answer: on a pivot that each answer tilts
    auto* pivot = GameObject::Create("Pivot", body->transform());
    world::Picture("Triangle", pivot->transform(), "triangle_blue", {0, 0, 0.05f}, {1.7f, 1.5f}, -1);
    ball->pernoDelPerno = pivot->transform();
    auto* answer = Text("Answer", pivot->transform(), "", {0, -0.15f, 0}, 40, 0.03f);
    ball->scrittaRisposta = answer;

    // Cover: opaque over the window until an answer shows
    auto* cover = world::Picture("Cover", body->transform(), "circle_black", {0, 0, -0.1f}, {2.45f, 2.45f}, 1);
    cover->color = {0.05f, 0.05f, 0.1f, 1};
    ball->spriteRisposta = cover;

    // Tutorial
    auto* tutorial = Text("Tutorial", root->transform(), "Ask a question and shake!", {0, -3.3f, 0}, 40, 0.02f);
    ball->scrittaTutorial = tutorial->gameObject();

    // Sounds: the shaking loop runs silent from the start; the answer's chime
    auto* shakeSound = root->AddComponent<AudioSource>();
    shakeSound->clip = AudioClip::Create("TienTri_Shake", 0.5f, 180);
    shakeSound->loop = true;
    shakeSound->playOnAwake = true;
    shakeSound->SetVolume(0);
    ball->suonoCassa = shakeSound;
    ball->suonoAppari = AudioClip::Create("TienTri_Appear", 0.4f, 1320);

    return root;
}

}  // namespace game
