#pragma once

namespace engine_probe {

// text3d OUT.pam (size=M | final=DOCW,DOCH) [settings=F.Y3S] [texture=IN.pam]
//        [drawing=R,G,B,A] [fine=0|1] [premultiply=1] [FIELD=VALUE ...]
int text3dCommand(int argc, char** argv);
// settings3d text load FILE | settings3d text save FILE [FIELD=VALUE ...]
int settings3dTextCommand(int argc, char** argv);

}  // namespace engine_probe
