// Fuzz target: the EPS reader of Imgcore, driven as the transfer engine drives it.
#include "imgcore/formats/eps/eps_io.h"
#include "tests/fuzz/imgcore_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzHandler(EPS_FILE::instance(), data, size);
    return 0;
}
