/*
 * Holds the installed loader in one atomic pointer, so it can be set and fetched from different
 * threads.
 */
#include "filters/third/engines/filter_stereoview_pattern.h"

#include <atomic>

namespace {

std::atomic<StereoPatternLoader> stereoInstalledLoader{nullptr};

}  // namespace

void setStereoPatternLoader(StereoPatternLoader loader) {
    stereoInstalledLoader.store(loader);
}

StereoPatternLoader stereoPatternLoader() {
    return stereoInstalledLoader.load();
}
