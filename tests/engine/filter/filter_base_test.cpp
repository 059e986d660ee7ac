/*
 * Checks what the filters have in common: the parameter block, the progress calls with their timed
 * previews, and the archive form. The progress tests swap the global environment for a clock they
 * set by hand and record the calls that get through. The archive tests spell frames out byte by
 * byte with FrameWriter, then compare them with what a filter writes or feed them to
 * createFilterFromArchive. A frame is a name length, the zero-ended name, a body length and the
 * body, and reading goes on at the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/point/point_filters.h"
#include "engine/storage/archive/buff_arc.h"

namespace JQ::Pinsel {
namespace {

// The filter keeps its own copy of the bytes, hence the different pointer. A null source clears
// the block whatever size is passed, and the size then reads back as 0.
TEST(FilterBase, ParamsCopyAndRemove) {
    Filter f;
    const uint8_t bytes[3] = {1, 2, 3};
    f.setParams(bytes, 3);
    int32_t size = 0;
    uint8_t* p = f.getParams(&size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_NE(p, bytes);
    EXPECT_EQ(p[2], 3);
    f.setParams(nullptr, 5);
    EXPECT_EQ(f.getParams(&size), nullptr);
    EXPECT_EQ(size, 0);
}

struct ClockEnv : JQGlobal::Env {
    int32_t now = 0;
    int32_t clock() override { return now; }
};

// Installs the hand-set clock for the length of a test. The previous environment is read while the
// members are initialised, before the constructor body replaces it, and the destructor puts it
// back so later tests are not affected.
struct ClockScope {
    ClockEnv env;
    JQGlobal::Env* saved = JQGlobal::environment();
    ClockScope() { JQGlobal::setEnvironment(&env); }
    ~ClockScope() { JQGlobal::setEnvironment(saved); }
};

// Records each call as text, so that one comparison checks arguments and order together.
struct LogProgress : FBitmap::Progress {
    std::vector<std::string> log;
    void begin(int32_t total, const char* label) override {
        log.push_back("begin " + std::to_string(total) + " " + label);
    }
    void step(int32_t count) override { log.push_back("step " + std::to_string(count)); }
    int32_t end() override {
        log.push_back("end");
        return 1;
    }
};

struct PreviewFilter : Filter {
    int32_t previews = 0;
    void preview(FBitmap::Progress&) override { ++previews; }
};

// progressShown keeps its default here. All three calls then return false and pass nothing on, and
// even a clock far past the interval brings no preview.
TEST(FilterBase, ProgressGateIsClosedUnlessShown) {
    ClockScope clock;
    PreviewFilter f;
    LogProgress progress;
    clock.env.now = 10000;
    EXPECT_FALSE(f.progressBegin(progress, 4));
    EXPECT_FALSE(f.progressStep(progress, 1));
    EXPECT_FALSE(f.progressEnd(progress));
    EXPECT_TRUE(progress.log.empty());
    EXPECT_EQ(f.previews, 0);
}

// A preview needs more than the interval since lastPreview: 1500 - 1000 = 500 is not enough, 1501
// - 1000 = 501 is. The preview then moves lastPreview to 1501, so at 1800 only 299 have passed.
TEST(FilterBase, PreviewOnlyAfterMoreThanTheInterval) {
    ClockScope clock;
    PreviewFilter f;
    f.progressShown = 1;
    LogProgress progress;
    clock.env.now = 1000;
    f.lastPreview = 1000;
    EXPECT_TRUE(f.progressBegin(progress, 3));
    clock.env.now = 1500;  // exactly the interval: no preview
    f.progressStep(progress, 1);
    EXPECT_EQ(f.previews, 0);
    clock.env.now = 1501;
    f.progressStep(progress, 1);
    EXPECT_EQ(f.previews, 1);
    EXPECT_EQ(f.lastPreview, 1501);
    clock.env.now = 1800;
    f.progressStep(progress, 1);
    EXPECT_EQ(f.previews, 1);
    // With periodic previews off even a very long wait brings none, but the step is still passed
    // on, which is why the log shows four steps.
    f.periodicPreview = 0;
    clock.env.now = 90000;
    f.progressStep(progress, 1);
    EXPECT_EQ(f.previews, 1);
    f.progressEnd(progress);
    EXPECT_EQ(progress.log, (std::vector<std::string>{"begin 3 Filter", "step 1", "step 1",
                                                      "step 1", "step 1", "end"}));
    // The label is the filter's own title; the base class gave "Filter" above.
    FilterNega named;
    named.progressShown = 1;
    LogProgress titled;
    named.progressBegin(titled, 1);
    EXPECT_EQ(titled.log[0], "begin 1 ネガ");
}

// An independent writer of the archive form's frame.
struct FrameWriter {
    std::vector<uint8_t> bytes;
    // Lowest byte first: 750 = 0x02EE becomes EE 02 00 00.
    void i32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
    }
    void u8(uint8_t v) { bytes.push_back(v); }
    // The ending zero counts in the length written before the name, so "FilterNega" goes with 10 +
    // 1 = 11.
    void text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
    }
    // Nine bytes in all: five single bytes and the interval. Body lengths in the tests start from
    // this 9.
    void head(uint8_t reduction, int8_t model, uint8_t preview, int32_t interval) {
        u8(reduction);
        u8(static_cast<uint8_t>(model));
        u8(0);
        u8(0);
        u8(preview);
        i32(interval);
    }
};

// The level is set before writing because it decides the form of the frame.
std::vector<uint8_t> written(Filter& f, int32_t level) {
    BuffArc arc(64, 64);
    arc.formatLevel = level;
    f.write(arc);
    return {arc.bytes().begin(), arc.bytes().end()};
}

BuffArc& loaded(BuffArc& arc, const std::vector<uint8_t>& bytes, int32_t level) {
    arc.formatLevel = level;
    arc.write(bytes.data(), static_cast<int32_t>(bytes.size()));
    return arc;
}

// Level 0 must give the plain frame and level 1 the extended one, byte for byte; the loop then
// reads the filter back at levels 0, 1 and 2.
TEST(FilterArchive, NegaFrameAtEachLevel) {
    FilterNega f;
    f.samplingFactor = 3;
    f.colourModel = -2;
    f.periodicPreview = 0;
    f.previewInterval = 750;
    FrameWriter plain;
    plain.i32(11);
    plain.text("FilterNega");
    // 9 bytes of head and 4 of end marker.
    plain.i32(13);
    plain.head(3, -2, 0, 750);
    plain.i32(99999999);
    EXPECT_EQ(written(f, 0), plain.bytes);
    FrameWriter extended;
    extended.i32(11);
    extended.text("FilterNega");
    // The head, three integers (the other marker, 0 and 8) and the eight zero bytes that follow
    // the 8.
    extended.i32(9 + 12 + 8);
    extended.head(3, -2, 0, 750);
    extended.i32(99999998);
    extended.i32(0);
    extended.i32(8);
    extended.i32(0);
    extended.i32(0);
    EXPECT_EQ(written(f, 1), extended.bytes);
    for (int32_t level : {0, 1, 2}) {
        auto back = rebuildFilter(f, level);
        ASSERT_NE(dynamic_cast<FilterNega*>(back.get()), nullptr) << level;
        EXPECT_EQ(back->samplingFactor, 3);
        // -2 is stored as the single byte 0xFE; read without its sign it would come back as 254.
        EXPECT_EQ(back->colourModel, -2) << "read back sign-extended";
        EXPECT_EQ(back->periodicPreview, 0);
        EXPECT_EQ(back->previewInterval, 750);
    }
}

// Each point filter with non-default fields comes back equal at every level.
TEST(FilterArchive, PointFiltersRoundTrip) {
    FilterMono mono;
    mono.tint[0] = 100;
    mono.tint[1] = 200;
    mono.tint[2] = 300;
    mono.tint[3] = 400;
    FilterBright bright;
    bright.factor = -77;
    FilterContrast contrast;
    contrast.contrast = 99;
    FilterBrightContrast bc;
    bc.brightness = -5;
    bc.contrast = 6;
    FilterDigit digit;
    digit.levels = 4;
    FilterColorBrance3 balance;
    balance.mode = 2;
    balance.strengths = {-3, 0, 250};
    FilterWhiteToTrns white;
    for (int32_t level : {0, 1, 2}) {
        BuffArc arc(64, 64);
        arc.formatLevel = level;
        // All seven filters share one archive and are read back in the order they were written. A
        // filter that read too much or too little would upset the next one, and nothing may remain
        // after the last.
        for (Filter* f : std::initializer_list<Filter*>{&mono, &bright, &contrast, &bc, &digit,
                                                        &balance, &white})
            f->write(arc);
        auto m = createFilterFromArchive(arc);
        auto* mono2 = dynamic_cast<FilterMono*>(m.get());
        ASSERT_NE(mono2, nullptr);
        EXPECT_EQ(std::vector<uint16_t>(mono2->tint, mono2->tint + 4),
                  (std::vector<uint16_t>{100, 200, 300, 400}));
        auto b = createFilterFromArchive(arc);
        EXPECT_EQ(dynamic_cast<FilterBright&>(*b).factor, -77);
        auto c = createFilterFromArchive(arc);
        EXPECT_EQ(dynamic_cast<FilterContrast&>(*c).contrast, 99);
        auto d = createFilterFromArchive(arc);
        EXPECT_EQ(dynamic_cast<FilterBrightContrast&>(*d).brightness, -5);
        EXPECT_EQ(dynamic_cast<FilterBrightContrast&>(*d).contrast, 6);
        auto e = createFilterFromArchive(arc);
        EXPECT_EQ(dynamic_cast<FilterDigit&>(*e).levels, 4);
        auto g = createFilterFromArchive(arc);
        EXPECT_EQ(dynamic_cast<FilterColorBrance3&>(*g).mode, 2);
        EXPECT_EQ(dynamic_cast<FilterColorBrance3&>(*g).strengths,
                  (std::vector<int32_t>{-3, 0, 250}));
        auto h = createFilterFromArchive(arc);
        EXPECT_NE(dynamic_cast<FilterWhiteToTrns*>(h.get()), nullptr);
        EXPECT_EQ(arc.remaining(), 0) << level;
    }
}

// Four frames are read in turn: a known name in other letter case, an unknown name, an empty one
// and a known one. The null results must still move past their frames, or the last filter could
// not be found.
TEST(FilterArchive, NamesIgnoreCaseAndUnknownOnesAreSkipped) {
    FrameWriter w;
    w.i32(11);
    w.text("fILTERnEGA");
    w.i32(13);
    w.head(1, 0, 1, 500);
    w.i32(99999999);
    w.i32(12);
    w.text("FilterOther");
    // The body length alone tells the reader how far to skip, as the five bytes mean nothing to
    // it.
    w.i32(5);
    for (int i = 0; i < 5; ++i) w.u8(0xEE);
    w.i32(0);  // an empty name matches nothing
    w.i32(0);
    w.i32(11);
    w.text("FilterNega");
    w.i32(13);
    w.head(1, 0, 1, 500);
    w.i32(99999999);
    BuffArc arc(64, 64);
    loaded(arc, w.bytes, 0);
    EXPECT_NE(dynamic_cast<FilterNega*>(createFilterFromArchive(arc).get()), nullptr);
    EXPECT_EQ(createFilterFromArchive(arc), nullptr);
    EXPECT_EQ(createFilterFromArchive(arc), nullptr);
    EXPECT_NE(dynamic_cast<FilterNega*>(createFilterFromArchive(arc).get()), nullptr);
    EXPECT_EQ(arc.remaining(), 0);
}

// Gives the error code raised while reading one frame, or 0 if none was raised, so that a form
// wrongly accepted fails the comparison too.
int32_t failureOf(const std::vector<uint8_t>& bytes) {
    BuffArc arc(64, 64);
    loaded(arc, bytes, 0);
    try {
        auto f = createFilterFromArchive(arc);
    } catch (Err e) {
        return e;
    }
    return 0;
}

TEST(FilterArchive, MalformedFormsRaiseTheArchiveError) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        FrameWriter w;  // a wrong body marker
        w.i32(11);
        w.text("FilterNega");
        w.i32(13);
        w.head(1, 0, 1, 500);
        w.i32(12345);
        cases.push_back({"marker", w.bytes});
    }
    {
        FrameWriter w;  // a name longer than the limit
        w.i32(300);
        for (int i = 0; i < 300; ++i) w.u8('A');
        w.i32(0);
        cases.push_back({"name length", w.bytes});
    }
    {
        FrameWriter w;  // a body longer than the archive
        w.i32(11);
        w.text("FilterNega");
        // Only 9 + 4 = 13 bytes follow, so the stated 1000 cannot be met.
        w.i32(1000);
        w.head(1, 0, 1, 500);
        w.i32(99999999);
        cases.push_back({"body length", w.bytes});
    }
    {
        FrameWriter w;  // a strength count the body cannot hold
        w.i32(19);
        w.text("FilterColorBrance3");
        // The length itself is right: head and marker take 13, and mode, count and one strength
        // take 12. Only the count is wrong, as 4 bytes are left for 0x7FFFFFFF strengths, so it
        // has to be checked against the body before it is used as a size.
        w.i32(13 + 12);
        w.head(1, 0, 1, 500);
        w.i32(99999999);
        w.i32(0);
        w.i32(0x7FFFFFFF);
        w.i32(4);
        cases.push_back({"strength count", w.bytes});
    }
    {
        FrameWriter w;  // parameters past the body's end, though the archive goes on
        w.i32(13);
        w.text("FilterBright");
        // The body ends with the base marker. The factor and the class's end marker can still be
        // read from the archive, so only a check against the body length notices the error.
        w.i32(13);
        w.head(1, 0, 1, 500);
        w.i32(99999999);
        w.i32(256);
        w.i32(99999999);
        cases.push_back({"past the body", w.bytes});
    }
    {
        FrameWriter w;
        w.i32(12);
        w.text("FilterDigit");
        // 21 is the 13 of head and marker plus the levels and the class's own end marker, in whose
        // place the 7 stands.
        w.i32(21);
        w.head(1, 0, 1, 500);
        w.i32(99999999);
        w.i32(4);
        w.i32(7);
        cases.push_back({"class end marker", w.bytes});
    }
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.bytes), errMalformed) << c.what;
}

// An unread rest of a known class's body is skipped with it.
TEST(FilterArchive, AnUnreadRestOfTheBodyIsSkipped) {
    FrameWriter w;
    w.i32(12);
    w.text("FilterDigit");
    // The six extra bytes belong to the body but come after the class's end marker. The 42 behind
    // them can only be read if the reader moves to the end of the body by its length, not to where
    // the class stopped.
    w.i32(21 + 6);
    w.head(1, 0, 1, 500);
    w.i32(99999999);
    w.i32(2);
    w.i32(99999999);
    for (int i = 0; i < 6; ++i) w.u8(0x55);
    w.i32(42);
    BuffArc arc(64, 64);
    loaded(arc, w.bytes, 0);
    auto f = createFilterFromArchive(arc);
    EXPECT_EQ(dynamic_cast<FilterDigit&>(*f).levels, 2);
    int32_t after = 0;
    arc.readInt(after);
    EXPECT_EQ(after, 42);
}

}  // namespace
}  // namespace JQ::Pinsel
