// Fuzz target of the native image stream readers: the information reader and both modes of the
// stream reader, over an archive that knows its length and one that hides it. Every input
// either reads or raises JQ::Err; the archive's format state always comes back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/stroke/path_record.h"
#include "tests/fuzz/hidden_length_arc.h"

namespace {

constexpr int32_t kNativeSettingsLength = 644;

void checkError(JQ::Err e) {
    // A record that needs a service this harness does not install ends in errNoTileBuffer.
    if (e != JQ::errMalformed && e != JQ::errNoTileBuffer) std::abort();
}

void readInfo(JQ::ARCBase& arc) {
    uint8_t settings[kNativeSettingsLength];
    int32_t length = kNativeSettingsLength;
    JQ::ZJXInfo info;
    try {
        JQ::readZJXInfo(arc, info, settings, &length, JQ::zjxChunkSettings);
    } catch (JQ::Err e) {
        checkError(e);
    }
    if (length != 0 && length != kNativeSettingsLength) std::abort();
}

void readStream(JQ::ARCBase& arc, bool previewOnly) {
    uint8_t settings[kNativeSettingsLength];
    int32_t length = kNativeSettingsLength;
    arc.formatLevel = 0;
    arc.kindMask = 6;
    try {
        JQ::readZJX(arc, previewOnly, nullptr, settings, &length, JQ::zjxChunkSettings, 2, -1);
    } catch (JQ::Err e) {
        checkError(e);
    }
    if (arc.formatLevel != 0 || arc.kindMask != 6) std::abort();
    if (length != 0 && length != kNativeSettingsLength) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    // A document's path list is read through the path code, as in the program.
    static const bool installed = (JQ::FStroke::installPathRecordReader(), true);
    (void)installed;
    const auto n = static_cast<int32_t>(size);
    for (int pass = 0; pass < 3; ++pass) {
        for (bool hidden : {false, true}) {
            JQ::MemArc arc(data, n);
            fuzz::HiddenLengthArc h(arc);
            JQ::ARCBase& reader = hidden ? static_cast<JQ::ARCBase&>(h) : arc;
            if (pass == 0)
                readInfo(reader);
            else
                readStream(reader, pass == 1);
            if (arc.position < 0 || arc.position > n) std::abort();
        }
    }
    return 0;
}
