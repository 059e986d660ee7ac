#pragma once
// imgcore_probe dialog open|save|setup-open|setup-save [opt=FILE] [grab=OUT.png] ACTION...
// The command lives in a module beside the probe (imgcore_probe_dialog.so), loaded only for
// this subcommand, so the probe's other subcommands start without Qt's GUI libraries.
#include "imgcore/core/image_lib.h"

int runDialog(int argc, char** argv, ImageLIB::FileIO& io);

// The module's entry point.
extern "C" int imgcoreProbeDialog(int argc, char** argv, ImageLIB::FileIO& io);
