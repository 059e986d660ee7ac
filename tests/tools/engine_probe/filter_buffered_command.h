#pragma once
// The buffered and convolution filters' rows of engine_probe filter, with FilterMozaic3 and
// FilterReplace.

namespace engine_probe {

void registerProbeBufferedFilters();

}  // namespace engine_probe
