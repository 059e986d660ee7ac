#include "recorder/recorder_store.h"

#include <string>
#include <utility>

#include "engine/bitmap/runtime/jq_global.h"

namespace {

constexpr int kMaxAsideNames = 100;

}  // namespace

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
        if (!told_) {
            told_ = true;
            JQ::JQGlobal::showError(kDamagedMessage);
        }
    }
    if (!defaults_.empty() && !loadRecorderFile(defaults_, list)) list.clear();
}

bool RecorderStore::save(const MacroList& list) {
    if (damagedInPlace_ && !setDamagedAside()) return false;
    return saveRecorderFile(file_, list);
}

// Moves the damaged file to the first free "<name>.damaged", "<name>.damaged.1", ... so that an
// earlier damaged copy is kept too.
bool RecorderStore::setDamagedAside() {
    for (int n = 0; n < kMaxAsideNames; ++n) {
        std::filesystem::path aside = file_;
        aside += kDamagedSuffix;
        if (n > 0) aside += "." + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec) continue;
        std::filesystem::rename(file_, aside, ec);
        if (ec) return false;
        setAside_ = aside;
        damagedInPlace_ = false;
        return true;
    }
    return false;
}
