/*
 * Pairs images with sprites by index; a null image is skipped, and one without a sprite keeps its
 * look.
 */
#include "game/toys/BobaTea/ScrollSelectItem.h"

#include "engine/Log.h"
#include "engine/Transform.h"

namespace game {

void ScrollSelectItem::Start() {
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        if (i >= sprites.size()) {
            engine::Debug::LogWarningf("ScrollSelectItem: no sprite for image ", i);
            continue;
        }
        images[i]->sprite = sprites[i];
        // The native size comes from the sprite, so that is assigned first.
        images[i]->SetNativeSize();
        images[i]->transform()->localScale = valueScale;
    }
}

}  // namespace game
