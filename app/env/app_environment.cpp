#include "app/env/app_environment.h"

#include <atomic>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/color/matching/cmm_install.h"
#include "engine/display/display_settings.h"
#include "platform/host/display_dib_codec.h"

namespace {
std::atomic<bool> gMemoryWarningShown{false};
}

bool memoryWarningShown() {
    return gMemoryWarningShown.load();
}

void TXWGlobalEnv::allocateCushion() {
    for (auto& block : cushion_)
        if (!block) block = std::make_unique<uint8_t[]>(kCushionBlockSize);
}

size_t TXWGlobalEnv::cushionBlocksLeft() const {
    size_t n = 0;
    for (const auto& block : cushion_)
        if (block) ++n;
    return n;
}

void TXWGlobalEnv::warnMemory(int32_t level, int32_t given, int32_t total) {
    gMemoryWarningShown = true;
    for (auto& block : cushion_) {
        if (block) {
            block.reset();
            break;
        }
    }
    JQ::WGlobalEnv::warnMemory(level, given, total);
    gMemoryWarningShown = false;
}

int32_t TXWGlobalEnv::freeMemory(size_t) {
    return dropOldestUndoRecord && dropOldestUndoRecord() ? 1 : 0;
}

void initLibraryEnvironment(TXWGlobalEnv& environment) {
    JQ::registerColorMatchInstaller();
    // Without the display code's DIB conversions the system clipboard's pictures are never read
    // and copies never reach it.
    environment.setDibCodec(JQ::displayDibCodec());
    // The library takes its environment and allocates its reserve once per process; a later
    // start in the same process (as the tests make) reads the Env folder's tables again.
    static bool libraryStarted = false;
    if (!libraryStarted) {
        JQ::JQGlobal::init(&environment);
        libraryStarted = true;
    } else {
        JQ::installStartupColorMatchTables(JQ::jqGlobal.cmmFileName);
    }
    JQ::setDisplayColorMode(0);
}
