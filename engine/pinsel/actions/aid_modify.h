#pragma once
// Transforms of the floats as one group. The one-shot forms (mirror, quarter turns, rotation,
// scale) apply at once; the interactive forms show an outline with handle squares, preview the
// pixels one second after a handle is released (refined 64 rows per timer tick), apply on a
// click inside the outline and abandon on a click outside or a right click. When there are no
// floats, they are made from the selection first; abandoning puts the pixels back.

#include <cstdint>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/pinsel/aid.h"

namespace JQ {
class GStroke;
}

namespace JQ::Pinsel {

// A handle square of the transforms: -5..+5 screen pixels around the point, with the handle's
// number as its tag.
GStroke* newModifyHandle(const TmpPoint& at, int32_t tag);

class AidModify : public Aid {
  public:
    struct RectF {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool valid = false;
    };
    RectF source;  // union of the visible floats' content, inclusive, root coordinates
    TmpPoint lastDragged;
    TmpPoint press;
    int32_t handle = -2;  // the handle dragged; -1 inside the outline, -2 outside
    int32_t refineRow = 0;
    int32_t bandHeight = 64;
    int32_t tallestFloat = 0;
    int32_t releaseTime = 0;
    int32_t previewDelay = 1000;
    bool previewPending = false;
    bool refining = false;
    FBitmap::UndoAry* conversionUndo = nullptr;  // owned; the floats made at start
    bool constrained = false;
    TmpPoint lastPointer;

    using Aid::Aid;
    ~AidModify() override;

    void buttonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                    int32_t eraser, int32_t handle) override;
    void buttonUp(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                  int32_t eraser, int32_t handle) override;
    void rightButtonDown(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                         int32_t eraser, int32_t handle) override;
    void mouseMove(DocImageState* doc, Engine& engine, const TmpPoint& p, int32_t pressure,
                   int32_t eraser, int32_t handle) override;
    void keyDown(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void keyUp(DocImageState* doc, Engine& engine, int32_t key, int32_t repeat) override;
    void timer(DocImageState* doc, Engine& engine) override;
    bool wantsTimer() override { return previewPending || refining; }
    bool accepts(Engine& engine) override;
    void start(Engine& engine) override;
    // A preview not applied disappears; floats made at start go back into the layer.
    void commit(Engine& engine) override;

    virtual void initGeometry(Engine&) {}
    virtual void handles(TmpPolygon&) {}
    virtual void outline(TmpPolygon& out) { handles(out); }
    // Even-odd test against the outline.
    virtual bool contains(const TmpPoint& p);
    virtual void saveGeometry() {}
    virtual void restoreGeometry() {}
    // Moves a handle by delta from the press position (geometry restored first).
    virtual bool dragHandle(Engine&, int32_t /*handle*/, const TmpPoint& /*delta*/) {
        return false;
    }
    // The transformed, placed copy of one float (owned by the caller), or null.
    virtual FBitmap* transform(Engine&, FBitmap& /*floatLayer*/, FBitmap& /*sourceBitmap*/,
                               bool /*preview*/) {
        return nullptr;
    }
    // Recomputes preview rows first..last in full quality.
    virtual void transformRows(Engine&, FBitmap& /*floatLayer*/, FBitmap& /*sourceBitmap*/,
                               int32_t /*first*/, int32_t /*last*/) {}
    virtual void showHandles(Engine& engine);

    // Replaces every visible float by its transformed copy: for good (one undo group, progress
    // titled by the action) or as a preview.
    void apply(DocImageState* doc, Engine& engine, bool preview);

  protected:
    float sourceWidth() const;
    float sourceHeight() const;
    // Applies the held conversion undo once (the floats return to the layer) and drops it.
    void undoConversion();
};

// The one-shot transforms: initGeometry applies at once and finishes.
class AidModifySingle : public AidModify {
  public:
    using AidModify::AidModify;
    void initGeometry(Engine& engine) override;
};

class AidModifyRev : public AidModifySingle {
  public:
    bool leftRight;
    bool topBottom;
    AidModifyRev(DocImageState* doc, bool lr, bool tb)
        : AidModifySingle(doc), leftRight(lr), topBottom(tb) {}
    const char* title() override { return "鏡像反転"; }
    // In path mode the current path's selection is transformed instead.
    void start(Engine& engine) override;
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
};

class AidModifyRot90 : public AidModifySingle {
  public:
    int32_t turns;  // 1 right, 2 half, 3 left
    AidModifyRot90(DocImageState* doc, int32_t quarterTurns)
        : AidModifySingle(doc), turns(quarterTurns) {}
    const char* title() override { return "90度単位回転"; }
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
};

class AidModifyRot : public AidModifySingle {
  public:
    float angle;  // radians
    AidModifyRot(DocImageState* doc, float radians) : AidModifySingle(doc), angle(radians) {}
    const char* title() override { return "回転"; }
    // In path mode the current path's selection is transformed instead.
    void start(Engine& engine) override;
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
};

class AidModifyScale : public AidModifySingle {
  public:
    float sx;
    float sy;
    int32_t interpolation;
    AidModifyScale(DocImageState* doc, float scaleX, float scaleY, int32_t kind = 0)
        : AidModifySingle(doc), sx(scaleX), sy(scaleY), interpolation(kind) {}
    const char* title() override { return "拡大縮小"; }
    // In path mode the current path's selection is transformed instead.
    void start(Engine& engine) override;
    FBitmap* transform(Engine& engine, FBitmap& f, FBitmap& src, bool preview) override;
};

}  // namespace JQ::Pinsel
