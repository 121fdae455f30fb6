/*
 * Stores a favourite as one JSON field, under the same key both ways.
 */
#include "game/toolkit/FavouriteData.h"

namespace game {

void Read(engine::JsonIn& in, FavouriteData& f) {
    in.Field("idF", f.idF);
}
void Write(engine::JsonOut& out, const FavouriteData& f) {
    out.Field("idF", f.idF);
}

}  // namespace game
