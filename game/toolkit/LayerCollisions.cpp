/*
 * Lets several components switch layer pairs in the shared physics settings and undo this when
 * they are destroyed. Each switch is appended to one common list, along with the pair's setting
 * from before the first held switch, and applied at once. A destroyed component takes its entries
 * out, and each pair it touched is then set again from what remains.
 */
#include "game/toolkit/LayerCollisions.h"

#include <algorithm>
#include <vector>

#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"

namespace game {

using namespace engine;

namespace {

struct Held {
    const LayerCollisions* owner;
    bool is3D;
    int layer1, layer2;
    bool ignore;
    bool original;  // the pair's setting before any owner switched it
};

// One list for all owners, kept in the order of switching, which decides whose setting counts.
std::vector<Held>& Switches() {
    static std::vector<Held> held;
    return held;
}

// The order of the layers is irrelevant, so (3, 5) matches (5, 3), but 2D and 3D pairs never match
// each other.
bool SamePair(const Held& h, bool is3D, int a, int b) {
    return h.is3D == is3D && ((h.layer1 == a && h.layer2 == b) || (h.layer1 == b && h.layer2 == a));
}

bool Get(bool is3D, int a, int b) {
    return is3D ? Physics::GetIgnoreLayerCollision(a, b) : Physics2D::GetIgnoreLayerCollision(a, b);
}

void Set(bool is3D, int a, int b, bool ignore) {
    if (is3D)
        Physics::IgnoreLayerCollision(a, b, ignore);
    else
        Physics2D::IgnoreLayerCollision(a, b, ignore);
}

}  // namespace

void LayerCollisions::Ignore2D(int layer1, int layer2, bool ignore) {
    Switch(false, layer1, layer2, ignore);
}

void LayerCollisions::Ignore3D(int layer1, int layer2, bool ignore) {
    Switch(true, layer1, layer2, ignore);
}

void LayerCollisions::Switch(bool is3D, int layer1, int layer2, bool ignore) {
    auto& held = Switches();
    auto same =
        std::find_if(held.begin(), held.end(), [&](const Held& h) { return SamePair(h, is3D, layer1, layer2); });
    // While the pair is already held, the physics setting shows a switched value, so the original
    // is copied from the earlier entry instead.
    bool original = same != held.end() ? same->original : Get(is3D, layer1, layer2);
    held.push_back({this, is3D, layer1, layer2, ignore, original});
    Set(is3D, layer1, layer2, ignore);
}

void LayerCollisions::OnDestroy() {
    auto& held = Switches();
    std::vector<Held> mine;
    for (const Held& h : held)
        if (h.owner == this) mine.push_back(h);
    // Own entries must leave the list before the pairs are set again, or the search below could
    // pick one of them. The copies in mine still carry the originals.
    std::erase_if(held, [this](const Held& h) { return h.owner == this; });
    for (const Held& m : mine) {
        // The latest switch still held for the pair wins; with none left, it goes back.
        auto last = std::find_if(held.rbegin(), held.rend(),
                                 [&](const Held& h) { return SamePair(h, m.is3D, m.layer1, m.layer2); });
        Set(m.is3D, m.layer1, m.layer2, last != held.rend() ? last->ignore : m.original);
    }
}

}  // namespace game
