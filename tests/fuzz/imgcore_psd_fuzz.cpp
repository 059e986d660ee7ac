// Fuzz target: the PSD reader of Imgcore. First as the transfer engine drives a one-image sink
// (the merged image), then as a layered sink: every image and sub-image (masks and adjustment
// layers accepted), every row in each offered form, runs reaching past the canvas included.
#include "imgcore/formats/psd/psd_io.h"
#include "tests/fuzz/imgcore_fuzz_common.h"

namespace {

void readEveryLayer(PSD_FILE::PsdIO& h, const char* path) {
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path, sizeof info.fileInfo.path - 1);
    PixCaps_t caps;
    caps.maxBitsPerSample = 16;
    caps.maxLayers = 2;
    caps.maxImages = 32767;
    caps.flags |=
        capsModelBit(PIXMODEL_CMYK) | capsModelBit(PIXMODEL_KIND12) | capsModelBit(PIXMODEL_KIND14);
    try {
        const int n = h.open(&info, &caps, nullptr, 0, nullptr);
        for (int i = 0; i < n && i < 8; ++i) {
            ImgInfo_t img;
            h.getImgInfo(i, img);
            for (int s = 0; s < img.layerCount; ++s) {
                PixInfo_t p;
                h.getInfo(i, s, p);
                if (int64_t{p.width} * p.height > kFuzzMaxPixels) continue;
                h.beginImage(i);
                std::vector<RGB32_t> row32(static_cast<size_t>(p.width) + 8);
                std::vector<RGB64_t> row64(row32.size());
                std::vector<CMY80_t> row80(row32.size());
                std::vector<uint8_t> bytes(row32.size());
                for (int y = 0; y < p.height; ++y) {
                    int flags = 0;
                    h.getPix(0, y, p.width, row32.data(), &flags);
                    h.getPix(-4, y, p.width + 8, row32.data(), &flags);
                    h.getPix(0, y, p.width, row64.data(), &flags);
                    h.getPix(0, y, p.width, row80.data(), &flags);
                    h.getPix(1, y, PIXBITS_KIND12, p.width, bytes.data(), &flags);
                }
                h.endImage(i);
            }
        }
    } catch (const iXERR& e) {
        h.abort(0, e);
    }
    h.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PSD_FILE::PsdIO& h = PSD_FILE::instance();
    fuzzHandler(h, data, size);
    FuzzFile file(data, size);
    if (file.ok()) readEveryLayer(h, file.path());
    return 0;
}
