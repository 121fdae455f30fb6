// Every test process works in a temporary folder of its own, removed at the end: the data
// home points there and the data folder starts there, so a test that forgets its fixture
// (or resolves the default folder) can't reach the player's saves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/DataFolder.h"

namespace testsupport {

namespace {

class TemporaryDataHome : public ::testing::Environment {
public:
    void SetUp() override {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "toybox-tests-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        root_ = pattern;
        std::filesystem::create_directories(root_ / "data", ec);
        ::setenv("XDG_DATA_HOME", root_.c_str(), 1);
        engine::DataFolder::Set(root_ / "data");
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }

private:
    std::filesystem::path root_;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TemporaryDataHome);

}  // namespace

}  // namespace testsupport
