#pragma once
// Key-value store of the player's preferences: ints, floats and strings (booleans are
// ints 1/0 by convention). One key holds one value; setting it with another type
// replaces it, and a Get of another type returns the default.
//
// Durability: the store is written whole and atomically (Files::WriteAllTextAtomic) by
// FlushIfDirty at the end of every frame that changed it, and by Save() on pause and
// quit, so a rewarded unlock survives a crash and a reset of thousands of keys costs one
// write. Setting a key to the value it already has is no change.
// Without Open() the store lives in memory only (unit tests of other code use that).
// Main thread only.
#include <filesystem>
#include <string>

namespace engine {

class PlayerPrefs {
  public:
    static constexpr const char* kFileName = "prefs.json";  // in the data folder

    // Loads the store from `file` (replacing whatever was in memory). A missing file starts
    // empty; a corrupt or unreadable one is logged, kept aside as "<file>.bad" and the
    // store starts empty. An open store is closed (flushed) first.
    static void Open(const std::filesystem::path& file);
    // Flushes, then forgets the store and its file (tests).
    static void Close();

    static void SetInt(const std::string& key, int v);
    static int GetInt(const std::string& key, int def = 0);
    static void SetFloat(const std::string& key, float v);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetString(const std::string& key, const std::string& v);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes now if anything changed. Also retries a write that failed.
    static void Save();
    // End of frame: writes if anything changed. After a failed write it waits for the next
    // change or Save() rather than retrying (and logging) every frame.
    static void FlushIfDirty();
    static bool IsDirty();
    // File writes attempted since Open().
    static int WriteCount();
};

}  // namespace engine
