#pragma once
// engine_probe icon: the icon cache's picture of one layer, brought fully up to date.
//   engine_probe icon WxH IN.pam OUT.pam

namespace engine_probe {

int iconCommand(int argc, char** argv);

}  // namespace engine_probe
