#include "tools/params/cmd/data_cmd_para_brush.h"

#include <climits>

#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/cmd/pen_patterns.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaBrush::DataCmdParaBrush() : DataCmdParaBase(kToolId) {}

DataCmdParaBrush::~DataCmdParaBrush() = default;

void DataCmdParaBrush::reset() {
    operation = 0;
    opacity = 0xFFFF;
    blendMode = 0;
    duplicate = 0;
    noise = 0;
    texture.fill(0);
    touch.fill(0);
    fade = kDefaultFade;
    transparent = 1;
    shrink = 1;
}

Pinsel::Cmd* DataCmdParaBrush::buildTool(Pinsel::Engine*, DataBrushParaBase* brush,
                                         DataColorParaBase* colour, DataToneParaBase* tone) {
    DataBrushParaBase* tip = brushOfKind(brush, brushKindSoft);
    if (!tip) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIPen& gesture = makeOnce(pen_);
    setupComposeColor(comp, colour, tone, opacity, blendMode);
    gesture.block.constraint = operation == 1 ? 1 : operation == 2 ? 2 : 0;

    tip->buildTip();
    Pinsel::FormPen* form = tip->form();
    form->block.density = 0xFFFF;
    gesture.block.overlap = static_cast<uint8_t>(duplicate);
    form->noise = static_cast<uint8_t>(noise);
    applyPenPatterns(*form, texture, touch, textureImage_, touchImage_);
    gesture.block.fade = fade >= 1 ? 1 : 0;
    if (fade >= 1) gesture.block.fadeLength = fade;
    form->pressureToOpacity = static_cast<uint8_t>(transparent);
    form->pressureToSize = static_cast<uint8_t>(shrink);
    return &assembleCommand(command_, compose_.get(), pen_.get(), form);
}

void DataCmdParaBrush::fillOptionBox(OptionBoxSeam& box) {
    box.setOperation(toolId, operation);
    box.setOpacity(toolId, opacity);
    box.setBlendMode(toolId, blendMode);
    box.setDuplicate(toolId, duplicate);
    box.setNoise(toolId, noise);
    box.setTexture(toolId, texture.data());
    box.setTouch(toolId, touch.data());
    box.setFade(toolId, fade);
    box.setTransparent(toolId, transparent);
    box.setShrink(toolId, shrink);
}

bool DataCmdParaBrush::setBlock(const uint8_t* block, size_t available) {
    if (!acceptBlock(block, available, toolId, kBlockSize)) return false;
    BlockReader r(block);
    r.skip(8);
    // Each value within what its control gives it, or the block is damaged and nothing is taken.
    bool inRange = true;
    auto field = [&r, &inRange](int32_t lowest, int32_t highest) {
        const int32_t v = r.int32();
        if (v < lowest || v > highest) inRange = false;
        return v;
    };
    const int32_t readOperation = field(0, 2);  // free, horizontal, vertical
    const int32_t readOpacity = field(0, 65535);
    const int32_t readBlendMode = field(0, 15);
    const int32_t readDuplicate = field(0, 1);
    const int32_t readNoise = field(0, 1);
    PathField readTexture{}, readTouch{};
    r.path(readTexture);
    r.path(readTouch);
    const int32_t readFade = field(INT32_MIN, INT32_MAX);  // typed: any integer
    const int32_t readTransparent = field(0, 1);
    const int32_t readShrink = field(0, 1);
    if (!inRange) return false;
    operation = readOperation;
    opacity = readOpacity;
    blendMode = readBlendMode;
    duplicate = readDuplicate;
    noise = readNoise;
    texture = readTexture;
    touch = readTouch;
    fade = readFade;
    transparent = readTransparent;
    shrink = readShrink;
    return true;
}

int32_t DataCmdParaBrush::getBlock(uint8_t* out) {
    if (out) {
        beginBlock(out, toolId, kBlockSize)
            .int32(operation)
            .int32(opacity)
            .int32(blendMode)
            .int32(duplicate)
            .int32(noise)
            .path(texture)
            .path(touch)
            .int32(fade)
            .int32(transparent)
            .int32(shrink);
    }
    return kBlockSize;
}

void DataCmdParaBrush::setSnapOff(bool off) {
    makeOnce(pen_);
    penOptions.snapOff = off ? 1 : 0;
    applyPenSnapOff(*pen_, off);
}

void DataCmdParaBrush::setPenOptions(bool sizeCursor, bool alwaysShow) {
    makeOnce(pen_);
    penOptions.sizeCursor = sizeCursor ? 1 : 0;
    penOptions.cursorAlways = alwaysShow ? 1 : 0;
    applyPenCursorOptions(*pen_, sizeCursor, alwaysShow);
}

}  // namespace JQ
