#pragma once
// The platform's name for the one replacing-file helper of the program (base/files).

#include "base/files/replacing_file.h"

namespace platform {

using files::ReplacingFile;

}  // namespace platform
