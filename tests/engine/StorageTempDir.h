/*
 * Gives a test its own folder, with the process id in the name so that two runs at once don't
 * share it. SetUp also turns console logging off. TearDown clears any write fault and closes
 * PlayerPrefs before it deletes the folder.
 */
#pragma once
// A fresh folder per test, removed afterwards; resets the stores the tests touch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir =
            std::filesystem::temp_directory_path() / (std::string("toybox-") + info->test_suite_name() + "-" +
                                                      info->name() + "-" + std::to_string(::getpid()));
        // A run that died before TearDown can leave a folder of the same name, so old contents go
        // first.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::Files::ClearWriteFault();
        engine::PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    std::string Read(const std::filesystem::path& p) {
        std::string s;
        EXPECT_TRUE(engine::Files::ReadAllText(p, s)) << p;
        return s;
    }

    std::filesystem::path dir;
};
