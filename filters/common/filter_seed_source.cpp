/*
 * Gives out seconds from the installed source, or from the system clock while the pointer is null;
 * the pointer is atomic, so threads may read it during an install.
 */
#include "filters/common/filter_seed_source.h"

#include <atomic>
#include <chrono>

namespace {

std::atomic<const FilterSeedSource*> installedFilterSeedSource{nullptr};

}  // namespace

int64_t filterTimeSeconds() {
    if (const FilterSeedSource* source = installedFilterSeedSource.load())
        return source->timeSeconds();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void setFilterSeedSource(const FilterSeedSource* source) {
    installedFilterSeedSource.store(source);
}
