#pragma once
// imgcore_probe dialog open|save|setup-open|setup-save [opt=FILE] [grab=OUT.png] ACTION...
#include "imgcore/core/image_lib.h"

int runDialog(int argc, char** argv, ImageLIB::FileIO& io);
