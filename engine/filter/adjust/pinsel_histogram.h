#pragma once
// The histogram of the engine's target inside the selection: the tone-curve dialog's display
// and the automatic correction's input. A visible floating selection on the target stands in
// for the target (as RGB, without masks).

#include <cstdint>

namespace JQ::Pinsel {

class Engine;

// Fills 256 bins (more with perChannel, see computeHistogram) in the layout kind; false
// without a target or when nothing was counted.
bool histogram(Engine& engine, uint32_t* bins, int32_t& histogramCount, int32_t& pixelCount,
               bool perChannel, bool withProgress, int32_t layout);

}  // namespace JQ::Pinsel
