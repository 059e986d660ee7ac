#include "app/env/damaged_env_files.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

constexpr const char* kDamagedSuffix = ".damaged";
constexpr int kMaxAsideNames = 100;

std::mutex& noticesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<DamagedEnvFile>& notices() {
    static std::vector<DamagedEnvFile> list;
    return list;
}

// Files noted as damaged but left under their own name; kept for the whole run (the notices
// list is emptied once told).
std::vector<std::filesystem::path>& inPlace() {
    static std::vector<std::filesystem::path> list;
    return list;
}

}  // namespace

std::filesystem::path keepDamagedFileAside(const std::filesystem::path& file) {
    // An earlier damaged copy is kept too: the first free name is taken.
    for (int n = 0; n < kMaxAsideNames; ++n) {
        std::filesystem::path aside = file;
        aside += kDamagedSuffix;
        if (n > 0) aside += "." + std::to_string(n);
        // A dangling link counts as taken too, and so does a name that cannot be checked: only
        // a name known to be free is renamed to.
        std::error_code ec;
        const auto taken = std::filesystem::symlink_status(aside, ec);
        if (taken.type() != std::filesystem::file_type::not_found) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) return {};
        return aside;
    }
    return {};
}

bool setDamagedEnvFileAside(const std::filesystem::path& file) {
    DamagedEnvFile damaged{file, keepDamagedFileAside(file)};
    const bool moved = !damaged.keptAs.empty();
    noteDamagedEnvFile(std::move(damaged));
    return moved;
}

void noteDamagedEnvFile(DamagedEnvFile damaged) {
    const std::lock_guard lock(noticesMutex());
    if (damaged.keptAs.empty()) {
        if (std::ranges::find(inPlace(), damaged.file) == inPlace().end())
            inPlace().push_back(damaged.file);
    } else {
        std::erase(inPlace(), damaged.file);
    }
    for (const DamagedEnvFile& known : notices())
        if (known.file == damaged.file && known.keptAs == damaged.keptAs) return;
    notices().push_back(std::move(damaged));
}

bool isDamagedEnvFileInPlace(const std::filesystem::path& file) {
    const std::lock_guard lock(noticesMutex());
    return std::ranges::find(inPlace(), file) != inPlace().end();
}

std::vector<DamagedEnvFile> takeDamagedEnvFiles() {
    const std::lock_guard lock(noticesMutex());
    return std::exchange(notices(), {});
}

std::string damagedEnvFilesMessage(std::span<const DamagedEnvFile> files) {
    std::string text =
        "次の設定ファイルが壊れているため読み込めませんでした。初期設定を使います。\n";
    for (const DamagedEnvFile& damaged : files) {
        text += "\n" + damaged.file.string() + "\n";
        text += damaged.keptAs.empty()
                    ? "  (移動できなかったため、そのまま残してあります)\n"
                    : "  → " + damaged.keptAs.string() + " として残してあります\n";
    }
    return text;
}
