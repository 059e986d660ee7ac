// Fuzz target: the TIFF reader of Imgcore (libtiff under our file layer), driven as the
// transfer engine drives it.
#include "imgcore/formats/tif/tif_io.h"
#include "tests/fuzz/imgcore_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHandler(TIF_FILE::instance(), data, size);
    return 0;
}
