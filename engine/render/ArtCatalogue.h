#pragma once
// Placeholder art: named sprites (a shape, a colour and a pixel size, no
// texture) registered in Resources under "Art/<name>", and icons under
// "Icons/<id>". Get(name) returns the registered sprite, or makes one from the
// name and registers it, so the same name always gives the same sprite:
//   "<shape>_<colour>[_<size>]", words in any order, separated by '_', '-' or ' ',
//   e.g. "circle_red", "ball_blue", "star_gold_64", "rounded_green_200x80".
// Shape words: rect square box block | rounded button panel card tile |
// circle ball dot disc coin bubble | triangle | ring donut | star | heart |
// diamond gem. Colours come from the palette; a name without a known colour
// gets one derived from the whole name. The size defaults to 100 px at 100
// pixels per unit (one world unit).
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Sprite.h"

namespace engine {

class ArtCatalogue {
public:
    static std::shared_ptr<Sprite> Get(const std::string& name);
    // Registers (or replaces) a sprite under the name.
    static std::shared_ptr<Sprite> Make(const std::string& name, SpriteShape shape, const Color& color,
                                        float widthPx = 100, float heightPx = 100, float pixelsPerUnit = 100);
    // A rounded icon for an id (a toy, an item ...), its colour derived from the id.
    static std::shared_ptr<Sprite> Icon(const std::string& id);
    static std::shared_ptr<Sprite> Icon(int id) { return Icon(std::to_string(id)); }
    // The same rounded square in the id's colour, with the id written across it, drawn into
    // a texture of its own (so toy cells can be told apart). Made on each call.
    static std::shared_ptr<Sprite> LabelledIcon(const std::string& id, int sizePx = 192);

    static const std::vector<std::pair<std::string, Color>>& Palette();
    static bool PaletteColor(std::string_view name, Color& out);
    // A stable, fairly saturated colour for any text.
    static Color ColorFromId(std::string_view id);
    // Registers every shape in every palette colour ("circle_red" ...).
    static void RegisterDefaults();
};

}  // namespace engine
