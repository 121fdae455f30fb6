#pragma once
// The kaleidoscope's controller: the picture's spin follows the sideways tilt, and each
// new touch cross-fades to the next picture of the list, one change at a time with a
// second's rest after each. It ticks the continue quota by time.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class RotationAoGiac;

class AoGiac : public engine::Component {
public:
    static constexpr float kFadeEnd = 0.05f;  // the outgoing alpha at which a change ends
    static constexpr float kRestSeconds = 1;  // no change starts this long after one ends

    engine::Ref<RotationAoGiac> rotazioneScript;
    float velocitaLerp = 0;
    float startVelocity = 0;
    float velocitaTransizione = 0;
    std::vector<std::shared_ptr<engine::Sprite>> sprite;
    engine::Ref<engine::SpriteRenderer> forward, backward;
    int indiceSprite = 0;
    int indiceSpriteSuccessivo = 1;
    bool forwardAttivo = true;
    bool isFading = false;
    std::vector<std::shared_ptr<engine::AudioClip>> audioClips;
    engine::Ref<engine::Camera> camUI;

    void Start() override;
    void Update() override;
    void CambiaSprite();

private:
    engine::Coroutine Fade(engine::Ref<engine::SpriteRenderer> outgoing, engine::Ref<engine::SpriteRenderer> incoming);
    std::shared_ptr<engine::Sprite> Picture(int index) const;
};

}  // namespace game
