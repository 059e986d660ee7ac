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

// The panel's drawing-colour record: choice 0 its current source (of the record's kind) with the
// tone record's source, 1 to 3 the solid sources of its first, second and third colours, no tone.
// A source the record has not built falls back to a solid black that stays alive for the
// compositors pointing at it.
FillPaintSources panelFillSources(int32_t choice) {
    static JQ::FBitmapSimpleColor black(JQ::FColor16(0, 0, 0, 0xFFFF));
    JQ::CCommandPanel& panel = getCommandPanel();
    JQ::DataColorParaBase& colour = panel.colour();
    FillPaintSources sources;
    switch (choice) {
        case 0:
            sources = {colour.colorSource(), panel.tone().toneSource()};
            break;
        case 1:
            sources.colour = colour.solidSource1();
            break;
        case 2:
            sources.colour = colour.solidSource2();
            break;
        default:
            sources.colour = colour.solidSource3();
            break;
    }
    if (!sources.colour) sources.colour = &black;
    return sources;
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
    return panelFillSources(choice);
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
