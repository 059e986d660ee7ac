// The tone-curve dialog's state without its window: serialised bytes against a tiny writer in
// the test, the readers' refusals and clamps, the legacy block, the filter conversions, the exact
// levels ramp, automatic input levels and the gamma thumb.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/filter/filter_factory.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "filters/tone_curve/tone_curve_state.h"

namespace {

using Result = ToneCurveState::ReadResult;

// Little-endian writer that shares no code with the state's own writer, so a change of layout
// there shows up as a difference in bytes. Each call returns the writer, which lets the fields of
// a header be chained in order.
struct TcBytes {
    std::vector<uint8_t> b;
    TcBytes& i16(int32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> 8));
        return *this;
    }
    TcBytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(u >> s));
        return *this;
    }
    // Stores the bit pattern of the float, not its rounded value: 1.0f is 0x3F800000 and goes out
    // as 00 00 80 3F.
    TcBytes& f32(float v) { return i32(std::bit_cast<int32_t>(v)); }
};

// One curve entry of a version-2 state.
struct TcEntry {
    // Model 1 is grey, 2 is RGB and 3 is CMYK. Channel -1 is the model's composite curve, and the
    // single channels count from 0.
    int32_t model = 2;
    int32_t channel = -1;
    // Gamma in hundredths, input black, input white, output black, output white; these defaults
    // change nothing.
    std::array<int32_t, 5> levels{100, 0, 255, 0, 255};
    std::vector<std::array<float, 2>> points{{0.0f, 0.0f}, {255.0f, 255.0f}};
    std::array<int32_t, 256> table = identity16();
    // With -999 the real number of points is written. Another value goes out in its place while
    // the points stay as they are, which is how the tests forge a count that does not fit the
    // bytes.
    int32_t pointCountField = -999;  // the stored count when it should differ from the points

    // Times 257 spreads 0..255 over the full 16 bits without a gap at the top: 255 * 257 = 65535.
    static std::array<int32_t, 256> identity16() {
        std::array<int32_t, 256> t{};
        for (int i = 0; i < 256; ++i) t[i] = i * 257;
        return t;
    }
};

// With two points an entry takes 8 bytes for model and channel, 20 for levels, 4 for the count, 16
// for points, 1024 for the table and 4 for the closing zero: 1076 in all.
TcBytes& tcEntry(TcBytes& w, const TcEntry& e) {
    w.i32(e.model).i32(e.channel);
    for (int32_t v : e.levels) w.i32(v);
    w.i32(e.pointCountField != -999 ? e.pointCountField : static_cast<int32_t>(e.points.size()));
    for (auto [x, y] : e.points) w.f32(x).f32(y);
    for (int32_t v : e.table) w.i32(v);
    return w.i32(0);
}

// A version-2 state: header, then the entries given, then the end block.
std::vector<uint8_t> tcState(const std::vector<TcEntry>& entries, int32_t editMode = 2,
                             int32_t curveIndex = 0, int32_t preview = 0, int32_t model = 0) {
    TcBytes w;
    // Version, edit mode, curve index, preview, colour model and the length of a block that is
    // empty here. The version is the one 16-bit field, so the fields after it lie at offsets 2, 6,
    // 10 and so on.
    w.i16(2).i32(editMode).i32(curveIndex).i32(preview).i32(model).i32(0);
    w.i32(static_cast<int32_t>(entries.size()));
    for (const TcEntry& e : entries) tcEntry(w, e);
    w.i32(0);
    return w.b;
}

// The default ten curves in the written order.
std::vector<TcEntry> tcDefaultEntries() {
    std::vector<TcEntry> out;
    // RGB comes first with four curves, then the single grey curve, then CMYK with five. The
    // position in this list is also the index into the state's arrays: 0 to 3, 4, and 5 to 9.
    // Within a model, channel c sits at the composite's index plus c + 1, so CMYK channel 3 is
    // curve 9.
    for (auto [model, channels] : {std::pair{2, 3}, {1, 0}, {3, 4}})
        for (int ch = -1; ch < channels; ++ch) out.push_back({.model = model, .channel = ch});
    return out;
}

std::array<int32_t, 256> identity8() {
    std::array<int32_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = i;
    return t;
}

bool sameState(const ToneCurveState& a, const ToneCurveState& b) {
    // The flag is compared on its own because the written layout has no field for it; equal bytes
    // alone would not show whether the tables are held in 8 or 16 bits.
    return a.writeState() == b.writeState() && a.tablesIn8Bit == b.tablesIn8Bit;
}

// The levels ramp as exact rationals: output black below, output white from input white,
// between them floor(257 x (ob x (iw - ib) + (ow - ob) x (i - ib)) / (iw - ib)).
std::array<int32_t, 256> referenceRamp(int ib, int iw, int ob, int ow) {
    std::array<int32_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        // The order of the tests matters when both input points are equal: each i then falls in
        // one of the first two branches, and the division by iw - ib is not reached.
        if (i < ib)
            t[i] = ob * 257;
        else if (i >= iw)
            t[i] = ow * 257;
        else {
            // Everything is multiplied out before the one division, so no rounding builds up. For
            // input 0..128 and output 30..220, i = 64 gives 257 * (30 * 128 + 190 * 64) = 4112000,
            // and divided by 128 that is 32125.
            const long num = 257L * (static_cast<long>(ob) * (iw - ib) + (ow - ob) * (i - ib));
            const long den = iw - ib;
            // Integer division cuts towards zero, so a negative numerator needs its own form to
            // round down: -7 over 2 becomes -((7 + 1) / 2) = -4.
            t[i] = static_cast<int32_t>(num >= 0 ? num / den : -((-num + den - 1) / den));
        }
    }
    return t;
}

TEST(ToneCurveState, DefaultsWriteTheBytesOfTheWriterAndStoreNoCurve) {
    ToneCurveState state;
    EXPECT_EQ(state.writeState(), tcState(tcDefaultEntries()));
    // 22 bytes of header, 4 for the curve count, ten entries of 1076 and 4 for the end make 10790.
    EXPECT_EQ(state.writeState().size(), 10790u);

    JQ::Pinsel::FilterToneCurve filter(-1, nullptr);
    state.storeToFilter(filter);
    EXPECT_TRUE(filter.curves.records.empty()) << "identity curves are not stored";
    // The state's own model is still 0 here, yet the filter gets RGB.
    EXPECT_EQ(filter.colourModel, 2);
    EXPECT_EQ(filter.extensionData, state.writeState()) << "no curve to carry the state";
}

// The window's state goes in each stored curve's data block, so it comes back with the curves
// through the file: levels at gamma 2.00 reopen as levels at gamma 2.00, the curve as it was.
TEST(ToneCurveState, TheStateComesBackWithItsCurvesThroughTheArchive) {
    JQ::Pinsel::registerBuiltinFilters();
    ToneCurveState state;
    state.editMode = toneEditLevels;
    state.levels[0].gamma = 200;
    state.tablesIn8Bit = 1;  // the composite curve turned over: not the identity
    // A curve that differs from the identity is essential to this test. Without one no record
    // would be stored, and the state would travel in extensionData instead of in the curve's data
    // block.
    for (int i = 0; i < 256; ++i) state.tables[0][size_t(i)] = 255 - i;
    JQ::Pinsel::FilterToneCurve filter(-1, nullptr);
    state.storeToFilter(filter);
    ASSERT_FALSE(filter.curves.records.empty());
    EXPECT_EQ(filter.curves.records.front().data, state.writeState());
    EXPECT_TRUE(filter.extensionData.empty()) << "the curves carry it";
    std::unique_ptr<JQ::Pinsel::Filter> back = JQ::Pinsel::rebuildFilter(filter, 2);
    // The cast pointer owns nothing; back keeps the rebuilt filter alive while the state reads
    // from it.
    auto* read = dynamic_cast<JQ::Pinsel::FilterToneCurve*>(back.get());
    ASSERT_NE(read, nullptr);
    ToneCurveState reopened;
    ASSERT_TRUE(reopened.loadFromFilter(*read));
    EXPECT_EQ(reopened.editMode, toneEditLevels);
    EXPECT_EQ(reopened.levels[0].gamma, 200);
    // An inverted curve has 255 at input 0, which tells it apart from a default table left in
    // place.
    EXPECT_EQ(reopened.table8(0)[0], 255);
}

TEST(ToneCurveState, EightBitTablesAreWrittenTimes257AndReadBack) {
    ToneCurveState state;
    state.tables[2][10] = 200;  // green
    state.tables[5][255] = 7;   // CMYK composite
    // The default entries have the order of the state's arrays, so entry and table share an index:
    // 2 is RGB channel 1 and 5 the CMYK composite.
    std::vector<TcEntry> entries = tcDefaultEntries();
    entries[2].table[10] = 200 * 257;
    entries[5].table[255] = 7 * 257;
    const std::vector<uint8_t> bytes = state.writeState();
    EXPECT_EQ(bytes, tcState(entries));

    ToneCurveState back;
    ASSERT_EQ(back.readState(bytes, true), Result::ok);
    // The reader undoes the factor: 200 was written as 51400 and comes back as 200, with the 8-bit
    // flag set.
    EXPECT_EQ(back.tables[2][10], 200);
    EXPECT_EQ(back.tables[5][255], 7);
    EXPECT_EQ(back.tablesIn8Bit, 1);
}

TEST(ToneCurveState, SelectionIsAdoptedOnlyWhenRestoring) {
    ToneCurveState source;
    // All four header fields and one set of levels differ from the defaults, so a field that is
    // adopted, or left alone, can be seen in the two reads below.
    source.curveIndex = 7;
    source.editMode = 1;
    source.previewOn = 1;
    source.colorModel = 3;
    source.levels[7] = {250, 10, 200, 5, 240};
    const auto bytes = source.writeState();

    ToneCurveState restored;
    ASSERT_EQ(restored.readState(bytes, true), Result::ok);
    EXPECT_TRUE(sameState(restored, source));

    ToneCurveState loaded;
    ASSERT_EQ(loaded.readState(bytes, false), Result::ok);
    EXPECT_EQ(loaded.editMode, 1) << "the edit mode is always read";
    EXPECT_EQ(loaded.curveIndex, 0);
    EXPECT_EQ(loaded.previewOn, 0);
    EXPECT_EQ(loaded.colorModel, 0);
    // Curve data is taken in both modes; restoring decides just about the selection, preview and
    // model.
    EXPECT_EQ(loaded.levels[7], (ToneCurveLevels{250, 10, 200, 5, 240}));
}

TEST(ToneCurveState, RefusedInputsLeaveTheStateUnchanged) {
    TcBytes version3;
    version3.i16(3);
    TcBytes version1Short;
    version1Short.i16(1).i32(2);
    std::vector<uint8_t> cut = tcState(tcDefaultEntries());
    // Six bytes take away the end block and half of the last entry's closing zero, so the cut
    // comes after all the curve data has been read. Refusing this late must still leave nothing
    // behind.
    cut.resize(cut.size() - 6);
    TcBytes hugeCount;
    hugeCount.i16(2).i32(2).i32(0).i32(0).i32(2).i32(0).i32(0x7fffffff);
    TcBytes negativeCount;
    negativeCount.i16(2).i32(2).i32(0).i32(0).i32(2).i32(0).i32(-1);
    TcBytes hugeBlock;
    // A length near the top of the signed range: added to the 22 bytes already read it would pass
    // 0x7fffffff, so a bounds check that sums in 32 bits would wrap.
    hugeBlock.i16(2).i32(2).i32(0).i32(0).i32(2).i32(0x7ffffff0);
    std::vector<TcEntry> negativePoints{{.pointCountField = -1}};
    // At 8 bytes a point this count needs 2^33 bytes, which is 0 in 32 bits. A check on a wrapped
    // product would let it through.
    std::vector<TcEntry> hugePoints{{.pointCountField = 0x40000000}};
    const struct {
        std::vector<uint8_t> bytes;
        bool restore;
        Result want;
        const char* why;
    } cases[] = {
        {{}, true, Result::malformed, "empty"},
        {version3.b, false, Result::wrongVersion, "another version"},
        {tcState({}), false, Result::ok, "no curves: nothing but the edit mode changes"},
        {version1Short.b, true, Result::wrongVersion, "version 1 only without restore"},
        {version1Short.b, false, Result::malformed, "version 1 cut short"},
        {cut, true, Result::malformed, "cut inside the end"},
        {hugeCount.b, true, Result::malformed, "curve count beyond the bytes"},
        {negativeCount.b, true, Result::malformed, "negative curve count"},
        {hugeBlock.b, true, Result::malformed, "block length beyond the bytes"},
        {tcState(negativePoints), true, Result::malformed, "negative point count"},
        {tcState(hugePoints), true, Result::malformed, "point count beyond the bytes"},
    };
    for (const auto& c : cases) {
        ToneCurveState state;
        // Values away from the defaults make both kinds of damage visible: fields overwritten
        // before the refusal, and a state reset to its defaults.
        state.levels[0] = {300, 1, 2, 3, 4};
        state.tables[0][0] = 99;
        state.editMode = 0;
        const ToneCurveState before = state;
        EXPECT_EQ(state.readState(c.bytes, c.restore), c.want) << c.why;
        // The accepted row stays out of this comparison because its edit mode changes from 0 to 2.
        // For the refused rows loadParams must say no to the same bytes and leave the state alone
        // too.
        if (c.want != Result::ok) {
            EXPECT_TRUE(sameState(state, before)) << c.why;
            EXPECT_FALSE(state.loadParams(c.bytes)) << c.why;
            EXPECT_TRUE(sameState(state, before)) << c.why;
        }
    }
}

TEST(ToneCurveState, OutOfRangeFieldsAreClampedOrDropped) {
    // All five levels are out of range and land on the nearest limit, giving 10, 0, 255, 0, 255.
    // Model 2 with channel 0 is curve 1.
    TcEntry low{.channel = 0, .levels = {5, -4, 300, -1, 999}};
    low.table[0] = -5;
    low.table[1] = 70000;
    // This entry and the next three name a curve that does not exist. Their gamma of 200 would
    // show up in the untouched curves if one of them were stored anyway.
    TcEntry unknownModel{.model = 4, .channel = -1, .levels = {200, 1, 2, 3, 4}};
    TcEntry foreignChannel{.model = 2, .channel = 3, .levels = {200, 1, 2, 3, 4}};
    TcEntry belowComposite{.model = 1, .channel = -2, .levels = {200, 1, 2, 3, 4}};
    TcEntry greyChannel{.model = 1, .channel = 0, .levels = {200, 1, 2, 3, 4}};
    // Gamma stops at 999, and input white 100 is raised to input black 200. The entry after four
    // dropped ones still arrives, so a dropped entry must be stepped over in full.
    TcEntry black{.model = 3, .channel = 3, .levels = {2000, 200, 100, 0, 255}};
    TcEntry nanPoint{.model = 2, .channel = 1};
    // NaN fails every comparison, so a plain clamp by less-than would pass it on. The reader has
    // to turn it into 0, as checked below.
    nanPoint.points = {{NAN, -3.0f}, {1e9f, 128.0f}};
    std::vector<TcEntry> entries{low,         unknownModel, foreignChannel, belowComposite,
                                 greyChannel, black,        nanPoint};
    ToneCurveState state;
    // Here the fields fall back in different ways: edit mode 9 becomes 2, preview 5 becomes 1,
    // while curve index 10 and model 7 are replaced by 0.
    const auto bytes = tcState(entries, /*editMode*/ 9, /*curveIndex*/ 10, 5, /*model*/ 7);
    ASSERT_EQ(state.readState(bytes, true), Result::ok);
    EXPECT_EQ(state.editMode, 2);
    EXPECT_EQ(state.curveIndex, 0);
    EXPECT_EQ(state.previewOn, 1);
    EXPECT_EQ(state.colorModel, 0);
    EXPECT_EQ(state.levels[1], (ToneCurveLevels{10, 0, 255, 0, 255}));
    EXPECT_EQ(state.tables[1][0], 0);
    // 70000 is limited to 65535 before it becomes the 8-bit value 255.
    EXPECT_EQ(state.tables[1][1], 255);
    EXPECT_EQ(state.levels[9], (ToneCurveLevels{999, 200, 200, 0, 255}))
        << "input white never below input black";
    for (int untouched : {0, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(state.levels[untouched], ToneCurveLevels{}) << untouched;
    EXPECT_EQ(state.points[2][0].x, 0.0f);
    EXPECT_EQ(state.points[2][0].y, 0.0f);
    EXPECT_EQ(state.points[2][1].x, 255.0f);
    EXPECT_EQ(state.points[2][1].y, 128.0f);
}

TEST(ToneCurveState, MoreThanTwentyPointsKeepTheFirstTwenty) {
    TcEntry many{.model = 3, .channel = 0};
    many.points.clear();
    // The surplus five points still take 40 bytes ahead of the table, so the reader has to pass
    // over them and not just stop at twenty.
    for (int i = 0; i < 25; ++i) many.points.push_back({float(i * 10), float(i)});
    ToneCurveState state;
    ASSERT_EQ(state.readState(tcState({many}), false), Result::ok);
    EXPECT_EQ(state.pointCount[6], 20);
    // The last point kept is number 19 with x = 190; the points 200 to 240 are gone.
    EXPECT_EQ(state.points[6][19].x, 190.0f);
    EXPECT_EQ(state.points[6][19].y, 19.0f);
}

TEST(ToneCurveState, VersionOneReadsTheFourRgbCurves) {
    TcBytes w;
    w.i16(1).i32(1);
    // Version 1 stores field by field, four curves to a row: gamma, input black, input white,
    // output black, output white, point count. Curve 1 is therefore the second column: 150, 1,
    // 254, 5, 251. In the last row 30 is cut to 20 and -1 becomes 0, whereas version 2 refuses a
    // negative count.
    const int32_t fields[6][4] = {{100, 150, 200, 250}, {0, 1, 2, 3},         {255, 254, 253, 252},
                                  {4, 5, 6, 7},         {250, 251, 252, 253}, {2, 3, 30, -1}};
    for (auto& field : fields)
        for (int32_t v : field) w.i32(v);
    // Twenty points are stored for each curve whatever its count says, so the tables start at a
    // fixed offset.
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 20; ++p) w.f32(float(p + c)).f32(float(p));
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 256; ++i) w.i32((255 - i) * 257 + c);
    ToneCurveState state;
    ASSERT_EQ(state.readState(w.b, false), Result::ok);
    EXPECT_EQ(state.editMode, 1);
    EXPECT_EQ(state.levels[1], (ToneCurveLevels{150, 1, 254, 5, 251}));
    EXPECT_EQ(state.levels[3], (ToneCurveLevels{250, 3, 252, 7, 253}));
    EXPECT_EQ(state.pointCount[2], 20);
    EXPECT_EQ(state.pointCount[3], 0);
    // Point 5 of curve 3 holds 5 + 3 = 8 although that curve's count is 0: the points are read
    // regardless of the count.
    EXPECT_EQ(state.points[3][5].x, 8.0f);
    EXPECT_EQ(state.tables[3][0], 255);
    EXPECT_EQ(state.tables[0][255], 0);
    EXPECT_EQ(state.levels[4], ToneCurveLevels{}) << "the grey curve is not in a version-1 state";
}

TEST(ToneCurveState, TheLegacyBlockGivesFourRgbCurves) {
    // The fields filled below end at 748 + 4 * 1024 = 4844, which leaves a tail of 4096 bytes with
    // the pattern.
    std::vector<uint8_t> block(8940, 0xEE);  // the unread tail keeps a pattern
    auto put = [&](size_t at, int32_t v) {
        for (int s = 0; s < 4; ++s) block[at + s] = static_cast<uint8_t>(uint32_t(v) >> (8 * s));
    };
    // The first three words are the curve index, the edit mode and the preview switch.
    put(0, 2);
    put(4, 0);
    put(8, 1);
    for (int c = 0; c < 4; ++c) {
        put(12 + 4 * c, 100 + 50 * c);  // gamma
        put(28 + 4 * c, c);             // input black
        put(44 + 4 * c, 255 - c);       // input white
        put(60 + 4 * c, 10 + c);        // output black
        put(76 + 4 * c, 240 + c);       // output white
        put(92 + 4 * c, 3);             // points
        for (int p = 0; p < 20; ++p) {
            // Each point is a pair of floats, x then y. Four curves of twenty points take 640
            // bytes, so the tables begin at 108 + 640 = 748.
            put(108 + (c * 20 + p) * 8, std::bit_cast<int32_t>(float(p * 12)));
            put(112 + (c * 20 + p) * 8, std::bit_cast<int32_t>(float(c)));
        }
        // These values are multiples of 256, not 257, so the expected result needs the high byte:
        // curve 3 at 200 holds 230 * 256 = 58880, which gives 230, while division by 257 would
        // give 229.
        for (int i = 0; i < 256; ++i) put(748 + (c * 256 + i) * 4, (c * 60 + i / 4) * 256);
    }
    ToneCurveState state;
    // Set to grey first, so that the change to RGB can be seen as the work of the load.
    state.colorModel = 1;
    ASSERT_TRUE(state.loadParams(block));
    EXPECT_EQ(state.colorModel, 2);
    EXPECT_EQ(state.curveIndex, 2);
    EXPECT_EQ(state.editMode, 0);
    EXPECT_EQ(state.previewOn, 1);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(state.levels[c], (ToneCurveLevels{100 + 50 * c, c, 255 - c, 10 + c, 240 + c}));
        EXPECT_EQ(state.pointCount[c], 3);
        EXPECT_EQ(state.points[c][2].x, 24.0f);
        EXPECT_EQ(state.points[c][2].y, float(c));
        EXPECT_EQ(state.tables[c][200], c * 60 + 50);
    }
    EXPECT_EQ(state.tables[4], identity8()) << "grey untouched";

    // Index 9 is a valid curve of the state, but this block knows just the four RGB curves, so the
    // selection falls back to 0. The count 21 is cut to 20.
    put(0, 9);  // no such RGB curve
    put(92, 21);
    ASSERT_TRUE(state.loadParams(block));
    EXPECT_EQ(state.curveIndex, 0);
    EXPECT_EQ(state.pointCount[0], 20);
}

TEST(ToneCurveState, LevelRampsMatchTheExactRamp) {
    // The rows cover the identity, raised black and lowered white, a narrowed output range, an
    // inverted output, the narrowest input step of 1, and odd numbers whose quotients are not
    // whole.
    const struct {
        int ib, iw, ob, ow;
    } cases[] = {{0, 255, 0, 255}, {20, 200, 0, 255},  {0, 128, 30, 220},
                 {1, 254, 255, 0}, {100, 101, 0, 255}, {17, 233, 3, 250}};
    for (const auto& c : cases) {
        ToneCurveState state;
        state.colorModel = 2;
        state.levels[0] = {100, c.ib, c.iw, c.ob, c.ow};
        state.setLevelRamps();
        EXPECT_EQ(state.tables[0], referenceRamp(c.ib, c.iw, c.ob, c.ow))
            << c.ib << " " << c.iw << " " << c.ob << " " << c.ow;
        // The free function and the method must agree, as either can supply the 16-bit ramp.
        EXPECT_EQ(toneLevelsRamp(state.levels[0]), state.tables[0]);

        // The curve the filter gets is the same ramp, on the composite curve of RGB.
        JQ::Pinsel::FilterToneCurve filter(-1, nullptr);
        state.storeToFilter(filter);
        // The identity row checks the other side of the rule: its ramp is computed as well, but no
        // record is stored for it.
        const bool identity = c.ib == 0 && c.iw == 255 && c.ob == 0 && c.ow == 255;
        ASSERT_EQ(filter.curves.records.size(), identity ? 0u : 1u);
        if (identity) continue;
        const auto& record = filter.curves.records[0];
        EXPECT_EQ(record.model, 2);
        EXPECT_EQ(record.channel, -1);
        const auto want = referenceRamp(c.ib, c.iw, c.ob, c.ow);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), record.curve.begin()));
    }
}

TEST(ToneCurveState, EqualInputPointsSplitAtThePoint) {
    // Equal points leave no slope, just a step. At 0 the whole table is output white, at 77 the
    // step lies between 76 and 77, and at 255 just the last entry is white.
    for (int point : {0, 77, 255}) {
        const auto t = toneLevelsRamp({100, point, point, 12, 200});
        for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i < point ? 12 * 257 : 200 * 257) << i;
    }
}

TEST(ToneCurveState, CurvesNearTheIdentityAreNotStored) {
    ToneCurveState state;
    state.colorModel = 3;
    // The limit lies between these two: a distance of 2 still counts as the identity and is
    // dropped, 3 is stored. The RGB curve is far off but belongs to a model that is not selected.
    state.tables[5][40] = 42;  // composite: off by 2
    state.tables[8][40] = 43;  // yellow: off by 3
    state.tables[0][40] = 0;   // RGB: another model
    JQ::Pinsel::FilterToneCurve filter(-1, nullptr);
    state.storeToFilter(filter);
    ASSERT_EQ(filter.curves.records.size(), 1u);
    EXPECT_EQ(filter.curves.records[0].model, 3);
    // Curve 8 is CMYK channel 2, as 5 is the composite: 5 + 1 + 2 = 8.
    EXPECT_EQ(filter.curves.records[0].channel, 2);
    EXPECT_EQ(filter.curves.records[0].curve[40], 43 * 257);
    EXPECT_EQ(filter.curves.records[0].curve[41], 41 * 257);
    EXPECT_EQ(filter.colourModel, 3);
}

TEST(ToneCurveState, LoadFromFilterTakesItsStateOrItsCurves) {
    ToneCurveState source;
    source.colorModel = 1;
    // One changed grey value is enough for a record to be stored, and with it the state in the
    // record's data.
    source.tables[4][9] = 99;
    JQ::Pinsel::FilterToneCurve stored(-1, nullptr);
    source.storeToFilter(stored);
    ToneCurveState fromState;
    ASSERT_TRUE(fromState.loadFromFilter(stored));
    EXPECT_TRUE(sameState(fromState, source));

    JQ::Pinsel::FilterToneCurve plain(-1, nullptr);
    plain.curves.clearChannels();
    std::array<int32_t, 256> curve{};
    for (int i = 0; i < 256; ++i) curve[i] = 65535 - i * 257;
    // This filter has curves but no state, so the tables must come from the records. Model 3,
    // channel 1 lands in table 7, and 65535 - i * 257 becomes 255 - i there.
    plain.curves.setChannel(3, 1, curve.data(), true, {});
    plain.curves.setChannel(3, 9, curve.data(), true, {});   // no such channel
    plain.curves.setChannel(6, -1, curve.data(), true, {});  // no such model
    ToneCurveState fromCurves;
    ASSERT_TRUE(fromCurves.loadFromFilter(plain));
    // Taking over bare curves switches the edit mode to 1, away from the default 2.
    EXPECT_EQ(fromCurves.editMode, 1);
    EXPECT_EQ(fromCurves.colorModel, 3) << "the lowest model held";
    EXPECT_EQ(fromCurves.tables[7][0], 255);
    EXPECT_EQ(fromCurves.tables[7][255], 0);
    EXPECT_EQ(fromCurves.tables[5], identity8());

    JQ::Pinsel::FilterToneCurve broken(-1, nullptr);
    // Three bytes cannot hold even the version and the edit mode, so the load fails and the
    // changed gamma below must survive.
    broken.extensionData = {1, 2, 3};
    ToneCurveState kept;
    kept.levels[3].gamma = 321;
    EXPECT_FALSE(kept.loadFromFilter(broken));
    EXPECT_EQ(kept.levels[3].gamma, 321);
}

TEST(ToneCurveState, AutomaticInputLevels) {
    // 1000 pixels: 4 at 0, 1 at 1, 990 in 100..199, 5 at 255. Tail limit 5, bin limit peak/100.
    std::array<uint32_t, 256> h{};
    h[0] = 4;
    h[1] = 1;
    for (int i = 100; i < 199; ++i) h[i] = 10;
    h[255] = 5;
    // peak 10: bin limit 0, so only empty bins (or bin 0..1 at 0 pixels) qualify.
    ToneCurveState state;
    // All five values are off, so the expected result also shows that gamma and the output range
    // are reset, not just the input points.
    state.levels[3] = {300, 1, 2, 3, 4};
    state.autoInputLevels(3, h);
    // Black: cumulative <= 5 and bin <= 0: bins 2..99 are empty with cumulative 5.
    // White: cumulative from the top <= 5 and bin <= 0: bins 199..254 (cumulative 5).
    EXPECT_EQ(state.levels[3], (ToneCurveLevels{100, 99, 199, 0, 255}));

    std::array<uint32_t, 256> flat{};
    // The peak of 1000 gives a bin limit of 10, which each bin exceeds.
    flat.fill(1000);
    state.autoInputLevels(3, flat);  // no bin is small enough: 0 and 255
    EXPECT_EQ(state.levels[3], (ToneCurveLevels{100, 0, 255, 0, 255}));

    std::array<uint32_t, 256> empty{};
    state.autoInputLevels(3, empty);  // every bin qualifies
    // Black goes to the highest bin that qualifies, here 255, and white does not come out below
    // it.
    EXPECT_EQ(state.levels[3], (ToneCurveLevels{100, 255, 255, 0, 255}));
}

TEST(ToneCurveState, GammaThumb) {
    // The thumb's place t between black and white gives a gamma of 100 * 10^(2t - 1). At 105 of
    // 140, t is 0.75 and the result 316. The white end would give 1000 and stops at 999. Position
    // 71 works out at 103 and snaps to 100. With equal thumbs there is no width to divide by, so
    // the current gamma is returned.
    const struct {
        int black, pos, white, current, want;
        const char* why;
    } cases[] = {
        {0, 70, 140, 300, 100, "the middle"},
        {0, 71, 140, 300, 100, "near the middle snaps"},
        {0, 140, 140, 300, 999, "white end"},
        {0, 0, 140, 300, 10, "black end"},
        {0, 150, 140, 300, 999, "beyond white"},
        {0, 105, 140, 300, static_cast<int>(std::pow(10.0, 0.5) * 100), "three quarters"},
        {60, 60, 60, 321, 321, "coinciding thumbs keep the gamma"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toneGammaFromThumbs(c.black, c.pos, c.white, c.current), c.want) << c.why;

    EXPECT_EQ(toneGammaThumbPosition(100, 0, 140), 70);
    EXPECT_EQ(toneGammaThumbPosition(10, 20, 140), 20);
    // The inverse mapping gives 139.97 for gamma 999 and cuts the fraction, so the thumb stands
    // one short of the white end.
    EXPECT_EQ(toneGammaThumbPosition(999, 20, 140), 139);
    EXPECT_EQ(toneGammaThumbPosition(300, 50, 50), 50);
}

}  // namespace
