#pragma once
// Private folders per test: the Env folder, the settings folder and the runtime folder (where
// the instance lock and socket live) all point at a fresh temporary folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace appuitest {

// Runs the event loop until the condition holds or the time is up; answers the condition.
inline bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes = "x") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The whole file's bytes (empty when it cannot be read).
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrivateFoldersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Short: the runtime folder must leave room for a socket address.
        static int serial = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("uiapp_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(folder);
        for (const char* sub : {"env", "config", "runtime", "files"})
            std::filesystem::create_directories(folder / sub);
        ::chmod((folder / "runtime").c_str(), 0700);
        ::setenv("LUMICRAFT_ENV", (folder / "env").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        // QSettings reads the settings folder once per process.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QString::fromStdString((folder / "config").string()));
        ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
        // No scanner unless a test scripts one.
        ::setenv("IMGCORE_TWAIN_DIR", (folder / "no-scanner").c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path runtime() const { return folder / "runtime"; }
    std::filesystem::path files() const { return folder / "files"; }

    std::filesystem::path folder;
};

}  // namespace appuitest
