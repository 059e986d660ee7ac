#pragma once
// The document's tree listener: structure changes of the root or a group reach the active view
// and the layer book.

#include <cstdint>

#include "engine/bitmap/node/fb_stat.h"

class ZudDocImageState;

// What the listener passes on (the layer book and view implement it).
class LayerBookListener {
  public:
    virtual ~LayerBookListener() = default;
    virtual void imageSizeChanged() {}
    virtual void childInserted(JQ::FBitmap& /*container*/, int32_t /*index*/) {}
    virtual void rowsChanged(JQ::FBitmap& /*container*/) {}
    virtual void childRemoved(JQ::FBitmap& /*container*/, int32_t /*index*/) {}
};
// Null (the default): nothing is told.
void setLayerBookListener(LayerBookListener* listener);
bool layerBookListenerInstalled();

class CWBStat : public JQ::FBStat {
  public:
    // Reacts to events 12 (size), 14 (inserted), 17 (children changed) and 18 (removed) from a
    // root or a group; any other source or code is ignored.
    void event(int32_t code, JQ::FBitmap* source, void* argument, int32_t index, int32_t extra1,
               int32_t extra2) override;
};
