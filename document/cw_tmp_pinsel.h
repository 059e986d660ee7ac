#pragma once
// A painting engine for edits outside any document (the canvas change of a loaded tree): its
// undo lists reach no ring, so such edits cannot be undone.

#include <memory>

#include "books/pinsel/uzud_pinsel.h"

class CWTmpPinsel : public UZudPinsel {
  public:
    // Targets the tree (and shows it as the engine's second target).
    explicit CWTmpPinsel(JQ::FBitmap* tree);
    ~CWTmpPinsel() override;

    // Keeps the list (the one kept before is deleted).
    void commitUndo(DocImageState* doc, Engine& engine, JQ::FBitmap::UndoAry* list) override;

    JQ::FBitmap::UndoAry* keptUndo() const { return keptUndo_.get(); }

  private:
    std::unique_ptr<JQ::FBitmap::UndoAry> keptUndo_;
};

namespace JQ::Pinsel {
class Drafter;
}
// Whether the drafter has a current path with points chosen in it.
bool drafterHasPath(JQ::Pinsel::Drafter& drafter);
