#pragma once
// Whole-file text I/O. Text is UTF-8 bytes; nothing is converted. No BOM is ever
// written, and a UTF-8 BOM at the start of a file is dropped on read.
//
// WriteAllTextAtomic never leaves a half-written file under the real name: it writes
// "<name>.tmp" in the same folder, fsyncs it, renames it over the target and fsyncs
// the folder. After a crash the old file is still whole (a partial .tmp may remain;
// the next write truncates it).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Files {
  public:
    // False if missing or unreadable (not logged: callers decide); `out` is untouched then.
    static bool ReadAllText(const std::filesystem::path& path, std::string& out);
    // Same, with the reason in `error` (e.g. "No such file or directory").
    static bool ReadAllText(const std::filesystem::path& path, std::string& out, std::string* error);
    // Creates missing parent folders. False on any failure (logged with Debug::LogError),
    // the old file left whole. A failed fsync of the folder after the rename is only a
    // warning: the new file is in place by then.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);
    static bool Exists(const std::filesystem::path& path);
    // The temp file WriteAllTextAtomic uses for `path`.
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);

    // Fault injection for tests. The next `remaining` writes fail (a negative count: every
    // write until ClearWriteFault). FailOpen: the temp file can't be created. StopAfterBytes:
    // a crash mid-write, the temp file keeps its first `bytes` bytes and no rename happens.
    struct WriteFault {
        enum class Kind { None, FailOpen, StopAfterBytes } kind = Kind::None;
        size_t bytes = 0;
        int remaining = 1;
    };
    static void InjectWriteFault(WriteFault fault);
    static void ClearWriteFault();
};

}  // namespace engine
