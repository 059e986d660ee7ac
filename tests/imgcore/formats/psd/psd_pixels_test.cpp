// PSD pixel data: PackBits, band placement of every colour model and depth, fills outside a
// layer's rectangle with their row flags, and channels that cannot be read.
#include <gtest/gtest.h>

#include "imgcore/formats/common/jq_stdio.h"
#include "imgcore/formats/psd/psd_codec.h"
#include "tests/imgcore/formats/psd/psd_driver.h"
#include "tests/imgcore/formats/psd/psd_writer.h"

using namespace psdtest;

namespace {

// Unpacks `packed` into a row of `rowBytes`; the bytes after the row show any overrun.
Bytes unpack(const Bytes& packed, int rowBytes) {
    // The reader works on a stream, so the packed bytes go through a temporary file first.
    JQstdio io;
    EXPECT_EQ(io.open(writeTemp("packed.bin", packed).c_str(), "rb"), 1);
    ByteReader rd(io);
    // The fill value also shows bytes inside the row that were never written, not just the ones
    // past its end.
    Bytes row(static_cast<size_t>(rowBytes) + 8, 0xEE);
    PSD_FILE::PsdIO::PSDRd::unpackBits(rd, row.data(), rowBytes);
    return row;
}

// Builds the expected result for `unpack`: the row and then its 8 untouched bytes. The count and
// the value 0xEE must stay the same in both functions.
Bytes guarded(Bytes row) {
    row.insert(row.end(), 8, 0xEE);
    return row;
}

}  // namespace

TEST(PsdPixels, PackBitsRows) {
    const Bytes want{0xAA, 0xAA, 0xAA, 1, 2, 3};
    // 0xFE is -2 as a signed byte and repeats the next byte 1 + 2 = 3 times; 0x02 copies the next
    // 2 + 1 = 3 bytes as they are.
    EXPECT_EQ(unpack({0xFE, 0xAA, 0x02, 1, 2, 3}, 6), guarded(want));
    // 0x80 is no operation wherever a control byte is expected.
    EXPECT_EQ(unpack({0x80, 0xFE, 0xAA, 0x02, 1, 2, 3}, 6), guarded(want));
    EXPECT_EQ(unpack({0xFE, 0xAA, 0x80, 0x02, 1, 2, 3}, 6), guarded(want));
    EXPECT_EQ(unpack({0xFE, 0xAA, 0x80, 0x80, 0x02, 1, 2, 3}, 6), guarded(want));
    // Runs that pass the row's end are cut there, repeat and literal alike.
    EXPECT_EQ(unpack({0x81, 0x55}, 4), guarded(Bytes(4, 0x55)));
    // 0x05 announces six literal bytes but the row has room for three; the repeat above asks for
    // 128 bytes in a row of 4.
    EXPECT_EQ(unpack({0x05, 1, 2, 3, 4, 5, 6}, 3), guarded(Bytes{1, 2, 3}));
    // Data that ends inside a row is the stream's error.
    EXPECT_THROW(unpack({0x05, 1, 2}, 6), iXERR);
}

// Runs the same layer with and without a transparency channel (id -1), because that channel
// decides what the canvas outside the rectangle is filled with.
TEST(PsdPixels, LayerFillsOutsideItsRectangle) {
    // An 8-bit RGB layer at (10, 20)-(110, 70) on a 200 x 100 canvas.
    for (const bool alpha : {true, false}) {
        File f{.width = 200, .height = 100};
        Layer l{.top = 20, .left = 10, .bottom = 70, .right = 110};
        if (alpha) l.channels.push_back(flat(-1, 100, 50, 200));
        // The planes are red 40, green 50 and blue 60, which read back as {60, 50, 40} because
        // RGB32_t starts with blue.
        l.channels.push_back(flat(0, 100, 50, 40));
        l.channels.push_back(flat(1, 100, 50, 50));
        l.channels.push_back(flat(2, 100, 50, 60));
        f.layers = {l};
        // The merged image is black, so taking pixels from it instead of the layer would fail the
        // checks inside the rectangle.
        f.image = planes(200, 100, {0, 0, 0});
        const Transfer t = transfer(writeTemp("fill.psd", build(f)), sinkCaps(32767));
        const Sub& s = t.images[0].subs[0];
        // With transparency the outside is clear black; without it, opaque white.
        const RGB32_t outside = alpha ? RGB32_t{0, 0, 0, 0} : RGB32_t{255, 255, 255, 255};
        // Row 5 lies wholly above the layer's top at 20. The flags mark it as clear only when the
        // layer has transparency; an opaque white row gets none.
        EXPECT_EQ(s.flags[5], alpha ? ROW_TRANSPARENT | ROW_ALPHA_TRANSPARENT : 0);
        for (int x : {0, 100, 199}) EXPECT_EQ(s.at(x, 5), outside);
        EXPECT_EQ(s.flags[30], 0);
        EXPECT_EQ(s.at(9, 30), outside);
        EXPECT_EQ(s.at(110, 30), outside);
        const RGB32_t inside{60, 50, 40, static_cast<uint8_t>(alpha ? 200 : 255)};
        // Left and top belong to the rectangle, right and bottom do not: (10, 30) and (109, 69)
        // are inside, while x = 110 and y = 70 are already outside.
        EXPECT_EQ(s.at(10, 30), inside);
        EXPECT_EQ(s.at(109, 69), inside);
        EXPECT_EQ(s.at(50, 70), outside);
    }
}

TEST(PsdPixels, MaskInTheByteFormWithItsDefaultColour) {
    File f{.width = 6, .height = 4};
    Layer l{.top = 0, .left = 0, .bottom = 4, .right = 6};
    for (int id = 0; id < 3; ++id) l.channels.push_back(flat(id, 6, 4, 1));
    // The mask covers rows 1 to 2 and columns 2 to 3 of the canvas, a 2 x 2 block of 9s;
    // everything else takes the default 255.
    l.mask = maskData(1, 2, 3, 4, 255);
    l.channels.push_back(flat(-2, 2, 2, 9));
    f.layers = {l};
    f.image = planes(6, 4, {0, 0, 0});
    PSD_FILE::PsdIO& h = PSD_FILE::instance();
    ImgFileInfo_t info;
    const std::string path = writeTemp("mask.psd", build(f));
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    PixCaps_t caps = sinkCaps(32767, capsModelBit(12));
    ASSERT_EQ(h.open(&info, &caps, nullptr, 0, nullptr), 1);
    PixInfo_t p;
    ImgInfo_t img;
    h.getImgInfo(0, img);
    // The layer's pixels are sub-image 0 and its mask is sub-image 1.
    ASSERT_EQ(img.layerCount, 2);
    // Neither `beginImage` nor `getPix` takes a sub-image number; 1 is passed only here, so this
    // call has to come before them.
    h.getInfo(0, 1, p);
    h.beginImage(0);
    uint8_t row[6];
    int flags = 0;
    EXPECT_EQ(h.getPix(0, 0, PIXBITS_KIND12, 6, row, &flags), 6);
    EXPECT_EQ(Bytes(row, row + 6), Bytes(6, 255));
    // Row 0 misses the mask's rectangle and is 255 throughout, which the flag reports. Row 1 mixes
    // 255 and 9 and so gets no flag.
    EXPECT_EQ(flags, ROW_ALPHA_FULL);
    h.getPix(0, 1, PIXBITS_KIND12, 6, row, &flags);
    EXPECT_EQ(Bytes(row, row + 6), (Bytes{255, 255, 9, 9, 255, 255}));
    EXPECT_EQ(flags, 0);
    unsigned short wide[6];
    // The same request with a 16-bit buffer is turned down with -1 for this 8-bit mask.
    EXPECT_EQ(h.getPix(0, 1, PIXBITS_KIND12, 6, wide, &flags), -1);
    h.endImage(0);
    h.close();
}

TEST(PsdPixels, ColourModelsAndDepths) {
    // 16-bit RGB: words equal to the file's big-endian values.
    File rgb16{.width = 2, .height = 1, .depth = 16};
    // The data is planar, two words per channel: red 0x1234 and 0xABCD, green 1 and 2, blue 0xFFFF
    // and 0x8000. Pixel 0 therefore takes words 0, 2 and 4.
    rgb16.image = {0x12, 0x34, 0xAB, 0xCD, 0, 1, 0, 2, 0xFF, 0xFF, 0x80, 0x00};
    PSD_FILE::PsdIO& h = PSD_FILE::instance();
    const std::string path = writeTemp("rgb16.psd", build(rgb16));
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    PixCaps_t caps = sinkCaps(1);
    ASSERT_EQ(h.open(&info, &caps, nullptr, 0, nullptr), 1);
    PixInfo_t p;
    h.getInfo(0, 0, p);
    // Three samples of 16 bits.
    EXPECT_EQ(p.bitsPerPixel, 48);
    h.beginImage(0);
    RGB64_t px[2];
    int flags = 0;
    h.getPix(0, 0, 2, px, &flags);
    EXPECT_EQ(px[0], (RGB64_t{0xFFFF, 0x0001, 0x1234, 0xFFFF}));
    EXPECT_EQ(px[1], (RGB64_t{0x8000, 0x0002, 0xABCD, 0xFFFF}));
    h.endImage(0);
    // `transfer` below opens the same shared handler instance, so this image has to be closed
    // first.
    h.close();

    // Each case gives the expected pixels 0 and 1 of the first row. In the bitmap, 0x80 sets only
    // the first bit, so pixel 0 is black and pixel 1 white; its 10 pixels take two bytes.
    const struct {
        File file;
        RGB32_t want0, want1;
        const char* why;
    } cases[] = {
        {File{.channels = 4,
              .width = 2,
              .height = 1,
              .mode = 4,
              .image = planes(2, 1, {255, 255, 255, 255})},
         RGB32_t{255, 255, 255, 255}, RGB32_t{255, 255, 255, 255}, "CMYK 255 in the file: no ink"},
        {File{.channels = 1, .width = 2, .height = 1, .mode = 1, .image = {7, 200}},
         RGB32_t{7, 7, 7, 255}, RGB32_t{200, 200, 200, 255}, "grey 8"},
        {File{.channels = 1,
              .width = 2,
              .height = 1,
              .depth = 16,
              .mode = 1,
              .image = {0x12, 0x34, 0xFE, 0x00}},
         RGB32_t{0x12, 0x12, 0x12, 255}, RGB32_t{0xFE, 0xFE, 0xFE, 255}, "grey 16: high bytes"},
        {File{
             .channels = 1, .width = 10, .height = 1, .depth = 1, .mode = 0, .image = {0x80, 0x40}},
         RGB32_t{0, 0, 0, 255}, RGB32_t{255, 255, 255, 255}, "bitmap: a set bit is black"},
    };
    for (const auto& c : cases) {
        const Transfer t = transfer(writeTemp("m.psd", build(c.file)), sinkCaps(1));
        EXPECT_EQ(t.images[0].subs[0].at(0, 0), c.want0) << c.why;
        EXPECT_EQ(t.images[0].subs[0].at(1, 0), c.want1) << c.why;
    }

    // 16-bit grey with its transparency channel through the wide form: words as stored.
    File grey16{.channels = 2,
                .width = 1,
                .height = 1,
                .depth = 16,
                .mode = 1,
                .image = {0x12, 0x34, 0x80, 0x01}};
    // The resource holds a name with its length in front: 12 is the number of letters in
    // "Transparency". Changing the name means changing this byte.
    Bytes names{12};
    text(names, "Transparency");
    // Resource 1006 lists the names of the extra channels; here it names the second channel as
    // transparency.
    grey16.resources = resource(1006, names);
    const std::string gpath = writeTemp("grey16.psd", build(grey16));
    // `info` is reused; strncpy fills the rest of the field with zeros, so nothing of the earlier
    // path remains.
    std::strncpy(info.fileInfo.path, gpath.c_str(), sizeof info.fileInfo.path - 1);
    // `open` gets the caps through a pointer, so each call here starts from fresh ones.
    caps = sinkCaps(1);
    ASSERT_EQ(h.open(&info, &caps, nullptr, 0, nullptr), 1);
    h.getInfo(0, 0, p);
    EXPECT_EQ(p.samplesPerPixel, 2);
    h.beginImage(0);
    RGB64_t g;
    h.getPix(0, 0, 1, &g, &flags);
    // The grey word is repeated in blue, green and red, and the second channel becomes alpha
    // without being cut to 8 bits.
    EXPECT_EQ(g, (RGB64_t{0x1234, 0x1234, 0x1234, 0x8001}));
    h.endImage(0);
    h.close();

    // CMYK through its own form: the file's 255 is no ink, 0 full ink.
    File cmyk{.channels = 4, .width = 1, .height = 1, .mode = 4, .image = {255, 0, 255, 55}};
    const std::string cpath = writeTemp("cmyk.psd", build(cmyk));
    std::strncpy(info.fileInfo.path, cpath.c_str(), sizeof info.fileInfo.path - 1);
    caps = sinkCaps(1, capsModelBit(6));
    ASSERT_EQ(h.open(&info, &caps, nullptr, 0, nullptr), 1);
    h.getInfo(0, 0, p);
    h.beginImage(0);
    CMY40_t ink;
    h.getPix(0, 0, 1, &ink, &flags);
    // Each ink is 255 minus the file's byte: cyan 0, magenta 255, yellow 0, black 255 - 55 = 200.
    // CMY40_t lists them from black to cyan, then alpha.
    EXPECT_EQ(ink, (CMY40_t{200, 0, 255, 0, 255}));
    h.endImage(0);
    h.close();
}

TEST(PsdPixels, PackBitsLayerAndMergedChannels) {
    File f{.width = 3, .height = 2, .compression = 1};
    // The byte counts of all rows come before any row data: 3 channels x 2 rows = 6 counts. Each
    // is 4, one control byte and three literals.
    for (int i = 0; i < 6; ++i) pushBE16(f.image, 4);
    for (uint8_t v : {1, 1, 2, 2, 3, 3}) append(f.image, packLiteral(Bytes(3, v)));
    Layer l{.top = 0, .left = 0, .bottom = 2, .right = 3};
    // In a layer each channel carries its own compression and row counts, unlike the merged image,
    // where one table serves all channels.
    for (int id = 0; id < 3; ++id) {
        Channel c{.id = id, .compression = 1};
        // Each row packs to 2 bytes: 0xFE and the value it repeats three times.
        pushBE16(c.rows, 2);
        pushBE16(c.rows, 2);
        // The value names both channel and row: blue (id 2) in row 1 is 10 * 2 + 1 = 21.
        for (int y = 0; y < 2; ++y)
            c.rows.insert(c.rows.end(), {0xFE, static_cast<uint8_t>(10 * id + y)});
        l.channels.push_back(c);
    }
    f.layers = {l};
    const std::string path = writeTemp("packed.psd", build(f));
    const Transfer layers = transfer(path, sinkCaps(32767));
    EXPECT_EQ(layers.images[0].subs[0].at(2, 1), (RGB32_t{21, 11, 1, 255}));
    // A sink that takes a single image gets the merged picture, whose planes are 1, 2 and 3; the
    // larger limit above gave the layer.
    const Transfer merged = transfer(path, sinkCaps(1));
    EXPECT_EQ(merged.images[0].subs[0].at(2, 1), (RGB32_t{3, 2, 1, 255}));
}

TEST(PsdPixels, ChannelsThatCannotBeReadAreRefused) {
    // All the files are written while the table is built, before the first is read, so each needs
    // a name of its own.
    int made = 0;
    auto layered = [&made](auto change) {
        File f{.width = 4, .height = 4};
        Layer l{.top = 0, .left = 0, .bottom = 2, .right = 2};
        for (int id = 0; id < 3; ++id) l.channels.push_back(flat(id, 2, 2, 5));
        // `f.layers` takes a copy of the layer, so the change must be made before that.
        change(l);
        f.layers = {l};
        f.image = planes(4, 4, {0, 0, 0});
        return writeTemp("bad" + std::to_string(made++) + ".psd", build(f));
    };
    const struct {
        std::string path;
        int code;
        const char* why;
    } cases[] = {
        {layered([](Layer&) {}), 0, "the layer as it should be"},
        {layered([](Layer& l) { l.channels[2].id = 7; }), IXERR_UNREADABLE,
         "a colour plane without its channel"},
        {layered([](Layer& l) { l.channels[1].rows.clear(), l.channels[1].lengthDelta = -2; }),
         IXERR_DAMAGED, "a channel without even its compression word"},
        {layered([](Layer& l) { l.channels[1].rows.clear(); }), IXERR_DAMAGED,
         "a non-empty block whose channel has no rows"},
        {layered([](Layer& l) { l.channels[0].rows.resize(3); }), IXERR_DAMAGED,
         "raw rows longer than the channel"},
        {layered([](Layer& l) {
             // The two counts promise 400 bytes of packed rows, but the channel ends right after
             // the counts.
             l.channels[0].compression = 1;
             l.channels[0].rows = {0, 200, 0, 200};
         }),
         IXERR_DAMAGED, "PackBits counts beyond the channel"},
        {layered([](Layer& l) { l.channels[0].compression = 3; }), IXERR_UNREADABLE,
         "compression 3"},
    };
    // `transferError` gives 0 on success. The unchanged layer comes first and must load, which
    // shows that the other cases fail because of their one change.
    for (const auto& c : cases) EXPECT_EQ(transferError(c.path), c.code) << c.why;
}
