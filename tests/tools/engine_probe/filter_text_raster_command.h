#pragma once
// engine_probe filter TextRaster IN.pam OUT.pam text=... [face= points= dpi= layout= bold=
// italic= smooth= line-spacing= char-spacing= frame=L,T,R,B]: lays the text out with the
// platform's fonts, prints the measured rectangle "L T R B" and adds the text's coverage to the
// opacity of IN's layer (placed at the measured rectangle), written to OUT.

namespace engine_probe {

int textRasterCommand(int argc, char** argv);

}  // namespace engine_probe
