#pragma once
// Everything the program means by one document: its layer tree (root with "Data" and "System",
// "System" holding "Select" and the quick-mask group), file settings, summary information, undo
// ring, current layer and channel, quick mask and the selection kept for Restore selection.
// root, image, selectGroup and quickMaskGroup are set together and point into the same tree;
// the colour mode and depth of the document are those in info.

#include <cstdint>
#include <memory>
#include <utility>

#include "app/native/doc_file_info.h"
#include "app/summary/summary_info.h"
#include "books/shell/doc_image_state.h"
#include "books/undo/save_mark.h"
#include "document/cwb_stat.h"
#include "engine/tree/root/fbitmap_root.h"

class CZudDoc;
namespace JQ::Pinsel {
class Aid;
class Engine;
}  // namespace JQ::Pinsel

// Text of the path a document tree gets when it has none.
inline constexpr char kNewPathName[] = "新規ﾊﾟｽﾚｲﾔ";
inline constexpr char kRevertPathName[] = "ﾊﾟｽﾚｲﾔ";

class ZudDocImageState : public DocImageState {
  public:
    explicit ZudDocImageState(CZudDoc* owner = nullptr);
    ~ZudDocImageState() override;

    std::unique_ptr<JQ::FBitmapRoot> root;
    DocFileInfo info;
    JQ::FBitmap* selectGroup = nullptr;     // "Select" (System child 0); not owned
    JQ::FBitmap* quickMaskGroup = nullptr;  // System child 1; not owned
    int32_t maskOverlay = 0;
    CZudDoc* document = nullptr;
    SummaryInfo summary;
    std::unique_ptr<JQ::FBitmap> savedSelection;  // the last selection released
    CWBStat stat;
    JQ::FBitmap* image = nullptr;   // "Data": its size is the document size
    JQ::FBitmap* folder = nullptr;  // the container the layer book lists
    int32_t currentLayer = 0;       // -1 when folder is empty
    int32_t currentChannel = 0;     // 0 layer, 1..3 (RGB) or 1..4 (CMYK) planes, then the mask
    int32_t selectionBookEntry = -1;
    int32_t layerBookTopRow = 0;
    // The layer book's reference layer (a layer of this tree), or null: kept with the document so
    // that it comes back when the document is active again.
    JQ::FBitmap* referenceLayer = nullptr;

    // Takes a new tree into an empty state: 0 (nothing changed) when a tree is already there.
    // A quick-mask group that came with the tree is replaced by a fresh one.
    int attachRoot(std::unique_ptr<JQ::FBitmapRoot> tree);
    // Replaces the tree and pushes an undo record of the old one (bits code 1: 8 bits, 2: 16).
    int setRootWithUndo(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t bitsCode, bool cmyk);
    // Replaces the tree without undo; answers the old tree (the tree keeps its quick-mask group).
    std::unique_ptr<JQ::FBitmapRoot> swapRoot(std::unique_ptr<JQ::FBitmapRoot> tree,
                                              int32_t bitsCode, bool cmyk);
    void activate() override;
    void setCurrentFolder(JQ::FBitmap* container);
    // (-1, -1) re-applies the current ones; false when the request had to be corrected.
    bool selectLayer(int32_t index, int32_t channel);
    void showMaskOverlay();
    // The path the path book selects: the root's current path, else its first; null without.
    JQ::FStroke::Basis* bookPath() const;
    void setBitsCode(int32_t code);
    int32_t getWidth() const;
    int32_t getHeight() const;
    bool isQuickMask() const { return quickMask != 0; }
    // Switches quick mask; false when nothing changed. On: the selection moves into the
    // quick-mask plane and is released; off: the plane becomes the selection. Either is one
    // undo step when the painting engine is the application's adapter.
    bool setQuickMask(bool on);
    // The quick-mask group of a document: a hidden colour layer (opacity 0xC000, the
    // preferences' quick-mask colour) whose mask shows the inverse of its plane.
    static std::unique_ptr<JQ::FBitmap> buildQuickMaskGroup(int32_t width, int32_t height,
                                                            bool cmyk, int32_t bitsCode);
    // The quick-mask plane (the colour layer's mask group's plane), or null.
    JQ::FBitmap* quickMaskPlane() const;

    // --- the books' view of the state ---
    bool hasDocument() const override { return document != nullptr; }
    BookView* view() override;
    void forEachView(void (*visit)(BookView&, const void*), const void* context) override;
    void setModifiedFlag() override { saveMark_.changedOutsideHistory(); }
    // The document matches its file now (opened, saved or reverted).
    void markSaved() { saveMark_.saved(undo); }
    // Whether what a save writes differs from the file last saved or opened.
    bool isModified() const { return saveMark_.modified(undo); }
    // Changes since the document was made, as a pair that differs after any change: the undo
    // ring's state and the count of changes outside it.
    std::pair<uint64_t, uint64_t> changeStamp() const {
        return {undo.position(), saveMark_.outsideChanges()};
    }
    void reselectTarget() override { selectLayer(-1, -1); }
    JQ::FBitmap* switchRoot(JQ::FBitmap* tree, int32_t& depthCode, bool& cmyk) override;
    void keepEmptyCopy(JQ::FBitmap* bitmap) override;

  private:
    SaveMark saveMark_;

    void quickMaskOn();
    void quickMaskOff();
    // Opens or closes an undo group on the application's engine adapter (none: nothing).
    void groupQuickMaskUndo(bool open);
    void pushQuickMaskRecord(uint8_t flag);
    // Runs a selection action of the root's channel 0 through the engine (taking the action).
    void runSelectionAid(JQ::Pinsel::Engine& engine, JQ::Pinsel::Aid* aid);
    // attachRoot's steps 2 to 4: pointers into the tree, a fresh quick-mask group.
    void takeTree(std::unique_ptr<JQ::FBitmapRoot> tree, int32_t bitsCode, bool cmyk);
    // Gives the root a path when it has none, and links the views to its first path.
    void ensurePath(const char* name);
    // The paths a layer choice hands on: the layer's own path (a text layer's) to the views and,
    // with the path-text tool, to the engine's path drafter; the path book's path to the views
    // and, with the path tool, to the drafter.
    void followPaths(JQ::FBitmap& layer);
    void detachFromBooks();
};
