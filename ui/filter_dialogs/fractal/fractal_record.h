#pragma once
// The fractal tool's record: the fractal's settings grown by the colouring, the preview's size
// and the document frame switch. Two copies live while the program runs: the current one and
// the last rendered one (tag 0 there forces a render). Presets (.YFR) hold ten of its values.

#include <cstdint>

#include "tools/params/files/param_file.h"
#include "tools/params/fractal/fractal_params.h"

struct FractalRecord : JQ::FractalSettings {
    static constexpr int32_t kTag = 3353;
    int32_t tag = kTag;
    int32_t coloring = 0;  // 0..9
    int32_t colorStep = 50;
    int32_t previewWidth = 100, previewHeight = 100;
    int32_t showDocumentSize = 0;

    // What decides the counts: kind, iterations, window and constant.
    bool sameFractal(const FractalRecord& o) const;
    // Every field.
    bool sameAs(const FractalRecord& o) const;
};

// The kind's window, constant and (kind 5) iteration limit; other fields stay.
void applyFractalKindDefaults(FractalRecord& r);
// The defaults with kind and preview size kept, then the kind's defaults.
void resetFractalRecord(FractalRecord& r);

FractalRecord& currentFractalRecord();
FractalRecord& lastRenderedFractalRecord();

// "ﾂｰﾙ ﾌﾗｸﾀﾙ ver 1.0" in CP932, as preset files hold it.
inline constexpr const char* kFractalPresetDescription =
    "\xC2\xB0\xD9 \xCC\xD7\xB8\xC0\xD9 ver 1.0";

// The preset set of the record: kind, coloring, colorStep, maxIterations, then the window and
// the constant as reals.
CParamSet fractalPresetSet(const FractalRecord& r);
// One set into the record: false, the record unchanged, for fewer than ten values, values of
// other types, kinds or colourings outside their lists, a step or limit outside its control's
// range, or a real that is not finite.
bool loadFractalPresetSet(const CParamSet& set, FractalRecord& r);
