// Fuzz target of the drawing-colour and tone tagged elements (an int32 kind, then the block's
// record): the first byte picks the reader (colour block, tone block, colour record, tone
// record) and whether the archive tells its length, the rest is the element. Every input either
// reads or gives null; what was read writes an element that reads back and writes the same
// bytes again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/fuzz/hidden_length_arc.h"
#include "tools/params/color_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/tone_para_base.h"

namespace {

using namespace JQ;
using Bytes = std::vector<uint8_t>;

// A texture image is read and written through the storage services a running program installs.
const bool colourServicesReady = [] {
    installTreeServices();
    installStorageServices();
    installArchiveServices();
    return true;
}();

// Reads one element with the chosen reader and writes what it read; false when refused.
bool colourElementRoundTrip(int reader, ARCBase& in, Bytes& written) {
    BuffArc out(0, 1024);
    bool ok = false;
    switch (reader) {
        case 0:
            if (auto block = ColorParaBase::readTagged(in))
                ok = ColorParaBase::writeTagged(*block, out);
            else
                return false;
            break;
        case 1:
            if (auto block = ToneParaBase::readTagged(in))
                ok = ColorParaBase::writeTagged(*block, out);
            else
                return false;
            break;
        case 2:
            if (auto record = DataColorParaBase::readTagged(in))
                ok = DataColorParaBase::writeTagged(*record, out);
            else
                return false;
            break;
        default:
            if (auto record = DataToneParaBase::readTagged(in))
                ok = DataToneParaBase::writeTagged(*record, out);
            else
                return false;
            break;
    }
    if (!ok) std::abort();  // writing into a growing buffer cannot fail
    written.assign(out.bytes().begin(), out.bytes().end());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!colourServicesReady || size < 1 || size > (1u << 20)) return 0;
    const int reader = data[0] % 4;
    const bool hidden = (data[0] & 4) != 0;
    MemArc arc(static_cast<const void*>(data + 1), static_cast<int32_t>(size - 1));
    fuzz::HiddenLengthArc hiddenArc(arc);
    ARCBase& in = hidden ? static_cast<ARCBase&>(hiddenArc) : static_cast<ARCBase&>(arc);
    Bytes first;
    if (!colourElementRoundTrip(reader, in, first)) return 0;
    // What was written reads back and writes the same bytes.
    MemArc again(static_cast<const void*>(first.data()), static_cast<int32_t>(first.size()));
    Bytes second;
    if (!colourElementRoundTrip(reader, again, second) || second != first) std::abort();
    return 0;
}
