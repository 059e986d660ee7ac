#pragma once
// engine_probe view: a picture as one layer of a document shown by a view cache at a zoom; every
// screen tile of CacheView::renderTile, written as 8-bit RGB.
//   engine_probe view IN.pam ZOOM OUT.pam [smooth=0|1] [direct=0|1] [mode=0|1|2] [gamma=G]
//                     [dither=0|1] [truedither=0|1] [grid=N]

namespace engine_probe {

int viewCommand(int argc, char** argv);

}  // namespace engine_probe
