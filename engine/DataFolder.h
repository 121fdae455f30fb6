#pragma once
// The folder that holds the player's files (preferences, save file).
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class DataFolder {
  public:
    // --data-dir if given, else $XDG_DATA_HOME/<app> (when set to an absolute path),
    // else ~/.local/share/<app>. The folder is created if missing (a failure is logged and
    // the path still returned). The result is absolute.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& cli,
                                         std::string_view appName);
    // The folder used by Get(); the app sets it once at start-up, tests per test.
    static void Set(const std::filesystem::path& folder);
    // Empty until Set() is called.
    static const std::filesystem::path& Get();
};

}  // namespace engine
