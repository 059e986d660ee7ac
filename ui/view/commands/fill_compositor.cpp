#include "ui/view/commands/fill_compositor.h"

#include <memory>

#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "tools/params/data_color_para_base.h"
#include "ui/panel/program/program_panel.h"

namespace {

FillColourLookup& fillColourLookup() {
    static FillColourLookup lookup;
    return lookup;
}

// The stand-in colours, kept alive for the compositors that point at them.
FillPaintSources standInFillSources(int32_t choice) {
    static JQ::FBitmapSimpleColor drawing(JQ::FColor16(0, 0, 0, 0xFFFF));
    static JQ::FBitmapSimpleColor white(JQ::FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    static JQ::FBitmapSimpleColor black(JQ::FColor16(0, 0, 0, 0xFFFF));
    if (choice == 0) {
        JQ::FColor16 first;
        getCommandPanel().colour().color1As16(first);
        drawing.setColor(JQ::FColor16(first.red, first.green, first.blue, 0xFFFF));
        return {&drawing, nullptr};
    }
    return {choice == 2 ? &black : &white, nullptr};
}

}  // namespace

int32_t fillBlendCode(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(kFillBlendCodes.size())) return 1;
    return kFillBlendCodes[static_cast<size_t>(index)];
}

uint16_t fillOpacity(int32_t percent) {
    const int32_t byte = percent * 255 / 100;
    return static_cast<uint16_t>(byte * 257);
}

void setFillColourLookup(FillColourLookup lookup) {
    fillColourLookup() = std::move(lookup);
}

FillPaintSources fillPaintSources(int32_t choice) {
    if (fillColourLookup()) return fillColourLookup()(choice);
    return standInFillSources(choice);
}

void applyFillSettings(JQ::Pinsel::ComposeBitmap& compose, const FillSettings& settings) {
    const uint16_t opacity = fillOpacity(settings.opacity);
    compose.opacity = opacity;
    delete compose.opacityMask;
    compose.opacityMask = opacity < 0xFFFF ? new JQ::FBitmapSimpleColor(opacity) : nullptr;
    compose.provider = nullptr;
    const FillPaintSources sources = fillPaintSources(settings.colour);
    compose.colorSource = sources.colour;
    compose.toneSource = sources.tone;
    compose.mode = fillBlendCode(settings.blend);
    compose.writesOpacity = settings.protect ? 0 : 1;
}

JQ::Pinsel::ComposeBitmap& engineFillCompose(JQ::Pinsel::Engine& engine) {
    // The compositor the engine was made with; the border's, made current by a border, is not it.
    static JQ::Pinsel::ComposeBitmap* own = nullptr;
    static JQ::Pinsel::ComposeBitmap madeHere;  // for an engine made without one
    if (!own) {
        auto* current = dynamic_cast<JQ::Pinsel::ComposeBitmap*>(engine.defaultCompose);
        own = current && current != &borderFillCompose() ? current : &madeHere;
    }
    return *own;
}

JQ::Pinsel::ComposeBitmap& borderFillCompose() {
    static JQ::Pinsel::ComposeBitmap compose;
    return compose;
}
