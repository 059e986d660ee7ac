#pragma once
// Listener of bitmap events. A node delivers each event to its own listeners and then to those
// of every ancestor up to the root, as (code, source node, argument, index, extra1, extra2).
// A listener holding a node lets go of it on event 1 (destroyed) or 4102 (taken out of its
// parent) from that node; it may unregister itself from inside event().

#include <cstdint>

namespace JQ {

class FBitmap;

// Event codes (source is the node named in parentheses).
enum BitmapEvent : int32_t {
    evDestroyed = 1,        // the node is going away
    evVisible = 2,          // visibility changed
    evEditable = 3,         // lock changed
    evComposeMode = 5,      // compose mode changed
    evOpacity = 6,          // opacity changed
    evName = 9,             // name changed
    evViewAdded = 10,       // argument: the view
    evViewRemoved = 11,     // argument: the view
    evSize = 12,            // size changed
    evChildInserted = 14,   // (parent) argument: child, index as requested
    evChildAppended = 17,   // (parent) argument: child, its index
    evChildRemoving = 18,   // (parent) argument: child, its index; still in place
    evChildRemoved = 19,    // (parent) argument: child, its former index
    evPlaneReplaced = 20,   // (owner) argument: new plane, its index
    evPlanesChanged = 21,   // (owner) the set of planes changed
    evMaskReplaced = 23,    // argument: the new mask or null
    evOpequeReplaced = 24,  // argument: the new opacity plane or null
    evInserted = 4098,      // (child) inserted into a parent
    evAppended = 4101,      // (child) appended to a parent
    evTakenOut = 4102,      // (child) taken out of its parent
};

class FBStat {
  public:
    virtual ~FBStat() = default;
    // The node this listener is registered on is being destroyed.
    virtual void detached() {}
    virtual void event(int32_t code, FBitmap* source, void* argument, int32_t index, int32_t extra1,
                       int32_t extra2) = 0;
};

}  // namespace JQ
