#pragma once
// The fractal dialog's two copies of the fractal's record (the current one and the last
// rendered one), its per-kind defaults and its presets (.YFR hold ten of its values).

#include <cstdint>

#include "tools/params/files/param_file.h"
#include "tools/params/fractal/fractal_params.h"

// The kind's window, constant and (kind 5) iteration limit; other fields stay.
void applyFractalKindDefaults(JQ::FractalSettings& r);
// The defaults with kind and preview size kept, then the kind's defaults.
void resetFractalRecord(JQ::FractalSettings& r);

JQ::FractalSettings& currentFractalRecord();
JQ::FractalSettings& lastRenderedFractalRecord();

// "ﾂｰﾙ ﾌﾗｸﾀﾙ ver 1.0" in CP932, as preset files hold it.
inline constexpr const char* kFractalPresetDescription =
    "\xC2\xB0\xD9 \xCC\xD7\xB8\xC0\xD9 ver 1.0";

// The preset set of the record: kind, coloring, colorStep, maxIterations, then the window and
// the constant as reals.
CParamSet fractalPresetSet(const JQ::FractalSettings& r);
// One set into the record: false, the record unchanged, for fewer than ten values, values of
// other types, kinds or colourings outside their lists, a step or limit outside its control's
// range, or a real that is not finite.
bool loadFractalPresetSet(const CParamSet& set, JQ::FractalSettings& r);
