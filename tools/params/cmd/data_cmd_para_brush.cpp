/*
 * Holds the brush tool's option values as plain numbers and turns them into a paint command. The
 * values arrive one by one through the setters or together through setBlock, and buildTool copies
 * them into the compositor, the gesture and the form of the soft tip. The compositor and gesture
 * stay with the record between builds, and the gesture can be made earlier, when snapping or
 * cursor options are set. setBlock and getBlock both go through CustomBrushBlock, so a new option
 * has to be added to both copies and to that block.
 */
#include "tools/params/cmd/data_cmd_para_brush.h"

#include "engine/pinsel/pen/form_pen.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tools/params/cmd/build_conventions.h"
#include "tools/params/cmd/pen_patterns.h"
#include "tools/params/records/paint_blocks.h"
#include "tools/params/records/record_parts.h"
#include "tools/params/seams/option_box.h"

namespace JQ {

DataCmdParaBrush::DataCmdParaBrush() : DataCmdParaBase(kToolId) {}

DataCmdParaBrush::~DataCmdParaBrush() = default;

// The pen options and the engine objects are left alone; changed option values reach the engine
// with the next buildTool.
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
    // Leaving here, before anything is made or set, keeps the objects of an earlier build as they
    // were.
    if (!tip) return nullptr;
    Pinsel::ComposeBitmap& comp = makeOnce(compose_);
    Pinsel::UIPen& gesture = makeOnce(pen_);
    setupComposeColor(comp, colour, tone, opacity, blendMode);
    // A number other than 1 or 2 falls back to 0, the free stroke.
    gesture.block.constraint = operation == 1 ? 1 : operation == 2 ? 2 : 0;

    tip->buildTip();
    Pinsel::FormPen* form = tip->form();
    form->block.density = 0xFFFF;
    gesture.block.overlap = static_cast<uint8_t>(duplicate);
    form->noise = static_cast<uint8_t>(noise);
    applyPenPatterns(*form, texture, touch, textureImage_, touchImage_);
    // The sign of fade is the switch. With -500 the flag is 0 and the gesture's length is not
    // touched; with 300 the flag is 1 and the length 300.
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

// The brush's fields are the custom brush block's: one description of their order and ranges.
static_assert(DataCmdParaBrush::kBlockSize == CustomBrushBlock::kSize);

bool DataCmdParaBrush::setBlock(const uint8_t* block, size_t available) {
    CustomBrushBlock read;
    // The fields are read into a local block first, so a refused block returns before any option
    // has changed.
    if (!readFieldsBlock(read, toolId, block, available)) return false;
    operation = read.operation;
    opacity = read.opacity;
    blendMode = read.blendMode;
    duplicate = read.duplicate;
    noise = read.noise;
    texture = read.texture;
    touch = read.touch;
    fade = read.fade;
    transparent = read.transparent;
    shrink = read.shrink;
    return true;
}

int32_t DataCmdParaBrush::getBlock(uint8_t* out) {
    CustomBrushBlock values;
    values.operation = operation;
    values.opacity = opacity;
    values.blendMode = blendMode;
    values.duplicate = duplicate;
    values.noise = noise;
    values.texture = texture;
    values.touch = touch;
    values.fade = fade;
    values.transparent = transparent;
    values.shrink = shrink;
    return writeFieldsBlock(values, toolId, out);
}

void DataCmdParaBrush::setSnapOff(bool off) {
    // The gesture may not exist yet when this is called before the first build, and the call below
    // dereferences it.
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
