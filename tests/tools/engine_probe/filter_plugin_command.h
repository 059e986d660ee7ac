#pragma once
// The image-filter plug-in's row of engine_probe filter: keys plugin=PATH (a .8bf module),
// entry=N, fore=R,G,B and back=R,G,B (0..255, the engine's drawing colours). A plug-in error
// leaves OUT equal to IN, prints "plugin-error N" on stderr and still exits 0.

namespace engine_probe {

void registerProbePluginFilter();

}  // namespace engine_probe
