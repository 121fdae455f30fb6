/*
 * Formats values for log text and sends each log entry to stderr and to the registered sinks. One
 * mutex-guarded state holds the sinks and the console switch; Write copies both under the lock and
 * does its output after releasing it. LogCapture is itself a sink, registered for as long as the
 * object lives.
 */
#include "engine/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    // Keyed by id, and ids only grow, so sinks are called in the order they were added.
    std::map<int, Debug::Sink> sinks;
    int next = 1;
    bool console = true;
};
LogState& State() {
    // Built on first use, so logging also works from constructors of other static objects.
    static LogState s;
    return s;
}

template <class F>
std::string ShortestText(F v) {
    // Handled by hand because to_chars would write "nan" and "inf" instead.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

std::string Text(bool v) { return v ? "True" : "False"; }
std::string Text(double v) { return ShortestText(v); }
std::string Text(float v) { return ShortestText(v); }

void Debug::Write(LogLevel level, std::string_view text) {
    LogEntry e{level, std::string(text)};
    // Calling the copies outside the lock lets a sink log, or add and remove sinks, without
    // deadlocking on the mutex.
    std::vector<Sink> sinks;
    bool console;
    {
        std::lock_guard lock(State().mutex);
        for (auto& [id, s] : State().sinks) sinks.push_back(s);
        console = State().console;
    }
    if (console) {
        const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
        std::fprintf(stderr, "%s%s\n", tag, e.text.c_str());
    }
    for (auto& s : sinks) s(e);
}

int Debug::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().next++;
    State().sinks[id] = std::move(sink);
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}

void Debug::SetConsole(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay at one address; that is why copying is
    // deleted.
    sink_ = Debug::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view part) const {
    for (auto& e : entries_)
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& e : entries_) n += e.text == text;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

}  // namespace engine
