#include "imgcore/core/img_xfer.h"
