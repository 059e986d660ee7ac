/*
 * Swaps the owned handler in a caller's slot and answers a help hit-test.
 */
#include "platform/app_members/handler_slot.h"

#include "imgcore/core/imgio.h"

void HandlerSlot::reset(iIMGIO* handler) {
    if (slot_ == handler) return;
    delete slot_;
    slot_ = handler;
}

uint32_t layerViewHelpHitTest(uintptr_t, intptr_t) {
    return kLayerViewHelpContext;
}
