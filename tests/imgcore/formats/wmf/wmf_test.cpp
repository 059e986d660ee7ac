// WMF and EMF handler: frames and sizes, the alpha of the two passes, GDI's fill rules in our
// player, mapping modes and transforms, clipping, paths, blits, and refused files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/formats/wmf/wmf_io.h"
#include "tests/imgcore/formats/wmf/metafile_writer.h"

namespace {

// Holds one rendering as the handler delivered it. px has info.width * info.height entries, top
// row first with no padding, so at(x, y) is a plain row-major index and does no range check.
struct Rendered {
    PixInfo_t info;
    std::vector<RGB32_t> px;
    RGB32_t at(int x, int y) const { return px[static_cast<size_t>(y) * info.width + x]; }
};

// Loads through the handler as the engine does: the load record's resolution, then the
// destination size (0: the picture's own) through srcArea.
Rendered renderMeta(const Bytes& file, int resolution = 0, int dstW = 0, int dstH = 0) {
    // The handler is one shared instance, reached through its file interface and its pixel
    // interface. State left over from one rendering would meet the next caller, which is why both
    // ways out below call close().
    WMF_FILE::WmfIO& h = WMF_FILE::instance();
    iIMGIO& io = h;
    iPIXIO& pix = h;
    const std::string path = writeTemp("picture.wmf", file);
    ImgFileInfo_t info;
    std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
    // A file whose info cannot be read becomes an exception, so renderMetaError sees a code for it
    // as for later failures. Nothing has been opened yet, hence no close() here.
    if (!readInfoOf(io, path, info)) throw iIMGIO::Err(IXERR_NOT_FORMAT);
    iIMGIO::DLGINFO rec(10, iIMGIO::DLGINFO::LOAD);
    rec.resolution = static_cast<uint16_t>(resolution);
    PixCaps_t caps;
    Rendered r;
    try {
        // The calls nest: open, begin, srcArea, beginImage, the rows, endImage, end, close.
        // srcArea must come before beginImage because it settles the size at which the picture is
        // rendered.
        io.open(&info, &caps, &rec, 0, nullptr);
        pix.begin();
        ImgInfo_t img(info.pixInfo.width, info.pixInfo.height);
        pix.getImgInfo(0, img);
        pix.getInfo(0, 0, r.info);
        // A zero falls back for each side on its own to the picture's size, which the first
        // getInfo has just supplied. The source is the whole picture in either case.
        RECT dst{0, 0, dstW ? dstW : r.info.width, dstH ? dstH : r.info.height};
        RECT src{0, 0, r.info.width, r.info.height};
        pix.srcArea(0, img, dst, src);
        // Asked again because srcArea can change the size: a 400 x 300 picture with a 100 x 100
        // destination is now 200 x 150. The buffer and the row loop below must use these new
        // numbers.
        pix.getInfo(0, 0, r.info);
        pix.beginImage(0);
        r.px.resize(static_cast<size_t>(r.info.width) * r.info.height);
        for (int y = 0; y < r.info.height; ++y) {
            // Starts at -1 so that the check for 0 also proves that getPix wrote the flags.
            int flags = -1;
            pix.getPix(0, y, r.info.width, r.px.data() + static_cast<size_t>(y) * r.info.width,
                       &flags);
            EXPECT_EQ(flags, 0);
        }
        pix.endImage(0);
        pix.end();
    } catch (const iXERR&) {
        // Closes the shared handler before passing the error on, or the next test would begin with
        // this file still open.
        io.close();
        throw;
    }
    io.close();
    return r;
}

// Gives the error code of a failed rendering, or 0 when it succeeds. Exceptions of other types
// pass through and fail the test.
int renderMetaError(const Bytes& file, int resolution = 0) {
    try {
        renderMeta(file, resolution);
    } catch (const iXERR& e) {
        return e.xerr();
    }
    return 0;
}

// One letter per pixel: '.' untouched (alpha 0), else its colour.
char pixelLetter(RGB32_t c) {
    // An untouched pixel must be transparent white exactly; any other colour under alpha 0 gives
    // '!'. Partial alpha gives '?', so a wrong blend cannot pass for a drawn or an empty pixel in
    // the expected pictures.
    if (c.a == 0) return c == RGB32_t{255, 255, 255, 0} ? '.' : '!';
    if (c.a != 255) return '?';
    const uint32_t rgb = (uint32_t{c.r} << 16) | (c.g << 8) | c.b;
    switch (rgb) {
        case 0xFF0000:
            return 'R';
        case 0x00FF00:
            return 'G';
        case 0x0000FF:
            return 'B';
        case 0x000000:
            return 'K';
        case 0xFFFFFF:
            return 'W';
        default:
            return '?';
    }
}

// Turns the rendering into one string per row, top row first, so that a failed comparison prints
// as a readable picture.
std::vector<std::string> pixelArt(const Rendered& p) {
    std::vector<std::string> rows;
    for (int y = 0; y < p.info.height; ++y) {
        std::string row;
        for (int x = 0; x < p.info.width; ++x) row += pixelLetter(p.at(x, y));
        rows.push_back(row);
    }
    return rows;
}

// The drawn pixels' bounding box (inclusive) and their one colour: "K 2,3-9,11"; "none";
// "mixed" when they differ in colour.
std::string drawnBoxOf(const Rendered& p) {
    // The box starts inside out, and r stays -1 until a pixel is drawn, which is how an empty
    // picture is told apart below.
    int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
    char colour = 0;
    bool mixed = false;
    for (int y = 0; y < p.info.height; ++y)
        for (int x = 0; x < p.info.width; ++x) {
            const char c = pixelLetter(p.at(x, y));
            // Only the proper untouched pixel is skipped. '!' and '?' count as drawn, so a faulty
            // pixel shows up in the result as its letter or as "mixed".
            if (c == '.') continue;
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
            // colour is 0 before the first drawn pixel, which therefore cannot count as a change.
            // The flag sticks, so red, blue, red is still mixed although the last letter equals
            // the first.
            mixed |= colour && c != colour;
            colour = c;
        }
    if (r < 0) return "none";
    if (mixed) return "mixed";
    return std::string(1, colour) + " " + std::to_string(l) + "," + std::to_string(t) + "-" +
           std::to_string(r) + "," + std::to_string(b);
}

// An 8 x 6 pixel picture at 72 dpi: one metafile unit per pixel.
Bytes smallWmf(const WmfWriter& w) {
    return w.placeable(0, 0, 8, 6, 72);
}

constexpr int kWmfNullPen = 5, kWmfBlack = 0x000000;

// A writer whose shapes are filled with `rgb` and have no outline (brush in slot 1).
WmfWriter filledWith(uint32_t rgb) {
    // Create records carry no slot number; an object takes the lowest free slot. The pen must
    // therefore be made first to land in slot 0 and leave slot 1 to the brush, and a test that
    // creates more objects has to count on from there.
    WmfWriter w;
    pen(w, kWmfNullPen, 0, 0, 0);
    solidBrush(w, rgb, 1);
    return w;
}

}  // namespace

TEST(Wmf, OneInchPlaceableAtTheRecordsResolution) {
    WmfWriter w = filledWith(0xFF0000);
    w.rec(W_RECTANGLE, {1440, 1440, 0, 0});
    // 1440 units at 1440 units per inch make one inch, so the side in pixels equals the resolution
    // used.
    const Bytes f = w.placeable(0, 0, 1440, 1440, 1440);
    ImgFileInfo_t info;
    ASSERT_EQ(readInfoOf(WMF_FILE::instance(), writeTemp("inch.wmf", f), info), 1);
    EXPECT_EQ(info.pixInfo.width, 72);
    EXPECT_EQ(info.pixInfo.xResolution, 72);
    EXPECT_EQ(info.pixInfo.hasAlpha, 1);
    EXPECT_EQ(info.pixInfo.bitsPerPixel, 32);
    // Four bytes for each of the 72 x 72 pixels, 20736 in all.
    EXPECT_EQ(info.dataSize, 4 * 72 * 72);
    // A record resolution of 0 renders at 72 dpi, yet the info is expected to report the 0 as
    // given; 300 gives 300 pixels and reports 300.
    const struct { int resolution, size; } cases[] = {{0, 72}, {300, 300}};
    for (const auto& c : cases) {
        const Rendered p = renderMeta(f, c.resolution);
        EXPECT_EQ(p.info.width, c.size) << c.resolution;
        EXPECT_EQ(p.info.height, c.size) << c.resolution;
        EXPECT_EQ(p.info.xResolution, c.resolution);
        EXPECT_EQ(p.info.yResolution, c.resolution);
        // The frame covers the whole rendering: every pixel is drawn, none beyond.
        EXPECT_EQ(drawnBoxOf(p),
                  "R 0,0-" + std::to_string(c.size - 1) + "," + std::to_string(c.size - 1))
            << c.resolution;
    }
}

TEST(Wmf, SmallDestinationsRenderAboutTwiceTheirSize) {
    WmfWriter w = filledWith(0x0000FF);
    // Rectangle parameters are stored in reverse of the GDI call: bottom 300, right 400, top 0,
    // left 0. This fills the 400 x 300 frame exactly.
    w.rec(W_RECTANGLE, {300, 400, 0, 0});
    const Bytes f = w.placeable(0, 0, 400, 300, 72);
    const struct {
        int dstW, dstH, wantW, wantH;
    } cases[] = {
        {100, 100, 200, 150},  // the target 200 x 200
        {300, 300, 300, 225},
        {400, 300, 400, 300},  // the picture's own size: unchanged
    };
    // The picture's 4:3 shape is kept in each case. A 100 x 100 destination doubles to 200 x 200,
    // into which 200 x 150 fits; 300 x 300 is not doubled and gives 300 x 225.
    for (const auto& c : cases) {
        const Rendered p = renderMeta(f, 0, c.dstW, c.dstH);
        EXPECT_EQ(p.info.width, c.wantW) << c.dstW;
        EXPECT_EQ(p.info.height, c.wantH) << c.dstW;
        // The blue must still reach the last row and column, which shows that the drawing was
        // scaled down with the frame and not cropped.
        EXPECT_EQ(drawnBoxOf(p),
                  "B 0,0-" + std::to_string(c.wantW - 1) + "," + std::to_string(c.wantH - 1));
    }
}

TEST(Wmf, GdiFillRulesAndDrawingState) {
    // Red and green on top, blue and white below. Four different colours let the stretched copy
    // reveal a swapped row, column or colour channel.
    const auto dib = dib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
    // Each case is drawn on the 8 x 6 picture and compared whole, row by row. Parameters run
    // bottom, right, top, left: {4, 5, 1, 1} spans x 1 to 5 and y 1 to 4, and without a pen it
    // fills columns 1-4 and rows 1-3.
    const struct {
        const char* why;
        WmfWriter w;
        std::vector<std::string> want;
    } cases[] = {
        {"without a pen the fill leaves out the right and bottom edges",
         filledWith(0x0000FF).rec(W_RECTANGLE, {4, 5, 1, 1}),
         {"........", ".BBBB...", ".BBBB...", ".BBBB...", "........", "........"}},
        {"a one-pixel pen runs inside the box",
         [] {
             WmfWriter w;
             pen(w, 0, 1, kWmfBlack, 0);
             nullBrush(w, 1);
             // The same order gives right 6 and bottom 5. The outline lies on columns 1 and 5 and
             // rows 1 and 4, so the pen also stays off the right and bottom edges, and the null
             // brush leaves the middle untouched.
             w.rec(W_RECTANGLE, {5, 6, 1, 1});
             return w;
         }(),
         {"........", ".KKKKK..", ".K...K..", ".K...K..", ".KKKKK..", "........"}},
        {"white drawn on white is opaque",
         filledWith(0xFFFFFF).rec(W_RECTANGLE, {2, 2, 0, 0}),
         {"WW......", "WW......", "........", "........", "........", "........"}},
        {"lines leave out their last pixel",
         [] {
             WmfWriter w;
             // Points are stored y before x. The line from (1, 1) to (6, 1) draws columns 1-5. No
             // pen is created here, so the black comes from the default pen.
             w.rec(W_MOVETO, {1, 1}).rec(W_LINETO, {1, 6});
             w.rec(W_MOVETO, {3, 1}).rec(W_LINETO, {5, 1});
             return w;
         }(),
         {"........", ".KKKKK..", "........", ".K......", ".K......", "........"}},
        {"alternate fill leaves the inner polygon open",
         filledWith(0xFF0000).rec(W_POLYPOLYGON,
                                  {2, 4, 4, 0, 0, 8, 0, 8, 6, 0, 6, 2, 2, 4, 2, 4, 4, 2, 4}),
         {"RRRRRRRR", "RRRRRRRR", "RR..RRRR", "RR..RRRR", "RRRRRRRR", "RRRRRRRR"}},
        {"winding fill closes it",
         filledWith(0xFF0000)
             .rec(W_SETPOLYFILLMODE, {2})
             .rec(W_POLYPOLYGON, {2, 4, 4, 0, 0, 8, 0, 8, 6, 0, 6, 2, 2, 4, 2, 4, 4, 2, 4}),
         {"RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR", "RRRRRRRR"}},
        {"a clip rectangle holds until the state is restored",
         [] {
             WmfWriter w = filledWith(0xFF0000);
             // The clip is x 0-3, y 0-6, so the full-width red rectangle that follows shows only
             // its first three columns in rows 0 and 1.
             w.rec(W_SAVEDC, {}).rec(W_INTERSECTCLIPRECT, {6, 3, 0, 0});
             w.rec(W_RECTANGLE, {2, 8, 0, 0});
             w.rec(W_RESTOREDC, {-1});
             // Frees slot 1 for the green brush made next. Without this the new brush would go to
             // slot 2, and selecting slot 1 would bring back the red one.
             w.rec(W_DELETEOBJECT, {1});
             solidBrush(w, 0x00FF00, 1);
             w.rec(W_RECTANGLE, {6, 8, 4, 0});
             return w;
         }(),
         {"RRR.....", "RRR.....", "........", "........", "GGGGGGGG", "GGGGGGGG"}},
        {"the window's origin and extent map onto the frame",
         filledWith(0x0000FF)
             .rec(W_SETWINDOWORG, {100, 100})
             .rec(W_SETWINDOWEXT, {12, 16})
             .rec(W_RECTANGLE, {104, 108, 100, 100}),
         {"BBBB....", "BBBB....", "........", "........", "........", "........"}},
        {"R2_NOT inverts what lies below, the background too",
         filledWith(0xFFFFFF)
             .rec(W_RECTANGLE, {2, 4, 0, 0})
             .rec(W_SETROP2, {6})
             .rec(W_RECTANGLE, {2, 6, 0, 2}),
         {"WWKKKK..", "WWKKKK..", "........", "........", "........", "........"}},
        {"a DIB stretched to twice its size",
         [&] {
             WmfWriter w;
             // The first two words are the low and high half of the raster operation 0x00CC0020, a
             // plain copy. After the colour usage come height before width and y before x, first
             // for the 2 x 2 source and then for the 4 x 4 destination.
             w.recBytes(W_STRETCHDIB, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 4, 4, 0, 0}, dib);
             return w;
         }(),
         {"RRGG....", "RRGG....", "BBWW....", "BBWW....", "........", "........"}},
    };
    for (const auto& c : cases) EXPECT_EQ(pixelArt(renderMeta(smallWmf(c.w))), c.want) << c.why;
}

TEST(Wmf, EllipsesAndPiesStayInTheirBoxAndQuadrant) {
    WmfWriter e = filledWith(0xFF0000);
    e.rec(W_ELLIPSE, {6, 8, 0, 0});
    const Rendered ellipse = renderMeta(smallWmf(e));
    EXPECT_EQ(drawnBoxOf(ellipse), "R 0,0-7,5");
    // The ellipse touches all four sides of the frame, so its box alone would not tell it from a
    // rectangle; the empty corners do.
    for (const auto& [x, y] : {std::pair{0, 0}, {7, 0}, {0, 5}, {7, 5}})
        EXPECT_EQ(pixelLetter(ellipse.at(x, y)), '.') << x << "," << y;
    // From three o'clock counterclockwise to twelve: the upper right quarter only.
    WmfWriter p = filledWith(0xFF0000);
    // In stored order, y before x: the end point (4, 0), the start point (8, 3), then the box of 8
    // x 6. Its centre is (4, 3), so the start lies due right and the end straight up.
    p.rec(W_PIE, {0, 4, 3, 8, 6, 8, 0, 0});
    const Rendered pie = renderMeta(smallWmf(p));
    // One pixel is probed in each quarter. Running the arc clockwise instead would fill the other
    // three and leave this one empty.
    EXPECT_EQ(pixelLetter(pie.at(5, 1)), 'R');
    for (const auto& [x, y] : {std::pair{1, 1}, {1, 4}, {6, 4}})
        EXPECT_EQ(pixelLetter(pie.at(x, y)), '.') << x << "," << y;
}

TEST(Wmf, WithoutPlaceableHeaderTheSizeComesFromTheWindowOrTheDrawing) {
    // A bare metafile names no units per inch, so its size depends on the screen's resolution.
    // Fixing that at 96 makes the expected numbers the same on every machine.
    setScreenDPIProvider([](int& x, int& y) { x = y = 96; });
    WmfWriter ext = filledWith(0x00FF00);
    // The extent is stored height first: 192 wide and 96 high, 2 x 1 inches at 96 dpi and 144 x 72
    // pixels at 72 dpi.
    ext.rec(W_SETWINDOWEXT, {96, 192}).rec(W_RECTANGLE, {96, 192, 0, 0});
    const Rendered a = renderMeta(ext.wmf());  // 2 x 1 inches at 72 dpi
    EXPECT_EQ(a.info.width, 144);
    EXPECT_EQ(a.info.height, 72);
    EXPECT_EQ(drawnBoxOf(a), "G 0,0-143,71");
    WmfWriter drawn = filledWith(0x00FF00);
    // With no window set, the drawing's own bounds give the frame: x 10 to 110 and y 20 to 70, or
    // 100 x 50. The box expected below starts at 0,0, so the bounds' corner has moved to the
    // picture's origin.
    drawn.rec(W_RECTANGLE, {70, 110, 20, 10});
    const Rendered b = renderMeta(drawn.wmf(), 96);  // the drawing's bounds, pixel for pixel
    EXPECT_EQ(b.info.width, 100);
    EXPECT_EQ(b.info.height, 50);
    EXPECT_EQ(drawnBoxOf(b), "G 0,0-99,49");
    // The provider was set outside this test's scope, so it is withdrawn here to keep the 96 dpi
    // away from the tests that follow.
    setScreenDPIProvider(nullptr);
}

TEST(Wmf, TextWithoutAnApplicationDrawsItsOpaqueBox) {
    WmfWriter w;
    w.rec(W_SETBKCOLOR, {crLow(0x00FF00), crHigh(0x00FF00)});
    // The text starts at (1, 1), has one character and the opaque option 2. Its rectangle is
    // stored left, top, right, bottom, unlike W_RECTANGLE: 1, 1, 5, 3 covers columns 1-4 and rows
    // 1-2. A glyph drawn in the text colour would turn the result into "mixed".
    w.recBytes(W_EXTTEXTOUT, {1, 1, 1, 2, 1, 1, 5, 3}, Bytes{'A'});
    EXPECT_EQ(drawnBoxOf(renderMeta(smallWmf(w))), "G 1,1-4,2");
}

TEST(Wmf, RefusedFilesAndRenderLimits) {
    WmfWriter w;
    w.rec(W_RECTANGLE, {10, 10, 0, 0});
    Bytes shortRecord = smallWmf(w);
    // The end record takes 6 of these 10 bytes; the other 4 come off the rectangle's 14-byte
    // record.
    shortRecord.resize(shortRecord.size() - 10);  // the rectangle runs past the file
    Bytes sizeBeyond = smallWmf(w);
    // 22 bytes of placeable header precede the metafile, whose size field begins at its byte 6.
    // The low byte becomes 255 words, or 510 bytes, in a file of 60.
    sizeBeyond[22 + 6] = 0xFF;  // the metafile's size in words beyond the file
    Bytes garbage(10, 0x41);
    Bytes emfNoWidth = EmfWriter().emf(100, 0, 100, 635);
    Bytes emfCut = EmfWriter().emf(0, 0, 635, 635);
    // The enhanced header is 88 bytes long, so the cut falls inside it.
    emfCut.resize(60);
    Bytes emfOverrun = EmfWriter().rec(E_RECTANGLE, {0, 0, 4, 4}).emf(0, 0, 635, 635);
    // The first record follows the 88-byte header, with its size after the 4-byte type. The size
    // grows from 24 to 240 bytes, while the whole file has 132.
    emfOverrun[88 + 4] = 0xF0;  // the record's size beyond the file
    const struct {
        const char* why;
        Bytes file;
    } refused[] = {
        {"a record overruns the data", shortRecord},
        {"the placeable size lies beyond the file", sizeBeyond},
        {"0 units per inch", w.placeable(0, 0, 8, 6, 0)},
        {"a placeable header in a file too short for its fields",
         Bytes(shortRecord.begin(), shortRecord.begin() + 30)},
        {"a box of no width", w.placeable(5, 0, 5, 6, 72)},
        {"ten bytes of text", garbage},
        {"an enhanced metafile whose frame has no width", emfNoWidth},
        {"an enhanced metafile cut inside its header", emfCut},
        {"an enhanced metafile record overruns the file", emfOverrun},
        {"a bare metafile that neither sets a window nor draws", WmfWriter().wmf()},
    };
    // Each file must be refused twice, by reading its info and by opening it directly, since a
    // caller can reach open() without having asked for the info.
    for (const auto& c : refused) {
        ImgFileInfo_t info;
        const std::string path = writeTemp("bad.wmf", c.file);
        EXPECT_EQ(readInfoOf(WMF_FILE::instance(), path, info), 0) << c.why;
        std::strncpy(info.fileInfo.path, path.c_str(), sizeof info.fileInfo.path - 1);
        // Stays 0 if open() throws nothing, which then fails the comparison below.
        int code = 0;
        try {
            WMF_FILE::instance().open(&info, nullptr, nullptr, 0, nullptr);
        } catch (const iXERR& e) {
            code = e.xerr();
        }
        // Called after a failed open as well, so that the shared handler starts the next case
        // closed.
        WMF_FILE::instance().close();
        EXPECT_EQ(code, IXERR_NO_TYPE) << c.why;
    }
    // Renderings above 32767 a side or the whole-image limit cannot be held.
    const Bytes inch = WmfWriter().rec(W_RECTANGLE, {1, 1, 0, 0}).placeable(0, 0, 1, 1, 1);
    // The picture is one inch square, so the resolution is the side in pixels. 40000 exceeds the
    // limit per side; 9000 keeps within it, but 9000 x 9000 pixels at 4 bytes need 324,000,000
    // bytes and meet the limit on the whole image.
    EXPECT_EQ(renderMetaError(inch, 40000), IXERR_MEMORY);
    EXPECT_EQ(renderMetaError(inch, 9000), IXERR_MEMORY);
}

TEST(Wmf, RegisteredLastAndNeverSaves) {
    const auto& handlers = builtinImgHandlers();
    ASSERT_FALSE(handlers.empty());
    iIMGIO* last = handlers.back();
    ASSERT_NE(last->loadType(), nullptr);
    EXPECT_STREQ(last->loadType()->name, "WMF");
    // The extension list holds zero bytes between and after its entries, so all 8 bytes are
    // compared by explicit length; a C string comparison would stop after "wmf".
    EXPECT_EQ(std::string(last->loadType()->ext, 8), std::string("wmf\0emf\0", 8));
    EXPECT_EQ(last->saveType(), nullptr);
}

// Enhanced metafiles: an 18 x 18 pixel frame on a 72 dpi reference device, one logical unit
// per pixel unless the records map otherwise.
TEST(Emf, MappingModesTransformsClipsPathsAndBlits) {
    const Bytes red = dib24(1, 1, {0xFF0000});
    const auto base = [] {
        EmfWriter e;
        // Stock objects are named by the high bit and need no create record: 4 is the black brush
        // and 8 the null pen. Shapes are thus filled black without an outline and leave out their
        // right and bottom edges.
        e.rec(E_SELECTOBJECT, {kStock | 4}).rec(E_SELECTOBJECT, {kStock | 8});
        return e;
    };
    // Enhanced records store left, top, right, bottom. Scaling by 2 and moving right by 1 takes x
    // 1-4 to 3-9 and y 1-5 to 2-10, hence "K 3,2-8,9". In twips, 200 units are 10 pixels at 72
    // dpi, and the negative y of -100 ends 5 pixels down.
    const struct {
        const char* why;
        EmfWriter e;
        const char* want;
    } cases[] = {
        {"a rectangle in device units", base().rec(E_RECTANGLE, {2, 3, 10, 12}), "K 2,3-9,11"},
        {"a world transform scales and moves",
         base()
             .rec(E_SETWORLDTRANSFORM, {floatBits(2), 0, 0, floatBits(2), floatBits(1), 0})
             .rec(E_RECTANGLE, {1, 1, 4, 5}),
         "K 3,2-8,9"},
        {"a world transform ends with the restored state",
         base()
             .rec(E_SAVEDC, {})
             .rec(E_SETWORLDTRANSFORM, {floatBits(4), 0, 0, floatBits(4), 0, 0})
             .rec(E_RESTOREDC, {-1})
             .rec(E_RECTANGLE, {0, 0, 2, 2}),
         "K 0,0-1,1"},
        {"anisotropic window and viewport",
         base()
             .rec(E_SETMAPMODE, {8})
             .rec(E_SETWINDOWEXTEX, {100, 100})
             .rec(E_SETVIEWPORTEXTEX, {18, 18})
             .rec(E_RECTANGLE, {0, 0, 50, 50}),
         "K 0,0-8,8"},
        {"twips grow upwards", base().rec(E_SETMAPMODE, {6}).rec(E_RECTANGLE, {0, 0, 200, -100}),
         "K 0,0-9,4"},
        {"a clip region of one rectangle",
         base()
             .rec(E_EXTSELECTCLIPRGN, {48, 5, 32, 1, 1, 16, 0, 0, 5, 18, 0, 0, 5, 18})
             .rec(E_RECTANGLE, {0, 0, 18, 18}),
         "K 0,0-4,17"},
        {"a filled path",
         base()
             .rec(E_BEGINPATH, {})
             .rec(E_MOVETOEX, {2, 2})
             .rec(E_LINETO, {8, 2})
             .rec(E_LINETO, {8, 6})
             .rec(E_LINETO, {2, 6})
             .rec(E_CLOSEFIGURE, {})
             .rec(E_ENDPATH, {})
             .rec(E_FILLPATH, {0, 0, 0, 0}),
         "K 2,2-7,5"},
        {"a polygon with a brush of its own",
         base()
             .rec(E_CREATEBRUSHINDIRECT, {1, 0, 0x0000FF, 0})
             .rec(E_SELECTOBJECT, {1})
             .rec(E_POLYGON16,
                  {0, 0, 0, 0, 4, 1 | (1 << 16), 7 | (1 << 16), 7 | (9 << 16), 1 | (9 << 16)}),
         "R 1,1-6,8"},
        {"a DIB stretched to 3 x 2",
         base().rec(E_STRETCHDIBITS,
                    {0, 0, 0, 0, 4, 4, 0, 0, 1, 1, 80, 40, 120, 4, 0, 0x00CC0020, 3, 2},
                    red),  // its header at 80, its one padded row at 120
         "R 4,4-6,5"},
        {"a Bezier whose control points lie on its line",
         base()
             .rec(E_SELECTOBJECT, {kStock | 7})
             .rec(E_POLYBEZIER16,
                  {0, 0, 0, 0, 4, 1 | (5 << 16), 4 | (5 << 16), 8 | (5 << 16), 12 | (5 << 16)}),
         "K 1,5-12,5"},
        {"an excluded rectangle",
         base().rec(E_EXCLUDECLIPRECT, {0, 0, 18, 9}).rec(E_RECTANGLE, {0, 0, 18, 18}),
         "K 0,9-17,17"},
        {"a blit without a source paints the brush",
         base().rec(E_BITBLT,
                    {0, 0, 0, 0, 3, 4, 5, 2, 0x00F00021, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         "K 3,4-7,5"},
        {"an ellipse fills its box", base().rec(E_ELLIPSE, {0, 0, 18, 18}), "K 0,0-17,17"},
    };
    // The frame is given in 0.01 mm: 635 is 6.35 mm, a quarter of an inch, which makes 18 pixels
    // at 72 dpi.
    for (const auto& c : cases)
        EXPECT_EQ(drawnBoxOf(renderMeta(c.e.emf(0, 0, 635, 635))), c.want) << c.why;
}

TEST(Emf, ARotatedSquareIsADiamond) {
    // 45 degrees about the origin, then 9 right and 2 down: the square's corner (0, 0) on top.
    const float c = 0.70710678f;
    EmfWriter e;
    e.rec(E_SELECTOBJECT, {kStock | 4}).rec(E_SELECTOBJECT, {kStock | 8});
    // A point maps to x * c - y * c + 9 and x * c + y * c + 2. The corners (8, 0) and (0, 8) land
    // near (14.7, 7.7) and (3.3, 7.7), and (8, 8) near (9, 13.3).
    e.rec(E_SETWORLDTRANSFORM,
          {floatBits(c), floatBits(c), floatBits(-c), floatBits(c), floatBits(9), floatBits(2)});
    e.rec(E_RECTANGLE, {0, 0, 8, 8});
    const Rendered p = renderMeta(e.emf(0, 0, 635, 635));
    EXPECT_EQ(pixelLetter(p.at(9, 8)), 'K');
    // Four probes lie inside the diamond's bounding box but outside its edges, where a renderer
    // that transformed only the box would paint. The fifth is just above the top corner.
    for (const auto& [x, y] : {std::pair{4, 3}, {14, 3}, {4, 12}, {14, 12}, {9, 1}})
        EXPECT_EQ(pixelLetter(p.at(x, y)), '.') << x << "," << y;
    // Only the colour is compared, because the exact extent of slanted edges depends on rounding.
    EXPECT_EQ(drawnBoxOf(p).substr(0, 1), "K");
}

TEST(Emf, ArcsRunCounterclockwiseFromStartToEnd) {
    EmfWriter e;
    // Object 1 is a solid pen one unit wide. The colour is a COLORREF with red in the low byte, so
    // 0x0000FF is red here, whereas the Windows metafile helpers take 0xRRGGBB.
    e.rec(E_CREATEPEN, {1, 0, 1, 0, 0x0000FF});
    e.rec(E_SELECTOBJECT, {1});
    e.rec(E_ARC, {0, 0, 18, 18, 18, 9, 9, 0});  // three o'clock to twelve
    const Rendered p = renderMeta(e.emf(0, 0, 635, 635));
    const std::string box = drawnBoxOf(p);
    // Must stop the test when nothing was drawn: the loop below looks only at drawn pixels and
    // would pass on an empty picture.
    ASSERT_EQ(box.substr(0, 1), "R") << box;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x)
            if (pixelLetter(p.at(x, y)) != '.') {
                // The arc belongs to the quarter right of and above the centre (9, 9). Column 8 is
                // let through as one pixel of slack for rounding at the top.
                EXPECT_GE(x, 8) << x << "," << y;
                EXPECT_LE(y, 9) << x << "," << y;
            }
}

TEST(Emf, DibSourcesCountFromTheStoredFirstRowAndNegativeExtentsMirror) {
    // StretchDIBits of the given source area and destination, from a DIB of two pixels.
    const auto stretch = [](const Bytes& dib, int srcX, int srcY, int srcW, int srcH, int dstX,
                            int dstW) {
        EmfWriter e;
        Bytes tail(dib.begin(), dib.end());
        // Offsets count from the start of the record: 8 bytes of type and size plus 18 fields of 4
        // put the DIB header at 80, and its 40 bytes put the pixels at 120. The width dstW may be
        // negative; the height is always 1.
        e.rec(E_STRETCHDIBITS,
              {0, 0, 0, 0, dstX, 0, srcX, srcY, srcW, srcH, 80, 40, 120,
               static_cast<int64_t>(dib.size() - 40), 0, 0x00CC0020, dstW, 1},
              tail);
        return renderMeta(e.emf(0, 0, 635, 635));
    };
    const Bytes column = dib24(1, 2, {0xFF0000, 0x00FF00});  // red on top, stored bottom-up
    EXPECT_EQ(drawnBoxOf(stretch(column, 0, 0, 1, 1, 0, 1)), "G 0,0-0,0")
        << "row 0 of the source area is the stored first row, the bottom one";
    const Bytes row = dib24(2, 1, {0xFF0000, 0x00FF00});
    // The two pixels land on columns 2 and 3 in their own order, the reference for the mirrored
    // case.
    const Rendered plain = stretch(row, 0, 0, 2, 1, 2, 2);
    EXPECT_EQ(pixelArt(plain)[0].substr(0, 5), "..RG.");
    // A width of -2 from x = 4 runs leftwards and covers the same columns 2 and 3, now with green
    // first.
    const Rendered mirrored = stretch(row, 0, 0, 2, 1, 4, -2);
    EXPECT_EQ(pixelArt(mirrored)[0].substr(0, 5), "..GR.");
}

TEST(Wmf, BothExtensionsLoadThroughTheLibrary) {
    ImageLIB::FileIO io;
    ImageLIB::initFileDLGOPT(io, true);
    EmfWriter e;
    e.rec(E_SELECTOBJECT, {kStock | 4}).rec(E_SELECTOBJECT, {kStock | 8});
    e.rec(E_RECTANGLE, {2, 3, 10, 12});
    const Bytes placeable =
        filledWith(0x000000).rec(W_RECTANGLE, {4, 5, 1, 1}).placeable(0, 0, 8, 6, 72);
    // For each file, drawn is the first pixel of the black rectangle and open is the one just past
    // its lower right corner. The second name is in capitals, so the case of the extension must
    // not matter.
    const struct {
        const char* name;
        Bytes file;
        int width, height;
        POINT drawn, open;
    } cases[] = {
        {"picture.emf", e.emf(0, 0, 635, 635), 18, 18, {2, 3}, {10, 12}},
        {"picture.WMF", placeable, 8, 6, {1, 1}, {5, 4}},
    };
    for (const auto& c : cases) {
        DIBmp bmp;
        ASSERT_EQ(ImageLIB().load(writeTemp(c.name, c.file).c_str(), bmp, io, 1), 1) << c.name;
        EXPECT_EQ(bmp.info.width, c.width) << c.name;
        EXPECT_EQ(bmp.info.height, c.height) << c.name;
        RGB32_t drawn, open;
        bmp.getPix(c.drawn.x, c.drawn.y, 1, &drawn);
        bmp.getPix(c.open.x, c.open.y, 1, &open);
        // The alpha is replaced by 0 on both sides, so only the colours are compared: black where
        // drawn, and white where the transparent background was.
        EXPECT_EQ((RGB32_t{drawn.b, drawn.g, drawn.r, 0}), (RGB32_t{0, 0, 0, 0})) << c.name;
        EXPECT_EQ((RGB32_t{open.b, open.g, open.r, 0}), (RGB32_t{255, 255, 255, 0})) << c.name;
    }
}

TEST(Emf, ChordsHatchesAndClipPaths) {
    // Takes the writer by value because rec() changes the object it is called on. For the same
    // reason the cases below extend copies of base, which keeps its two records.
    const auto draw = [](EmfWriter e) { return renderMeta(e.emf(0, 0, 635, 635)); };
    EmfWriter base;
    base.rec(E_SELECTOBJECT, {kStock | 4}).rec(E_SELECTOBJECT, {kStock | 8});
    // From three o'clock counterclockwise to nine: the upper half, closed by its chord.
    const Rendered chord = draw(EmfWriter(base).rec(E_CHORD, {0, 0, 18, 18, 18, 9, 0, 9}));
    EXPECT_EQ(pixelLetter(chord.at(9, 3)), 'K');
    // Row 9, on which the chord itself runs, is left out of the check; rows 10-17 must be empty.
    for (int x = 0; x < 18; ++x)
        for (int y = 10; y < 18; ++y) EXPECT_EQ(pixelLetter(chord.at(x, y)), '.') << x << "," << y;
    // A black cross hatch over the white background colour: both inside, nothing outside.
    const Rendered hatch = draw(EmfWriter(base)
                                    .rec(E_CREATEBRUSHINDIRECT, {1, 2, 0x000000, 4})
                                    .rec(E_SELECTOBJECT, {1})
                                    .rec(E_RECTANGLE, {1, 1, 17, 17}));
    int black = 0, white = 0;
    for (int y = 1; y < 17; ++y)
        for (int x = 1; x < 17; ++x) {
            black += pixelLetter(hatch.at(x, y)) == 'K';
            white += pixelLetter(hatch.at(x, y)) == 'W';
        }
    // The rectangle is 16 x 16 pixels. More than 16 of each colour rules out a solid fill, and the
    // sum of 256 shows that each pixel inside is plain black or white, with no gaps or blends.
    EXPECT_GT(black, 16);
    EXPECT_GT(white, 16);
    EXPECT_EQ(black + white, 256);
    EXPECT_EQ(pixelLetter(hatch.at(0, 0)), '.');
    // A path made the clip region: a whole-picture rectangle fills only the path.
    const Rendered clipped = draw(EmfWriter(base)
                                      .rec(E_BEGINPATH, {})
                                      .rec(E_MOVETOEX, {4, 4})
                                      .rec(E_LINETO, {12, 4})
                                      .rec(E_LINETO, {12, 10})
                                      .rec(E_LINETO, {4, 10})
                                      .rec(E_CLOSEFIGURE, {})
                                      .rec(E_ENDPATH, {})
                                      .rec(E_SELECTCLIPPATH, {5})
                                      .rec(E_RECTANGLE, {0, 0, 18, 18}));
    // The path runs from (4, 4) to (12, 10). As a clip it leaves out its right and bottom edges
    // just as a filled shape does, so columns 4-11 and rows 4-9 remain.
    EXPECT_EQ(drawnBoxOf(clipped), "K 4,4-11,9");
}
