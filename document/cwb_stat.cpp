/*
 * Filters tree events and forwards them to one listener that all documents share. The pointer is
 * not owned, so it has to be replaced or set to null before the listener is destroyed.
 */
#include "document/cwb_stat.h"

#include "engine/bitmap/node/fbitmap.h"

namespace {
LayerBookListener* gLayerBookListener = nullptr;
}

void setLayerBookListener(LayerBookListener* listener) {
    gLayerBookListener = listener;
}

bool layerBookListenerInstalled() {
    return gLayerBookListener != nullptr;
}

void CWBStat::event(int32_t code, JQ::FBitmap* source, void*, int32_t index, int32_t, int32_t) {
    if (!source || !gLayerBookListener) return;
    // Events whose source is a pixel layer stop here, so a layer's own size change is not taken
    // for the image's.
    if (source->kind() != JQ::kindRoot && source->kind() != JQ::kindGroup) return;
    switch (code) {
        case JQ::evSize:
            gLayerBookListener->imageSizeChanged();
            break;
        case JQ::evChildInserted:
            gLayerBookListener->childInserted(*source, index);
            break;
        // An append is told as changed rows without an index, unlike an insertion.
        case JQ::evChildAppended:
            gLayerBookListener->rowsChanged(*source);
            break;
        case JQ::evChildRemoving:
            gLayerBookListener->childRemoved(*source, index);
            break;
        default:
            break;
    }
}
