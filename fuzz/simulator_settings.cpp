// The simulated SDKs' settings file: any bytes load, or are refused with a reason.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/Log.h"
#include "engine/sdk/SimulatorSettings.h"

using engine::sdk::SimulatorSettings;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetConsole(false);
    return 0;
}

// Loaded settings and warnings are not examined: the run looks for crashes and for refusals
// without a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = (fuzz::Folder() / "simulators.json").string();
    {
        // The block closes the stream, so the bytes are in the file before LoadFile opens it.
        // Truncating removes the rest of a longer earlier input.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SimulatorSettings settings;
    std::string error;
    std::vector<std::string> warnings;
    if (!SimulatorSettings::LoadFile(file, settings, error, &warnings))
        FUZZ_CHECK(!error.empty(), "a refused file gives no reason");
    return 0;
}
