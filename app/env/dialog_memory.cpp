/*
 * Lets a dialog with pointer-and-size block calls talk to the span-based store through a temporary
 * adapter. resetFlags must run at each set-up, since an ok left from an earlier use would let
 * storeOnClose keep the block.
 */
#include "app/env/dialog_memory.h"

bool DialogBlockAdapter::loadParams(std::span<const uint8_t> block) {
    return dialog_.loadParams(block.data(), static_cast<int32_t>(block.size()));
}

bool DialogBlockAdapter::saveParams(std::span<uint8_t> block) const {
    return dialog_.saveParams(block.data(), static_cast<int32_t>(block.size()));
}

bool DialogMemory::loadDialogData(const DialogDataList& store) {
    DialogBlockAdapter block(*this);
    return store.loadDialogData(block, templateId);
}

void DialogMemory::storeDialogData(DialogDataList& store) {
    store.storeDialogData(DialogBlockAdapter(*this), templateId);
}

void DialogMemory::resetFlags(bool rememberOnClose) {
    ok = 0;
    remember = rememberOnClose ? 1 : 0;
}

void DialogMemory::storeOnClose(DialogDataList& store, int32_t x, int32_t y) {
    // For a new id this creates the entry, with an empty block.
    store.saveDialogPos(templateId, x, y);
    if (remember && ok) storeDialogData(store);
}
