// The save record's text and clock, apart from the controller that stores it and the
// toolkit's scene helpers, so the save file's reader builds on its own (the fuzz
// targets link it without the shell).
#include "engine/Json.h"
#include "engine/WallClock.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/ToolHelper.h"
#include "game/toolkit/Utf16.h"
#include "game/toolkit/Utils.h"

namespace game {

double ToolHelper::ConvertToUnixTimeNow() {
    return engine::WallClock::NowSeconds();
}

std::string Utils::XOROperator(std::string_view input, std::string_view key) {
    if (key.empty()) return std::string(input);
    const std::u16string k = Utf16::FromUtf8(key);
    std::u16string units = Utf16::FromUtf8(input);
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(units[i] ^ k[i % k.size()]);
    return Utf16::ToUtf8(units);
}

bool DataController::ReadSaveText(std::string_view fileText, GameData& out, std::string* error) {
    return engine::FromJsonText(Utils::XOROperator(fileText, KEY), out, error);
}

std::string DataController::SaveText(const GameData& data) {
    return Utils::XOROperator(engine::ToJsonText(data), KEY);
}

}  // namespace game
