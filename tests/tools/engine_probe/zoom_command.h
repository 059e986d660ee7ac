#pragma once
// engine_probe zoom: a picture as one layer resampled by the zoom engine, every target tile.
//   engine_probe zoom IN.pam SCALE OUT.pam [scaley=S] [smooth=0|1] [avg=0|1] [intavg=0|1]

namespace engine_probe {

int zoomCommand(int argc, char** argv);

}  // namespace engine_probe
