/*
 * Shared steps of a tool's build: check the brush kind, set up the compositor, then join it with
 * gesture and form. Compositor setup runs afresh on every call, while the command is made once and
 * kept.
 */
#include "tools/params/cmd/build_conventions.h"

#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"

namespace JQ {

DataBrushParaBase* brushOfKind(DataBrushParaBase* brush, BrushKind kind) {
    return brush && brush->kind == kind ? brush : nullptr;
}

void setupComposeColor(Pinsel::ComposeBitmap& compose, DataColorParaBase* colour,
                       DataToneParaBase* tone, int32_t opacity, int32_t blendIndex) {
    compose.provider = nullptr;
    compose.colorSource = colour ? colour->colorSource() : nullptr;
    if (tone) compose.toneSource = tone->toneSource();
    // Keeps the low 16 bits, so callers must stay within 0 to 65535; 65536 would become 0.
    const auto level = static_cast<uint16_t>(opacity);
    compose.opacity = level;
    delete compose.opacityMask;
    compose.opacityMask = nullptr;
    if (level < 0xFFFF) compose.opacityMask = new FBitmapSimpleColor(level);
    compose.mode = blendCode(blendIndex);
}

Pinsel::CmdStd& assembleCommand(std::unique_ptr<Pinsel::CmdStd>& slot, Pinsel::Compose* compose,
                                Pinsel::UI* gesture, Pinsel::FormBase* form) {
    // A filled slot ignores these arguments, so a caller with different parts must empty it first.
    return makeOnce(slot, compose, gesture, form);
}

}  // namespace JQ
