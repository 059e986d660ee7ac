#pragma once
// The application's painting engine: turns the engine's finished undo lists into records on the
// document's undo ring, groups records into one step, and forwards progress, mouse capture, zoom,
// text and floating-selection drops to the shell.

#include <cstdint>
#include <memory>

#include "books/undo/undo_base.h"
#include "engine/pinsel/engine.h"

class BookView;
class DocImageState;

class UZudPinsel : public JQ::Pinsel::Engine {
  public:
    // Zoom-tool drag thresholds in screen pixels, by screen width.
    static int32_t zoomDragThreshold(int32_t screenWidth);

    explicit UZudPinsel(JQ::FBitmap* targetLayer = nullptr, JQ::Pinsel::Cmd* cmd = nullptr);
    ~UZudPinsel() override;

    void commitUndo(DocImageState* doc, Engine& engine, JQ::FBitmap::UndoAry* list) override;
    void invalidate(DocImageState* doc, Engine& engine, JQ::Pinsel::Compose* compose, float left,
                    float top, float right, float bottom) override;
    void capturePointer(DocImageState* doc, int32_t handle) override;
    void releasePointer(DocImageState* doc, int32_t handle) override;
    void showProgress(int32_t total, int32_t done, const char* title) override;
    void hideProgress() override;
    bool updateProgress(int32_t delta) override;
    int32_t clock() override;
    void selectionCleared(DocImageState* doc, JQ::FBitmap* old, JQ::FBitmapRoot* root,
                          int32_t index) override;
    void zoom(int32_t kind, const TmpPoint& from, const TmpPoint& to) override;
    void openTextEditor(DocImageState* doc, const TmpPoint& at, int32_t, int32_t) override;
    int32_t dropTargetKind(DocImageState* doc, const TmpPoint& at) override;
    void dropFloat(DocImageState* doc, const TmpPoint& at, JQ::FBitmap* bitmap) override;
    bool editTextAttributes(void* record) override;
    int32_t documentResolution(DocImageState* doc) override;
    void showBusy() override;
    void hideBusy() override;
    bool continueBusy() override;

    // Opens (true) or closes an undo group; groups opened inside an open one join it, and the
    // outermost close pushes the whole group as one step.
    void groupUndo(DocImageState* doc, bool open);
    // Puts the record into the open group, else onto the document's ring.
    void addUndo(DocImageState* doc, std::unique_ptr<UZudUndoBase> record);
    // In every view of the document, highlights the path and no other.
    void highlightPath(DocImageState* doc, const void* path);

    // The view a pointer or key event of the engine came from (at the document point, for a
    // pointer event): the hooks that reach a document's view reach this one while it shows
    // that document, so a gesture begun in a second window of a picture captures, redraws and
    // ends in that window.
    void takeInput(BookView& view);
    void takeInput(BookView& view, const TmpPoint& at);
    BookView* inputView() const { return inputView_; }
    // The document's view that takes input: the input view while it shows the document, else
    // the document's first view.
    BookView* viewOf(DocImageState* doc);
    // A gesture held in the document (a drag whose release has not come, a shape of several
    // clicks not yet closed) ends as its user would end it, while the engine works on the
    // document: before the document is asked to close, its drawing is a change like any other.
    void endHeldGesture(DocImageState* doc);
    // The view leaves its document (documentGoes: the document itself goes with it). A gesture
    // held in the view, or in a document that goes, ends; an undo list still open for a document
    // that goes is handed to it while it is there to take it; and the engine's target, shown
    // tree, edited path and the places its copies came from stop pointing into it.
    void viewLeaving(BookView& view, bool documentGoes);

    int32_t progressTotal() const { return progressTotal_; }
    int32_t progressDone() const { return progressDone_; }
    int32_t groupDepth() const { return groupDepth_; }

  private:
    // After a step reached the document's ring or open group: the idle packing waits.
    void stepStored(DocImageState& doc);

    // The engine is held by a gesture or by a drag of an edit action.
    bool gestureHeld();

    std::unique_ptr<UZudUndoArray> openGroup_;
    BookView* inputView_ = nullptr;  // not owned; forgotten when it leaves its document
    TmpPoint inputPoint_{};
    int32_t groupDepth_ = 0;
    int32_t progressTotal_ = 0;
    int32_t progressDone_ = 0;
};
