#pragma once
// The resource registry: prefabs by path (builder functions that make a fresh
// tree), named text records and typed assets (sprite lists and the like).
// Ids are looked up here only, never turned into file paths.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Resources {
public:
    using PrefabBuilder = std::function<GameObject*()>;

    static void RegisterPrefab(const std::string& path, PrefabBuilder builder);
    static bool HasPrefab(const std::string& path);
    static const PrefabBuilder* FindPrefab(const std::string& path);
    static std::vector<std::string> PrefabPaths(const std::string& folder = "");

    static void AddText(const std::string& name, std::string text);
    static std::optional<std::string> LoadText(const std::string& name);

    template <class T>
    static void Add(const std::string& path, std::shared_ptr<T> asset) {
        Assets()[path] = std::any(std::move(asset));
    }
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        auto it = Assets().find(path);
        if (it == Assets().end()) return nullptr;
        if (auto* p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
    }
    // Every asset of type T whose path is folder + "/" + name, in name order.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> out;
        std::string prefix = folder + "/";
        for (auto& [k, v] : Assets())
            if (k.rfind(prefix, 0) == 0)
                if (auto* p = std::any_cast<std::shared_ptr<T>>(&v)) out.push_back(*p);
        return out;
    }
    static void ClearAssets();  // typed assets and texts (tests)

private:
    static std::map<std::string, std::any>& Assets();
};

}  // namespace engine
