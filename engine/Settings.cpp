/*
 * Keeps one JSON object for the whole process and answers dotted-path lookups in it. A load
 * empties the store first and installs the new root only after it has parsed and proved to be an
 * object. The getters share one lookup and, when a value is absent or of the wrong kind, log that
 * once and return a fallback.
 */
#include "engine/Settings.h"

#include <functional>
#include <set>
#include <string>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

namespace {

Json& Root() {
    static Json root = Json::object();
    return root;
}

// Takes one part per turn: "max.sdkKey" finds "max" in the root, then "sdkKey" inside it. Gives
// null when a part is missing or when the path goes on below something that isn't an object, such
// as a list. The pointer leads into the shared root, so it must not be kept across a load or
// Clear.
const Json* Find(std::string_view dottedKey) {
    const Json* node = &Root();
    while (true) {
        auto dot = dottedKey.find('.');
        std::string_view part = dottedKey.substr(0, dot);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        dottedKey.remove_prefix(dot + 1);
    }
}

// Keys already reported since the last load: a key read every frame is reported once.
std::set<std::string, std::less<>>& Reported() {
    static std::set<std::string, std::less<>> keys;
    return keys;
}

// True only the first time, as emplace reports whether the entry was new. The kind of trouble is
// part of the entry, so "missing a.b" and "string a.b" are reported separately.
bool FirstReport(std::string_view what, std::string_view dottedKey) {
    return Reported().emplace(Cat(what, " ", dottedKey)).second;
}

}  // namespace

bool Settings::Load(const std::filesystem::path& path) {
    std::string text, error;
    if (!Files::ReadAllText(path, text, &error)) {
        Clear();
        Debug::LogError(Cat("Settings: cannot read ", path.string(), " (", error, ")"));
        return false;
    }
    return LoadText(text, path.string());
}

bool Settings::LoadText(std::string_view text, std::string_view source) {
    Clear();
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Only the position: the parser's own message quotes the text it read.
        Debug::LogError(Cat("Settings: ", source, " is not valid JSON (at byte ", e.byte, ")"));
        return false;
    } catch (const std::exception&) {
        Debug::LogError(Cat("Settings: ", source, " is not valid JSON"));
        return false;
    }
    if (!root.is_object()) {
        Debug::LogError(Cat("Settings: ", source, " is not a JSON object"));
        return false;
    }
    // Installed last, so each failed return above leaves the empty object that Clear made.
    Root() = std::move(root);
    return true;
}

void Settings::Clear() {
    Root() = Json::object();
    // Forgetting the reports lets a key that is still missing after a reload be logged again.
    Reported().clear();
}

bool Settings::Has(std::string_view dottedKey) {
    return Find(dottedKey) != nullptr;
}

std::string Settings::GetString(std::string_view dottedKey, std::string_view def) {
    const Json* v = Find(dottedKey);
    if (!v) {
        if (FirstReport("missing", dottedKey)) Debug::LogWarning(Cat("Settings: missing \"", dottedKey, "\""));
        return std::string(def);
    }
    if (!v->is_string()) {
        if (FirstReport("string", dottedKey)) Debug::LogError(Cat("Settings: \"", dottedKey, "\" is not a string"));
        return std::string(def);
    }
    return v->get<std::string>();
}

std::vector<std::string> Settings::GetStringList(std::string_view dottedKey) {
    const Json* v = Find(dottedKey);
    if (!v) {
        if (FirstReport("missing", dottedKey)) Debug::LogWarning(Cat("Settings: missing \"", dottedKey, "\""));
        return {};
    }
    std::vector<std::string> list;
    if (!FromJson(*v, list)) {
        if (FirstReport("list", dottedKey)) Debug::LogError(Cat("Settings: \"", dottedKey, "\" is not a list of strings"));
        return {};
    }
    return list;
}

}  // namespace engine
