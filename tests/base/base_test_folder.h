#pragma once
// A fresh folder for each test of the file helpers, named after the test, gone at its end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class BaseTestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lumicraft_base_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};
