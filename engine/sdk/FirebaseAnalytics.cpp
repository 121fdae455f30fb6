/*
 * Turns each LogEvent overload into one AnalyticsEvent with zero, one or many parameters and hands
 * it to FirebaseSimulator, so no event is stored here. ToString gives an event's text form, with
 * the parameters in the order they were given.
 */
#include "engine/sdk/FirebaseAnalytics.h"

#include "engine/Format.h"
#include "engine/sdk/FirebaseSimulator.h"

namespace engine::sdk {

std::string AnalyticsEvent::ToString() const {
    std::string out = name + "(";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) out += ", ";
        out += parameters[i].Name + "=";
        // std::visit picks the Text overload for the type held; an event "start" with level 3 and
        // mode "easy" gives "start(level=3, mode=easy)".
        std::visit([&](const auto& v) { out += engine::Text(v); }, parameters[i].Value);
    }
    return out + ")";
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    FirebaseSimulator::LogEvent({name, {}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& value) {
    FirebaseSimulator::LogEvent({name, {Parameter(parameterName, value)}});
}

// The value must not be null, because the Parameter constructor builds a std::string from it.
void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 const char* value) {
    FirebaseSimulator::LogEvent({name, {Parameter(parameterName, value)}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
    FirebaseSimulator::LogEvent({name, {Parameter(parameterName, value)}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                 std::int64_t value) {
    FirebaseSimulator::LogEvent({name, {Parameter(parameterName, value)}});
}

void FirebaseAnalytics::LogEvent(const std::string& name, std::vector<Parameter> parameters) {
    FirebaseSimulator::LogEvent({name, std::move(parameters)});
}

}  // namespace engine::sdk
