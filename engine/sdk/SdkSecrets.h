#pragma once
// Ad unit ids, keys, tokens and test-device ids never reach a log. The
// simulators register every such value the game hands them; any SDK text that
// is printed goes through Redact first.
#include <string>
#include <string_view>

namespace engine::sdk {

class SdkSecrets {
  public:
    static void Add(std::string_view value);           // empty values are ignored
    static std::string Redact(std::string_view text);  // each secret -> "***"
    static void Clear();
};

}  // namespace engine::sdk
