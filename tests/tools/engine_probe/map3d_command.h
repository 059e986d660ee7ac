#pragma once
// The 3D mapping renderer and its preset files from the command line.

namespace engine_probe {

// map3d OUT.pam (size=W,H | final=DOCW,DOCH) [settings=F.Y3M] [texture=IN.pam]
//       [drawing=R,G,B,A] [FIELD=VALUE ...]
int map3dCommand(int argc, char** argv);
// settings3d mapping load FILE | settings3d mapping save FILE [FIELD=VALUE ...]
int settings3dCommand(int argc, char** argv);

}  // namespace engine_probe
