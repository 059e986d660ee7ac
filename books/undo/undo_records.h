#pragma once
// The undo records of document state that lives outside the painting engine: the image tree, the
// resolution, the quick mask, layer masks and opacity planes, layer properties and paths. A record
// owns the object it keeps while that object is out of the document.

#include <cstdint>

#include "books/undo/undo_base.h"

class DocImageState;
namespace JQ::FStroke {
class Basis;
}

// Swaps the document's image tree with the kept one.
class UZudUndoRoot : public UZudUndoBase {
  public:
    UZudUndoRoot(DocImageState* doc, JQ::FBitmap* tree, int32_t depthCode, bool cmyk);
    ~UZudUndoRoot() override;
    void undo() override;

  private:
    DocImageState* doc_;
    int32_t depthCode_;
    bool cmyk_;
    JQ::FBitmap* tree_;
};

class UZudUndoDpi : public UZudUndoBase {
  public:
    UZudUndoDpi(DocImageState* doc, int32_t resolution);
    void undo() override;

  private:
    DocImageState* doc_;
    int32_t resolution_;
};

class UZudUndoQuickMask : public UZudUndoBase {
  public:
    UZudUndoQuickMask(DocImageState* doc, uint8_t flag);
    void undo() override;

  private:
    DocImageState* doc_;
    uint8_t flag_;
};

// A mask was added: undo detaches and keeps it, redo attaches it again.
class UZudUndoMaskAdd : public UZudUndoBase {
  public:
    explicit UZudUndoMaskAdd(JQ::FBitmap* layer);
    ~UZudUndoMaskAdd() override;
    void undo() override { detach(); }
    void redo() override { attach(); }

  protected:
    void detach();
    void attach();
    JQ::FBitmap* layer_;
    JQ::FBitmap* kept_ = nullptr;
};

// A mask was deleted: the record keeps it; undo attaches it again, redo detaches it.
class UZudUndoMaskDel : public UZudUndoMaskAdd {
  public:
    UZudUndoMaskDel(JQ::FBitmap* layer, JQ::FBitmap* deletedMask);
    void undo() override { attach(); }
    void redo() override { detach(); }
};

class UZudUndoOpequeAdd : public UZudUndoBase {
  public:
    explicit UZudUndoOpequeAdd(JQ::FBitmap* layer);
    ~UZudUndoOpequeAdd() override;
    void undo() override;
    void redo() override;

  private:
    JQ::FBitmap* layer_;
    JQ::FBitmap* kept_ = nullptr;
};

// Compose mode, opacity, editable flags and visibility of a layer, swapped with the live ones.
class UZudUndoLayerStat : public UZudUndoBase {
  public:
    explicit UZudUndoLayerStat(JQ::FBitmap* layer);
    void undo() override;

  private:
    JQ::FBitmap* layer_;
    int32_t composeMode_ = 0;
    uint16_t opacity_ = 0;
    uint8_t editable_ = 0;
    uint8_t opequeEditable_ = 0;
    uint8_t visible_ = 0;
};

// A path was added to the path book: undo takes it out and keeps it, redo puts it back.
class UZudUndoPathAdd : public UZudUndoBase {
  public:
    UZudUndoPathAdd(int32_t index, JQ::FStroke::Basis* removed = nullptr);
    ~UZudUndoPathAdd() override;
    void undo() override { takeOut(); }
    void redo() override { putBack(); }

  protected:
    void takeOut();
    void putBack();
    int32_t index_;
    JQ::FStroke::Basis* kept_;
};

class UZudUndoPathDel : public UZudUndoPathAdd {
  public:
    UZudUndoPathDel(int32_t index, JQ::FStroke::Basis* removed);
    void undo() override { putBack(); }
    void redo() override { takeOut(); }
};
