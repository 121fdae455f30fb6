#pragma once
// The small interface components placed over a built tree: every drawn button gets the
// click sound and the press shrink (ButtonClickAudio; invisible hotspots are left alone),
// every scaled canvas fits the screen's shape (CanvasDynamicAdjust). Objects that already have them are left alone, so
// calling it twice adds nothing.
#include <memory>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"

namespace game {

// The one short click every button plays.
std::shared_ptr<engine::AudioClip> ButtonClickClip();

void AddInterfaceFeedback(engine::GameObject* root);

}  // namespace game
