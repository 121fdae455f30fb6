#pragma once
// Vegetable chopping: each tap chops the next slice off the vegetable under the knife
// and the camera steps along it; when the last slice but one is cut the score rises,
// the vegetable goes and a new one of the chosen item takes its place. Items are picked
// from a row of icons (locked ones by a rewarded video); each finished vegetable ticks
// the item offer.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Animation.h"
#include "engine/render/TextMesh.h"
#include "game/shell/ItemPicker.h"
#include "game/toys/ChatCu/CarotaPezzi.h"

namespace game {

class Carota : public engine::Component {
public:
    static constexpr float kStartPosZ = 0.62f;
    static constexpr double kSliceSettle = 0.1;  // real seconds before the camera steps
    static constexpr float kCameraStep = 0.1f;
    static constexpr double kChangeLead = 0.2, kChangeOut = 0.5, kChangeIn = 0.3;  // real seconds

    bool isSlicing = false;
    std::shared_ptr<engine::AudioClip> suonoTaglio;
    engine::Ref<engine::Animation> animazione;
    int tagli = 0;
    engine::Ref<engine::Transform> telecamera;
    engine::Vector3 posizioneIniziale{0, 0, 0};
    bool canSlice = false;
    std::vector<engine::Ref<engine::GameObject>> prefabCarotas;
    engine::Ref<engine::Transform> posizioneCarotaSeduta;
    engine::Ref<engine::Transform> posizioneCarotaEntra;
    engine::Ref<engine::Transform> posizioneCarotaEsce;
    engine::Ref<engine::GameObject> carota;
    engine::Ref<CarotaPezzi> scriptCarota;
    engine::Ref<engine::TextMesh> scrittaPunti;
    int punti = 0;
    int idCut = 0;
    float posZ = 0;
    std::vector<engine::Ref<engine::GameObject>> iconRewards;
    bool isReset = false;

    engine::Ref<ItemPicker> picker;  // the item-picker rule ("model_CHATCU", no mode text)

    void Start() override;

    void InitItem(int id);
    void OnEarned(int id);
    void Affetta();
    void Reset();
    void Shake();

    // The camera step per slice of an item's vegetables.
    static float PosZFor(int id, float previous);

private:
    void Chosen(int id);
    engine::Coroutine Slice();
    engine::Coroutine Change();
    int SliceCount() const;
};

}  // namespace game
