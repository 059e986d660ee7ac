/*
 * Tests how a transfer picks its pixel form and what the stages then do with the rows. The first
 * part asks for the path between two fake sides, given their picture descriptions and their
 * answers to probes, with RGB32 as the fallback. The rest checks the blending sums on single
 * pixels, then runs copy and scan stages on in-memory pictures, setting the mode and the row total
 * before each run, and last looks at the progress a stage reports and how it is stopped.
 */
#include <gtest/gtest.h>

#include <set>

#include "imgcore/core/flt_copy.h"
#include "imgcore/core/flt_scan.h"
#include "xfer_fakes.h"

using namespace xfer_test;

namespace {

// A side that answers the probes of chosen forms.
class Prober : public iPIXIO {
  public:
    using iPIXIO::getPix;
    using iPIXIO::putPix;
    std::set<int> bytes;  // bits values answered in the byte form
    bool rgb64 = false, cmy40 = false, cmy80 = false;
    // The answer alone matters: a form is accepted by returning count and refused by -1, and the
    // buffer is left as it was.
    int getPix(int, int, int bits, int count, unsigned char*, int*) override {
        return bytes.count(bits) ? count : -1;
    }
    int putPix(int, int, int bits, int count, const unsigned char*, int) override {
        return bytes.count(bits) ? count : -1;
    }
    int getPix(int, int, int bits, int count, unsigned short*, int*) override {
        return bytes.count(bits) ? count : -1;
    }
    int getPix(int, int, int count, RGB64_t*, int*) override { return rgb64 ? count : -1; }
    int putPix(int, int, int count, const RGB64_t*, int) override { return rgb64 ? count : -1; }
    int getPix(int, int, int count, CMY40_t*, int*) override { return cmy40 ? count : -1; }
    int putPix(int, int, int count, const CMY40_t*, int) override { return cmy40 ? count : -1; }
    int getPix(int, int, int count, CMY80_t*, int*) override { return cmy80 ? count : -1; }
    int putPix(int, int, int count, const CMY80_t*, int) override { return cmy80 ? count : -1; }
};

PixInfo_t desc(int model, int bpp, int bps) {
    PixInfo_t p;
    p.model = model;
    p.bitsPerPixel = bpp;
    p.bitsPerSample = bps;
    p.width = 4;
    p.height = 2;
    return p;
}

}  // namespace

TEST(SelectPathTest, Table) {
    Prober a, b;
    a.bytes = b.bytes = {PIXBITS_MONO, PIXBITS_INDEX, PIXBITS_KIND12, PIXBITS_ALPHA};
    a.rgb64 = b.rgb64 = a.cmy40 = b.cmy40 = a.cmy80 = b.cmy80 = true;
    PixCaps_t def;
    PixCaps_t deep;
    // The default caps refuse models 6 and 12 and samples over 8 bits, as the table rows that
    // expect RGB32 with def show.
    deep.maxBitsPerSample = 16;
    deep.flags |= capsModelBit(6) | capsModelBit(12);
    struct Case {
        const char* what;
        PixInfo_t sink, src;
        PixCaps_t caps;
        XferPath want;
    };
    // In the 8-bit CMYK row the source has model 2 and 8 bits per pixel, so the sink's model is
    // what leads to CMY40. The 4-bit indexed row falls back although the source has 8 bits: byte
    // indexes need 8 on the sink's side as well.
    const Case cases[] = {
        {"mono", desc(1, 1, 1), desc(1, 1, 1), def, PATH_MONO1},
        {"indexed", desc(4, 8, 8), desc(4, 8, 8), def, PATH_INDEXED8},
        {"indexed 4-bit", desc(4, 4, 4), desc(4, 8, 8), def, PATH_RGB32},
        {"kind 12", desc(12, 8, 8), desc(12, 8, 8), deep, PATH_KIND12},
        {"kind 12 not accepted", desc(12, 8, 8), desc(12, 8, 8), def, PATH_RGB32},
        {"cmyk 8", desc(6, 32, 8), desc(2, 8, 8), deep, PATH_CMY40},
        {"cmyk 16", desc(6, 64, 16), desc(6, 64, 16), deep, PATH_CMY80},
        {"cmyk not accepted", desc(6, 32, 8), desc(6, 32, 8), def, PATH_RGB32},
        {"rgb 16", desc(3, 48, 16), desc(3, 48, 16), deep, PATH_RGB64},
        {"rgb 16, 8-bit caps", desc(3, 48, 16), desc(3, 48, 16), def, PATH_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selectPath(PixLink_t{c.sink, &a}, PixLink_t{c.src, &b}, c.caps), c.want);
    }
    // One side that does not answer falls back to RGB32.
    Prober none;
    EXPECT_EQ(selectPath(PixLink_t{desc(1, 1, 1), &none}, PixLink_t{desc(1, 1, 1), &b}, def),
              PATH_RGB32);
    // The scan purpose turns to the alpha channel when the source offers it.
    EXPECT_EQ(selectScanPath(PixLink_t{desc(3, 24, 8), &a}, PixLink_t{desc(3, 24, 8), &b}, def, 9),
              PATH_ALPHA8);
    EXPECT_EQ(
        selectScanPath(PixLink_t{desc(3, 48, 16), &a}, PixLink_t{desc(3, 48, 16), &b}, deep, 9),
        PATH_ALPHA16);
    // Here the source refuses the alpha form while the sink would answer it, and the scan stays
    // with RGB32.
    EXPECT_EQ(
        selectScanPath(PixLink_t{desc(3, 24, 8), &a}, PixLink_t{desc(3, 24, 8), &none}, def, 9),
        PATH_RGB32);
}

TEST(FilterTest, CompositingArithmetic) {
    // The sum is background + (pixel - background) * alpha / 255: blue goes from 255 to 255 - 128
    // = 127, and red stays 255.
    EXPECT_EQ(iFLT::compositeRGB32({0, 0, 255, 128}, {255, 255, 255, 255}),
              (RGB32_t{127, 127, 255, 255}));
    EXPECT_EQ(iFLT::compositeRGB32({1, 2, 3, 0}, {9, 8, 7, 6}), (RGB32_t{9, 8, 7, 6}));
    EXPECT_EQ(iFLT::compositeRGB32({1, 2, 3, 255}, {9, 8, 7, 6}), (RGB32_t{1, 2, 3, 255}));
    EXPECT_EQ(iFLT::compositeRGB64({0, 0, 0xFFFF, 0x8000}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}),
              (RGB64_t{0x7FFF, 0x7FFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(iFLT::compositeCMY40({255, 0, 0, 0, 51}, {0, 0, 0, 0, 255}),
              (CMY40_t{51, 0, 0, 0, 255}));
    EXPECT_EQ(iFLT::compositeCMY80({0xFFFF, 0, 0x1000, 0, 0x8000}, {0, 0xFFFF, 0, 0, 0xFFFF}),
              (CMY80_t{0x8000, 0x7FFF, 0x0800, 0, 0xFFFF}));
    // Near-opaque 16-bit pixels over a far background: alpha times the difference passes 2^31.
    EXPECT_EQ(iFLT::compositeRGB64({0xFFFF, 0, 0xFFFF, 0xFFFE}, {0, 0xFFFF, 0, 0xFFFF}),
              (RGB64_t{0xFFFE, 1, 0xFFFE, 0xFFFF}));
    EXPECT_EQ(iFLT::compositeCMY80({0, 0xFFFF, 0, 0, 0xFFFE}, {0xFFFF, 0, 0, 0, 0xFFFF}),
              (CMY80_t{1, 0xFFFE, 0, 0, 0xFFFF}));
    EXPECT_EQ(iFLT::blendGrey(200, 100, 0), 100);
    EXPECT_EQ(iFLT::blendGrey(200, 100, 255), 200);
    // The step -100 * 128 / 255 is about -50.2 and has to become -50; rounding down would give -51
    // and a grey of 49.
    EXPECT_EQ(iFLT::blendGrey(0, 100, 128), 100 - 50);
}

namespace {

// Runs a copy of `src` into `sink` with the given caps and mode.
void runCopy(MemSource& src, MemSink& sink, const PixCaps_t& caps, int mode, const COLOR_t& bkg) {
    Progress_t prog;
    PixInfo_t out = src.info;
    sink.setInfo(0, ImgInfo_t(), out, src.info, 0);
    JQiFltCopy copy(caps, out, PixLink_t{src.info, &src}, prog);
    copy.setMode(mode, bkg);
    prog.total = out.height;
    copy.run(PixLink_t{out, &sink}, PATH_RGB32);
}

}  // namespace

TEST(FilterTest, CopyHandlesTransparency) {
    Image im(2, 2);
    im.at(0, 0) = {0, 0, 255, 128};  // half-transparent red
    im.at(1, 0) = {10, 20, 30, 255};
    im.at(0, 1) = {1, 2, 3, 0};
    im.at(1, 1) = {4, 5, 6, 0};
    MemSource src(im, 1);
    COLOR_t bkg;  // white, alpha 0xFFFF
    // An alpha other than full shows where the result's alpha comes from: 0x1234 is cut to its
    // high byte 0x12 in the 8-bit pixel.
    bkg.col.a = 0x1234;

    MemSink plain;
    runCopy(src, plain, PixCaps_t(), 0, bkg);
    EXPECT_EQ(plain.rows.at(0, 0), im.at(0, 0));  // partial alpha left alone
    EXPECT_EQ(plain.rows.at(0, 1), (RGB32_t{255, 255, 255, 0x12}));
    EXPECT_EQ(plain.rowFlags[0] & ROW_OPAQUE, 0);

    PixCaps_t comp;
    comp.flags |= CAPS_COMPOSITE;
    MemSink composited;
    bkg.col.a = 0xFFFF;
    runCopy(src, composited, comp, 0, bkg);
    EXPECT_EQ(composited.rows.at(0, 0), (RGB32_t{127, 127, 255, 255}));
    EXPECT_EQ(composited.rowFlags[0], ROW_OPAQUE);
    EXPECT_EQ(composited.rowFlags[1], ROW_OPAQUE);
}

TEST(FilterTest, CopyModes) {
    Image im = gradient(3, 3);
    MemSource src(im);
    struct Case {
        int mode;
        bool flipped, mirrored;
    };
    // COPY_FLIP alone turns nothing; it takes effect with the read or the write flag, and with
    // both the two turns cancel, so row 0 ends at row 0 again.
    const Case cases[] = {
        {COPY_FLIP, false, false},
        {COPY_FLIP | COPY_FLIP_READ, true, false},
        {COPY_FLIP | COPY_FLIP_WRITE, true, false},
        {COPY_FLIP | COPY_FLIP_READ | COPY_FLIP_WRITE, false, false},
        {COPY_MIRROR, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        MemSink sink;
        runCopy(src, sink, PixCaps_t(), c.mode, COLOR_t());
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(sink.rows.at(x, y), im.at(c.mirrored ? 2 - x : x, c.flipped ? 2 - y : y));
    }
}

namespace {
class CountingSource : public MemSource {
  public:
    using MemSource::getPix;
    using MemSource::MemSource;
    // Counts the RGB32 reads only, so a test can tell whether a scan has touched the pixels in
    // that form.
    int reads = 0;
    int getPix(int x, int y, int count, RGB32_t* px, int* f) override {
        ++reads;
        return MemSource::getPix(x, y, count, px, f);
    }
};
}  // namespace

TEST(FilterTest, ScanCountsTransparency) {
    Image im = gradient(4, 2);
    im.at(0, 0).a = 0;
    im.at(1, 0).a = 0;
    im.at(2, 1).a = 77;
    CountingSource src(im, 1);
    Progress_t prog;
    JQiFltScan scan(PixCaps_t(), src.info, PixLink_t{src.info, &src}, prog);
    ScanResult_t r;
    // The reversed reading order must leave the counts as they are: two clear pixels in one row
    // and a partial one in the other leave 8 - 2 - 1 = 5 opaque.
    scan.setup(&r, COPY_FLIP | COPY_FLIP_READ, COLOR_t());
    prog.total = 2;
    scan.run(PixLink_t{}, PATH_RGB32);
    EXPECT_EQ(r.total, 8);
    EXPECT_EQ(r.opaque, 5);
    EXPECT_EQ(r.transparent, 2);
    EXPECT_EQ(r.partial, 1);

    // The same pixels, but this source says it has no alpha, so the scan counts all 8 as opaque
    // without reading. The result r is used again, so the old 5 must be replaced and not added to.
    CountingSource opaque(im, 0);
    JQiFltScan quick(PixCaps_t(), opaque.info, PixLink_t{opaque.info, &opaque}, prog);
    quick.setup(&r, 0, COLOR_t());
    quick.run(PixLink_t{}, PATH_RGB32);
    EXPECT_EQ(r.opaque, 8);
    EXPECT_EQ(opaque.reads, 0);
}

TEST(FilterTest, ProgressReportsChangesAndStops) {
    MemSink ui;
    Progress_t prog;
    prog.ui = &ui;
    prog.low = 20;
    prog.high = 60;
    prog.total = 4;
    MemSource src(gradient(1, 1));
    JQiFltCopy stage(PixCaps_t(), src.info, PixLink_t{src.info, &src}, prog);
    // Percentages run from low to high: 20 + 40 * 1 / 4 = 30 for one row, 60 for all four. The
    // second call with 0 gives 20 again and is not reported.
    stage.progress(0);
    stage.progress(0);
    stage.progress(1);
    stage.progress(4);
    EXPECT_EQ(ui.progressSeen, (std::vector<int>{20, 30, 60}));
    // Two rows of four give 20 + 20 = 40, the value at which this sink asks to stop, and the stage
    // turns that into an exception.
    ui.cancelAt = 40;
    try {
        stage.progress(2);
        ADD_FAILURE();
    } catch (const iXERR& e) {
        EXPECT_EQ(e.xerr(), 1002);
        EXPECT_STREQ(e.xmsg(), "処理が中断されました。");
    }
}
