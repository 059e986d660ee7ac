#pragma once
// How Fill and Draw border paint: the blend list's codes, the opacity of a percentage, the
// colours of the colour choices and the settings they give a bitmap compositor. Fill paints
// through the engine's own compositor (so its settings stay there until the next fill); the
// border through a second compositor of its own, made on first use and kept for the program.

#include <array>
#include <cstdint>
#include <functional>

namespace JQ {
class FBitmap;
}
namespace JQ::Pinsel {
class ComposeBitmap;
class Engine;
}  // namespace JQ::Pinsel

// The blend list's rows ("通常" ... "輝度") as compositor codes.
inline constexpr std::array<int32_t, 16> kFillBlendCodes = {
    1, 2, 3, 7, 8, 4, 9, 1032, 1031, 1029, 6, 5, 1025, 1026, 1027, 1028};
// Any index outside the list gives "通常" (1).
int32_t fillBlendCode(int32_t index);
// p x 255 / 100, widened by repeating the byte: 100 gives 0xFFFF, 50 gives 127 x 257.
uint16_t fillOpacity(int32_t percent);

// What a colour choice paints: the colour source and, for the drawing colour, the tone.
struct FillPaintSources {
    JQ::FBitmap* colour = nullptr;
    JQ::FBitmap* tone = nullptr;
};
// 0 the drawing colour with its tone, 1 the background colour, 2 and 3 the further colours, from
// the command panel's colour and tone records; tests may install their own lookup.
using FillColourLookup = std::function<FillPaintSources(int32_t choice)>;
void setFillColourLookup(FillColourLookup lookup);
FillPaintSources fillPaintSources(int32_t choice);

struct FillSettings {
    int32_t colour = 0;
    int32_t opacity = 100;  // percent
    int32_t blend = 0;      // row of the blend list
    bool protect = false;   // "透明部分の保護"
};
// Opacity, opacity source (a solid plane of the opacity, none at full opacity; the old one is
// deleted), colour-source kind 0, colour and tone sources, blend code, transparent-parts flag.
void applyFillSettings(JQ::Pinsel::ComposeBitmap& compose, const FillSettings& settings);

// The engine's own bitmap compositor (the one it was made with), which Fill makes current.
JQ::Pinsel::ComposeBitmap& engineFillCompose(JQ::Pinsel::Engine& engine);
// The border's compositor, alive until the program ends.
JQ::Pinsel::ComposeBitmap& borderFillCompose();
