#pragma once
// One favourite toy of the player, by its toy id.
#include <string>

#include "engine/Json.h"

namespace game {

class FavouriteData {
  public:
    FavouriteData() = default;
    explicit FavouriteData(std::string id) : idF(std::move(id)) {}

    std::string idF;

    bool operator==(const FavouriteData&) const = default;
};

void Read(engine::JsonIn& in, FavouriteData& f);
void Write(engine::JsonOut& out, const FavouriteData& f);

}  // namespace game
