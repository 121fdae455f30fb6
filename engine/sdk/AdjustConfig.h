/*
 * Holds the attribution SDK's start-up choices. Token, environment and the suppress permission are
 * set once by the constructor, while log level and log delegate can be changed by setters until
 * the config is handed over. The values are only stored here; nothing in the class acts on them.
 */
#pragma once
// Start-up settings of the attribution SDK.
#include <functional>
#include <string>

namespace engine::sdk {

enum class AdjustEnvironment { Sandbox, Production };
enum class AdjustLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

std::string Text(AdjustEnvironment environment);
std::string Text(AdjustLogLevel level);

class AdjustConfig {
  public:
    AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel = false)
        : appToken_(std::move(appToken)),
          environment_(environment),
          allowSuppressLogLevel_(allowSuppressLogLevel) {}

    void SetLogDelegate(std::function<void(const std::string&)> logDelegate) {
        logDelegate_ = std::move(logDelegate);
    }
    void SetLogLevel(AdjustLogLevel level) { logLevel_ = level; }

    const std::string& AppToken() const { return appToken_; }
    AdjustEnvironment Environment() const { return environment_; }
    bool AllowSuppressLogLevel() const { return allowSuppressLogLevel_; }
    AdjustLogLevel LogLevel() const { return logLevel_; }
    // Empty unless SetLogDelegate was called, so test it first: calling an empty std::function
    // throws std::bad_function_call.
    const std::function<void(const std::string&)>& LogDelegate() const { return logDelegate_; }

  private:
    std::string appToken_;
    AdjustEnvironment environment_;
    bool allowSuppressLogLevel_;
    // Applies when SetLogLevel is not called.
    AdjustLogLevel logLevel_ = AdjustLogLevel::Info;
    std::function<void(const std::string&)> logDelegate_;
};

}  // namespace engine::sdk
