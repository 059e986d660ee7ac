#include "app/dialog_params/show_glid_dlg_params.h"

#include "app/native/block_fields.h"

bool CShowGlidDlgParams::valid() const {
    const auto step = [](int32_t s) { return s >= kMinStep && s <= kMaxStep; };
    const auto flag = [](int32_t f) { return f == 0 || f == 1; };
    return step(stepX) && step(stepY) && flag(shown) && flag(snap);
}

bool CShowGlidDlgParams::loadParams(std::span<const uint8_t> block) {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    CShowGlidDlgParams read;
    read.stepX = loadBlockInt(block, 0);
    read.stepY = loadBlockInt(block, 4);
    read.shown = loadBlockInt(block, 8);
    read.snap = loadBlockInt(block, 12);
    if (!read.valid()) return false;
    stepX = read.stepX;
    stepY = read.stepY;
    shown = read.shown;
    snap = read.snap;
    return true;
}

bool CShowGlidDlgParams::saveParams(std::span<uint8_t> block) const {
    if (block.size() != static_cast<size_t>(kSize)) return false;
    storeBlockInt(block, 0, stepX);
    storeBlockInt(block, 4, stepY);
    storeBlockInt(block, 8, shown);
    storeBlockInt(block, 12, snap);
    return true;
}
