#pragma once
// What the document's command workers share: the painting engine, the tests their update
// handlers make, and one undo group on the engine adapter.

#include <cstdint>

namespace JQ::Pinsel {
class Engine;
}
class CZudDoc;
class ZudDocImageState;

// The application's painting engine, or null.
JQ::Pinsel::Engine* docEngine();
// The engine edits a document: its target belongs to a root, or it holds a document root.
bool engineHasDocument();
// The document's active view exists and is not preparing a print.
bool docViewReady(CZudDoc& doc);

// Opens an undo group on the engine adapter for its lifetime, so that every record pushed
// meanwhile becomes one undo step (nothing when the engine is no adapter).
class DocUndoGroup {
  public:
    explicit DocUndoGroup(ZudDocImageState& state);
    ~DocUndoGroup();
    DocUndoGroup(const DocUndoGroup&) = delete;
    DocUndoGroup& operator=(const DocUndoGroup&) = delete;

  private:
    ZudDocImageState& state_;
};
