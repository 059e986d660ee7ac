#pragma once
// The selection actions: each makes its channel ready (creating it, moving it to (0, 0), turning
// the floats into the selection), changes it, and rolls itself back with a message when the
// channel comes out empty. All are one-shot.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/fcolor_value.h"
#include "engine/pinsel/aid.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ::Pinsel {

// Appends channels until index names one, telling the root's listeners (event 21).
void ensureChannels(FBitmapRoot& root, int32_t index);
// Swaps the pixel content of bitmap and fresh, redrawing in the parent the content before and
// after.
void swapSelectionContent(FBitmap& bitmap, FBitmap& fresh);

class AidSelection : public Aid {
  public:
    int32_t channel;
    bool invertNew;  // a channel this action creates starts fully selected
    AidSelection(DocImageState* doc, int32_t channelIndex, bool invertNewChannel)
        : Aid(doc), channel(channelIndex), invertNew(invertNewChannel) {}
    void start(Engine& engine) override;
    virtual void run(Engine&) {}
    // Makes the channel ready; the undo records of doing so (possibly an empty list).
    FBitmap::UndoAry* prepare(Engine& engine, bool normalise);
    // Rolls the open group back when the channel came out empty; answers whether it did.
    bool takeBackEmpty(Engine& engine);
    // The message for a selection that came out empty. Shown only once the undo group is closed:
    // the message box runs the program's timers, which must not add to an open group.
    static void reportEmpty();
    // The action's channel of the root, or null.
    FBitmap* channelBitmap(Engine& engine);
};

class AidSelectionOff : public AidSelection {
  public:
    using AidSelection::AidSelection;
    const char* title() override { return "選択領域解除"; }
    // In path mode the path's elements are deselected; the pixel selection stays.
    void start(Engine& engine) override;
    void run(Engine& engine) override;
};

class AidSelectionRev : public AidSelection {
  public:
    using AidSelection::AidSelection;
    const char* title() override { return "選択領域反転"; }
    void run(Engine& engine) override;
};

class AidSelectionFromFloat : public AidSelection {
  public:
    using AidSelection::AidSelection;
    const char* title() override { return "フロートの選択領域化"; }
};

class AidSelectionBorderFill : public AidSelection {
  public:
    int32_t outer;
    int32_t inner;
    AidSelectionBorderFill(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                           int32_t outerWidth, int32_t innerWidth)
        : AidSelection(doc, channelIndex, invertNewChannel), outer(outerWidth), inner(innerWidth) {}
    const char* title() override { return "境界線を書く"; }
    void run(Engine& engine) override;
};

// Replaces the channel's content by the mask that makeMask builds.
class AidSelectionModify : public AidSelection {
  public:
    using AidSelection::AidSelection;
    void run(Engine& engine) override;
    // A new mask for the channel (owned by the caller), or null to leave it.
    virtual FBitmap* makeMask(Engine&, FBitmap& /*channel*/) { return nullptr; }
};

class AidSelectionAll : public AidSelectionModify {
  public:
    using AidSelectionModify::AidSelectionModify;
    const char* title() override { return "全て選択"; }
    // In path mode every segment of the path is selected instead.
    void start(Engine& engine) override;
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

class AidSelectionSwap : public AidSelectionModify {
  public:
    FBitmap* mask;  // owned
    AidSelectionSwap(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                     FBitmap* newMask)
        : AidSelectionModify(doc, channelIndex, invertNewChannel), mask(newMask) {}
    ~AidSelectionSwap() override;
    const char* title() override { return "選択領域置き換え"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

class AidSelectionExtend : public AidSelectionModify {
  public:
    int32_t amount;
    bool shrink;
    AidSelectionExtend(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                       int32_t pixels, bool shrinks)
        : AidSelectionModify(doc, channelIndex, invertNewChannel),
          amount(pixels),
          shrink(shrinks) {}
    const char* title() override { return "選択領域拡張・縮小"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

class AidSelectionBorder : public AidSelectionModify {
  public:
    int32_t outer;
    int32_t inner;
    AidSelectionBorder(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                       int32_t outerWidth, int32_t innerWidth)
        : AidSelectionModify(doc, channelIndex, invertNewChannel),
          outer(outerWidth),
          inner(innerWidth) {}
    const char* title() override { return "選択領域境界線"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

class AidSelectionOutFocus : public AidSelectionModify {
  public:
    int32_t radius;
    AidSelectionOutFocus(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                         int32_t blurRadius)
        : AidSelectionModify(doc, channelIndex, invertNewChannel), radius(blurRadius) {}
    const char* title() override { return "選択領域ぼかし"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

// Grows the selection to the adjacent pixels of similar colour: a flood from every unselected
// pixel along the selection's outer edge that an earlier flood has not reached.
class AidSelectionFlood : public AidSelectionModify {
  public:
    int32_t tolerance;  // 16-bit scale
    int32_t edgeWidth;
    AidSelectionFlood(DocImageState* doc, int32_t channelIndex, bool invertNewChannel, int32_t tol,
                      int32_t edge)
        : AidSelectionModify(doc, channelIndex, invertNewChannel),
          tolerance(tol),
          edgeWidth(edge) {}
    const char* title() override { return "選択領域拡張"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

// Selects every pixel of the target whose colour lies near one present in the selection.
class AidSelectionNearColor : public AidSelectionModify {
  public:
    int32_t tolerance;  // 16-bit scale
    int32_t softness;
    AidSelectionNearColor(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                          int32_t tol, int32_t soft = 4096)
        : AidSelectionModify(doc, channelIndex, invertNewChannel), tolerance(tol), softness(soft) {}
    const char* title() override { return "近似色選択"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
};

// Selection by a colour range of the target, combined with the channel.
class AidSelectionColorBase : public AidSelectionModify {
  public:
    enum Combine : int32_t { intersect = 0, subtract = 1, add = 2, replace = 3 };
    int32_t combine;
    AidSelectionColorBase(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                          int32_t combineMode)
        : AidSelectionModify(doc, channelIndex, invertNewChannel), combine(combineMode) {}
    const char* title() override { return "色域選択"; }
    FBitmap* makeMask(Engine& engine, FBitmap& channel) override;
    virtual FBitmap* makeColorMask(Engine&, FBitmap& /*layer*/, const BoundRect& /*bounds*/) {
        return nullptr;
    }
};

class AidSelectionColor : public AidSelectionColorBase {
  public:
    PixVec colour;
    uint16_t tolerance;
    uint8_t flags[3];
    AidSelectionColor(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                      int32_t combineMode, const PixVec& c, uint16_t tol, bool f0, bool f1, bool f2)
        : AidSelectionColorBase(doc, channelIndex, invertNewChannel, combineMode),
          colour(c),
          tolerance(tol),
          flags{f0, f1, f2} {}
    FBitmap* makeColorMask(Engine& engine, FBitmap& layer, const BoundRect& bounds) override;
};

// The colour range of a colour value, converted to the target's colour model first.
class AidSelectionFColor : public AidSelectionColor {
  public:
    FColorValue value;
    AidSelectionFColor(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                       int32_t combineMode, uint16_t tol, bool f0, bool f1, bool f2,
                       const FColorValue& colourValue)
        : AidSelectionColor(doc, channelIndex, invertNewChannel, combineMode, PixVec(), tol, f0, f1,
                            f2),
          value(colourValue) {}
    FBitmap* makeColorMask(Engine& engine, FBitmap& layer, const BoundRect& bounds) override;
};

class AidSelectionColorBright : public AidSelectionColorBase {
  public:
    uint16_t first;
    uint16_t second;
    AidSelectionColorBright(DocImageState* doc, int32_t channelIndex, bool invertNewChannel,
                            int32_t combineMode, uint16_t v1, uint16_t v2)
        : AidSelectionColorBase(doc, channelIndex, invertNewChannel, combineMode),
          first(v1),
          second(v2) {}
    FBitmap* makeColorMask(Engine& engine, FBitmap& layer, const BoundRect& bounds) override;
};

// The selection lifted into a float of the target (or, linked, of every visible layer).
class AidSelectionToFloat : public Aid {
  public:
    int32_t channel;
    bool linked;
    AidSelectionToFloat(DocImageState* doc, int32_t channelIndex, bool linkedFloats = false)
        : Aid(doc), channel(channelIndex), linked(linkedFloats) {}
    const char* title() override { return "選択領域のフロート化"; }
    void start(Engine& engine) override;
};

class AidSelectionToFloatAsView : public AidSelectionToFloat {
  public:
    AidSelectionToFloatAsView(DocImageState* doc, int32_t channelIndex)
        : AidSelectionToFloat(doc, channelIndex, true) {}
    const char* title() override { return "選択領域の串刺しフロート化"; }
};

}  // namespace JQ::Pinsel
