#include "filters/run/cfilter_dialog.h"

#include <algorithm>

bool DialogBlockAdapter::loadParams(std::span<const uint8_t> block) {
    return dialog_.loadParams(block.data(), static_cast<int32_t>(block.size()));
}

void DialogBlockAdapter::saveParams(std::span<uint8_t> block) const {
    // Zero-filled first: padding a record leaves unwritten never carries stale bytes.
    std::fill(block.begin(), block.end(), uint8_t{0});
    dialog_.saveParams(block.data(), static_cast<int32_t>(block.size()));
}

void CFilterDialog::setUp(DialogDataList& store, bool restore, bool rememberOnClose) {
    if (restore) {
        DialogBlockAdapter block(*this);
        if (!store.loadDialogData(block, templateId)) store.storeDialogData(block, templateId);
    }
    ok = 0;
    remember = rememberOnClose ? 1 : 0;
}

void CFilterDialog::close(DialogDataList& store, int32_t x, int32_t y) {
    store.saveDialogPos(templateId, x, y);
    if (remember && ok) store.storeDialogData(DialogBlockAdapter(*this), templateId);
}
