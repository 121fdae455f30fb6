#pragma once
// Logging: Debug::Log / LogWarning / LogError with pluggable sinks.
// Values inside log texts are formatted by Text() (Format.h) so they read as
// the game expects: booleans "True"/"False", numbers in shortest round-trip form.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Log(std::string_view text) { Write(LogLevel::Info, text); }
    static void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    // Concatenating forms: Debug::Logf("count ", 2, " on ", true) -> "count 2 on True".
    template <class... A>
    static void Logf(const A&... a) { Log(Cat(a...)); }
    template <class... A>
    static void LogWarningf(const A&... a) { LogWarning(Cat(a...)); }
    template <class... A>
    static void LogErrorf(const A&... a) { LogError(Cat(a...)); }

    static void Write(LogLevel level, std::string_view text);

    // Sinks get every entry; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Console echo (stderr) is on by default; tests switch it off.
    static void SetConsole(bool on);
};

// Captures log entries for the lifetime of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;  // exact text of some entry
    bool ContainsSubstring(std::string_view part) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sink_ = -1;
};

}  // namespace engine
