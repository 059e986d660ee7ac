#pragma once
// Whole-document actions (turn, mirror, resample, new canvas) and one compositing step between
// two bitmaps; each is one undo step.

#include <cstdint>
#include <vector>

#include "engine/pinsel/aid.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

// Finds the root, brackets the subclass's document operation in one undo group.
class AidDoc : public Aid {
  public:
    using Aid::Aid;
    void start(Engine& engine) override;
    // The undo list of the change (owned by the caller), or null.
    virtual FBitmap::UndoBase* transformDocument(Engine&, FBitmapRoot&) { return nullptr; }
};

class AidDocRot90 : public AidDoc {
  public:
    int32_t turns;  // 1 right, 2 half, 3 left
    AidDocRot90(DocImageState* doc, int32_t quarterTurns) : AidDoc(doc), turns(quarterTurns) {}
    const char* title() override { return "ドキュメント90度回転"; }
    FBitmap::UndoBase* transformDocument(Engine& engine, FBitmapRoot& root) override;
};

class AidDocRev : public AidDoc {
  public:
    bool topBottom;
    bool leftRight;
    AidDocRev(DocImageState* doc, bool tb, bool lr) : AidDoc(doc), topBottom(tb), leftRight(lr) {}
    const char* title() override { return "ドキュメント鏡像反転"; }
    FBitmap::UndoBase* transformDocument(Engine& engine, FBitmapRoot& root) override;
};

class AidDocScale : public AidDoc {
  public:
    float sx;
    float sy;
    AidDocScale(DocImageState* doc, float scaleX, float scaleY)
        : AidDoc(doc), sx(scaleX), sy(scaleY) {}
    const char* title() override { return "ドキュメント拡大縮小"; }
    FBitmap::UndoBase* transformDocument(Engine& engine, FBitmapRoot& root) override;
};

class AidDocSize : public AidDoc {
  public:
    int32_t width;
    int32_t height;
    IntPoint offset;  // where the old image's corner lands
    bool explicitOffset;
    AidDocSize(DocImageState* doc, int32_t newWidth, int32_t newHeight, IntPoint at = {},
               bool hasOffset = false)
        : AidDoc(doc), width(newWidth), height(newHeight), offset(at), explicitOffset(hasOffset) {}
    const char* title() override { return "ドキュメントｻｲｽﾞ変更"; }
    FBitmap::UndoBase* transformDocument(Engine& engine, FBitmapRoot& root) override;
};

// One compositing operation of source into destination, its tiles recorded for undo.
class AidCalcROP : public Aid {
  public:
    int32_t mode;
    FBitmap* source;
    FBitmap* destination;
    std::vector<FBitmap*> masks;
    AidCalcROP(DocImageState* doc, int32_t composeMode, FBitmap* from, FBitmap* to,
               std::vector<FBitmap*> stencils = {})
        : Aid(doc), mode(composeMode), source(from), destination(to), masks(std::move(stencils)) {}
    const char* title() override { return "calcROP"; }
    void start(Engine& engine) override;
};

}  // namespace JQ::Pinsel
