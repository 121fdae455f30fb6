/*
 * Builds the scratch-card toy in code and returns its root. ScratchT and LuckyScratch share one
 * object: the first gathers the strokes, the second shows the cards in turn. The strokes are made
 * before the cards because each card's sound component refers to ScratchT, and the next button
 * comes last because its click must reach both. A stroke wipes by masking: the cover is drawn only
 * where no stroke lies, so the prize beneath it shows through.
 */
#include "game/toys/CaoThe/Scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/ArtCatalogue.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/renderer/ShaderEffects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIText.h"
#include "game/shell/CanvasProcessRelax.h"
#include "game/shell/RelaxGaugeUi.h"
#include "game/toolkit/RegisteredSingletonInit.h"
#include "game/toolkit/UiBuild.h"
#include "game/toys/CaoThe/CardScratchAudio.h"
#include "game/toys/CaoThe/LuckyScratch.h"
#include "game/toys/CaoThe/ScratchT.h"

namespace game {

using namespace engine;

namespace {

constexpr Vector2 kCardSize{4.6f, 3.0f};
// In the same units as the card. The cover is 2.8 high, so strokes of 0.55 need a little over five
// side-by-side passes to clear it.
constexpr float kStrokeWidth = 0.55f;

struct CardLook {
    std::string paper;  // the card under the cover
    std::string prize;  // the picture the player uncovers
    Color cover;
};
// Each row makes one card, so adding a card takes only a new row. The covers share one picture and
// differ in colour alone.
const std::vector<CardLook> kCards = {
    {"rounded_white", "star_gold", {0.72f, 0.72f, 0.76f, 1}},
    {"rounded_yellow", "heart_red", {0.62f, 0.66f, 0.74f, 1}},
    {"rounded_sky", "diamond_purple", {0.74f, 0.68f, 0.6f, 1}},
};

// The order decides what lies on top: table -10, paper 0, prize 1, cover 2.
SpriteRenderer* AddPicture(GameObject* go, const std::string& art, Vector2 size, int order) {
    auto* picture = go->AddComponent<SpriteRenderer>();
    picture->sprite = ArtCatalogue::Get(art);
    picture->drawMode = SpriteDrawMode::Sliced;
    picture->size = size;
    picture->sortingOrder = order;
    return picture;
}

// One card: the paper and its prize, a cover wiped away wherever a stroke lies, and the
// collider that tells the sound when the finger is over the card.
GameObject* Card(const std::string& name, Transform* parent, const CardLook& look, ScratchT* scratch) {
    auto* card = GameObject::Create(name, parent);
    card->transform()->localPosition = {0, 0.4f, 0};
    AddPicture(card, look.paper, kCardSize, 0);
    auto* prize = GameObject::Create("Prize", card->transform());
    AddPicture(prize, look.prize, {2.2f, 2.2f}, 1);
    auto* cover = GameObject::Create("Cover", card->transform());
    // Leaves a rim of 0.1 of bare paper on each side: 4.6 by 3.0 becomes 4.4 by 2.8.
    auto* coat = AddPicture(cover, "rounded_silver", {kCardSize.x - 0.2f, kCardSize.y - 0.2f}, 2);
    coat->color = look.cover;
    coat->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    card->AddComponent<BoxCollider2D>()->SetSize(kCardSize);
    card->AddComponent<CardScratchAudio>()->scratch = scratch;
    // Starts hidden; LuckyScratch::Start shows the card at its index, 0 at first.
    card->SetActive(false);
    return card;
}

}  // namespace

GameObject* BuildCaoThe() {
    BuildScope build;

    // Toy object: the relax gauge, registered when it is made
    auto* root = GameObject::Create("CaoThe");
    root->AddComponent<RegisteredSingletonInit>();
    auto* relax = root->AddComponent<CanvasProcessRelax>();

    // Table behind the cards
    auto* table = GameObject::Create("Table", root->transform());
    table->transform()->localPosition = {0, 0, 1};
    AddPicture(table, "rect_green", {5.8f, 10.2f}, -10)->color = {0.2f, 0.45f, 0.3f, 1};

    // Strokes: a hidden template copied for each press, drawn into the mask that wipes the cover
    auto* strokes = GameObject::Create("Scratch", root->transform());
    auto* scratch = strokes->AddComponent<ScratchT>();
    // Taken once, at build time. If it is null, ScratchT falls back to raw pointer coordinates.
    scratch->cam = Camera::main();
    auto* stroke = GameObject::Create("Mask", strokes->transform());
    auto* line = stroke->AddComponent<LineRenderer>();
    line->SetSharedMaterial(Material::Create(std::string(kShaderMaskStroke)));
    line->startWidth = line->endWidth = kStrokeWidth;
    line->numCapVertices = 4;
    line->numCornerVertices = 4;
    // Copies start inactive like their template, so ScratchT switches each one on.
    stroke->SetActive(false);
    scratch->mask = stroke;
    // The size is read before the push, so the last argument runs 3000, 3400, 3800.
    for (const char* clip : {"CaoThe_Scratch1", "CaoThe_Scratch2", "CaoThe_Scratch3"})
        scratch->sound.push_back(
            AudioClip::Create(clip, 0.25f, 3000 + 400 * static_cast<float>(scratch->sound.size())));

    // Cards: one shows at a time
    auto* cards = strokes->AddComponent<LuckyScratch>();
    // The cards hang under the root, beside the strokes' object, and stand in the same place, so
    // list order alone decides which comes next.
    for (size_t i = 0; i < kCards.size(); ++i)
        cards->scratch.emplace_back(Card("Card" + std::to_string(i), root->transform(), kCards[i], scratch));

    // Canvas: the relax gauge, the hint and the next button
    auto* canvas = ui::ToyCanvas("CaoTheCanvas", root->transform());
    BuildRelaxGaugeUi(relax, ui::Box("Relax", canvas, {0.5f, 1}, {0, -260}, {700, 60}));
    ui::AddLabel(ui::Box("Hint", canvas, {0.5f, 1}, {0, -420}, {900, 100}), "SCRATCH THE CARD", 56);
    auto* nextRect = ui::Box("BtnNext", canvas, {0.5f, 0}, {0, 220}, {420, 140});
    auto* next = nextRect->gameObject()->AddComponent<Button>();
    next->targetGraphic = ui::AddImage(nextRect, "button_orange", true);
    ui::AddLabel(ui::Box("Label", nextRect, {0.5f, 0.5f}, {0, 0}, {420, 140}), "NEXT", 60);
    // One click needs both listeners. Strokes belong to no card, so any left over would cut holes
    // in the next card's cover.
    next->onClick.AddSceneListener([target = Ref<ScratchT>(scratch)] {
        if (target) target->NextScratch();
    });
    next->onClick.AddSceneListener([target = Ref<LuckyScratch>(cards)] {
        if (target) target->NextScratch();
    });
    // Hidden until ScratchT sees the pointer lift.
    nextRect->gameObject()->SetActive(false);
    scratch->buttonNext = nextRect->gameObject();

    return root;
}

}  // namespace game
