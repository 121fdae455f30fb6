/*
 * Hands each platform request to ApplicationSimulator and stores nothing. Identifier and Version
 * read the settings on every call, so a later Configure changes their answers.
 */
#include "engine/sdk/Application.h"

#include "engine/sdk/ApplicationSimulator.h"

namespace engine::sdk {

NetworkReachability Application::InternetReachability() {
    return ApplicationSimulator::Reachability();
}
void Application::OpenURL(const std::string& url) {
    ApplicationSimulator::OpenURL(url);
}
std::string Application::Identifier() {
    return ApplicationSimulator::Settings().identifier;
}
std::string Application::Version() {
    return ApplicationSimulator::Settings().version;
}
void Application::Quit() {
    ApplicationSimulator::Quit();
}

}  // namespace engine::sdk
