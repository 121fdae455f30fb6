/*
 * Holds typed key-value pairs in one static map and mirrors them to a JSON file once Open has
 * named one. Setters and deletes touch only the map and raise a dirty flag; Save turns the whole
 * map into text and replaces the file, and FlushIfDirty reaches the disk through it. Open parses
 * into a separate map and adopts it only when every entry is accepted, so a damaged file never
 * half-fills the store.
 */
#include "engine/PlayerPrefs.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

namespace {

// File layout: {"ints":{"k":1},"floats":{"k":0.5},"strings":{"k":"v"}}, keys sorted.
// Plain (map-backed) json: thousands of keys stay cheap to look up.
using FileJson = nlohmann::json;
using Value = std::variant<int, float, std::string>;

// A default Store is the closed state: no file and nothing dirty. Assigning Store{} therefore
// resets everything, writeCount included.
struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::optional<std::filesystem::path> file;
    bool dirty = false;
    bool lastWriteFailed = false;  // no retry from FlushIfDirty until the next change
    int writeCount = 0;
};

Store& S() {
    static Store s;
    return s;
}

// Types are compared first, so int 1 and float 1 count as different and the new type gets written.
// Past that check std::get<float>(b) can't throw.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so NaN equals NaN and 0 differs from -0.
    if (auto* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void Set(const std::string& key, Value v) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (SameValue(it->second, v)) return;
        it->second = std::move(v);
    } else {
        s.values.emplace(key, std::move(v));
    }
    s.dirty = true;
    // A real change re-arms FlushIfDirty after a failed write.
    s.lastWriteFailed = false;
}

// JSON has no NaN or infinity, and nlohmann would dump them as null. FloatFromFile refuses null,
// and one refused entry makes Parse reject the whole file, hence the strings.
FileJson FloatToFile(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return FloatToJsonDouble(v);
}

std::optional<float> FloatFromFile(const FileJson& j) {
    if (j.is_number()) {
        double d = j.get<double>();
        // Casting a double beyond float's range is undefined behaviour, so the range is tested
        // before the cast.
        if (!FitsFloat(d)) return std::nullopt;
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const auto& t = j.get_ref<const std::string&>();
        if (t == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (t == "Infinity") return std::numeric_limits<float>::infinity();
        if (t == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

// The unsigned test must come first, because is_number_integer is true for unsigned values too:
// 18446744073709551615 read as int64_t would become -1 and pass. 2147483648 is refused rather than
// wrapped, and so is 1.0, which parses as a float.
bool FitsInt(const FileJson& j) {
    if (j.is_number_unsigned()) return std::in_range<int>(j.get<uint64_t>());
    if (j.is_number_integer()) return std::in_range<int>(j.get<int64_t>());
    return false;
}

std::string Serialise(const Store& s) {
    // Created as objects so that an empty section is still written as {}; Parse requires all
    // three.
    FileJson ints = FileJson::object(), floats = FileJson::object(), strings = FileJson::object();
    for (const auto& [key, v] : s.values) {
        if (auto* i = std::get_if<int>(&v))
            ints[key] = *i;
        else if (auto* f = std::get_if<float>(&v))
            floats[key] = FloatToFile(*f);
        else
            strings[key] = std::get<std::string>(v);
    }
    FileJson root = FileJson::object();
    root["ints"] = std::move(ints);
    root["floats"] = std::move(floats);
    root["strings"] = std::move(strings);
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default one would throw out of Save.
    return root.dump(-1, ' ', false, FileJson::error_handler_t::replace);
}

// False with a reason when the text isn't a store this code wrote.
bool Parse(const std::string& text, std::map<std::string, Value, std::less<>>& out, std::string& reason) {
    FileJson root = FileJson::parse(text, nullptr, false);
    // The comma operator stores the reason, then returns false.
    if (root.is_discarded()) return reason = "not JSON", false;
    if (!root.is_object()) return reason = "not an object", false;
    // This code writes all three sections and nothing else; anything else is damage (one
    // flipped byte in a name would otherwise drop that section's keys without a word).
    for (const char* section : {"ints", "floats", "strings"})
        if (!root.contains(section)) return reason = Cat("no ", section, " section"), false;
    for (const auto& [section, entries] : root.items()) {
        if (section != "ints" && section != "floats" && section != "strings")
            return reason = Cat("unknown section \"", section, "\""), false;
        if (!entries.is_object()) return reason = section + " is not an object", false;
        // Sections arrive sorted (floats, ints, strings), so a key found in two keeps the later
        // one's value. Serialise can't produce that, as the map holds one value per key.
        for (const auto& [key, j] : entries.items()) {
            if (section == "ints") {
                if (!FitsInt(j)) return reason = "bad int for \"" + key + "\"", false;
                out[key] = j.get<int>();
            } else if (section == "floats") {
                auto f = FloatFromFile(j);
                if (!f) return reason = "bad float for \"" + key + "\"", false;
                out[key] = *f;
            } else {
                if (!j.is_string()) return reason = "bad string for \"" + key + "\"", false;
                out[key] = j.get<std::string>();
            }
        }
    }
    return true;
}

void KeepAside(const std::filesystem::path& file) {
    std::filesystem::path bad = file;
    // Appends to the name itself, giving prefs.json.bad; the rename replaces an earlier .bad file.
    bad += ".bad";
    std::error_code ec;
    std::filesystem::rename(file, bad, ec);
    if (ec) Debug::LogError(Cat("PlayerPrefs: cannot move ", file.string(), " aside (", ec.message(), ")"));
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& file) {
    // Pending changes go to the old file before s.file is replaced. Values held in memory only are
    // dropped unsaved by the reset below.
    if (S().file) Close();
    Store& s = S();
    s = Store{};
    // Set before the early returns, so a store that starts empty still writes to this path on its
    // next change.
    s.file = file;
    if (!Files::Exists(file)) return;

    std::string text, error;
    if (!Files::ReadAllText(file, text, &error)) {
        Debug::LogError(Cat("PlayerPrefs: cannot read ", file.string(), " (", error, "), starting empty"));
        KeepAside(file);
        return;
    }
    std::map<std::string, Value, std::less<>> values;
    std::string reason;
    if (!Parse(text, values, reason)) {
        Debug::LogError(Cat("PlayerPrefs: ", file.string(), " is corrupt (", reason,
                            "), kept aside as .bad, starting empty"));
        KeepAside(file);
        return;
    }
    s.values = std::move(values);
}

// The store is reset whether or not the write succeeded.
void PlayerPrefs::Close() {
    Save();
    S() = Store{};
}

void PlayerPrefs::SetInt(const std::string& key, int v) {
    Set(key, v);
}
void PlayerPrefs::SetFloat(const std::string& key, float v) {
    Set(key, v);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
    Set(key, v);
}

// No conversion between types: after SetFloat("k", 2), GetInt("k", 7) returns 7, though
// HasKey("k") is true.
int PlayerPrefs::GetInt(const std::string& key, int def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    return S().values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    // Deleting an absent key is no change and causes no write.
    if (s.values.erase(key) == 0) return;
    s.dirty = true;
    s.lastWriteFailed = false;
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    if (s.values.empty()) return;
    s.values.clear();
    s.dirty = true;
    s.lastWriteFailed = false;
}

void PlayerPrefs::Save() {
    Store& s = S();
    if (!s.dirty) return;
    if (!s.file) {
        s.dirty = false;  // memory only: nothing to write
        return;
    }
    // Counted before the attempt, so failed writes are included.
    ++s.writeCount;
    if (Files::WriteAllTextAtomic(*s.file, Serialise(s))) {
        s.dirty = false;
        s.lastWriteFailed = false;
    } else {
        // dirty stays set, so a direct Save tries again, while FlushIfDirty skips until a change
        // clears lastWriteFailed.
        s.lastWriteFailed = true;
    }
}

void PlayerPrefs::FlushIfDirty() {
    if (S().lastWriteFailed) return;
    Save();
}

bool PlayerPrefs::IsDirty() {
    return S().dirty;
}

int PlayerPrefs::WriteCount() {
    return S().writeCount;
}

}  // namespace engine
