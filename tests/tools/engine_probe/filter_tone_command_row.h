#pragma once
// The tone-curve command's row of engine_probe filter: UZudToneCurveDlg with record=FILE (its
// parameter block), levels=IB,IW[,OB,OW] and channel=N, built as the command's run without its
// window builds it.

namespace engine_probe {

void registerProbeToneCommand();

}  // namespace engine_probe
