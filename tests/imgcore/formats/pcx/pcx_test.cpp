// PCX handler: the image window, refusals and the 256-colour palette at the file's end.
#include <gtest/gtest.h>

#include <vector>

#include "imgcore/formats/pcx/pcx_io.h"
#include "tests/imgcore/formats/handler_driver.h"

namespace {

// A PCX: the 128-byte header, the pixel bytes and whatever follows them.
struct PcxFile {
    int manufacturer = 10;
    int version = 5;
    int bits = 8;
    int planes = 1;
    int xmin = 0, xmax = 0;  // one row: ymin = ymax = 0
    int bytesPerLine = 1;
    Bytes pixels = {};  // stored raw (encoding 0)
    Bytes tail = {};    // the 256-colour palette block, if any
};

Bytes pcx(const PcxFile& f) {
    Bytes h{static_cast<uint8_t>(f.manufacturer), static_cast<uint8_t>(f.version), 0,
            static_cast<uint8_t>(f.bits)};
    le16(h, static_cast<unsigned>(f.xmin));
    le16(h, 0);
    le16(h, static_cast<unsigned>(f.xmax));
    le16(h, 0);
    le16(h, 0);  // no resolution
    le16(h, 0);
    h.resize(65, 0);
    h.push_back(static_cast<uint8_t>(f.planes));
    le16(h, static_cast<unsigned>(f.bytesPerLine));
    h.resize(128, 0);
    h.insert(h.end(), f.pixels.begin(), f.pixels.end());
    h.insert(h.end(), f.tail.begin(), f.tail.end());
    return h;
}

// A window 100 pixels wide from column 10, planes of 0x55 bytes.
PcxFile wide(PcxFile f) {
    f.xmin = 10;
    f.xmax = 109;
    f.bytesPerLine = 100;
    f.pixels.assign(100 * static_cast<size_t>(f.planes), 0x55);
    return f;
}

// The palette block: the marker 0x0C, then 256 entries R, G, B; entry i is (i, 2i, 3i).
Bytes paletteBlock(uint8_t marker) {
    Bytes b{marker};
    for (int i = 0; i < 256; ++i)
        b.insert(b.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(2 * i),
                           static_cast<uint8_t>(3 * i)});
    return b;
}

}  // namespace

TEST(Pcx, SizeFromTheWindowAndRefusals) {
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("w.pcx", pcx(wide({.planes = 3}))), info),
              1);
    EXPECT_EQ(info.pixInfo.width, 100);
    EXPECT_EQ(info.pixInfo.height, 1);
    EXPECT_GT(info.pixInfo.xResolution, 0);  // none in the file: the screen's
    const struct {
        PcxFile file;
        const char* why;
    } refused[] = {
        {wide({.manufacturer = 11, .planes = 3}), "manufacturer 11"},
        {wide({.version = 1, .planes = 3}), "version 1"},
        {wide({.bits = 16, .planes = 1}), "16 bits per plane"},
        {wide({.bits = 1, .planes = 3}), "1 bit in 3 planes"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(readInfoOf(PCX_FILE::instance(), writeTemp("bad.pcx", pcx(c.file)), info), 0)
            << c.why;
}

TEST(Pcx, TheLast768BytesAreThePaletteAfterItsMarker) {
    const PcxFile good{
        .xmax = 1, .bytesPerLine = 2, .pixels = {1, 200}, .tail = paletteBlock(0x0C)};
    const auto l = loadWith(PCX_FILE::instance(), writeTemp("pal.pcx", pcx(good)));
    EXPECT_EQ(l.at(0, 0), (RGB32_t{3, 2, 1, 255}));
    EXPECT_EQ(l.at(1, 0),
              (RGB32_t{static_cast<uint8_t>(600), static_cast<uint8_t>(400), 200, 255}));

    // Without the marker the bytes there are not a palette: the file was cut or is damaged.
    Bytes cut = pcx(good);
    cut.pop_back();
    PcxFile otherMarker = good;
    otherMarker.tail = paletteBlock(0x0B);
    PcxFile none = good;
    none.tail.clear();
    const struct {
        Bytes file;
        const char* why;
    } damaged[] = {
        {cut, "the palette's last byte is missing"},
        {pcx(otherMarker), "a marker of 0x0B"},
        {pcx(none), "no room for a palette"},
    };
    for (const auto& c : damaged) {
        const std::string p = writeTemp("damaged.pcx", c.file);
        ImgFileInfo_t info;
        EXPECT_EQ(readInfoOf(PCX_FILE::instance(), p, info), 1) << c.why;
        EXPECT_EQ(loadError(PCX_FILE::instance(), p), IXERR_DAMAGED) << c.why;
    }
}
