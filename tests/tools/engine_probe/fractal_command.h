#pragma once
// engine_probe fractal kind=K window=X0,X1,Y0,Y1 [k=RE,IM] [max=N] [size=N] [coloring=C]
//     [step=S] [colors=R,G,B/R,G,B] OUT.pam

namespace engine_probe {

int fractalCommand(int argc, char** argv);

}  // namespace engine_probe
