// The save file's reader: any bytes in "data.dat" give a record or a refusal with a reason,
// and a record it accepts is saved as a file that reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "game/toolkit/DataController.h"
#include "game/toolkit/SaveFileKey.h"
#include "game/toolkit/Utils.h"

using game::DataController;
using game::GameData;

namespace {

void ReadBack(std::string_view fileText) {
    GameData record;
    std::string error;
    if (!DataController::ReadSaveText(fileText, record, &error)) {
        FUZZ_CHECK(!error.empty(), "a refused save file gives no reason");
        return;
    }
    const std::string saved = DataController::SaveText(record);
    GameData again;
    FUZZ_CHECK(DataController::ReadSaveText(saved, again, &error), "a saved record does not read back: " + error);
    FUZZ_CHECK(DataController::SaveText(again) == saved, "a saved record reads back different");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReadBack(bytes);
    // The same bytes taken as the record's plain JSON, so mutations of JSON reach the record reader.
    ReadBack(game::Utils::XOROperator(bytes, game::kSaveFileKey));
    return 0;
}
