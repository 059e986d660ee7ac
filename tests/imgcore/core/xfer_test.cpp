// The transfer engine driven end to end through ImageLIB with in-test sources,
// sinks and a fake format handler.
#include <gtest/gtest.h>

#include <set>

#include "imgcore/core/dibmp.h"
#include "imgcore/core/img_xfer.h"
#include "imgcore/core/platform_seams.h"
#include "xfer_fakes.h"

using namespace xfer_test;

namespace {

// The TwoFormats base builds fresh JPEG and BMP handlers for each test and runs initFileDLGOPT on
// them again. Tests can therefore set fields on jpg, bmp or io directly before calling lib.
class XferTest : public ::testing::Test, protected TwoFormats {
  protected:
    // One log for every side that is pointed at it, so a test can check the order of calls across
    // source, sink and format, not just within one of them.
    Log log;
    RecordingNotifier notices;
    Notifier* prevNotifier = nullptr;

    void SetUp() override {
        // Only the JPEG handler logs by default; a sink or source stays silent until a test sets
        // its own log pointer.
        jpg.log = &log;
        prevNotifier = Notifier::install(&notices);
    }
    // The installed notifier is a member of this fixture, so the previous one has to be back
    // before the fixture is destroyed.
    void TearDown() override { Notifier::install(prevNotifier); }

    // Loads and returns the caught error code (0 when none).
    int loadCode(const std::string& path, iPIXIO& sink, ImageLIB::DLGOPT* opt = nullptr,
                 const char** text = nullptr) {
        // A null answer from load also gives 0 here, so 0 means that nothing was thrown, not that
        // rows arrived.
        try {
            lib.load(path.c_str(), sink, io, false, opt, false);
        } catch (const iXERR& e) {
            // Whatever class a handler threw, the caller must receive the library's own error
            // type.
            EXPECT_NE(dynamic_cast<const ImageLIB::Err*>(&e), nullptr);
            if (text) *text = e.xmsg();
            return e.xerr();
        }
        return 0;
    }
};

}  // namespace

TEST_F(XferTest, LoadRunsTheProtocolAndDeliversRows) {
    jpg.image = gradient(5, 4);
    jpg.fileDpi = 300;
    MemSink sink;
    sink.log = &log;
    // The upper-case extension checks that the type is found without regard to case; selExt below
    // still comes out as the type's own "jpg".
    const std::string path = dir.file("photo.JPG");
    ImageLIB::DLGOPT* result = lib.load(path.c_str(), sink, io, false, nullptr, false);
    ASSERT_NE(result, nullptr);
    // The header is read before the file is opened, the source goes before the sink at every
    // paired step, and close comes last. Rows leave no entry because the fakes' getPix and putPix
    // do not log.
    const Log want = {"fmt.readInfo",  "fmt.open read",  "fmt.begin",       "sink.begin",
                      "sink.setInfo",  "fmt.beginImage", "sink.beginImage", "fmt.endImage",
                      "sink.endImage", "fmt.end",        "sink.end",        "fmt.close"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(sink.rows.px, jpg.image.px);
    for (int f : sink.rowFlags) EXPECT_TRUE(f & ROW_OPAQUE);
    EXPECT_EQ(sink.told.xResolution, 300);  // the file's own resolution
    EXPECT_EQ(sink.toldAllOpaque, 1);

    // The result names the type used, its folder, and carries two records.
    EXPECT_TRUE(result->isSelection());
    EXPECT_EQ(result->kind(), 0);
    ASSERT_EQ(result->typeNum(), 2);
    EXPECT_STREQ(result->typeName(0), "JPEG");
    EXPECT_STREQ(result->selExt, "jpg");
    EXPECT_EQ(std::string(result->pathName()), pathFolder(path.c_str()));
    // Pointer equality: with no options passed, the handler is opened with the library's default
    // record itself, not with a copy of it.
    EXPECT_EQ(jpg.openedWith, ImageLIB::defaultOpenFileDLGOPT->dlgInfo("jpg"));
    // Records are reset after the load: the resolution applied to it only.
    EXPECT_EQ(ImageLIB::defaultOpenFileDLGOPT->dlgInfo("jpg")->resolution, 0);
}

// The result of a load tells the program the file's resolution (for the new document);
// the options the load used keep theirs, so every later load starts from its own file.
TEST_F(XferTest, ResultCarriesTheFilesResolutionAndNothingLeaks) {
    // Two kinds of resolution share one field of a record: one reported from a file, which must
    // not affect later loads, and one set by the user, which must. The steps cover the first kind,
    // the dialog part at the end the second.
    jpg.image = gradient(2, 2);
    MemSink sink;
    ImageLIB::FileDLGOPT mine;  // the program keeps a copy of the first result
    ImageLIB::DLGOPT* last = nullptr;
    enum Options { DEFAULTS, COPY, LAST_RESULT };
    struct Step {
        int fileDpi;
        Options opt;
        int wantResult;
        const char* why;
    };
    const Step steps[] = {
        {300, DEFAULTS, 300, "the result carries the file's resolution"},
        {72, DEFAULTS, 72, "the defaults were reset"},
        {96, COPY, 96, "a copy of an earlier result imposes nothing"},
        {120, LAST_RESULT, 120, "nor does the library's own result buffer"},
        {150, COPY, 150, "the copy is as it was"},
        {0, LAST_RESULT, 0, "a file that names none gives a result without one"},
    };
    for (const Step& s : steps) {
        jpg.fileDpi = s.fileDpi;
        // The first two steps use the defaults because mine is still empty and last is null at the
        // start. From the third step on, both hold a result that already carries a resolution,
        // which is what might leak.
        ImageLIB::DLGOPT* opt = s.opt == DEFAULTS ? nullptr : s.opt == COPY ? mine.blob() : last;
        last = lib.load(dir.file("a.jpg").c_str(), sink, io, false, opt, false);
        ASSERT_NE(last, nullptr) << s.why;
        // Third step as an example: the copy passed in says 300, the file says 96, and the sink
        // must be told 96.
        EXPECT_EQ(sink.told.xResolution, s.fileDpi) << s.why;
        EXPECT_EQ(last->dlgInfo(0)->resolution, s.wantResult) << s.why;
        EXPECT_EQ(last->dlgInfo(-1), last->dlgInfo(0)) << s.why;  // the type used is selected
        EXPECT_EQ(ImageLIB::defaultOpenFileDLGOPT->dlgInfo("jpg")->resolution, 0) << s.why;
        // Filled once, after the first step, so the copy says 300 and must still say so after
        // every later load, including those that receive it as their options.
        if (!mine.blob()) mine = last;
        EXPECT_EQ(mine.blob()->dlgInfo(0)->resolution, 300) << s.why;
    }

    // A resolution the user set (the dialogs hand theirs on through a record) is imposed,
    // and the result says so.
    iIMGIO::DLGINFO dialog(10, 0);
    // Setting the field on a fresh record marks the value as the user's, unlike the 300 that a
    // load had put there. Size 10 means a header without option bytes, which FakeFormat::make
    // starts writing at offset 10.
    dialog.resolution = 150;
    *mine.blob()->dlgInfo(0) = dialog;
    jpg.fileDpi = 72;
    last = lib.load(dir.file("e.jpg").c_str(), sink, io, false, mine.blob(), false);
    ASSERT_NE(last, nullptr);
    // 150 from the record wins over the 72 the file names, for both axes.
    EXPECT_EQ(sink.told.xResolution, 150);
    EXPECT_EQ(sink.told.yResolution, 150);
    EXPECT_EQ(mine.blob()->dlgInfo(0)->resolution, 150);
    EXPECT_EQ(last->dlgInfo(0)->imposedResolution(), 150);
}

// The messages pumped after a load run the user's commands, one of which may load another
// file: the first load's result stays its own, and the pump had the active window disabled.
TEST_F(XferTest, ALoadDuringTheLoadsPumpLeavesItsResultWhole) {
    jpg.image = gradient(2, 2);
    jpg.fileDpi = 300;
    bmp.image = gradient(3, 1);
    bmp.fileDpi = 72;
    const std::string first = dir.file("first.jpg"), second = dir.file("second.bmp");
    MemSink sink, other;
    std::vector<HWND> pumpedWith;
    // A made-up handle: the test only compares it, so it needs no real window behind it.
    HWND const frame = reinterpret_cast<HWND>(uintptr_t{0x1234});
    setActiveWindowProvider([&] { return frame; });
    setMessagePump([&](HWND window, int) {
        pumpedWith.push_back(window);
        // The inner load pumps messages too and comes back into this lambda. Without the size
        // check it would start another load each time and never finish; with it, the second call
        // only records its window.
        if (pumpedWith.size() == 1) {
            ImageLIB::DLGOPT* inner = lib.load(second.c_str(), other, io, false, nullptr, false);
            ASSERT_NE(inner, nullptr);
            // Index -1 means the selected type, here the BMP record with its 72.
            EXPECT_EQ(inner->dlgInfo(-1)->resolution, 72);
        }
    });
    ImageLIB::DLGOPT* result = lib.load(first.c_str(), sink, io, false, nullptr, false);
    // Both hooks capture locals by reference, so they are removed before the checks below, where a
    // failed ASSERT would leave the function.
    setMessagePump(nullptr);
    setActiveWindowProvider(nullptr);
    EXPECT_EQ(pumpedWith, (std::vector<HWND>{frame, frame}));
    ASSERT_NE(result, nullptr);
    // The inner load selected the BMP record. Had it shared the outer load's result, -1 would now
    // lead to that record and its 72 instead of to record 0 and 300.
    EXPECT_EQ(result->dlgInfo(-1), result->dlgInfo(0)) << "the JPEG record is the one used";
    EXPECT_EQ(result->dlgInfo(-1)->resolution, 300);
    EXPECT_EQ(sink.told.xResolution, 300);
    EXPECT_EQ(other.told.xResolution, 72);
}

TEST_F(XferTest, LoadFailures) {
    MemSink sink;
    jpg.image = gradient(3, 3);
    const char* text = nullptr;

    // Extension of a type this call does not offer: 4001.
    ImageLIB::FileIO onlyJpg;
    // The library's defaults still know BMP, but this call offers just the JPEG handler. That is a
    // different case from x.gz below, whose extension belongs to neither type.
    onlyJpg.count = 1;
    onlyJpg.io[0] = &jpg;
    try {
        lib.load(dir.file("x.bmp").c_str(), sink, onlyJpg, false, nullptr, false);
        // Reached only if load did not throw, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const ImageLIB::Err& e) {
        EXPECT_EQ(e.xerr(), 4001);
        EXPECT_STREQ(e.xmsg(), "このファイルは読み込めません。");
    }
    // A name the options refuse answers null without an error.
    EXPECT_EQ(lib.load(dir.file("x.gz").c_str(), sink, io, false, nullptr, false), nullptr);
    EXPECT_EQ(lib.load(dir.file("x.gz").c_str(), sink, io, 0), 0);

    // path() builds the name without creating the file, while file() would create it.
    EXPECT_EQ(loadCode(dir.path("missing.jpg"), sink), 2000);

    jpg.image = Image(0, 5);  // a header that describes no pixels
    EXPECT_EQ(loadCode(dir.file("z.jpg"), sink, nullptr, &text), 4003);
    // The empty size is found before the sink is told anything, so it has nothing to undo.
    EXPECT_EQ(sink.setInfoCalls, 0);
    jpg.image = gradient(3, 3);

    // Earlier cases in this test may have opened the handler, so the count is compared with this
    // value rather than with zero.
    const int opens = jpg.opens;
    jpg.accept = false;
    EXPECT_EQ(loadCode(dir.file("x.jpg"), sink, nullptr, &text), 4000);
    // Two lines: the general message for loading, then the particular reason.
    EXPECT_STREQ(text, "このファイルは読み込めません。\n未対応のファイルです。");
    EXPECT_EQ(jpg.opens, opens);  // not opened
    // Holds across all the failures above: each open was matched by a close.
    EXPECT_EQ(jpg.closes, jpg.opens);
}

namespace {
// A format whose rows fail half way with its own text.
class FailingFormat : public FakeFormat {
  public:
    using FakeFormat::FakeFormat;
    using FakeFormat::getPix;
    int getPix(int x, int y, int count, RGB32_t* px, int* f) override {
        // Row 2 of 4, so two rows have already reached the sink when the error strikes. Calls with
        // a count of zero or less carry no pixels and pass through to the base.
        if (count > 0 && y == 2) throw iIMGIO::Err(4003, "own text");
        return FakeFormat::getPix(x, y, count, px, f);
    }
};
}  // namespace

TEST_F(XferTest, HandlerFailureReachesCallerWithDefaultText) {
    FailingFormat bad{"JPEG", "jpg\0jpeg\0", "JPEG\0*.jpg\0", 28};
    bad.image = gradient(4, 4);
    bad.log = &log;
    io.io[0] = &bad;
    MemSink sink;
    sink.log = &log;
    const char* text = nullptr;
    EXPECT_EQ(loadCode(dir.file("x.jpg"), sink, nullptr, &text), 4003);
    // The code 4003 survives the trip, but the handler's "own text" is replaced by the library's
    // message for that code.
    EXPECT_STREQ(text, "このファイルは壊れている可能性があります。");
    // Has to be an ASSERT, because stepping back six entries from the end of a shorter log would
    // be undefined.
    ASSERT_GE(log.size(), 6u);
    const Log tail(log.end() - 6, log.end());
    // On failure both sides hear the abort, and the sink discards its partial image before either
    // side is ended. The end calls and the close still run, as after a success.
    const Log want = {"fmt.abort 4003", "sink.abort 4003", "sink.discard",
                      "fmt.end",        "sink.end",        "fmt.close"};
    EXPECT_EQ(tail, want);
    EXPECT_EQ(bad.opens, 1);
    EXPECT_EQ(bad.closes, 1);
}

TEST_F(XferTest, TooLargeForTheSink) {
    jpg.image = gradient(1200, 800);
    MemSink sink;
    // The image is 1200 by 800, so the width alone breaks the limit; one side over is enough.
    sink.caps.maxWidth = sink.caps.maxHeight = 1000;
    sink.log = &log;
    // Preset to a non-null value, so the null found below proves that an error was caught and
    // carried no text: the user has already been told through the notifier.
    const char* text = "unset";
    EXPECT_EQ(loadCode(dir.file("big.jpg"), sink, nullptr, &text), 6000);
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].caption, "開く");
    EXPECT_EQ(notices.notices[0].kind, NoticeKind::Warning);
    EXPECT_EQ(notices.notices[0].text,
              "イメージデータが大きすぎます。\n縦( 1000 pixel ) x 横( 1000 pixel )以内の\n"
              "ファイルを選択してください。");
    EXPECT_EQ(sink.setInfoCalls, 0);
    // The sink was refused before setInfo, so there is no image for it to discard; the format was
    // opened, though, and must be closed.
    for (const std::string& s : log) EXPECT_NE(s, "sink.discard");
    EXPECT_EQ(jpg.closes, 1);
}

TEST_F(XferTest, CroppingSinkGetsRowsOfItsSize) {
    jpg.image = gradient(200, 120);
    MemSink sink;
    // MemSink applies the crop in dstArea when its right edge is nonzero.
    sink.crop = {0, 0, 100, 50};
    ASSERT_NE(lib.load(dir.file("c.jpg").c_str(), sink, io, false, nullptr, false), nullptr);
    EXPECT_EQ(sink.told.width, 100);
    EXPECT_EQ(sink.told.height, 50);
    // setInfo fills the flags with -1, one per row of the narrowed height, so any -1 left is a row
    // that was not delivered.
    for (int f : sink.rowFlags) EXPECT_NE(f, -1);
}

TEST_F(XferTest, OrientationFlipsRowsIntoPlace) {
    jpg.image = gradient(2, 3);
    jpg.orientation = 3;  // stored bottom-up and right to left
    MemSink sink;
    ASSERT_NE(lib.load(dir.file("o.jpg").c_str(), sink, io, false, nullptr, false), nullptr);
    // A half turn: with 2 by 3 pixels, the sink's (0, 0) comes from the stored (1, 2), whose
    // gradient values are 9, 11 and 25.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(sink.rows.at(x, y), jpg.image.at(1 - x, 2 - y));
}

TEST_F(XferTest, CancelThroughProgress) {
    jpg.image = gradient(4, 10);
    MemSink sink;
    sink.log = &log;
    // ProgressSeen compares for equality, so 30 must be one of the percentages reported; the ten
    // rows matter here. If it were skipped, the load would finish and loadCode would answer 0.
    sink.cancelAt = 30;
    const char* text = nullptr;
    EXPECT_EQ(loadCode(dir.file("p.jpg"), sink, nullptr, &text), 1002);
    EXPECT_STREQ(text, "処理が中断されました。");
    // No progress is reported after the answer to stop.
    EXPECT_EQ(sink.progressSeen.back(), 30);
    EXPECT_NE(std::find(log.begin(), log.end(), "sink.discard"), log.end());
    EXPECT_EQ(log.back(), "fmt.close");
}

TEST_F(XferTest, HeaderOnlyLoad) {
    jpg.image = gradient(7, 3);
    ImgFileInfo_t info;
    // Five bytes of content, to tell the size of the file on disk from the dimensions, which come
    // from the fake's image.
    const std::string path = dir.file("h.jpg", "12345");
    ImageLIB::DLGOPT* r = lib.load(path.c_str(), info, io, false, nullptr, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(info.pixInfo.width, 7);
    EXPECT_EQ(info.fileInfo.size, 5u);
    EXPECT_STREQ(info.fileInfo.path, path.c_str());
    jpg.accept = false;
    // This overload answers null for a refused header and for a missing file, where loading into a
    // sink throws 4000 and 2000.
    EXPECT_EQ(lib.load(path.c_str(), info, io, false, nullptr, false), nullptr);
    EXPECT_EQ(lib.load(dir.path("nope.jpg").c_str(), info, io, false, nullptr, false), nullptr);
}

TEST_F(XferTest, SaveRunsTheProtocolAndScansTransparency) {
    jpg.log = &log;
    MemSource src(gradient(6, 4));
    src.log = &log;
    const std::string path = dir.path("out.jpg");
    ImageLIB::DLGOPT* r = lib.save(path.c_str(), src, io, false, nullptr, false);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind(), 1);
    // Unlike a load, a save opens the file first and has no readInfo. The source still precedes
    // the format at each paired step, and the format, now the sink, gets setInfo after both have
    // begun.
    const Log want = {"fmt.open write", "src.begin",      "fmt.begin",    "fmt.setInfo",
                      "src.beginImage", "fmt.beginImage", "src.endImage", "fmt.endImage",
                      "src.end",        "fmt.end",        "fmt.close"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(jpg.toldAllOpaque, 1);
    EXPECT_EQ(jpg.told.hasAlpha, 0);
    EXPECT_EQ(jpg.written.px, src.image.px);
    EXPECT_EQ(src.progressSeen.back(), 100);

    // Transparent pixels: the alpha flag is raised and they arrive as the background.
    Image im = gradient(3, 2);
    // One fully transparent and one half transparent pixel, since the two are treated differently
    // below.
    im.at(1, 1).a = 0;
    im.at(2, 1).a = 128;
    MemSource alpha(im, 1);
    // Set on the default record because the save passes no options and so falls back on it.
    ImageLIB::defaultSaveFileDLGOPT->dlgInfo("jpg")->background = 1;  // black
    ASSERT_NE(lib.save(path.c_str(), alpha, io, false, nullptr, false), nullptr);
    EXPECT_EQ(jpg.toldAllOpaque, 0);
    EXPECT_EQ(jpg.told.hasAlpha, 1);
    // The pixel's gradient colour was 8, 6, 14, so black with full alpha shows that the background
    // replaced it.
    EXPECT_EQ(jpg.written.at(1, 1), (RGB32_t{0, 0, 0, 255}));
    EXPECT_EQ(jpg.written.at(2, 1), im.at(2, 1));  // partial alpha passes without compositing
}

TEST_F(XferTest, SaveToIndexedSinkBuildsPaletteAndDithers) {
    // Makes the fake's setInfo switch the destination to 8-bit indices and offer a palette record
    // asking for 16 colours. The engine has to notice the change, fill the palette and send
    // indices instead of RGB32 rows.
    jpg.wantModel = PIXMODEL_INDEXED;
    Image im = gradient(16, 8);
    im.at(0, 0).a = 0;
    MemSource src(im, 1);
    ASSERT_NE(lib.save(dir.path("p.jpg").c_str(), src, io, false, nullptr, false), nullptr);
    EXPECT_GT(jpg.palette.count, 0);
    EXPECT_LE(jpg.palette.count, 16);
    EXPECT_EQ(jpg.palette.transparentPixels, 1);
    for (const auto& row : jpg.indexRows) {
        ASSERT_EQ(row.size(), 16u);
        // An index is valid only below the count of colours really built, which may be less than
        // the 16 asked for.
        for (unsigned char v : row) EXPECT_LT(v, jpg.palette.count);
    }
}

TEST_F(XferTest, TwoPassSave) {
    // The format asks for its passes through layerCount in dstArea.
    jpg.passes = 2;
    jpg.log = &log;
    MemSource src(gradient(4, 6));
    ASSERT_NE(lib.save(dir.path("e.jpg").c_str(), src, io, false, nullptr, false), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "fmt.setInfo"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "fmt.endImage"), 2);
    // The passes share one progress scale: the first ends at 50 and the second goes on from there,
    // so the values must not fall back.
    EXPECT_NE(std::find(src.progressSeen.begin(), src.progressSeen.end(), 50),
              src.progressSeen.end());
    EXPECT_TRUE(std::is_sorted(src.progressSeen.begin(), src.progressSeen.end()));
    EXPECT_EQ(src.progressSeen.back(), 100);
}

TEST_F(XferTest, SaveFailures) {
    MemSource src(gradient(2, 2));
    ImageLIB::FileIO onlyJpg;
    onlyJpg.count = 1;
    onlyJpg.io[0] = &jpg;
    try {
        lib.save(dir.path("x.bmp").c_str(), src, onlyJpg, false, nullptr, false);
        ADD_FAILURE();
    } catch (const ImageLIB::Err& e) {
        EXPECT_EQ(e.xerr(), 4001);
        EXPECT_STREQ(e.xmsg(), "このファイル形式では保存できません。");
    }
    jpg.log = &log;
    // Even the last report can stop a save: at 100 the rows are done, yet the output is discarded
    // and the error thrown.
    src.cancelAt = 100;
    EXPECT_THROW(lib.save(dir.path("c.jpg").c_str(), src, io, false, nullptr, false),
                 ImageLIB::Err);
    EXPECT_NE(std::find(log.begin(), log.end(), "fmt.discard"), log.end());
    EXPECT_EQ(log.back(), "fmt.close");
}

TEST_F(XferTest, QuantizeReducesColours) {
    MemSource src(gradient(32, 32));
    MemSink dst;
    const int n = lib.quantize(src, dst, 0, 0);  // 16 colours, no dither
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 16);
    // Checked for null only; settings that are needed after the call are read from toldPalette,
    // which setInfo copied.
    ASSERT_NE(dst.told.palette, nullptr);
    std::set<uint32_t> colours;
    for (const RGB32_t& p : dst.rows.px) colours.insert(p.b | (p.g << 8) | (p.r << 16));
    // Fewer distinct colours than n is fine, as a palette entry may go unused.
    EXPECT_LE(int(colours.size()), n);
}

TEST(XferStatsTest, PaletteStatisticsSize) {
    int w, h;
    // Both sides shrink by the same factor, here 0.8, so 4:3 stays 4:3; the 800 by 600 case below
    // is small enough to be kept as it is.
    ImgXfer::statsSize(2000, 1500, w, h);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1200);
    ImgXfer::statsSize(1500, 2000, w, h);
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 1600);
    ImgXfer::statsSize(800, 600, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    ImgXfer::statsSize(3000000, 1, w, h);
    // Scaling a height of 1 down would leave no row at all, so the result is held at 1.
    EXPECT_EQ(h, 1);
}

TEST_F(XferTest, BitmapLoadAndSave) {
    jpg.image = gradient(5, 3);
    jpg.fileDpi = 200;
    // Hides the fixture's BMP handler of the same name; io still points to that handler.
    DIBmp bmp;
    ASSERT_NE(lib.load(dir.file("b.jpg").c_str(), bmp, io, false, nullptr, false), nullptr);
    ASSERT_EQ(bmp.info.width, 5);
    ASSERT_EQ(bmp.info.height, 3);
    EXPECT_EQ(bmp.info.xResolution, 200);
    std::vector<RGB32_t> row(5);
    // Reads the last row, which would come back as the first if the bitmap's row order were mixed
    // up.
    bmp.getPix(0, 2, 5, row.data());
    for (int x = 0; x < 5; ++x) EXPECT_EQ(row[x], jpg.image.at(x, 2));

    ASSERT_NE(lib.save(dir.path("s.jpg").c_str(), bmp, io, false, nullptr, false), nullptr);
    EXPECT_EQ(jpg.written.px, jpg.image.px);
    DIBmp empty;
    // A bitmap without pixels gives null, not an exception.
    EXPECT_EQ(lib.save(dir.path("t.jpg").c_str(), empty, io, false, nullptr, false), nullptr);
}

TEST_F(XferTest, QuantizeToAGivenPalette) {
    // LOGPALETTE declares a single entry, so four more bytes make room for the second, and alignas
    // makes the cast to the structure valid for alignment.
    alignas(LOGPALETTE) uint8_t storage[sizeof(LOGPALETTE) + 4] = {};
    auto* pal = reinterpret_cast<LOGPALETTE*>(storage);
    pal->palVersion = 0x300;
    pal->palNumEntries = 2;
    pal->palPalEntry[0] = {0, 0, 0, 0};
    (&pal->palPalEntry[0])[1] = {255, 255, 255, 0};
    MemSource src(gradient(8, 8));
    MemSink dst;
    EXPECT_EQ(lib.quantize(src, dst, *pal, 1), 2);
    ASSERT_NE(dst.told.palette, nullptr);  // the record lives for the call only
    EXPECT_EQ(dst.toldPalette.method, QUANT_KEEP);
    // The dither argument 1 reaches the palette record as 2, so the two scales are not
    // interchangeable.
    EXPECT_EQ(dst.toldPalette.dither, 2);
    for (const RGB32_t& p : dst.rows.px)
        EXPECT_TRUE(p == (RGB32_t{0, 0, 0, 255}) || p == (RGB32_t{255, 255, 255, 255}));

    MemSource grey(gradient(8, 8));
    MemSink out;
    // In this overload, false as the third argument gives a greyscale palette, as the record below
    // shows.
    const int n = lib.quantize(grey, out, false, 1000, 0);  // colours clamp to 256
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 256);
    EXPECT_EQ(out.toldPalette.greyscale, 1);
    EXPECT_EQ(out.toldPalette.colours, 256);
    for (const RGB32_t& p : out.rows.px) EXPECT_TRUE(p.r == p.g && p.g == p.b);
}

namespace {

// A program-side 1-bit sink: takes packed rows only.
class MonoSink : public MemSink {
  public:
    using MemSink::putPix;
    // Counts the non-empty puts per row, so both a missing row and a repeated one show up.
    std::vector<int> rowsPut;
    int setInfo(int i, const ImgInfo_t& img, PixInfo_t& dst, const PixInfo_t& src,
                int allOpaque) override {
        // Runs before the rewrite, so told keeps the description as it was offered, while the
        // engine sees the 1-bit one left in dst.
        MemSink::setInfo(i, img, dst, src, allOpaque);
        dst.model = PIXMODEL_MONO;
        dst.bitsPerPixel = dst.bitsPerSample = dst.samplesPerPixel = 1;
        rowsPut.assign(size_t(dst.height), 0);
        return 1;
    }
    int putPix(int, int y, int bits, int count, const unsigned char* px, int) override {
        // Refuses any other packing with -1, so the engine cannot pass byte-wide indices
        // unnoticed.
        if (bits != PIXBITS_MONO) return -1;
        if (count > 0) ++rowsPut[size_t(y)];
        // Rounded up to whole bytes: 64 pixels take 8 bytes, 9 would take 2.
        if (y == 0) firstRow.assign(px, px + (count + 7) / 8);
        return count;
    }
    std::vector<unsigned char> firstRow;  // packed bits of row 0
};

}  // namespace

// Two greys into a 1-bit sink: the dither is not the packing mono method, so it hands over a
// byte per pixel; the copy's row buffer must hold them (a sanitizer build sees any overrun).
TEST_F(XferTest, QuantizeIntoAOneBitSinkStaysInsideTheRowBuffer) {
    // At a width of 64 a packed row needs 8 bytes but a byte per pixel needs 64, so a buffer sized
    // for the packed row would be overrun clearly.
    MemSource src(gradient(64, 4));
    MonoSink dst;
    EXPECT_EQ(lib.quantize(src, dst, false, 2, 1), 2);
    EXPECT_EQ(dst.rowsPut, (std::vector<int>{1, 1, 1, 1}));
}

// The two grey indices reach a 1-bit sink packed: a dark-to-light ramp without dithering
// gives a dark half and a light half.
TEST_F(XferTest, TwoGreysReachAOneBitSinkAsPackedBits) {
    Image ramp(64, 1);
    for (int x = 0; x < 64; ++x) {
        // Runs from 0 to 252 without wrapping. Pixel 31 is 124 and pixel 32 is 128, so the change
        // from dark to light falls on a byte boundary: four bytes of zeros, then four of ones.
        const uint8_t v = uint8_t(x * 4);
        ramp.at(x, 0) = {v, v, v, 255};
    }
    MemSource src(ramp);
    MonoSink dst;
    EXPECT_EQ(lib.quantize(src, dst, false, 2, 0), 2);
    EXPECT_EQ(dst.firstRow,
              (std::vector<unsigned char>{0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}
