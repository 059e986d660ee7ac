#pragma once
// Subcommands of engine_probe. Each takes the arguments after its own name and returns the exit
// code: 0 done, 1 usage or I/O error, 2 the engine raised JQ::Err, 3 a profile was refused.

namespace engine_probe {

enum Exit : int { exitOk = 0, exitUsage = 1, exitEngineError = 2, exitRefused = 3 };

int colorCommand(int argc, char** argv);
int cmmBuildCommand(int argc, char** argv);
int cmykPreviewCommand(int argc, char** argv);
int iccCommand(int argc, char** argv);
int polygonCommand(int argc, char** argv);

}  // namespace engine_probe
