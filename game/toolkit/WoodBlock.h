#pragma once
// A wooden block in the rubber-ball box: a hard knock sounds (and, as the scene sets it
// up, ticks the item offer and the relax gauge), a hit on a "Wall" gives a haptic
// pulse, a block that slides without rolling for sogliaSlide seconds makes its sliding
// sound, and an optional follower rides above the block while its body is awake.
#include <memory>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace game {

class ItemPicker;

class WoodBlock : public engine::Component {
public:
    static constexpr const char* kWallTag = "Wall";

    engine::Ref<engine::Rigidbody2D> rigid;
    engine::Ref<engine::Transform> parent;
    engine::Ref<engine::Transform> trans;
    bool isRelax = false;
    float distanza = 0;
    std::shared_ptr<engine::AudioClip> suonoCubetto;
    std::shared_ptr<engine::AudioClip> suonoSlide;
    float slideTime = 0;
    float sogliaSlide = 0;
    float sogliaRumore = 0;
    bool isOffer = false;
    // The rubber ball's style picker (its item rule), whose lock icons and reward the
    // offer uses; held as the shared picker so the toolkit needs nothing of the toy.
    engine::Ref<ItemPicker> elastic;

    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

private:
    static void PlaySound(const std::shared_ptr<engine::AudioClip>& clip);
    void TickOffer();
};

}  // namespace game
