// TiffFile and the file layer: base offsets, mapping, field access, descriptions, palettes,
// the EPS preview and the Photoshop resource search.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "imgcore/core/pixmap.h"
#include "imgcore/formats/tif/tiff_file.h"
#include "imgcore/formats/tif/tiff_layer.h"
#include "tests/imgcore/formats/tif/tiny_tiff.h"

namespace {

// A 2 x 1 grey picture: a dark and a light pixel.
Bytes greyPair(size_t lead = 0) {
    // A lead of 128 moves the TIFF header to byte 128, and the tests below then expect a base of
    // 128.
    return tinyTiff({.width = 2, .lead = lead}, {10, 200});
}

// Turns a thrown iXERR into its code so a test can compare it. A call that returns normally gives
// 0, and an exception of another type passes through and fails the test.
int tiffErrorOf(auto&& call) {
    try {
        call();
    } catch (const iXERR& e) {
        return e.xerr();
    }
    return 0;
}

}  // namespace

TEST(TiffFileLayer, HeaderFoundAtZeroOrBehindA128ByteHeader) {
    const struct {
        Bytes file;
        const char* mode;
        bool opens;
        long base;
        bool mapped;
        const char* why;
    } cases[] = {
        {greyPair(), "r", true, 0, true, "a plain file is memory-mapped"},
        {greyPair(), "ru", true, 0, false, "\"u\" keeps it unmapped"},
        {greyPair(), "rmu", true, 0, false, "\"u\" third in the mode"},
        {greyPair(128), "r", true, 128, false, "behind 128 bytes: read, never mapped"},
        {tinyTiff({.width = 2, .leadBytes = Bytes{'I', 'M', 0, 0}}, {10, 200}), "r", false, 0,
         false, "no order mark at 0 nor at 128: libtiff refuses it silently"},
    };
    for (const auto& c : cases) {
        const std::string path = writeTemp("lead.tif", c.file);
        TIFF* tif = TIFF_LAYER::TIFFOpen(path.c_str(), c.mode);
        // An unexpected null or handle ends the test here. The continue below is for the refused
        // row alone, since everything after it uses the handle.
        ASSERT_EQ(tif != nullptr, c.opens) << c.why;
        if (!tif) continue;
        EXPECT_EQ(TIFF_LAYER::baseOffsetOf(tif), c.base) << c.why;
        EXPECT_EQ(TIFF_LAYER::isMapped(tif), c.mapped) << c.why;
        uint8_t row[2] = {};
        // Reading a pixel proves more than a matching base: the strip offset in the file counts
        // from the header, so at base 128 a layer that forgot to add it would fetch other bytes.
        ASSERT_EQ(TIFFReadScanline(tif, row, 0, 0), 1) << c.why;
        EXPECT_EQ(row[1], 200) << c.why;
        TIFFClose(tif);
    }
}

TEST(TiffFileLayer, WrittenAtAnOffsetAndEachHandleKeepsItsOwnBase) {
    const std::string path = tempPath("at1000.tif");
    TiffFile out;
    // The "l" asks libtiff for little-endian output, which the check for "II" below relies on
    // whatever the host's order.
    ASSERT_EQ(out.openAt(path.c_str(), "wl", 1000), 1);
    out.setField(TIFFTAG_IMAGEWIDTH, 3u);
    out.setField(TIFFTAG_IMAGELENGTH, 1u);
    out.setField(TIFFTAG_BITSPERSAMPLE, 8);
    out.setField(TIFFTAG_SAMPLESPERPIXEL, 1);
    out.setField(TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // libtiff's seek to 0 lands at byte 1000 and the positions it is told start at 0.
    EXPECT_EQ(
        TIFFSeekProc(TIFFGetSeekProc(out.handle()))(TIFFClientdata(out.handle()), 0, SEEK_SET), 0u);
    uint8_t row[3] = {1, 2, 3};
    out.writeScanline(0, row, 0);
    // Closing makes libtiff write out the directory and patch its offset into the header, so the
    // file must be closed before its bytes are examined or it is opened again.
    out.close();
    const Bytes f = readAll(path);
    // 1008 is the 1000 bytes in front plus the 8-byte classic TIFF header. The check must stop the
    // test, because the lines below index up to byte 1005.
    ASSERT_GT(f.size(), 1008u);
    EXPECT_EQ(std::string(f.begin() + 1000, f.begin() + 1004), std::string("II*\0", 4));
    // The offsets inside are relative to the header: the IFD offset is small.
    EXPECT_LT(f[1004] | (f[1005] << 8), 200);

    // Interleaved reads through two handles with different bases give each its own file.
    const std::string other = writeTemp("lead128.tif", greyPair(128));
    TiffFile a, b;
    // The base is passed in because byte 1000 is not one of the two places where a plain open
    // looks for a header; the file behind 128 bytes needs no such help.
    ASSERT_EQ(a.openAt(path.c_str(), "r", 1000), 1);
    ASSERT_EQ(b.open(other.c_str(), "r"), 1);
    uint8_t ra[3] = {}, rb[2] = {};
    // b was opened last but is read first, then a. A base kept in one shared place would send one
    // of the two reads to the wrong bytes.
    b.readScanline(0, rb, 0);
    a.readScanline(0, ra, 0);
    EXPECT_EQ(ra[2], 3);
    EXPECT_EQ(rb[0], 10);
    // A seek from the end answers the end minus the base; the size is the whole file's.
    TIFF* t = a.handle();
    const toff_t end = TIFFGetSeekProc(t)(TIFFClientdata(t), 0, SEEK_END);
    EXPECT_EQ(end, f.size() - 1000);
    EXPECT_EQ(TIFFGetSizeProc(t)(TIFFClientdata(t)), f.size());
}

TEST(TiffFileLayer, ModesCreateTruncateAndRefuse) {
    const std::string path = writeTemp("exists.tif", greyPair(128));
    // "a" creates only: an existing file is refused. "w" never probes and truncates.
    EXPECT_EQ(TIFF_LAYER::TIFFOpen(path.c_str(), "a"), nullptr);
    EXPECT_EQ(TIFF_LAYER::TIFFOpen(path.c_str(), "x"), nullptr);
    EXPECT_EQ(TIFF_LAYER::TIFFOpen(tempPath("missing.tif").c_str(), "r"), nullptr);
    TIFF* w = TIFF_LAYER::TIFFOpen(path.c_str(), "w");
    ASSERT_NE(w, nullptr);
    // The old file had its header at byte 128, so a base of 0 shows that writing ignores what was
    // there before.
    EXPECT_EQ(TIFF_LAYER::baseOffsetOf(w), 0);
    TIFFClose(w);
    const Bytes f = readAll(path);
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], 'I');
}

TEST(TiffFile, FieldAccessAndDescriptions) {
    TiffFile tf;
    const std::string plain = writeTemp("plain.tif", greyPair());
    ASSERT_EQ(tf.open(plain.c_str(), "r"), 1);
    uint16_t preset = 77;
    // The page number tag carries two 16-bit values, hence two output pointers. Both may point at
    // the same variable because nothing is stored when the tag is absent, and the call still
    // answers 1.
    EXPECT_EQ(tf.getFieldDefaulted(TIFFTAG_PAGENUMBER, &preset, &preset), 1);
    EXPECT_EQ(preset, 77) << "a missing tag leaves the output as preset";
    uint32_t v = 0;
    // Unlike the defaulted read above, the plain read treats a missing tag as an error and throws.
    EXPECT_EQ(tiffErrorOf([&] { tf.getField(TIFFTAG_TILEWIDTH, &v); }), IXERR_READ);
    tf.close();

    // Gives the numerator and denominator pair of a TIFF rational: 28.35 becomes 2835 over 100.
    // Digits past the second decimal are cut off.
    const auto rational = [](double d) {
        return std::vector<uint32_t>{static_cast<uint32_t>(d * 100), 100};
    };
    // Each extra entry is a tag, a field type and its values: 296 is the resolution unit, 282 and
    // 283 the X and Y resolution, type 3 a short and type 5 a rational. In the 299.6 row Y is 1,
    // so taking Y for X would not give 300.
    const struct {
        TinyTiff file;
        int ok, model, paletteSize, xdpi;
        const char* why;
    } cases[] = {
        {{.width = 2,
          .more = {{296, 3, {3}}, {282, 5, rational(28.35)}, {283, 5, rational(28.35)}}},
         1,
         PIXMODEL_GREY,
         256,
         72,
         "28.35 per cm: 28.35 x 2.54 + 0.5 = 72.509 -> 72"},
        {{.width = 2, .more = {{296, 3, {2}}, {282, 5, rational(299.6)}, {283, 5, rational(1)}}},
         1,
         PIXMODEL_GREY,
         256,
         300,
         "inches round to nearest"},
        {{.width = 2, .more = {{296, 3, {1}}, {282, 5, rational(300)}, {283, 5, rational(300)}}},
         1,
         PIXMODEL_GREY,
         256,
         72,
         "no unit: 72"},
        {{.width = 2, .more = {{296, 3, {2}}, {282, 5, {4000000000u, 1}}, {283, 5, {1, 1}}}},
         1,
         PIXMODEL_GREY,
         256,
         std::numeric_limits<int>::max(),
         "a resolution beyond int is held at its end"},
        {{.width = 16, .bitsPerSample = 1},
         1,
         PIXMODEL_MONO,
         2,
         0,
         "1 bit: mono; no resolution: libtiff's default unit (inch) of nothing is 0"},
        {{.width = 2, .samples = 3, .photometric = 2}, 1, PIXMODEL_RGB, 0, 0, "RGB"},
        {{.width = 2, .samples = 4, .photometric = 5}, 1, PIXMODEL_CMYK, 0, 0, "CMYK"},
        {{.width = 2, .samples = 3, .photometric = 5}, 0, 0, 0, 0, "separated with 3 samples"},
        {{.width = 2, .bitsPerSample = 16, .photometric = 3}, 0, 0, 0, 0, "16-bit palette"},
        {{.width = 2, .photometric = 6}, 0, 0, 0, 0, "YCbCr"},
    };
    for (const auto& c : cases) {
        // Bytes of one row: 2 pixels of 3 samples at 8 bits give 6, and 16 pixels of 1 bit give 2.
        // The division truncates, so the buffer below is held to at least one byte.
        const int bytes = c.file.width * c.file.samples * c.file.bitsPerSample / 8;
        Bytes px(static_cast<size_t>(std::max(bytes, 1)), 0);
        TinyTiff file = c.file;
        // A palette file needs a colour map, here three channels of 65536 entries for 16 bits.
        // With the map present, the refusal comes from the bit depth and not from a missing tag.
        if (file.photometric == 3)
            file.more.push_back({320, 3, std::vector<uint32_t>(3u << 16, 0)});
        const std::string p = writeTemp("info.tif", tinyTiff(file, px));
        PixInfo_t info;
        // One TiffFile serves all rows, so each call must cope with what the previous one left
        // open, including after a refused file. Refusal is the answer 0, not an exception.
        EXPECT_EQ(tf.readInfoAt(p.c_str(), 0, info), c.ok) << c.why;
        if (!c.ok) continue;
        EXPECT_EQ(info.model, c.model) << c.why;
        EXPECT_EQ(info.paletteSize, c.paletteSize) << c.why;
        EXPECT_EQ(info.xResolution, c.xdpi) << c.why;
        EXPECT_EQ(info.bitsPerPixel, c.file.bitsPerSample * c.file.samples) << c.why;
        EXPECT_EQ(info.compressed, 0) << c.why;
    }
}

TEST(TiffFile, PalettesFromPhotometricAndColorMap) {
    auto paletteOf = [](const TinyTiff& t, int count) {
        const std::string p = writeTemp("pal.tif", tinyTiff(t, {0}));
        TiffFile tf;
        std::vector<RGB32_t> pal(static_cast<size_t>(count));
        // EXPECT is used because the fatal ASSERT macros return without a value and do not compile
        // in a lambda that returns one.
        EXPECT_EQ(tf.open(p.c_str(), "r"), 1);
        PixInfo_t info;
        tf.readInfo(info);
        EXPECT_EQ(tf.buildPalette(info, pal.data(), count), count);
        return pal;
    };
    const RGB32_t white{255, 255, 255, 255}, black{0, 0, 0, 255};
    EXPECT_EQ(paletteOf({.bitsPerSample = 1, .photometric = 0}, 2),
              (std::vector<RGB32_t>{white, black}));
    EXPECT_EQ(paletteOf({.bitsPerSample = 1, .photometric = 1}, 2),
              (std::vector<RGB32_t>{black, white}));
    // A map of values up to 255 is taken as 8-bit values; one value of 256 scales it all.
    std::vector<uint32_t> map(48, 0);
    // The map stores all 16 reds, then 16 greens, then 16 blues, 48 values in all, so entry n sits
    // at n, 16 + n and 32 + n.
    map[1] = 255;        // red of entry 1
    map[16 + 1] = 0x80;  // green of entry 1
    map[32 + 2] = 255;   // blue of entry 2
    const auto small =
        paletteOf({.bitsPerSample = 4, .photometric = 3, .more = {{320, 3, map}}}, 16);
    // RGB32_t lists blue first, then green, red and a fourth byte of 255, so a red of 255 shows up
    // in third place.
    EXPECT_EQ(small[1], (RGB32_t{0, 0x80, 255, 255}));
    EXPECT_EQ(small[2], (RGB32_t{255, 0, 0, 255}));
    map[3] = 256;
    const auto wide =
        paletteOf({.bitsPerSample = 4, .photometric = 3, .more = {{320, 3, map}}}, 16);
    EXPECT_EQ(wide[1], (RGB32_t{0, 0, 0, 255})) << "255 * 255 / 65535 = 0";
    // In integers 65280 / 65535 is 0, so the value that switched the map to 16-bit scaling ends up
    // as 0 itself.
    EXPECT_EQ(wide[3].r, 256 * 255 / 65535);
}

TEST(TiffFile, EpsPreviewTakesWhatBothSidesHold) {
    // A 2 x 2 RGB preview at byte 30 of a larger file, read into a 4 x 3 target.
    Bytes lead(30, 0);
    lead[0] = 0xC5;
    const Bytes f =
        tinyTiff({.width = 2, .height = 2, .samples = 3, .photometric = 2, .leadBytes = lead},
                 {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 8, 7});
    const std::string p = writeTemp("eps.bin", f);
    // Twelve pixels for 4 x 3, all preset to 1 so that any pixel the preview does not cover can be
    // recognised afterwards.
    std::vector<RGB32_t> pixels(12, RGB32_t{1, 1, 1, 1});
    pixmap_t dst;
    dst.info.width = 4;
    dst.info.height = 3;
    dst.info.model = PIXMODEL_RGB;
    dst.info.bitsPerPixel = 32;
    dst.info.bitsPerSample = 8;
    dst.info.samplesPerPixel = 4;
    // Four pixels of 4 bytes each. The pixmap only points into the vector, which must stay alive
    // and unresized while it is used.
    dst.stride = 16;
    dst.row0 = reinterpret_cast<uint8_t*>(pixels.data());
    TiffFile tf;
    EXPECT_EQ(tf.readEpsPreview(p.c_str(), 30, dst), 1);
    EXPECT_EQ(pixels[0], (RGB32_t{0, 0, 255, 255}));
    EXPECT_EQ(pixels[1], (RGB32_t{0, 255, 0, 255}));
    // Index 5 is row 1, column 1 of the 4-wide target. The file's last pixel 9, 8, 7 arrives with
    // red and blue swapped.
    EXPECT_EQ(pixels[5], (RGB32_t{7, 8, 9, 255}));
    EXPECT_EQ(pixels[2], (RGB32_t{1, 1, 1, 1})) << "beyond the preview's width: untouched";
    EXPECT_EQ(pixels[8], (RGB32_t{1, 1, 1, 1})) << "beyond its height: untouched";
    // A preview that is not there leaves the target alone and still answers 1.
    EXPECT_EQ(tf.readEpsPreview(p.c_str(), 31, dst), 1);
}

TEST(TiffFile, PhotoshopThumbnailResource) {
    // An image-resource block with a 1036 thumbnail (JFIF, 160 x 120), behind tag 34377.
    Bytes block = {'8', 'B', 'I', 'M', 0x04, 0x0C, 0, 0};
    // Format 1 (JFIF), width, height, bytes per row (160 x 3 = 480), total size (480 x 120 =
    // 57600) and the compressed size of 4.
    const uint32_t fields[6] = {1, 160, 120, 480, 57600, 4};
    // The thumbnail header is 28 bytes, six 4-byte fields and two 2-byte ones, followed by 4 bytes
    // of JPEG data.
    const uint32_t size = 28 + 4;
    // Pushes the highest byte first: 32 becomes 0, 0, 0, 32. Photoshop resources are big-endian
    // whatever the order of the TIFF around them.
    for (int i = 3; i >= 0; --i) block.push_back(static_cast<uint8_t>(size >> (8 * i)));
    for (uint32_t v : fields)
        for (int i = 3; i >= 0; --i) block.push_back(static_cast<uint8_t>(v >> (8 * i)));
    // 24 bits per pixel and 1 plane close the header; the last four bytes are a JPEG start marker
    // and end marker with nothing between.
    block.insert(block.end(), {0, 24, 0, 1, 0xFF, 0xD8, 0xFF, 0xD9});
    std::vector<uint32_t> bytes(block.begin(), block.end());
    // The second pass changes the byte order and the base together, yet the same block must give
    // the same thumbnail.
    for (bool big : {false, true}) {
        const std::string p = writeTemp("ps.tif", tinyTiff({.width = 2,
                                                            .more = {{34377, 7, bytes}},
                                                            .bigEndian = big,
                                                            .lead = big ? 128u : 0u},
                                                           {1, 2}));
        TiffFile tf;
        ASSERT_EQ(tf.open(p.c_str(), "r"), 1);
        PsThumbInfo t;
        EXPECT_EQ(tf.read8BIM(t), 1);
        EXPECT_EQ(tf.bigEndian(), big);
        EXPECT_EQ(t.width, 160);
        EXPECT_EQ(t.height, 120);
        EXPECT_EQ(t.rgb, 1);
    }
    const std::string none = writeTemp("none.tif", greyPair());
    TiffFile tf;
    ASSERT_EQ(tf.open(none.c_str(), "r"), 1);
    PsThumbInfo t;
    // A file without the Photoshop tag is an ordinary case and answers 0 instead of throwing.
    EXPECT_EQ(tf.read8BIM(t), 0);
}
