#pragma once
// Whether a document differs from the file it last saved or opened: the state its undo ring is at
// against the one it was at then, and any change since that left no step on the ring.

#include <cstdint>

#include "books/undo/undo_ring.h"

class SaveMark {
  public:
    // The document now matches its file.
    void saved(const UndoRing& ring) {
        savedAt_ = ring.position();
        changedOutsideHistory_ = false;
    }
    // A change no undo step records: only the next save makes the document unchanged again.
    void changedOutsideHistory() {
        changedOutsideHistory_ = true;
        ++outsideChanges_;
    }
    // Changes outside the ring so far: with the ring's position, it tells whether the document
    // may have changed since an answer about its content was found.
    uint64_t outsideChanges() const { return outsideChanges_; }
    bool modified(const UndoRing& ring) const {
        return changedOutsideHistory_ || ring.position() != savedAt_;
    }

  private:
    uint64_t savedAt_ = 0;
    bool changedOutsideHistory_ = false;
    uint64_t outsideChanges_ = 0;
};
