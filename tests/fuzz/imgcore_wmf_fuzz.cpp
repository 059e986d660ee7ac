// Fuzz target: the WMF and EMF reader of Imgcore (record parsing and our player), driven as
// the transfer engine drives it.
#include "imgcore/formats/wmf/wmf_io.h"
#include "tests/fuzz/imgcore_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHandler(WMF_FILE::instance(), data, size);
    return 0;
}
