#pragma once
// The source manager on SANE's test backend for one test: the project's SANE configuration
// (test:0 only), the manager module beside the library and a fresh profile folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "imgcore/twain/twain_fixture.h"

class SaneSource : public ::testing::Test {
  protected:
    SaneSource()
        : m_profile(std::filesystem::temp_directory_path() /
                    ("twain_profile_" + std::to_string(::getpid()))),
          m_config("SANE_CONFIG_DIR", SANE_TEST_CONFIG),
          m_dir("IMGCORE_TWAIN_DIR", SANE_DSM_DIR),
          m_xdg("XDG_CONFIG_HOME", m_profile.c_str()),
          m_device("IMGCORE_TWAIN_DEVICE", nullptr),
          m_options("IMGCORE_TWAIN_SANE", "mode=Color,test-picture=Color pattern") {
        std::filesystem::remove_all(m_profile);
    }
    ~SaneSource() override { std::filesystem::remove_all(m_profile); }

    std::filesystem::path m_profile;
    ScopedEnv m_config, m_dir, m_xdg, m_device, m_options;
};
