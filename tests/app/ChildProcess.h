#pragma once
// Child processes for the app tests: spawn with an argv and an environment
// (no shell), wait with a guard time, find a program on PATH.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace apptest {

inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0)
            return (std::filesystem::path(dir) / name).string();
    for (const char* d : {"/usr/bin", "/usr/local/bin"})
        if (access((std::filesystem::path(d) / name).c_str(), X_OK) == 0)
            return (std::filesystem::path(d) / name).string();
    return "";
}

inline pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0].c_str(), actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// Exit status, or -1 when it had to be killed after the guard time.
inline int WaitFor(pid_t pid, std::chrono::seconds guard) {
    auto until = std::chrono::steady_clock::now() + guard;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The app binary beside the test binary (build/<dir>/app/toybox).
inline std::filesystem::path AppBinary() {
    return std::filesystem::canonical("/proc/self/exe").parent_path() / "app" / "toybox";
}

// This process's environment without the named variables ("NAME=" prefixes).
inline std::vector<std::string> EnvironmentWithout(std::initializer_list<const char*> drop) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        bool keep = true;
        for (const char* d : drop) keep = keep && kv.rfind(d, 0) != 0;
        if (keep) env.push_back(kv);
    }
    return env;
}

}  // namespace apptest
