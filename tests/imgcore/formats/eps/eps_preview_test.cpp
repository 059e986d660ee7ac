// EPS writer with a TIFF preview: the preview's size and palette, the DOS EPS header that
// points at the TIFF and the PostScript, and both read back (libtiff for the preview).
#include <gtest/gtest.h>
#include <tiffio.h>

#include <random>
#include <string>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/dlgopt.h"
#include "imgcore/core/image_lib.h"
#include "imgcore/core/jqw32lib.h"
#include "imgcore/formats/eps/eps_io.h"
#include "tests/imgcore/formats/eps/eps_fixture.h"

namespace {

// Checks the preview that the EPS writer puts in front of the PostScript, in three ways: the
// target size asked of the writer directly, the bytes of a saved file, and what is left on disk
// after a save that fails. The saving tests share one library set-up and one option record for
// "eps"; they run the set-up before they fetch the record, and put the preview option back to 0
// after a save. The picture saved is compared with what libtiff and the reader make of the file,
// so both halves are judged against known pixels.
ImageLIB::FileIO& epsLibrary() {
    static ImageLIB::FileIO io = [] {
        ImageLIB::FileIO none;
        JQW32LIB::Init("eps test", "eps test", JQW32LIB::INTERFACE_VERSION);
        ImageLIB::initFileDLGOPT(none, true);
        return none;
    }();
    return io;
}

// Saves `bmp` through the library with the preview option (1 TIFF 1-bit, 2 TIFF 8-bit).
void saveWithPreview(const std::string& path, DIBmp& bmp, int preview) {
    ImageLIB::FileIO& io = epsLibrary();
    ImageLIB::DLGOPT* opt = ImageLIB::defaultSaveFileDLGOPT;
    iIMGIO::DLGINFO* rec = opt->dlgInfo("eps");
    // ASSERT macros return from the function they stand in, which is why this helper returns void.
    // A missing record ends the helper here, before the option byte is written through the
    // pointer.
    ASSERT_NE(rec, nullptr);
    reinterpret_cast<uint8_t*>(rec)[EPS_FILE::OPT_PREVIEW] = static_cast<uint8_t>(preview);
    ImageLIB().save(path.c_str(), bmp, io, true, opt, false);
    reinterpret_cast<uint8_t*>(rec)[EPS_FILE::OPT_PREVIEW] = 0;
}

}  // namespace

TEST(EpsPreview, SizeAndResolution) {
    struct Case {
        int width, height, dpi;
        int wantW, wantH, wantDpiX, wantDpiY;
    };
    // At most 72 dpi, then fitted into 512 x 512 with the resolutions scaled alike.
    const Case cases[] = {
        {1000, 500, 144, 500, 250, 72, 72}, {2000, 1000, 144, 512, 256, 37, 37},
        {3000, 1500, 72, 512, 256, 12, 12}, {300, 200, 300, 72, 48, 72, 72},
        {100, 50, 72, 100, 50, 72, 72},     {1, 1, 600, 1, 1, 72, 72},
        {40, 3000, 50, 7, 512, 9, 9},
    };
    EPS_FILE::EpsIO& eps = EPS_FILE::instance();
    // For 2000 x 1000 at 144 dpi, the limit of 72 dpi gives 1000 x 500; fitting that into 512
    // scales by 0.512, so the result is 512 x 256 and 72 x 0.512 = 36.9 becomes 37 dpi. The 40 x
    // 3000 case at 50 dpi is not raised to 72: 40 x 512 / 3000 rounds to 7 and 50 x 512 / 3000 to
    // 9. One pixel at 600 dpi would shrink to 0.12 and stays 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        alignas(8) uint8_t recBytes[64] = {};
        auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(recBytes);
        // The defaults go in first and the preview byte after them; the other way round they could
        // overwrite the choice.
        eps.defSaveInfo(EPS_FILE::kSaveSize, rec, 0);
        recBytes[EPS_FILE::OPT_PREVIEW] = 2;
        ImgFileInfo_t file;
        const std::string p = tempPath("size.eps");
        std::strncpy(file.fileInfo.path, p.c_str(), sizeof file.fileInfo.path - 1);
        PixCaps_t caps;
        ASSERT_EQ(static_cast<iIMGIO&>(eps).open(&file, &caps, rec, 1, nullptr), 1);
        PixInfo_t src = rgbInfo(c.width, c.height, false);
        src.xResolution = src.yResolution = c.dpi;
        ImgInfo_t img(c.width, c.height);
        RECT a{0, 0, c.width, c.height}, b = a;
        eps.dstArea(0, img, a, b);
        EXPECT_EQ(img.layerCount, 2) << "a preview pass and a PostScript pass";
        // Starting from a copy of the source means that a field setInfo leaves alone shows up
        // below as the source's value.
        PixInfo_t dst = src;
        eps.setInfo(0, img, dst, src, 1);
        EXPECT_EQ(dst.width, c.wantW);
        EXPECT_EQ(dst.height, c.wantH);
        EXPECT_EQ(dst.xResolution, c.wantDpiX);
        EXPECT_EQ(dst.yResolution, c.wantDpiY);
        EXPECT_EQ(dst.model, PIXMODEL_INDEXED);
        ASSERT_NE(dst.palette, nullptr);
        EXPECT_EQ(dst.palette->colours, 256);
        EXPECT_EQ(dst.palette->method, 3);
        static_cast<iIMGIO&>(eps).close();
    }
}

TEST(EpsPreview, DosHeaderTiffAndPostScript) {
    DIBmp bmp;
    ASSERT_NE(bmp.create(1000, 500, 24, 1), 0);
    bmp.info.xResolution = bmp.info.yResolution = 144;
    // The fixed seed gives the same red values on each run. Blue and green are ramps that reach
    // 249 at the far edge, so they don't wrap in a byte.
    std::mt19937 rng(5);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 1000; ++x) {
            uint8_t* px = bmp.row(y) + 3 * x;
            px[0] = static_cast<uint8_t>(x / 4), px[1] = static_cast<uint8_t>(y / 2);
            px[2] = static_cast<uint8_t>(rng() & 0x3F);
        }
    for (int preview : {1, 2}) {
        SCOPED_TRACE(preview);
        const std::string path = tempPath("pv" + std::to_string(preview) + ".eps");
        saveWithPreview(path, bmp, preview);
        const Bytes f = readAll(path);
        // The header fields are read by fixed index up to f[29], so a shorter file has to stop the
        // test here.
        ASSERT_GT(f.size(), 30u);
        const Bytes sig{0xC5, 0xD0, 0xD3, 0xC6};
        ASSERT_TRUE(std::equal(sig.begin(), sig.end(), f.begin()));
        // Each byte is widened to 32 unsigned bits before its shift, so a high byte of 0x80 or
        // more can't run into a sign bit.
        auto le32At = [&](size_t i) {
            return uint32_t(f[i]) | uint32_t(f[i + 1]) << 8 | uint32_t(f[i + 2]) << 16 |
                   uint32_t(f[i + 3]) << 24;
        };
        const uint32_t psOff = le32At(4), psLen = le32At(8), tiffOff = le32At(20),
                       tiffLen = le32At(24);
        EXPECT_EQ(le32At(12), 0u);
        EXPECT_EQ(le32At(16), 0u);
        EXPECT_EQ(tiffOff, 30u);
        // Header, TIFF and PostScript follow each other without a gap: 30 bytes, then tiffLen
        // bytes, then the PostScript up to the end of the file.
        EXPECT_EQ(psOff, 30 + tiffLen);
        EXPECT_EQ(psOff + psLen, f.size()) << "the PostScript reaches the end of the file";
        EXPECT_EQ(f[28], 0xFF);
        EXPECT_EQ(f[29], 0xFF);
        EXPECT_EQ(std::string(f.begin() + psOff, f.begin() + psOff + 23),
                  "%!PS-Adobe-3.0 EPSF-3.0");

        // libtiff reads the preview on its own.
        const std::string tif = writeTemp("pv.tif", Bytes(f.begin() + 30, f.begin() + psOff));
        TIFFSetWarningHandler(nullptr);
        TIFF* t = TIFFOpen(tif.c_str(), "r");
        ASSERT_NE(t, nullptr);
        uint32_t w = 0, h = 0;
        // TIFFGetField leaves its variable untouched when a tag is absent, so a missing
        // photometric tag shows as 99 and not as a valid value.
        uint16_t bits = 0, photo = 99;
        TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo);
        EXPECT_EQ(w, 500u);
        EXPECT_EQ(h, 250u);
        EXPECT_EQ(bits, preview == 1 ? 1 : 8);
        EXPECT_EQ(photo, preview == 1 ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_PALETTE);
        std::vector<uint32_t> rgba(size_t(w) * h);
        // The top-left orientation puts the top row first in rgba, which lets the loop below index
        // it with the same y as the bitmap.
        ASSERT_EQ(TIFFReadRGBAImageOriented(t, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0), 1);
        TIFFClose(t);

        // Our reader: the preview's size, the preview itself, and the image.
        ImgFileInfo_t info;
        ASSERT_TRUE(readInfoOf(EPS_FILE::instance(), path, info));
        EXPECT_EQ(info.previewWidth, 500);
        EXPECT_EQ(info.previewHeight, 250);
        DIBmp shown;
        // With 32 bits to a pixel, a row can be read as an array of RGB32_t further down.
        ASSERT_NE(shown.create(500, 250, 32, 1), 0);
        EPS_FILE::instance().loadPreview(path.c_str(), nullptr, &info, &shown, 0);
        for (int y = 0; y < 250; y += 7)
            for (int x = 0; x < 500; x += 13) {
                const uint32_t v = rgba[size_t(y) * w + size_t(x)];
                const auto* px = reinterpret_cast<const RGB32_t*>(shown.row(y)) + x;
                ASSERT_EQ(px->r, TIFFGetR(v)) << x << "," << y;
                ASSERT_EQ(px->g, TIFFGetG(v)) << x << "," << y;
                ASSERT_EQ(px->b, TIFFGetB(v)) << x << "," << y;
            }
        const Loaded l = loadWith(EPS_FILE::instance(), path);
        ASSERT_EQ(l.info.width, 1000);
        EXPECT_EQ(l.info.xResolution, 144);
        for (int y = 0; y < 500; y += 11)
            for (int x = 0; x < 1000; x += 17) {
                const uint8_t* s = bmp.row(y) + 3 * x;
                ASSERT_EQ(l.at(x, y), (RGB32_t{s[0], s[1], s[2], 255})) << x << "," << y;
            }
    }
}

namespace {

// A 40 x 30 source whose rows fail from the n-th row read on.
class FailingEpsSource : public iPIXIO {
  public:
    explicit FailingEpsSource(int failAt) : m_failAt(failAt) {}
    int getInfo(int, int, PixInfo_t& p) override {
        p = rgbInfo(40, 30, false);
        return 1;
    }
    int getImgInfo(int, ImgInfo_t& img) override {
        img.imageCount = img.layerCount = 1;
        img.totalRows = 30;
        return 1;
    }
    // Requests for no pixels return before the counter moves, so m_reads counts real row reads.
    // With failAt 15, fourteen reads succeed and the fifteenth throws, as do later ones.
    int getPix(int, int y, int count, RGB32_t* px, int* flags) override {
        if (count <= 0) return count;
        if (++m_reads >= m_failAt) throw ImageLIB::Err(IXERR_READ);
        for (int i = 0; i < count; ++i) px[i] = RGB32_t{uint8_t(i), uint8_t(y), 9, 255};
        if (flags) *flags = ROW_OPAQUE;
        return count;
    }

    int reads() const { return m_reads; }

  private:
    int m_failAt, m_reads = 0;
};

}  // namespace

TEST(EpsPreview, AFailedSaveLeavesNoFile) {
    ImageLIB::FileIO& io = epsLibrary();
    ImageLIB::DLGOPT* opt = ImageLIB::defaultSaveFileDLGOPT;
    iIMGIO::DLGINFO* rec = opt->dlgInfo("eps");
    ASSERT_NE(rec, nullptr);
    // Rows are read for the preview pass, then for the PostScript (and maybe for a scan before).
    FailingEpsSource whole(1 << 30);
    reinterpret_cast<uint8_t*>(rec)[EPS_FILE::OPT_PREVIEW] = 1;
    ImageLIB().save(tempPath("whole.eps").c_str(), whole, io, true, opt, false);
    // Two passes over 30 rows make at least 60 reads. This run with a limit out of reach measures
    // the total, from which the failing points are counted back.
    ASSERT_GE(whole.reads(), 60);
    // Counting from the end keeps the two points in different passes: with 60 reads they are read
    // 15, in the first pass, and read 50, in the second.
    for (int failAt : {whole.reads() - 45, whole.reads() - 10}) {
        SCOPED_TRACE(failAt);
        const std::string path = tempPath("failed.eps");
        FailingEpsSource src(failAt);
        reinterpret_cast<uint8_t*>(rec)[EPS_FILE::OPT_PREVIEW] = 1;
        int code = 0;
        try {
            ImageLIB().save(path.c_str(), src, io, true, opt, false);
        } catch (const iXERR& e) {
            code = e.xerr();
        }
        // Reached after a throw as well, because the catch above swallows it; the shared record
        // then doesn't carry the preview option into another save.
        reinterpret_cast<uint8_t*>(rec)[EPS_FILE::OPT_PREVIEW] = 0;
        EXPECT_EQ(code, IXERR_READ);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}
