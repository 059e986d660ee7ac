#pragma once
// The brush tool's record (2600): a soft tip painted through a bitmap compositor with the
// freehand gesture, with the paper texture and touch pattern loaded from their files.

#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "tools/params/cmd/data_cmd_para_base.h"

namespace JQ {

namespace Pinsel {
class CmdStd;
class ComposeBitmap;
class UIPen;
}  // namespace Pinsel

// The pen gesture's flags that the view and the preferences hand to a record.
struct PenGestureOptions {
    uint8_t snapOff = 0;
    uint8_t sizeCursor = 0;
    uint8_t cursorAlways = 0;
};

class DataCmdParaBrush : public DataCmdParaBase {
  public:
    static constexpr int32_t kToolId = 2600;
    static constexpr int32_t kBlockSize = 560;
    static constexpr int32_t kDefaultFade = -500;  // off, length 500 kept for switching on

    // Option fields in block order.
    int32_t operation = 0;  // 0 free, 1 horizontal, 2 vertical
    int32_t opacity = 0xFFFF;
    int32_t blendMode = 0;  // blend list index
    int32_t duplicate = 0;
    int32_t noise = 0;
    PathField texture{};          // empty: no paper texture
    PathField touch{};            // empty: no touch pattern
    int32_t fade = kDefaultFade;  // 1 or more: fade on with that length
    int32_t transparent = 1;      // pressure to opacity
    int32_t shrink = 1;           // pressure to size

    PenGestureOptions penOptions;

    DataCmdParaBrush();
    ~DataCmdParaBrush() override;

    void reset() override;
    Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                           DataColorParaBase* colour, DataToneParaBase* tone) override;
    void fillOptionBox(OptionBoxSeam& box) override;
    bool setBlock(const uint8_t* block, size_t available) override;
    int32_t getBlock(uint8_t* out) override;
    void setOperation(int32_t v) override { operation = v; }
    void setOpacity(int32_t v) override { opacity = v; }
    void setBlendMode(int32_t v) override { blendMode = v; }
    void setDuplicate(int32_t v) override { duplicate = v; }
    void setNoise(int32_t v) override { noise = v; }
    int32_t setTexture(const char* text) override { return copyPathField(texture, text); }
    int32_t setTouch(const char* text) override { return copyPathField(touch, text); }
    void setFade(int32_t v) override { fade = v; }
    void setTransparent(int32_t v) override { transparent = v; }
    void setShrink(int32_t v) override { shrink = v; }
    void setSnapOff(bool off) override;
    void setPenOptions(bool sizeCursor, bool alwaysShow) override;

    // Engine objects, made on the first build (readable by tests).
    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::UIPen* pen() const { return pen_.get(); }
    FBitmap* textureImage() const { return textureImage_.get(); }
    FBitmap* touchImage() const { return touchImage_.get(); }

  private:
    // Destroyed in reverse: the command first, then compositor, gesture and loaded bitmaps.
    std::unique_ptr<FBitmap> textureImage_;
    std::unique_ptr<FBitmap> touchImage_;
    std::unique_ptr<Pinsel::UIPen> pen_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

}  // namespace JQ
