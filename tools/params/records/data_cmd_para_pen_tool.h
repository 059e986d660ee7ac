#pragma once
// What the custom brush (2620), the airbrush (2601) and the stamp (2607) share with the brush
// tool: a bitmap compositor, the freehand gesture, the texture and touch patterns loaded from
// their paths, and one command over the brush's tip form. Each block has the pattern, fade,
// transparent and shrink fields under the same names.

#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/cmd/pen_patterns.h"
#include "tools/params/records/data_cmd_para_fields.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

template <class Block>
class DataCmdParaPenTool : public DataCmdParaFields<Block> {
  public:
    using DataCmdParaFields<Block>::values;

    void reset() override { values = Block{}; }
    void setOpacity(int32_t v) override { values.opacity = v; }
    void setNoise(int32_t v) override { values.noise = v; }
    int32_t setTexture(const char* text) override { return copyPathField(values.texture, text); }
    int32_t setTouch(const char* text) override { return copyPathField(values.touch, text); }
    void setFade(int32_t v) override { values.fade = v; }
    void setTransparent(int32_t v) override { values.transparent = v; }
    void setShrink(int32_t v) override { values.shrink = v; }
    void setSnapOff(bool off) override { applyPenSnapOff(makeOnce(pen_), off); }
    void setPenOptions(bool sizeCursor, bool alwaysShow) override {
        applyPenCursorOptions(makeOnce(pen_), sizeCursor, alwaysShow);
    }

    Pinsel::ComposeBitmap* compose() const { return compose_.get(); }
    Pinsel::UIPen* pen() const { return pen_.get(); }
    FBitmap* textureImage() const { return textureImage_.get(); }
    FBitmap* touchImage() const { return touchImage_.get(); }

  protected:
    explicit DataCmdParaPenTool(int32_t toolId) : DataCmdParaFields<Block>(toolId) {}

    // Noise, the patterns (loaded anew), the fade, and the transparent and shrink flags.
    void applyPenFinish(Pinsel::FormPen& form, Pinsel::UIPen& pen) {
        form.noise = static_cast<uint8_t>(values.noise);
        applyPenPatterns(form, values.texture, values.touch, textureImage_, touchImage_);
        pen.block.fade = values.fade >= 1 ? 1 : 0;
        if (values.fade >= 1) pen.block.fadeLength = values.fade;
        form.pressureToOpacity = static_cast<uint8_t>(values.transparent);
        form.pressureToSize = static_cast<uint8_t>(values.shrink);
    }
    // The option box calls every pen record ends with: noise, the patterns, fade, transparent and
    // shrink.
    void fillPenOptions(OptionBoxSeam& box) {
        const int32_t id = this->toolId;
        box.setNoise(id, values.noise);
        box.setTexture(id, values.texture.data());
        box.setTouch(id, values.touch.data());
        box.setFade(id, values.fade);
        box.setTransparent(id, values.transparent);
        box.setShrink(id, values.shrink);
    }
    // The command over the compositor, the pen and this build's tip form.
    Pinsel::Cmd* penCommand(Pinsel::FormPen& form) {
        Pinsel::CmdStd& command = assembleCommand(command_, compose_.get(), pen_.get(), &form);
        command.shape = &form;
        return &command;
    }

    // Destroyed in reverse: the command, compositor, gesture, then the loaded patterns.
    std::unique_ptr<FBitmap> textureImage_;
    std::unique_ptr<FBitmap> touchImage_;
    std::unique_ptr<Pinsel::UIPen> pen_;
    std::unique_ptr<Pinsel::ComposeBitmap> compose_;
    std::unique_ptr<Pinsel::CmdStd> command_;
};

}  // namespace JQ
