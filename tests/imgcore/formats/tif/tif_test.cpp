// TIFF handler: files libtiff writes (every compression, strips, tiles, byte orders, sample
// kinds) read to the pixels they hold; the access plan; refusals; saves read back by libtiff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/formats/tif/tif_io.h"
#include "tests/imgcore/formats/tif/tiny_tiff.h"

namespace {

// The sample value of a test picture at (x, y), sample s.
uint8_t tifSample(int x, int y, int s) {
    return static_cast<uint8_t>(x * 7 + y * 13 + s * 50);
}

// A picture written by libtiff itself, sample by sample from tifSample (1-bit and 4-bit
// samples take its top bits; 16-bit ones repeat the byte).
struct LibtiffPicture {
    int width = 37, height = 21;
    int samples = 3, bits = 8;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    // Used for strips; a picture with a tile size ignores it.
    int rowsPerStrip = 4;
    int tile = 0;  // tile width and length; 0: strips
    bool bigEndian = false;
    int planar = PLANARCONFIG_CONTIG;
    int sampleFormat = SAMPLEFORMAT_UINT;
    bool fullWords = false;  // 16-bit samples from wordSample (low bytes unlike the high ones)
};

// A 16-bit sample whose low byte is not its high byte, so that any narrowing shows.
uint16_t wordSample(int x, int y, int s) {
    return static_cast<uint16_t>(x * 2311 + y * 977 + s * 13331 + 0x5A);
}

std::string writeLibtiff(const std::string& name, const LibtiffPicture& p) {
    const std::string path = tempPath(name);
    // In libtiff's mode string the b asks for big-endian order and the l for little-endian; the b
    // is not the binary flag of fopen.
    TIFF* t = TIFFOpen(path.c_str(), p.bigEndian ? "wb" : "wl");
    EXPECT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, p.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, p.height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, p.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, p.bits);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, p.photometric);
    TIFFSetField(t, TIFFTAG_COMPRESSION, p.compression);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, p.planar);
    TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, p.sampleFormat);
    // Alpha beyond the colour channels is declared as an extra sample. Grey with two samples goes
    // without the tag, and expectedPixel still expects its second sample as alpha.
    if ((p.samples == 4 && p.photometric == PHOTOMETRIC_RGB) ||
        (p.samples == 5 && p.photometric == PHOTOMETRIC_SEPARATED)) {
        uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    if (p.photometric == PHOTOMETRIC_PALETTE) {
        std::vector<uint16_t> map(3u << p.bits);
        // The map is three runs of n entries: red, green, blue. Values wrap at 16 bits, so entry
        // 17 is 68000 - 65536 = 2464; expectedPixel repeats the same arithmetic.
        for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint16_t>(i * 4000);
        const size_t n = size_t{1} << p.bits;
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
    }
    // With separate planes each row holds one sample per pixel and the plane number selects it.
    // With contiguous samples there is a single pass and plane stays 0.
    const int planes = p.planar == PLANARCONFIG_SEPARATE ? p.samples : 1;
    const int perPixel = planes == 1 ? p.samples : 1;
    // Packs n pixels of row y, starting at column x0, into the layout libtiff takes. The buffer
    // has one spare byte at its end, which the tile code leaves out when it copies: 37 one-bit
    // pixels need 5 bytes and get 6.
    auto rowOf = [&](int y, int plane, int x0, int n) {
        std::vector<uint8_t> row(static_cast<size_t>((n * perPixel * p.bits + 7) / 8 + 1), 0);
        for (int i = 0; i < n; ++i)
            for (int s = 0; s < perPixel; ++s) {
                const uint8_t v = tifSample(x0 + i, y, s + plane);
                const long k = static_cast<long>(i) * perPixel + s;
                if (p.bits == 32) {
                    const float f = v / 255.0f;
                    std::memcpy(&row[static_cast<size_t>(4 * k)], &f, 4);
                } else if (p.bits == 16) {
                    // Multiplying by 257 repeats the byte, 0x12 becoming 0x1212, so reading the
                    // high byte gives v back exactly.
                    const uint16_t w = p.fullWords ? wordSample(x0 + i, y, s + plane)
                                                   : static_cast<uint16_t>(v * 257);
                    // Words are stored in the machine's own order; libtiff swaps them when the
                    // file's order differs.
                    std::memcpy(&row[static_cast<size_t>(2 * k)], &w, 2);
                } else if (p.bits == 8) {
                    row[static_cast<size_t>(k)] = v;
                } else {
                    const int bitPos = static_cast<int>(k * p.bits);
                    // Narrow samples fill a byte from its top bits down. With 4 bits and v = 0xAB,
                    // sample 0 sets 0xA0 and sample 1 sets 0x0A. OR-ing needs the row to start
                    // zeroed.
                    row[static_cast<size_t>(bitPos / 8)] |=
                        static_cast<uint8_t>((v >> (8 - p.bits)) << (8 - p.bits - bitPos % 8));
                }
            }
        return row;
    };
    if (p.tile) {
        TIFFSetField(t, TIFFTAG_TILEWIDTH, p.tile);
        TIFFSetField(t, TIFFTAG_TILELENGTH, p.tile);
        const tmsize_t size = TIFFTileSize(t);
        // Length of a full tile row, also for tiles that reach past the picture. 16 pixels take 48
        // bytes in 8-bit RGB and 8 bytes with a 4-bit palette.
        const long rowBytes = (static_cast<long>(p.tile) * p.samples * p.bits + 7) / 8;
        for (int ty = 0; ty < p.height; ty += p.tile)
            for (int tx = 0; tx < p.width; tx += p.tile) {
                // The buffer starts at zero, so the part of an edge tile outside the picture is
                // defined. At 37 x 21 with tiles of 16, the last column of tiles holds 5 pixels a
                // row and the last row of tiles holds 5 rows.
                std::vector<uint8_t> buf(static_cast<size_t>(size), 0);
                for (int r = 0; r < p.tile && ty + r < p.height; ++r) {
                    // Tiles are written for plane 0, so a tiled picture needs contiguous samples.
                    const auto row = rowOf(ty + r, 0, tx, std::min(p.tile, p.width - tx));
                    std::memcpy(buf.data() + r * rowBytes, row.data(),
                                std::min<size_t>(row.size() - 1, static_cast<size_t>(rowBytes)));
                }
                TIFFWriteEncodedTile(t, TIFFComputeTile(t, tx, ty, 0, 0), buf.data(), size);
            }
    } else {
        // 21 rows at 4 a strip make five full strips and one of a single row. Rows go in ascending
        // order, one whole plane after another, because compressed strips can only be written in
        // sequence.
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, p.rowsPerStrip);
        for (int plane = 0; plane < planes; ++plane)
            for (int y = 0; y < p.height; ++y) {
                auto row = rowOf(y, plane, 0, p.width);
                TIFFWriteScanline(t, row.data(), y, static_cast<uint16_t>(plane));
            }
    }
    // Closing writes out the last strip and the directory; until then the path does not hold a
    // readable file.
    TIFFClose(t);
    return path;
}

// What a pixel of a LibtiffPicture reads as.
RGB32_t expectedPixel(const LibtiffPicture& p, int x, int y) {
    auto s = [&](int i) { return tifSample(x, y, i); };
    auto top = [&](int i) {  // a narrow sample spread over 0..255
        const int v = s(i) >> (8 - p.bits);
        // With 4 bits a value of 10 becomes 10 * 255 / 15 = 170; with 1 bit the results are 0 and
        // 255.
        return static_cast<uint8_t>(v * 255 / ((1 << p.bits) - 1));
    };
    switch (p.photometric) {
        case PHOTOMETRIC_MINISBLACK: {
            const uint8_t g = p.bits < 8 ? top(0) : s(0);
            return RGB32_t{g, g, g, p.samples == 2 ? s(1) : uint8_t{255}};
        }
        case PHOTOMETRIC_MINISWHITE: {
            const auto g = static_cast<uint8_t>(255 - (p.bits < 8 ? top(0) : s(0)));
            return RGB32_t{g, g, g, 255};
        }
        case PHOTOMETRIC_PALETTE: {
            const int i = s(0) >> (8 - p.bits), n = 1 << p.bits;
            auto part = [](long v) {
                // Entry 1 is 4000, which scales to 15. The blue run starts at 2 * n and the green
                // one at n, matching the order in which writeLibtiff passes them.
                return static_cast<uint8_t>((v * 4000 % 65536) * 255 / 65535);
            };
            return RGB32_t{part(i + 2 * n), part(i + n), part(i), 255};
        }
        case PHOTOMETRIC_SEPARATED: {
            // The pixel model's subtractive rule: each colour is 255 less its ink and black.
            const int k = s(3);
            // The clamp matters because ink and black together may exceed 255. At (0, 0) the
            // samples are 0, 50, 100 and 150, so red is 105, green 55 and blue 5.
            auto ink = [k](int c) { return static_cast<uint8_t>(std::max(0, 255 - c - k)); };
            return RGB32_t{ink(s(2)), ink(s(1)), ink(s(0)), p.samples == 5 ? s(4) : uint8_t{255}};
        }
        default:
            return RGB32_t{s(2), s(1), s(0), p.samples == 4 ? s(3) : uint8_t{255}};
    }
}

// Loads the file through the handler and compares it pixel by pixel. The size checks come first
// because l.at() is then called for the full width and height.
void expectPicture(const LibtiffPicture& p, const std::string& path, const char* why) {
    const Loaded l = loadWith(TIF_FILE::instance(), path);
    ASSERT_EQ(l.info.width, p.width) << why;
    ASSERT_EQ(l.info.height, p.height) << why;
    int wrong = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const RGB32_t want = expectedPixel(p, x, y), got = l.at(x, y);
            // Colours may be off by one, which leaves room for another rounding when narrow
            // samples or palette entries are scaled; alpha has to match exactly.
            const bool near = std::abs(want.r - got.r) <= 1 && std::abs(want.g - got.g) <= 1 &&
                              std::abs(want.b - got.b) <= 1 && want.a == got.a;
            // The counter moves on mismatches alone, so a broken picture reports its first three
            // pixels and not hundreds.
            if (!near && wrong++ < 3)
                ADD_FAILURE() << why << " at " << x << "," << y << ": got " << int(got.r) << ","
                              << int(got.g) << "," << int(got.b) << "," << int(got.a) << " want "
                              << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
                              << int(want.a);
        }
}

// A save record as the handler takes it: filled with the handler's defaults, then overwritten from
// byte 10 on by the options given. An empty list keeps the defaults, a short one changes just the
// leading bytes, and up to 22 fit.
struct TifSaveRecord {
    // The bytes are handed over as a DLGINFO, so they need more than byte alignment.
    alignas(4) uint8_t bytes[32] = {};
    explicit TifSaveRecord(std::initializer_list<uint8_t> options = {}) {
        TIF_FILE::instance().defSaveInfo(TIF_FILE::kSaveSize, rec(), 0);
        int i = 10;
        for (uint8_t v : options) bytes[i++] = v;
    }
    iIMGIO::DLGINFO* rec() { return reinterpret_cast<iIMGIO::DLGINFO*>(bytes); }
};

template <typename T>
T tagOf(TIFF* t, uint32_t tag) {
    T v{};
    TIFFGetField(t, tag, &v);
    return v;
}

}  // namespace

TEST(Tif, ReadsWhatLibtiffWrites) {
    const struct {
        LibtiffPicture p;
        const char* why;
    } cases[] = {
        {{}, "RGB, no compression, strips of 4 rows (the last one short)"},
        {{.compression = COMPRESSION_LZW}, "LZW"},
        {{.compression = COMPRESSION_PACKBITS}, "PackBits"},
        {{.compression = COMPRESSION_ADOBE_DEFLATE}, "Deflate"},
        {{.rowsPerStrip = 1, .bigEndian = true}, "big-endian, one row a strip"},
        {{.rowsPerStrip = 100}, "one strip"},
        {{.tile = 16}, "tiles of 16 clipped at the right and bottom edges"},
        {{.compression = COMPRESSION_LZW, .tile = 16, .bigEndian = true}, "LZW tiles, MM"},
        {{.samples = 4}, "RGB with alpha"},
        {{.bits = 16}, "16-bit RGB"},
        {{.samples = 1, .photometric = PHOTOMETRIC_MINISBLACK}, "grey"},
        {{.samples = 2, .photometric = PHOTOMETRIC_MINISBLACK}, "grey with alpha"},
        {{.samples = 1, .bits = 16, .photometric = PHOTOMETRIC_MINISWHITE}, "16-bit white-is-zero"},
        {{.width = 40,
          .samples = 1,
          .bits = 1,
          .photometric = PHOTOMETRIC_MINISWHITE,
          .compression = COMPRESSION_CCITTFAX4},
         "G4 fax"},
        {{.width = 40,
          .samples = 1,
          .bits = 1,
          .photometric = PHOTOMETRIC_MINISWHITE,
          .compression = COMPRESSION_CCITTFAX3},
         "G3 fax"},
        {{.width = 32, .samples = 1, .bits = 4, .photometric = PHOTOMETRIC_PALETTE, .tile = 16},
         "4-bit palette in tiles"},
        {{.samples = 1, .bits = 8, .photometric = PHOTOMETRIC_PALETTE}, "8-bit palette"},
        {{.samples = 1, .bits = 2, .photometric = PHOTOMETRIC_MINISBLACK}, "2-bit grey"},
        {{.samples = 4, .photometric = PHOTOMETRIC_SEPARATED}, "CMYK"},
        {{.samples = 5, .photometric = PHOTOMETRIC_SEPARATED, .tile = 16},
         "CMYK with alpha, tiled"},
    };
    // Each case overwrites the same file, so it is written and compared before the next one
    // starts. The default width of 37 also leaves a part-filled last byte in the 2-bit case: 74
    // bits in 10 bytes.
    for (const auto& c : cases) expectPicture(c.p, writeLibtiff("in.tif", c.p), c.why);
}

// A 16-bit file read through the handler in the 16-bit forms gives its samples unchanged (RGB,
// grey, white-is-zero, alpha; CMYK inks, and its colours by the subtractive rule at 16 bits);
// the 8-bit forms take the high byte.
TEST(Tif, SixteenBitFilesAtFullDepth) {
    const struct {
        LibtiffPicture p;
        const char* why;
    } cases[] = {
        {{.bits = 16}, "RGB"},
        {{.samples = 4, .bits = 16, .compression = COMPRESSION_LZW}, "RGB with alpha, LZW"},
        {{.bits = 16, .compression = COMPRESSION_ADOBE_DEFLATE, .tile = 16}, "RGB, zip tiles"},
        {{.samples = 1, .bits = 16, .photometric = PHOTOMETRIC_MINISBLACK}, "grey"},
        {{.samples = 1,
          .bits = 16,
          .photometric = PHOTOMETRIC_MINISWHITE,
          .compression = COMPRESSION_LZW},
         "white-is-zero, LZW"},
        {{.samples = 2, .bits = 16, .photometric = PHOTOMETRIC_MINISBLACK, .bigEndian = true},
         "grey with alpha, MM"},
        {{.samples = 4, .bits = 16, .photometric = PHOTOMETRIC_SEPARATED}, "CMYK"},
        {{.samples = 5,
          .bits = 16,
          .photometric = PHOTOMETRIC_SEPARATED,
          .compression = COMPRESSION_ADOBE_DEFLATE},
         "CMYK with alpha, zip"},
    };
    // Taken by copy, because the table is const and fullWords is switched on here for each case.
    for (auto c : cases) {
        c.p.fullWords = true;
        const std::string path = writeLibtiff("wide.tif", c.p);
        TIF_FILE::TifIO& h = TIF_FILE::instance();
        ImgFileInfo_t info;
        std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
        // The record filled here is the one passed to open(), so the header has to be read first.
        ASSERT_EQ(readInfoOf(h, path, info), 1) << c.why;
        EXPECT_EQ(info.pixInfo.bitsPerSample, 16) << c.why;
        PixCaps_t caps;
        h.open(&info, &caps, nullptr, 0, nullptr);
        h.beginImage(0);
        const int w = c.p.width, spp = c.p.samples;
        std::vector<RGB64_t> wide(static_cast<size_t>(w));
        std::vector<RGB32_t> narrow(static_cast<size_t>(w));
        std::vector<CMY80_t> inks(static_cast<size_t>(w));
        int wrong = 0;
        for (int y = 0; y < c.p.height; ++y) {
            int flags = 0;
            // The same row is fetched three times, the pointer type choosing the pixel form. The
            // handler must therefore return a row again without having moved on to the next.
            ASSERT_EQ(h.getPix(0, y, w, wide.data(), &flags), w) << c.why;
            ASSERT_EQ(h.getPix(0, y, w, narrow.data(), &flags), w) << c.why;
            ASSERT_EQ(h.getPix(0, y, w, inks.data(), &flags), w) << c.why;
            for (int x = 0; x < w; ++x) {
                auto s = [&](int i) { return wordSample(x, y, i); };
                RGB64_t want{};
                // Stays true for pictures without inks, where that buffer is not compared.
                bool inksRight = true;
                switch (c.p.photometric) {
                    case PHOTOMETRIC_MINISBLACK:
                    case PHOTOMETRIC_MINISWHITE: {
                        // White-is-zero is inverted over the full 16 bits, and a file without
                        // alpha reads as 0xFFFF, opaque.
                        const uint16_t g = c.p.photometric == PHOTOMETRIC_MINISWHITE
                                               ? static_cast<uint16_t>(65535 - s(0))
                                               : s(0);
                        want = {g, g, g, spp == 2 ? s(1) : uint16_t{0xFFFF}};
                        break;
                    }
                    case PHOTOMETRIC_SEPARATED: {
                        auto colour = [&](int ink) {
                            // The subtraction is done in int, so it can drop below zero and be
                            // clamped; in 16 bits it would wrap round to a bright colour.
                            return static_cast<uint16_t>(std::max(0, 65535 - s(3) - s(ink)));
                        };
                        const uint16_t a = spp == 5 ? s(4) : uint16_t{0xFFFF};
                        want = {colour(2), colour(1), colour(0), a};
                        const CMY80_t& k = inks[static_cast<size_t>(x)];
                        inksRight =
                            k.k == s(3) && k.y == s(2) && k.m == s(1) && k.c == s(0) && k.a == a;
                        break;
                    }
                    default:
                        want = {s(2), s(1), s(0), spp == 4 ? s(3) : uint16_t{0xFFFF}};
                }
                const RGB64_t& got = wide[static_cast<size_t>(x)];
                const RGB32_t& got8 = narrow[static_cast<size_t>(x)];
                // Unlike expectPicture this allows no tolerance. The 8-bit colour must be the high
                // byte of the 16-bit result: black 0x00FF and an ink of 1 give 0xFEFF and so 0xFE,
                // while narrowing the inks first would give 0xFF.
                const bool right = got.b == want.b && got.g == want.g && got.r == want.r &&
                                   got.a == want.a && got8.b == want.b >> 8 &&
                                   got8.g == want.g >> 8 && got8.r == want.r >> 8 &&
                                   got8.a == want.a >> 8 && inksRight;
                if (!right && wrong++ < 3)
                    ADD_FAILURE() << c.why << " at " << x << "," << y << ": got " << got.r << ","
                                  << got.g << "," << got.b << "," << got.a << " want " << want.r
                                  << "," << want.g << "," << want.b << "," << want.a
                                  << (inksRight ? "" : " (inks differ)");
            }
        }
        // The handler is one shared instance, so the image is ended and the file closed before the
        // next case opens it.
        h.endImage(0);
        h.close();
    }
}

TEST(Tif, TiffBehindA128ByteHeaderAndResolution) {
    // Unit 3 is the centimetre and 2835 / 100 is 28.35 pixels in each, which is 72 to the inch
    // after multiplying by 2.54. The 128 bytes in front mean the TIFF does not start at offset 0.
    const Bytes f = tinyTiff({.width = 2,
                              .more = {{296, 3, {3}}, {282, 5, {2835, 100}}, {283, 5, {2835, 100}}},
                              .lead = 128},
                             {0, 255});
    const Loaded l = loadWith(TIF_FILE::instance(), writeTemp("lead.tif", f));
    EXPECT_EQ(l.at(1, 0), (RGB32_t{255, 255, 255, 255}));
    EXPECT_EQ(l.info.xResolution, 72);
}

// Compressed strips: libtiff cuts an uncompressed single strip into small ones itself.
TEST(Tif, AccessPlanByStripSize) {
    const struct {
        LibtiffPicture p;
        int access, unitHeight;
        const char* why;
    } cases[] = {
        {{.width = 1000,
          .height = 600,
          .samples = 1,
          .photometric = PHOTOMETRIC_MINISBLACK,
          .compression = COMPRESSION_LZW,
          .rowsPerStrip = 600},
         TIF_FILE::TIF_SCANLINES,
         1,
         "one strip of 600000 bytes: scanlines"},
        {{.width = 1000,
          .height = 500,
          .samples = 1,
          .photometric = PHOTOMETRIC_MINISBLACK,
          .compression = COMPRESSION_LZW,
          .rowsPerStrip = 500},
         TIF_FILE::TIF_STRIPS,
         500,
         "one strip of 500000 bytes: the strip"},
        {{.tile = 16}, TIF_FILE::TIF_TILES, 16, "tiles"},
    };
    for (const auto& c : cases) {
        const std::string path = writeLibtiff("plan.tif", c.p);
        TiffFile tf;
        ASSERT_EQ(tf.open(path.c_str(), "r"), 1);
        ImgFileInfo_t info;
        TIF_FILE::TifLayoutRecord rec;
        PsThumbInfo thumb;
        ASSERT_EQ(TIF_FILE::TifIO::readHeader(tf, info, rec, thumb), 1) << c.why;
        // The limit for holding a whole strip lies between 500000 and 600000 bytes. The unit
        // height follows from the plan: one row for scanlines, the strip's rows, or the tile's
        // length.
        EXPECT_EQ(rec.access, c.access) << c.why;
        EXPECT_EQ(rec.unitHeight, c.unitHeight) << c.why;
        // Closed here because expectPicture opens the same path again through the handler.
        tf.close();
        if (c.access == TIF_FILE::TIF_SCANLINES) expectPicture(c.p, path, c.why);
    }
}

TEST(Tif, RefusedLayouts) {
    const struct {
        LibtiffPicture p;
        const char* why;
    } cases[] = {
        {{.planar = PLANARCONFIG_SEPARATE}, "separate planes"},
        {{.samples = 1, .bits = 16, .photometric = PHOTOMETRIC_PALETTE}, "16-bit palette"},
        {{.samples = 3, .photometric = PHOTOMETRIC_SEPARATED}, "separated with 3 samples"},
        {{.samples = 1,
          .bits = 32,
          .photometric = PHOTOMETRIC_MINISBLACK,
          .sampleFormat = SAMPLEFORMAT_IEEEFP},
         "floating-point samples"},
        {{.samples = 3, .bits = 4}, "4-bit RGB"},
    };
    // Refusal is checked on both ways in: reading the information returns 0, and open() throws
    // with a code. The code starts at 0, so an open() that does not throw fails the comparison.
    for (const auto& c : cases) {
        const std::string path = writeLibtiff("bad.tif", c.p);
        ImgFileInfo_t info;
        EXPECT_EQ(readInfoOf(TIF_FILE::instance(), path, info), 0) << c.why;
        // open() takes the path from the record, and the refused read is not relied on to have
        // filled it in.
        std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
        PixCaps_t caps;
        int code = 0;
        try {
            TIF_FILE::instance().open(&info, &caps, nullptr, 0, nullptr);
        } catch (const iXERR& e) {
            code = e.xerr();
        }
        // Closing after a failed open() leaves the shared handler ready for the next case.
        TIF_FILE::instance().close();
        EXPECT_EQ(code, IXERR_NO_TYPE) << c.why;
    }
    // Damaged strip data is a read error, never a crash.
    const LibtiffPicture p{.compression = COMPRESSION_LZW};
    Bytes f = readAll(writeLibtiff("lzw.tif", p));
    // The first 8 bytes are the TIFF header with the byte order and the directory's offset. They
    // stay intact, so the file is still recognised and the failure comes from the data behind
    // them.
    for (size_t i = 8; i < 200; ++i) f[i] = static_cast<uint8_t>(i * 37);
    EXPECT_EQ(loadError(TIF_FILE::instance(), writeTemp("damaged.tif", f)), IXERR_READ);
}

TEST(Tif, SavesReadBackByLibtiff) {
    const int w = 5, h = 3;
    std::vector<std::vector<RGB32_t>> rows(h, std::vector<RGB32_t>(w));
    // Samples 2, 1, 0 fill blue, green and red. Alpha runs from 0 to 240 across the row, so the
    // case with alpha includes a fully transparent column.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[y][x] = RGB32_t{tifSample(x, y, 2), tifSample(x, y, 1), tifSample(x, y, 0),
                                 static_cast<uint8_t>(x * 60)};
    const struct {
        std::initializer_list<uint8_t> options;  // bytes 10..14
        bool alpha;
        int compression, predictor, samples;
        bool bigEndian;
        const char* why;
    } cases[] = {
        {{}, false, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 3, false, "defaults: LZW, Predictor 2"},
        {{0, 1, 0}, false, COMPRESSION_NONE, 0, 3, false, "uncompressed"},
        {{0, 1, 1, 1}, false, COMPRESSION_PACKBITS, 0, 3, true, "PackBits, Macintosh order"},
        {{0, 1, 2}, true, COMPRESSION_LZW, PREDICTOR_HORIZONTAL, 4, false, "with alpha"},
    };
    for (const auto& c : cases) {
        TifSaveRecord rec(c.options);
        const std::string path = saveWith(TIF_FILE::instance(), "out.tif", rec.rec(),
                                          rgbInfo(w, h, c.alpha), {}, -1, {}, rows);
        const Bytes f = readAll(path);
        ASSERT_GE(f.size(), 2u) << c.why;
        EXPECT_EQ(f[0], c.bigEndian ? 'M' : 'I') << c.why;
        TIFF* t = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(t, nullptr) << c.why;
        EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_COMPRESSION), c.compression) << c.why;
        // Without LZW the tag is absent and tagOf returns its zero, which is what the table holds
        // for those cases.
        EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_PREDICTOR), c.predictor) << c.why;
        EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_SAMPLESPERPIXEL), c.samples) << c.why;
        EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_RGB) << c.why;
        EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_RESOLUTIONUNIT), RESUNIT_INCH) << c.why;
        EXPECT_EQ(tagOf<float>(t, TIFFTAG_XRESOLUTION), 72.0f) << c.why;
        uint16_t n = 0, *extra = nullptr;
        TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &n, &extra);
        EXPECT_EQ(n, c.alpha ? 1 : 0) << c.why;
        if (n) {
            EXPECT_EQ(extra[0], EXTRASAMPLE_ASSOCALPHA) << c.why;
        }
        std::vector<uint8_t> line(static_cast<size_t>(TIFFScanlineSize(t)));
        for (int y = 0; y < h; ++y) {
            // libtiff undoes the compression and the predictor here, so the line holds plain
            // samples.
            ASSERT_EQ(TIFFReadScanline(t, line.data(), y, 0), 1) << c.why;
            for (int x = 0; x < w; ++x) {
                // The file has red first while RGB32_t has blue first, so the comparison is made
                // by name. The step is 3 or 4 bytes, depending on alpha.
                const uint8_t* s = line.data() + x * c.samples;
                EXPECT_EQ(s[0], rows[y][x].r) << c.why;
                EXPECT_EQ(s[2], rows[y][x].b) << c.why;
                if (c.alpha) {
                    EXPECT_EQ(s[3], rows[y][x].a) << c.why;
                }
            }
        }
        TIFFClose(t);
    }
}

TEST(Tif, PaletteGreyAndWideSaves) {
    // 16 colours: a palette file whose unused entries are white.
    TifSaveRecord pal({1});
    // Blue comes first in RGB32_t, so the entries are red, green and blue in that order. Each then
    // has exactly one full channel to look for in the file's map.
    std::vector<RGB32_t> colours = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}};
    std::string path = saveWith(TIF_FILE::instance(), "pal.tif", pal.rec(), rgbInfo(3, 1, false),
                                colours, -1, {{2, 1, 0}}, {});
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_PALETTE);
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    ASSERT_EQ(TIFFGetField(t, TIFFTAG_COLORMAP, &r, &g, &b), 1);
    EXPECT_EQ(r[0], 0xFFFF);
    EXPECT_EQ(g[1], 0xFFFF);
    EXPECT_EQ(b[2], 0xFFFF);
    // Entry 200 lies far beyond the three colours supplied.
    EXPECT_EQ(r[200], 0xFFFF);
    EXPECT_EQ(b[200], 0xFFFF);
    TIFFClose(t);
    const Loaded back = loadWith(TIF_FILE::instance(), path);
    // The first pixel has index 2, the blue entry, so this checks the indices as well as the map.
    EXPECT_EQ(back.at(0, 0), (RGB32_t{255, 0, 0, 255}));

    // The grey reduction with 256 grey entries and no transparency: grey, no ColorMap.
    TifSaveRecord grey({8});
    std::vector<RGB32_t> ramp;
    // Entry i is the grey level i, so an index is already the sample value and the picture can be
    // stored without a map.
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        ramp.push_back(RGB32_t{v, v, v, 255});
    }
    path = saveWith(TIF_FILE::instance(), "grey.tif", grey.rec(), rgbInfo(2, 1, false), ramp, -1,
                    {{3, 250}}, {});
    t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(TIFFGetField(t, TIFFTAG_COLORMAP, &r, &g, &b), 0);
    TIFFClose(t);

    // 5000 pixels of RGB (15000 bytes a row): one scanline a strip.
    TifSaveRecord plain({0, 1, 0});
    std::vector<std::vector<RGB32_t>> wide(2, std::vector<RGB32_t>(5000, RGB32_t{1, 2, 3, 255}));
    path = saveWith(TIF_FILE::instance(), "wide.tif", plain.rec(), rgbInfo(5000, 2, false), {}, -1,
                    {}, wide);
    t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tagOf<uint32_t>(t, TIFFTAG_ROWSPERSTRIP), 1u);
    TIFFClose(t);
    // Reads the last pixel of the last row, which sits at the end of the second strip.
    EXPECT_EQ(loadWith(TIF_FILE::instance(), path).at(4999, 1), (RGB32_t{1, 2, 3, 255}));
}

TEST(Tif, CmykSaveKeepsInksAndAlphaAndDiscardKeepsThePreviousFile) {
    // Both references are the same object: one interface opens and closes the file, the other
    // takes the picture's description and its pixels.
    iIMGIO& io = TIF_FILE::instance();
    iPIXIO& px = TIF_FILE::instance();
    const std::string path = tempPath("cmyk.tif");
    ImgFileInfo_t file;
    std::strncpy(file.fileInfo.path, path.c_str(), sizeof file.fileInfo.path - 1);
    TifSaveRecord rec({0, 1, 0});
    PixCaps_t caps;
    ASSERT_EQ(io.open(&file, &caps, rec.rec(), 1, nullptr), 1);
    PixInfo_t src = rgbInfo(2, 1, true);
    src.model = PIXMODEL_CMYK;
    PixInfo_t dst = src;
    ImgInfo_t img(2, 1);
    // dst goes in as the wanted form and comes back as the one the file will have: four inks and
    // alpha, hence 5 samples.
    px.setInfo(0, img, dst, src, 0);
    EXPECT_EQ(dst.model, PIXMODEL_CMYK);
    EXPECT_EQ(dst.samplesPerPixel, 5);
    // The output choice: CMYK converted to RGB on request, grey and 1-bit sources as RGB.
    const struct {
        std::initializer_list<uint8_t> options;
        int sourceModel, model, samples;
    } choices[] = {
        {{0, 1, 0, 0, 1}, PIXMODEL_CMYK, PIXMODEL_RGB, 4},
        {{}, PIXMODEL_GREY, PIXMODEL_RGB, 4},
        {{}, PIXMODEL_MONO, PIXMODEL_RGB, 4},
        {{8}, PIXMODEL_CMYK, PIXMODEL_INDEXED, 1},
    };
    for (const auto& c : choices) {
        TifSaveRecord choice(c.options);
        ASSERT_EQ(io.open(&file, &caps, choice.rec(), 1, nullptr), 1);
        // Both descriptions begin with the same source model, so a different model afterwards is
        // the handler's choice. The source has alpha, which makes RGB 4 samples, while an indexed
        // picture has 1.
        PixInfo_t from = src, to = src;
        from.model = to.model = c.sourceModel;
        px.setInfo(0, img, to, from, 0);
        EXPECT_EQ(to.model, c.model);
        EXPECT_EQ(to.samplesPerPixel, c.samples);
        EXPECT_EQ(to.bitsPerSample, 8);
        // No pixels follow, so the picture is dropped before the file is closed.
        px.discard(0);
        io.close();
    }
    // The full order of a save: open, setInfo, beginImage, putPix, endImage, close.
    ASSERT_EQ(io.open(&file, &caps, rec.rec(), 1, nullptr), 1);
    px.setInfo(0, img, dst, src, 0);
    px.beginImage(0);
    const CMY40_t inks[2] = {{10, 20, 30, 40, 255}, {1, 2, 3, 4, 128}};
    EXPECT_EQ(px.putPix(0, 0, 2, inks, 0), 2);
    px.endImage(0);
    io.close();
    TIFF* t = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(tagOf<uint16_t>(t, TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_SEPARATED);
    uint8_t line[10] = {};
    ASSERT_EQ(TIFFReadScanline(t, line, 0, 0), 1);
    TIFFClose(t);
    // CMY40_t lists black first and cyan fourth, the file cyan first. The inks 10, 20, 30, 40
    // therefore come out as 40, 30, 20, 10, with alpha still last.
    EXPECT_EQ((std::vector<uint8_t>(line, line + 10)),
              (std::vector<uint8_t>{40, 30, 20, 10, 255, 4, 3, 2, 1, 128}));

    // A save that fails half-way is discarded: the file saved before stays as it was, and
    // the new file it was writing goes.
    const auto before = readAll(path);
    ASSERT_EQ(io.open(&file, &caps, rec.rec(), 1, nullptr), 1);
    px.setInfo(0, img, dst, src, 0);
    px.beginImage(0);
    // discard() stands in for endImage() here, and close() still follows it.
    px.discard(0);
    io.close();
    EXPECT_EQ(readAll(path), before);
    // A count of one means the folder holds just the earlier save, with no partly written file
    // left beside it.
    const auto folder = std::filesystem::path(path).parent_path();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(Tif, PhotoshopThumbnailAsThePreview) {
    // A 300 x 1 grey image whose resource block holds a raw 2 x 1 thumbnail (1036: R, G, B).
    auto fileWith = [](uint32_t rowBytes) {
        // A resource block: signature, number 0x040C = 1036, an empty name padded to two bytes,
        // then the size. The 34 bytes are a 28-byte thumbnail header and 6 bytes of pixels.
        Bytes block = {'8', 'B', 'I', 'M', 0x04, 0x0C, 0, 0, 0, 0, 0, 28 + 6};
        // Format 0 for raw, width, height, bytes a row, and the data size twice, written as
        // big-endian 32-bit numbers. The 24 bits a pixel and 1 plane that follow are 16-bit and
        // complete the 28 bytes.
        const uint32_t fields[6] = {0, 2, 1, rowBytes, 6, 6};
        for (uint32_t v : fields)
            for (int i = 3; i >= 0; --i) block.push_back(static_cast<uint8_t>(v >> (8 * i)));
        block.insert(block.end(), {0, 24, 0, 1, 10, 20, 30, 40, 50, 60});
        return tinyTiff(
            {.width = 300, .more = {{34377, 7, std::vector<uint32_t>(block.begin(), block.end())}}},
            Bytes(300, 0));
    };
    const std::string path = writeTemp("thumb.tif", fileWith(6));
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(TIF_FILE::instance(), path, info), 1);
    EXPECT_EQ(info.previewWidth, 2);
    EXPECT_EQ(info.previewHeight, 1);
    const struct {
        std::string path;
        int width;
        bool drawn;
        const char* why;
    } cases[] = {
        {path, 2, true, "the thumbnail's size"},
        {path, 3, false, "another size: nothing drawn"},
        {writeTemp("long.tif", fileWith(60)), 2, false, "rows beyond the resource's data"},
    };
    for (const auto& c : cases) {
        DIBmp preview;
        ASSERT_EQ(preview.create(c.width, 1, 32, 1), 1);
        // A marker pixel that no thumbnail here contains, so an untouched preview can be
        // recognised.
        reinterpret_cast<RGB32_t*>(preview.row(0))[0] = RGB32_t{1, 1, 1, 1};
        // The call returns 1 in each of the three cases, even when nothing is drawn, so the marker
        // pixel is what decides.
        EXPECT_EQ(TIF_FILE::instance().loadPreview(c.path.c_str(), nullptr, &info, &preview, 0), 1);
        // The thumbnail's first pixel is R 10, G 20, B 30, and it must arrive in blue-first order
        // with full alpha.
        const RGB32_t want = c.drawn ? RGB32_t{30, 20, 10, 255} : RGB32_t{1, 1, 1, 1};
        EXPECT_EQ(reinterpret_cast<RGB32_t*>(preview.row(0))[0], want) << c.why;
    }
}
