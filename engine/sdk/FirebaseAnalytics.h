/*
 * Defines the event record that passes from game code to the simulator: a name and an ordered list
 * of parameters, each holding exactly one of three value types. The game calls FirebaseAnalytics,
 * whose overloads cover the one-parameter case without building a list.
 */
#pragma once
// Analytics events with named string, integer and double parameters.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::sdk {

struct Parameter {
    Parameter(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
    Parameter(std::string name, const char* value) : Name(std::move(name)), Value(std::string(value)) {}
    Parameter(std::string name, double value) : Name(std::move(name)), Value(value) {}
    Parameter(std::string name, std::int64_t value) : Name(std::move(name)), Value(value) {}
    // Without this constructor an int argument would be ambiguous, as it converts equally well to
    // double and std::int64_t.
    Parameter(std::string name, int value) : Name(std::move(name)), Value(std::int64_t{value}) {}

    std::string Name;
    std::variant<std::string, double, std::int64_t> Value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<Parameter> parameters;
    std::string ToString() const;  // "name(key=value, ...)"; doubles in shortest form
};

class FirebaseAnalytics {
  public:
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameterName, const char* value);
    static void LogEvent(const std::string& name, const std::string& parameterName, double value);
    // There is no int overload here, so a plain int must be cast to std::int64_t or passed in a
    // Parameter list.
    static void LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    static void LogEvent(const std::string& name, std::vector<Parameter> parameters);
};

}  // namespace engine::sdk
