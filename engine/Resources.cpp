/*
 * Keeps prefab builders, texts and typed assets in three process-wide maps. Each is a
 * function-local static made on first use, so static initialisers elsewhere can register into them
 * before main.
 */
#include "engine/Resources.h"

namespace engine {

namespace {
std::map<std::string, Resources::PrefabBuilder>& Prefabs() {
    static std::map<std::string, Resources::PrefabBuilder> m;
    return m;
}
std::map<std::string, std::string>& Texts() {
    static std::map<std::string, std::string> m;
    return m;
}
}  // namespace

std::map<std::string, std::any>& Resources::Assets() {
    static std::map<std::string, std::any> m;
    return m;
}

void Resources::RegisterPrefab(const std::string& path, PrefabBuilder builder) { Prefabs()[path] = std::move(builder); }
bool Resources::HasPrefab(const std::string& path) { return Prefabs().count(path) > 0; }
// The pointer aims into the map, whose nodes stay put as others are added; registering the path
// again replaces the builder behind it.
const Resources::PrefabBuilder* Resources::FindPrefab(const std::string& path) {
    auto it = Prefabs().find(path);
    return it == Prefabs().end() ? nullptr : &it->second;
}
std::vector<std::string> Resources::PrefabPaths(const std::string& folder) {
    std::vector<std::string> out;
    // The added slash keeps folder "UI" from matching "UIExtra/A"; paths come out sorted.
    for (auto& [k, v] : Prefabs())
        if (folder.empty() || k.rfind(folder + "/", 0) == 0) out.push_back(k);
    return out;
}

void Resources::AddText(const std::string& name, std::string text) { Texts()[name] = std::move(text); }
std::optional<std::string> Resources::LoadText(const std::string& name) {
    auto it = Texts().find(name);
    if (it == Texts().end()) return std::nullopt;
    return it->second;
}

void Resources::ClearAssets() {
    Assets().clear();
    Texts().clear();
}

}  // namespace engine
