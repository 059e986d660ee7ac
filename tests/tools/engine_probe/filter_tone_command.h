#pragma once
// The tone curve's row of engine_probe filter: keys curve=FILE|auto and channel=N.

namespace engine_probe {

void registerProbeToneCurve();

}  // namespace engine_probe
