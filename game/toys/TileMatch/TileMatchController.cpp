/*
 * Runs the pairs game from two reports by each tapped tile: SelectObj at the tap, which counts and
 * locks, and GetId at the landing, which compares. The first landing stores its id and the second
 * settles the pair, either marking both tiles as matched or turning them back. The ninth match
 * leads through CheckWinGame straight into StartNewGame, which shuffles the positions and leaves
 * the pairing by tile index unchanged.
 */
#include "game/toys/TileMatch/TileMatchController.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/shell/HovantaController.h"
#include "game/toolkit/AudioController.h"
#include "game/toolkit/ShellCalls.h"
#include "game/toys/TileMatch/TileMatch.h"

namespace game {

engine::Ref<TileMatchController> TileMatchController::instance;

void TileMatchController::Awake() {
    instance = engine::Ref<TileMatchController>(this);
}

void TileMatchController::OnDestroy() {
    // Only the current holder clears the handle, so a controller destroyed late does not drop its
    // successor's.
    if (instance.get() == this) instance = {};
}

void TileMatchController::Start() {
    StartNewGame();
}

void TileMatchController::ShowCount() {
    if (txtCountDown) txtCountDown->text = std::to_string(countDown);
}

void TileMatchController::StartNewGame() {
    // Pair ids start at 0, so -1 matches no tile.
    idOne = -1;
    countFlipSusses = 0;
    countDown = 0;
    ShowCount();
    countId = 0;
    posNew.clear();

    // The 3 x 6 grid, then drawn into a random order.
    engine::Vector3 pos{-1.5f, 0, 0};
    for (size_t i = 0; i < tileMatches.size(); ++i) {
        tileMatchePos.push_back(pos);
        pos.x += 1.6f;
        // Every third tile starts a new row: tile 2 lies at x 1.7, tile 3 at x -1.5 and z 1.6.
        if ((i + 1) % 3 == 0) {
            pos.x = -1.5f;
            pos.z += 1.6f;
        }
    }
    // Erasing each drawn cell gives every tile a cell of its own and leaves the list empty for the
    // next game to fill.
    while (!tileMatchePos.empty()) {
        const int k = engine::Random::Index(static_cast<int>(tileMatchePos.size()));
        posNew.push_back(tileMatchePos[static_cast<size_t>(k)]);
        tileMatchePos.erase(tileMatchePos.begin() + k);
    }

    for (size_t i = 0; i < tileMatches.size(); ++i) {
        TileMatch* tile = tileMatches[i].get();
        if (!tile) continue;
        // Neighbours in the list form a pair: tiles 0 and 1 get id 0, tiles 16 and 17 get id 8.
        tile->id = static_cast<int>(i / 2);
        auto* picture = tile->transform()->GetChild(TileMatch::kPictureChild);
        auto* sprite = picture ? picture->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!sprite)
            engine::Debug::LogErrorf("TileMatchController: tile ", i, " has no picture");
        else if (tile->id >= static_cast<int>(tileImg.size()))
            engine::Debug::LogErrorf("TileMatchController: no picture for pair ", tile->id);
        else
            sprite->sprite = tileImg[static_cast<size_t>(tile->id)];
        tile->isWaiting = true;
        // The flag is still false in the first game, which lays the tiles face down at once. Later
        // games turn them over where they are, and Deal moves them.
        if (!isFirstOpenGame) {
            tile->transform()->SetPosition(posNew[i]);
            tile->transform()->SetEulerAngles({0, 0, 180});
            tile->isWaiting = false;
        } else {
            tile->isSusses = false;
            tile->RotateNewGame();
        }
    }
    if (isFirstOpenGame) StartCoroutine(Deal());
    isFirstOpenGame = true;
}

engine::Coroutine TileMatchController::Deal() {
    // Matches the tiles' default turn of 0.4 s, so they are about face down by the time they
    // change places.
    co_await engine::WaitForSeconds(kDealSeconds);
    for (size_t i = 0; i < tileMatches.size() && i < posNew.size(); ++i)
        if (tileMatches[i]) tileMatches[i]->transform()->SetPosition(posNew[i]);
}

void TileMatchController::SelectObj() {
    countDown += 1;
    ShowCount();
    countSelect += 1;
    // The second tap of a pair locks the board; resetting the count makes the next tap a first one
    // again.
    if (countSelect > 1) {
        isFlipTwoObjects = true;
        countSelect = 0;
        StartCoroutine(Unlock());
    }
}

engine::Coroutine TileMatchController::Unlock() {
    // Counted from the second tap, this outlasts a mismatch: about 0.4 s to land, 0.5 s of showing
    // and 0.4 s to turn back make 1.3 s.
    co_await engine::WaitForSeconds(kLockSeconds);
    isFlipTwoObjects = false;
}

void TileMatchController::GetId(int id) {
    if (countId == 0) {
        idOne = id;
        countId = 1;
        return;
    }
    countId = 0;
    if (id == idOne) {
        // Matching by id reaches both tiles, as exactly two share each id.
        for (auto& tile : tileMatches)
            if (tile && tile->id == id) tile->isSusses = true;
        countFlipSusses += 1;
        if (auto* audio = AudioController::Instance()) audio->PlaySfx(audioDin, false, 0, false);
        CheckWinGame();
    } else {
        // This also reaches tiles matched earlier, which are still waiting; TurnBack leaves those
        // face up.
        for (auto& tile : tileMatches)
            if (tile && tile->isWaiting) tile->RotateOver();
        idOne = -1;
    }
    ShellCalls::Vibrate();
}

void TileMatchController::CheckWinGame() {
    // Eight pairs return here; the ninth goes on.
    if (countFlipSusses <= kPairs - 1) return;
    StartNewGame();
    if (auto* audio = AudioController::Instance()) audio->PlaySfx(audioWin, false, 0, false);
    if (auto* home = HovantaController::Instance()) home->CheckContinuePopupBuyCount();
}

}  // namespace game
