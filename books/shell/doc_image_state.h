#pragma once
// The application's state of one document as the books see it: its undo ring, resolution and
// quick-mask switch, and the calls into the document and its view. The shell derives the real one;
// tests derive fakes.

#include <cstdint>

#include "books/undo/undo_ring.h"

namespace JQ {
class FBitmap;
}
class BookView;

class DocImageState {
  public:
    DocImageState() = default;
    DocImageState(const DocImageState&) = delete;
    DocImageState& operator=(const DocImageState&) = delete;
    virtual ~DocImageState() = default;

    UndoRing undo;
    int32_t resolution = 72;  // dpi
    uint8_t quickMask = 0;
    JQ::FBitmap* quickMaskBitmap = nullptr;  // not owned

    // Whether a document (not a bare image state) stands behind this state.
    virtual bool hasDocument() const { return false; }
    // A change that leaves no step on the undo ring (a shown flag, a name): the document stays
    // modified until it is saved. Steps on the ring mark it by themselves.
    virtual void setModifiedFlag() {}
    // The document's first view, or null.
    virtual BookView* view() { return nullptr; }
    // Every view of the document.
    virtual void forEachView(void (*visit)(BookView&, const void*), const void* context) {
        if (BookView* first = view()) visit(*first, context);
    }
    // Makes the document the active one.
    virtual void activate() {}
    // Selects the document's current target again (after the quick mask changed).
    virtual void reselectTarget() {}
    // Installs the tree, depth code (1: 8 bits, 2: 16 bits) and CMYK flag as the document's image
    // and answers the tree replaced, with the depth code and CMYK flag the document had.
    virtual JQ::FBitmap* switchRoot(JQ::FBitmap* tree, int32_t& /*depthCode*/, bool& /*cmyk*/) {
        return tree;
    }
    // Keeps an empty copy of the bitmap for the engine, or none for null.
    virtual void keepEmptyCopy(JQ::FBitmap* /*bitmap*/) {}
};
