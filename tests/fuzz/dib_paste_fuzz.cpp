// Clipboard pictures from untrusted bytes: the packed DIB of a paste, its header read for the
// clipboard's size query, and the pasted bitmap's rows.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/display/dib_convert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const JQ::GlobalBlock block(data, data + size);
    int32_t width = 0, height = 0, resolution = 0, bits = 0;
    JQ::dibInfo(&block, &width, &height, &resolution, &bits);
    try {
        std::unique_ptr<JQ::FBitmap> pasted(JQ::fromGlobalDib(&block, &resolution));
        if (pasted) pasted->getPixel({pasted->width - 1, pasted->height - 1});
    } catch (JQ::Err) {
        // Out of memory is the only error a paste may raise.
    }
    return 0;
}
