// Fuzz target of the recorder file reader: every input is read or refused within its bytes, and
// whatever was read (in full or up to the failure) writes a file that reads back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "recorder/recorder_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MacroList list;
    readRecorderBytes(std::span<const uint8_t>(data, size), list);
    const std::vector<uint8_t> written = recorderFileBytes(list);
    MacroList again;
    if (!readRecorderBytes(written, again)) std::abort();
    if (recorderFileBytes(again) != written) std::abort();
    return 0;
}
