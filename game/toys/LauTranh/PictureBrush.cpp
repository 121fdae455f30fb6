/*
 * Paints on a texture that serves as the sheet. Update casts a ray from the first touch, turns the
 * hit on the sheet's collider into pixels and stamps brush texels there, then fills the gap back
 * to the previous hit. Paint picks the eraser, fog or chalk brush from gomma and gommaAppannato.
 * InitGame has to run first, since it prepares the sheet and the texel arrays that the other
 * methods use.
 */
#include "game/toys/LauTranh/PictureBrush.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toolkit/Singleton.h"
#include "game/toolkit/SoundManager.h"

namespace game {

using namespace engine;

namespace {

// A missing texture gives an empty list, which Paint's size test then turns into no stamp.
std::vector<Color> Texels(const std::shared_ptr<Texture2D>& t) {
    return t ? t->GetPixels() : std::vector<Color>{};
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void PictureBrush::Start() {
    InitGame();
}

void PictureBrush::InitGame() {
    gesso = Texels(pennelloGesso);
    // This copy stays untinted, so that CambiaColore can start from it each time.
    originalGesso = Texels(pennelloGesso);
    if (!sfondoVetro.empty()) caso = Random::Index(static_cast<int>(sfondoVetro.size()));
    cancellino = Texels(pennelloCancellino);
    if (gommaAppannato) appanno = Texels(pennelloAppannato);

    const double w = Screen::width, h = Screen::height;
    // Scales the swish threshold to the screen: 1080 by 1920 gives 2202 pixels.
    diagonaleSchermo = static_cast<int>(std::sqrt(w * w + h * h));
    telecamera = Camera::main();

    if (!bgChange) {
        bgChange = Texture2D::Create(resX, resY, TextureFormat::RGBAFloat);
        bgChange->filterMode = FilterMode::Bilinear;
    }
    if (materialeFoglio) materialeFoglio->SetMainTexture(bgChange);

    if (gommaAppannato) {
        if (materialeSfondo && caso < static_cast<int>(sfondoVetro.size()))
            materialeSfondo->SetMainTexture(sfondoVetro[static_cast<size_t>(caso)]);
        else
            Debug::LogWarning("PictureBrush: no picture behind the fog");
        DisegnaSfondo();
    } else {
        CancellaCanvas();
    }

    // Read back from the texture, because a sheet assigned beforehand may differ from the
    // configured size and Paint's limits rely on these values.
    resX = bgChange->width();
    resY = bgChange->height();
    if (pennelloGesso) resXpennello = pennelloGesso->width(), resYpennello = pennelloGesso->height();
    if (pennelloCancellino)
        resXpennelloCanc = pennelloCancellino->width(), resYpennelloCanc = pennelloCancellino->height();
    if (gommaAppannato && pennelloAppannato)
        resXpennelloCanc1 = pennelloAppannato->width(), resYpennelloCanc1 = pennelloAppannato->height();
}

void PictureBrush::CambiaColore(int num) {
    gomma = false;
    numColore = num;
    // A number out of range still selects the chalk, but colore keeps its previous value.
    if (num < 0 || num >= static_cast<int>(colori.size())) {
        Debug::LogWarningf("PictureBrush: no chalk colour ", num);
    } else {
        colore = colori[static_cast<size_t>(num)];
    }
    Show(cursoreCancellino, false);
    if (cursorePennello) {
        if (auto* sprite = cursorePennello->GetComponent<SpriteRenderer>()) sprite->color = colore;
        cursorePennello->SetActive(true);
    }
    // Tinting the already tinted texels would multiply one colour into the next. Number 0 leaves
    // the brush as drawn.
    gesso = originalGesso;
    if (num != 0)
        for (Color& c : gesso) c = {c.r * colore.r, c.g * colore.g, c.b * colore.b, c.a * colore.a};
}

void PictureBrush::Cancellino() {
    gomma = true;
    Show(cursorePennello, false);
    Show(cursoreCancellino, true);
}

void PictureBrush::CancellaCanvas() {
    if (!bgChange) return;
    bgChange->SetPixels(std::vector<Color>(static_cast<size_t>(bgChange->width()) * bgChange->height(), coloreFoglio));
    bgChange->Apply();
}

void PictureBrush::DisegnaSfondo() {
    if (!bgChange || !BgOrigin) return;
    // SetPixels fills the whole sheet, so the picture must supply exactly as many texels.
    if (BgOrigin->width() != bgChange->width() || BgOrigin->height() != bgChange->height()) {
        Debug::LogWarning("PictureBrush: the fog picture is not the sheet's size");
        return;
    }
    bgChange->SetPixels(BgOrigin->GetPixels());
    bgChange->Apply();
}

void PictureBrush::Paint(int x, int y) {
    if (!bgChange) return;
    // x and y are the corner where the block starts, so the upper limits stay a brush size away
    // from the edge. With a sheet 512 wide and a brush 32 wide, x from 33 to 479 passes.
    if (gomma) {
        if (x <= resXpennelloCanc || x >= resX - resXpennelloCanc || y >= resY - resYpennelloCanc) return;
    } else {
        if (x <= resXpennello || x >= resX - resXpennello || y >= resY - resYpennello) return;
    }
    if (gommaAppannato && (x < 1 || x >= resX - resXpennelloCanc1 || y >= resY - resYpennelloCanc1)) return;
    // Below the sheet the block would reach outside it.
    if (y < 0) return;

    const std::shared_ptr<Texture2D>& stamp = gomma            ? pennelloCancellino
                                              : gommaAppannato ? pennelloAppannato
                                                               : pennelloGesso;
    const std::vector<Color>& texels = gomma ? cancellino : gommaAppannato ? appanno : gesso;
    // A list shorter than the block would be read past its end.
    if (!stamp || texels.size() < static_cast<size_t>(stamp->width()) * stamp->height()) return;
    bgChange->SetPixels(x, y, stamp->width(), stamp->height(), texels);
}

void PictureBrush::StampAt(Vector2 textureCoord) {
    // Texture coordinates are fractions of the sheet: 0.5 on a width of 1024 is pixel 512.
    pixelUV = {textureCoord.x * static_cast<float>(bgChange->width()),
               textureCoord.y * static_cast<float>(bgChange->height())};
    Paint(static_cast<int>(pixelUV.x), static_cast<int>(pixelUV.y));
}

void PictureBrush::Swish() {
    if (auto* player = Singleton<SoundManager>::Instance()) player->Play(suonoStriscia, 1, 0.25f, 1, 1, true);
}

void PictureBrush::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) CancellaCanvas();
    if (Input::GetKeyDown(KeyCode::Menu)) raggio = raggio >= 4 ? 0 : raggio + 1;
    if (Input::touchCount() == 0 || !bgChange) return;

    const Touch touch = Input::GetTouch(0);
    // However the finger leaves, on the sheet or off it, the stroke ends.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) mosso = false;

    if (!telecamera) return;
    RaycastHit hit;
    const Ray ray = telecamera->ScreenPointToRay({touch.position.x, touch.position.y, 0});
    // A collider in front of the sheet blocks the stroke, as the nearest hit must be the sheet
    // itself.
    if (!Physics::Raycast(ray, hit, Physics::kInfinity) || !hit.collider || hit.collider.get() != meshCollider.get())
        return;

    // Without this a new stroke would be joined to the end of the last one.
    if (touch.phase == TouchPhase::Began) hitPrima = hit;
    const Vector2 d = touch.deltaPosition;
    const float moved = glm::length(d);
    // One filling stamp for every three screen pixels moved: 50 pixels give 16. Below 3 it is 0,
    // the loop is skipped and nothing is divided by zero.
    precisione = static_cast<int>(moved) / 3;
    const float threshold = magnitudeStriscia * static_cast<float>(diagonaleSchermo);
    if (touch.phase == TouchPhase::Stationary) mosso = false;
    // mosso lets the starting swish sound once until the finger rests or lifts. The eraser sets it
    // too, but silently.
    if (touch.phase == TouchPhase::Moved && !mosso && moved > threshold) {
        if (!gomma) {
            Swish();
            if (vibrazione) ShellCalls::Vibrate();
        }
        mosso = true;
    }

    StampAt(hit.textureCoord);
    for (int i = 0; i < precisione; ++i) {
        // With 4 stamps f is 0, 0.25, 0.5 and 0.75; the end point was stamped before the loop.
        const float f = std::clamp(static_cast<float>(i) / static_cast<float>(precisione), 0.f, 1.f);
        StampAt(hitPrima.textureCoord + (hit.textureCoord - hitPrima.textureCoord) * f);
    }
    hitPrima = hit;

    if (mosso) {
        // Time counts only while mosso is set and is kept between strokes, so short strokes add up
        // to timeTap.
        timeCount += Time::deltaTime;
        if (timeTap <= timeCount) {
            timeCount = 0;
            ShellCalls::SetRelax(1, true, 0.2f);
        }
        // A sharp turn swishes again. Near-zero movements are left out because they have no
        // direction to compare.
        if (glm::dot(oldDelta, oldDelta) >= 1e-10f && glm::dot(d, d) >= 1e-10f && moved > threshold &&
            Angle(oldDelta, d) > sogliaCambioDirezione && !gomma)
            Swish();
        oldDelta = d;
    }
    // One upload after all the stamps spares the cost of one for each.
    bgChange->Apply();
}

}  // namespace game
