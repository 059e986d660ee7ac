#pragma once

namespace engine_probe {

// engine_probe palette two0|two1|two2|two3|four|multi import FILE [mode=0|1|2] [answer=yes|no]:
// imports a gradation preset file into an empty palette of that dialog family (two-colour
// shapes 0..3, four-colour, multi-colour) and prints the messages and the registered slots.
int paletteCommand(int argc, char** argv);

}  // namespace engine_probe
