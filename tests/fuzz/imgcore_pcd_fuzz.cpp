// Fuzz target: the Photo CD reader of Imgcore. An image pac is at least 768 KB, mostly the
// stored images, so the input is a compact description the harness expands into one:
//   byte 0: bits 0-1 orientation, bits 2-4 the size index (5 to 7 test the stored-value
//           rule), bit 5 grey, bit 6 exactly three resolutions, bit 7 an overview pac;
//   bytes 1-8: a pattern repeated over the stored images;
//   the rest: the file from the 4Base Huffman table (794624) on, residual streams included.
// The handler is driven as the transfer engine drives it, with the options record and a sink
// that asks for the pac's own size; the top and the bottom rows are read, so that at least
// two windows are decoded.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imgcore/formats/pcd/pcd_io.h"
#include "tests/fuzz/imgcore_fuzz_common.h"

namespace {

constexpr size_t kPcdThreeRes = 786432, kPcdTable4 = 794624;

std::vector<uint8_t> expandPac(const uint8_t* data, size_t size) {
    const uint8_t flags = data[0];
    const size_t tail = size > 9 ? size - 9 : 0;
    std::vector<uint8_t> f((flags & 0x40) ? kPcdThreeRes : kPcdTable4 + tail, 0);
    for (size_t i = 8192; i < kPcdThreeRes; ++i) f[i] = size > 8 ? data[1 + i % 8] : 0;
    if (!(flags & 0x40) && tail) std::copy(data + 9, data + size, f.begin() + kPcdTable4);
    f[0] = f[1] = 0xFF;
    if (flags & 0x80) std::memcpy(f.data(), "PCD_OPA", 7);
    std::memcpy(&f[2048], "PCD_", 4);
    f[3586] = flags & 3;
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::vector<uint8_t> pac = expandPac(data, size);
    FuzzFile file(pac.data(), pac.size());
    if (!file.ok()) return 0;
    auto& h = PCD_FILE::instance();
    iIMGIO& io = h;
    iPIXIO& px = h;
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, file.path(), sizeof info.fileInfo.path - 1);
    int out = 0;
    if (!io.readInfo(file.path(), nullptr, &out, &info, 0)) return 0;
    alignas(4) uint8_t record[16] = {};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(record);
    io.defLoadInfo(12, rec, 0);
    record[10] = static_cast<uint8_t>((data[0] >> 2) & 7);
    record[11] = (data[0] >> 5) & 1;
    PixCaps_t caps;
    caps.maxWidth = caps.maxHeight = 65536;
    try {
        if (io.open(&info, &caps, rec, 0, nullptr) <= 0) {
            io.close();
            return 0;
        }
    } catch (const iXERR&) {
        io.close();
        return 0;
    }
    try {
        px.begin();
        ImgInfo_t img(info.pixInfo.width, info.pixInfo.height);
        px.getImgInfo(0, img);
        PixInfo_t p;
        px.getInfo(0, 0, p);
        RECT dst{0, 0, p.width, p.height}, src = dst;
        px.srcArea(0, img, dst, src);
        px.getInfo(0, 0, p);
        px.beginImage(0);
        std::vector<RGB32_t> row(static_cast<size_t>(p.width));
        for (const int y : {0, p.height - 1}) {
            int rowFlags = 0;
            px.getPix(0, y, p.width, row.data(), &rowFlags);
            px.getPix(p.width / 2, y, p.width, row.data(), &rowFlags);  // a run past the end
        }
        px.endImage(0);
        px.end();
    } catch (const iXERR& e) {
        px.abort(0, e);
        px.end();
    }
    io.close();
    return 0;
}
