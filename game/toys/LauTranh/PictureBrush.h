#pragma once
// Wipe-the-picture: the finger stamps a brush picture into the sheet's texture, texel
// block by texel block, along the way between two frames' touch points. Chalkboard mode
// draws with tinted chalk on paper; fogged-glass mode wipes a fog picture off one of the
// pictures behind it. A fast start swishes (and pulses), a sharp turn swishes again, and
// every 0.5 s of stroking gives a relax tick.
#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics3d/MeshCollider.h"
#include "engine/physics3d/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace game {

class PictureBrush : public engine::Component {
public:
    engine::Ref<engine::GameObject> cursorePennello;    // the chalk cursor
    engine::Ref<engine::GameObject> cursoreCancellino;  // the eraser cursor
    std::shared_ptr<engine::Texture2D> pennelloCancellino;
    std::shared_ptr<engine::Texture2D> pennelloAppannato;
    std::shared_ptr<engine::Texture2D> pennelloGesso;
    bool vibrazione = false;
    bool vetroAppannato = false;  // not read
    bool gomma = false;
    bool gommaAppannato = false;  // fogged-glass mode
    std::vector<engine::Color> cancellino;
    std::vector<engine::Color> gesso;
    std::vector<engine::Color> appanno;
    int resX = 0, resY = 0;
    int resXpennello = 0, resYpennello = 0;
    int resXpennelloCanc = 0, resYpennelloCanc = 0;
    int resXpennelloCanc1 = 0, resYpennelloCanc1 = 0;
    int precisione = 0;
    int raggio = 0;  // cycled by the menu key; not otherwise read
    int numColore = 0;
    std::vector<engine::Color> colori;
    engine::Color colore{0, 0, 0, 0};
    engine::Color coloreFoglio{0, 0, 0, 0};
    engine::Ref<engine::Camera> telecamera;
    std::shared_ptr<engine::Texture2D> bgChange;  // the sheet
    engine::Ref<engine::MeshCollider> meshCollider;
    engine::Ref<engine::Renderer> rend;  // not read
    engine::RaycastHit hitPrima;
    engine::Vector2 pixelUV{0, 0};
    std::shared_ptr<engine::AudioClip> suonoStriscia;
    engine::Vector2 oldDelta{0, 0};
    float sogliaCambioDirezione = 0;
    float magnitudeStriscia = 0;
    bool mosso = false;
    int diagonaleSchermo = 0;
    std::shared_ptr<engine::Texture2D> BgOrigin;
    std::vector<std::shared_ptr<engine::Texture2D>> sfondoVetro;
    std::vector<engine::Color> originalGesso;
    int caso = 0;
    std::shared_ptr<engine::Material> materialeFoglio;
    std::shared_ptr<engine::Material> materialeSfondo;
    float timeCount = 0;
    float timeTap = 0.5f;

    void Start() override;
    void Update() override;

    void InitGame();
    // Bound to buttons.
    void CambiaColore(int num);
    void Cancellino();
    void CancellaCanvas();
    // Stamps with (x, y) the stamp's lower-left texel.
    void Paint(int x, int y);
    void DisegnaSfondo();

private:
    void StampAt(engine::Vector2 textureCoord);
    void Swish();
};

}  // namespace game
