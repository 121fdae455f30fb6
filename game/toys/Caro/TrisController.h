#pragma once
// Tic-tac-toe: the player is X, the opponent O plays a fixed blocking rule with a
// random fallback. Marks fade in and pass the turn when their fade ends; a line is
// drawn in the winner's colour and the board clears. Counts last for the visit.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

namespace game {

class TrisController : public engine::Component {
public:
    static constexpr int kEmpty = 0;
    static constexpr int kX = 1;
    static constexpr int kO = 2;
    static constexpr float kMarkFade = 0.5f;
    static constexpr float kLineFade = 0.8f;
    // The 8 lines in check order; the index picks the line object.
    static constexpr std::array<std::array<int, 3>, 8> kLinee = {{
        {0, 1, 2},
        {3, 4, 5},
        {6, 7, 8},
        {0, 3, 6},
        {1, 4, 7},
        {2, 5, 8},
        {0, 4, 8},
        {2, 4, 6},
    }};

    std::array<int, 9> matrice{};
    std::vector<engine::Color> colori;  // [1] X's line, [2] O's line
    std::vector<engine::Ref<engine::Image>> xObj;
    std::vector<engine::Ref<engine::Image>> oObj;
    std::vector<engine::Ref<engine::Image>> lineeVittoria;
    // [0] player wins, [1] draw, [2] player loses, [3] a mark is placed
    std::vector<std::shared_ptr<engine::AudioClip>> suoni;
    bool tuoTurno = true;
    bool cantTouch = false;
    bool vinto = false;
    int doveMetteNemico = 0;
    int pointW = 0;
    int pointD = 0;
    int pointL = 0;
    engine::Ref<engine::UIText> textW;
    engine::Ref<engine::UIText> textD;
    engine::Ref<engine::UIText> textL;

    // The click of cell val.
    void CliccaHotspot(int val);
    // Places cosa (X or O) at dove with its fade.
    void Compari(int cosa, int dove);
    void Update() override;
    void TurnoAvversario();
    // The opponent's cell for the board as it stands (the blocking rules, else random).
    int SceltaAvversario() const;
    void ControllaSeVinto();
    void Ripeti();

private:
    void FadeFinita(int cosa);
    bool Pieno() const;
    void Mostra(engine::Image* image, const engine::Color& rgb, float duration, std::function<void()> done);
    void Suona(int clip, float randomPitch, int channel) const;
    static void Vibra();

    int partita_ = 0;
    int ultimoSegno_ = kEmpty;
};

}  // namespace game
