#include "recorder/recorder_store.h"

#include <string>
#include <utility>

#include "app/env/damaged_env_files.h"

RecorderStore::RecorderStore(std::filesystem::path file, std::filesystem::path defaults)
    : file_(std::move(file)), defaults_(std::move(defaults)) {}

void RecorderStore::load(MacroList& list) {
    list.clear();
    std::error_code ec;
    const bool present = std::filesystem::exists(file_, ec);
    if (present && loadRecorderFile(file_, list)) return;
    list.clear();  // a refused file keeps none of what was read before the damage
    if (present) {
        damagedInPlace_ = true;
        setDamagedAside();
        // The main window names the file and where it was kept once it shows.
        if (!told_) {
            told_ = true;
            noteDamagedEnvFile({file_, setAside_});
        }
    }
    if (!defaults_.empty() && !loadRecorderFile(defaults_, list)) list.clear();
}

bool RecorderStore::save(const MacroList& list) {
    if (damagedInPlace_ && !setDamagedAside()) return false;
    return saveRecorderFile(file_, list);
}

bool RecorderStore::setDamagedAside() {
    const std::filesystem::path aside = keepDamagedFileAside(file_);
    if (aside.empty()) return false;
    setAside_ = aside;
    damagedInPlace_ = false;
    return true;
}
