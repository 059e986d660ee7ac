// Record parts of the blur, sharpen, soft, edge, noise, extremes, interlace and custom-matrix
// commands: sizes, tags, recorder codes and factory rows as a table; record fields to engine
// settings with their clamps; the custom matrix's kernel, divisor and offsets on flat rows.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/pinsel/engine.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/records/filter_retouch_commands.h"

namespace {

// One command's expected numbers together with two function pointers. The pointers hide the
// command class, so rows for unrelated classes fit in one vector.
struct RetouchRow {
    const char* name;
    int32_t commandId, macroId, tag, size;
    // Builds from the class's default record, and from it with the tag off by one.
    bool (*buildsDefault)();
    bool (*buildsMistagged)();
    const char* label;
};

template <class Command>
bool retouchBuildsDefault() {
    // Uses the class's own default record, so a default that its own checks refuse shows up as a
    // failure.
    return Command::apply(Command::defaultRecord()) != nullptr;
}

template <class Command>
bool retouchBuildsMistagged() {
    auto record = Command::defaultRecord();
    // Field 0 is the tag. Everything else stays at its accepted default, so a null engine can only
    // come from the tag check.
    ++record.fields[0];
    return Command::apply(record) != nullptr;
}

// Checks the class against the literal numbers while building the row, so these expectations run
// as the table is filled, before the test's own loop starts. The literals are repeated on purpose:
// comparing the class constants with themselves would prove nothing.
template <class Command>
RetouchRow retouchRow(const char* name, int32_t commandId, int32_t macroId, int32_t tag,
                      int32_t size, const char* label) {
    EXPECT_EQ(Command::kCommandId, commandId) << name;
    EXPECT_EQ(Command::kMacroId, macroId) << name;
    EXPECT_EQ(Command::kTag, tag) << name;
    Command command;
    EXPECT_EQ(command.paramSize(), size) << name;
    EXPECT_EQ(command.macroId(), macroId) << name;
    auto engine = Command::apply(Command::defaultRecord());
    // A missing engine is not dereferenced here; the loop over the table reports it through
    // buildsDefault.
    if (engine && label) {
        EXPECT_STREQ(engine->displayName(), label) << name;
    }
    return {name,
            commandId,
            macroId,
            tag,
            size,
            &retouchBuildsDefault<Command>,
            &retouchBuildsMistagged<Command>,
            label};
}

// Flat single-channel rows of w x h with a margin of 2, every pixel covered and opaque.
struct FlatPlane {
    // The buffers are larger than w x h by two pixels on each side, which is as far as a 5 x 5
    // matrix reaches from its centre.
    int32_t w, h;
    int64_t stride;
    std::vector<uint16_t> src, dst, cover, opacity, dstOpacity;
    std::array<const uint16_t*, 1> in{};
    std::array<uint16_t*, 1> out{};
    // The other buffers take their length from src, which works because src is declared, and so
    // initialised, before them.
    FlatPlane(int32_t width, int32_t height)
        : w(width),
          h(height),
          stride(width + 4),
          src(size_t(stride * (height + 4))),
          dst(src.size()),
          cover(src.size(), 0xFFFF),
          opacity(src.size(), 0xFFFF),
          dstOpacity(src.size(), 0xFFFF) {}
    // Skips two margin rows and two margin columns: with width 6 the stride is 10, and pixel 0, 0
    // is at index 22. Coordinates down to -2 stay inside the buffer.
    size_t index(int32_t x, int32_t y) const { return size_t((y + 2) * stride + x + 2); }
    void run(JQ::Pinsel::FilterMatrix& f) {
        // The result starts as a copy of the source, so a pixel the filter leaves alone keeps its
        // source value.
        dst = src;
        // Hands over one row at a time, with every pointer moved to that row's first pixel. The
        // filter reaches the rows above and below through the stride.
        for (int32_t y = 0; y < h; ++y) {
            in = {src.data() + index(0, y)};
            out = {dst.data() + index(0, y)};
            JQ::Pinsel::FilterRows rows;
            rows.stride = stride;
            rows.width = w;
            rows.y = y;
            rows.coverage = cover.data() + index(0, y);
            // Source and result refer to the member arrays, which outlive the call; temporaries
            // would not.
            rows.source = in;
            rows.sourceOpacity = opacity.data() + index(0, y);
            rows.result = out;
            rows.resultOpacity = dstOpacity.data() + index(0, y);
            // Static, so the flags are built once and shared by later runs. All are 1, which keeps
            // every pixel of these small planes active.
            static const std::vector<uint8_t> active(4096, 1);
            rows.active = active.data();
            JQ::Pinsel::Engine engine;
            f.processRows(engine, ::BoundRect{}, rows);
        }
    }
};

// Lays out the 28 fields of the 112-byte record: tag, divisor, offset, then the 25 weights row by
// row. The centre weight, index 12, therefore lands in field 15.
CFilterCustum::Record customRecord(int32_t divisor, int32_t offset,
                                   const std::array<int32_t, 25>& weights) {
    CFilterCustum::Record r;
    r.fields[0] = CFilterCustum::kTag;
    r.fields[1] = divisor;
    r.fields[2] = offset;
    for (size_t i = 0; i < 25; ++i) r.fields[3 + i] = weights[i];
    return r;
}

}  // namespace

TEST(FilterRetouchRecords, TableOfCommands) {
    const std::vector<RetouchRow> rows{
        retouchRow<CFilterShadingGauss>("gauss", 33413, 512, 3278, 12, "ぼかし"),
        retouchRow<CFilterShadingEdge>("edge blur", 33414, 513, 3281, 12, "境界のみぼかし"),
        retouchRow<CFilterShadingNoEdge>("no-edge blur", 33415, 514, 3284, 12, "境界以外ぼかし"),
        retouchRow<CFilterUnSharpMask>("unsharp", 33418, 517, 3294, 12, "アンシャープマスク"),
        retouchRow<CFilterSharpEdge>("sharp edge", 33419, 518, 3297, 8, "境界のみシャープ"),
        retouchRow<CFilterSoft>("soft", 33420, 519, 3209, 8, "ソフトフォーカス"),
        retouchRow<CFilterOutlineSampling>("outline", 33444, 555, 3300, 8, "Roberts輪郭抽出"),
        retouchRow<CFilterOutlineEmphasis>("emphasis", 33445, 556, 3302, 8, "エッジ強調"),
        retouchRow<CFilterScratchnoise>("scratch", 33449, 558, 3126, 12, "スクラッチノイズ除去"),
        retouchRow<CFilterNoise>("noise", 33448, 559, 3130, 12, "ノイズ"),
        retouchRow<CFilterMaxOfLight>("maximum", 33452, 560, 3137, 8, "明るさの最大値"),
        retouchRow<CFilterMinOfLight>("minimum", 33451, 561, 3140, 8, "明るさの最大値"),
        retouchRow<CFilterInterlace>("interlace", 33453, 562, 3143, 12, "インタレース"),
        retouchRow<CFilterCustum>("custom", 33454, 563, 3319, 112, "ｶｽﾀﾑ"),
    };
    // Must come before the loop, which asks the factory for each command by its id.
    registerFilterCommandMakers();
    for (const RetouchRow& row : rows) {
        EXPECT_TRUE(row.buildsDefault()) << row.name;
        EXPECT_FALSE(row.buildsMistagged()) << row.name;
        auto command = createFilter(row.commandId);
        ASSERT_TRUE(command) << row.name;
        // The macro id is checked again on the factory's object, which shows that the menu id
        // leads to the right class and not merely to some command.
        EXPECT_EQ(command->macroId(), row.macroId) << row.name;
    }
}

TEST(FilterRetouchRecords, BlurRecordHoldsASingleAndLoadsExactly) {
    CFilterShadingGauss command;
    // Tag 3278, 25.0f (0x41C80000), 2.
    const std::array<uint8_t, 12> blob{0xCE, 0x0C, 0, 0, 0, 0, 0xC8, 0x41, 2, 0, 0, 0};
    EXPECT_FALSE(command.loadParams(std::span(blob.data(), 8)));
    ASSERT_TRUE(command.loadParams(blob));
    auto engine = command.lastEngine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->radius, 25.0f);
    // A radius of 25 pixels gives a kernel reaching 25 to the left, and the last record field
    // arrives as the grid step unchanged.
    EXPECT_EQ(engine->kernel.left(), 25);
    EXPECT_EQ(engine->grid2.stepXMinus1, 2);
    std::array<uint8_t, 12> saved;
    // The filler differs from the blob's bytes, so the comparison fails if saving skips any of
    // them.
    saved.fill(0x55);
    command.saveParams(saved);
    EXPECT_EQ(saved, blob);
    // The defaults: radius 10, the dialog's field 2.
    const auto defaults = CFilterUnSharpMask::defaultRecord();
    EXPECT_EQ(filterRecordFloat(defaults.fields[1]), 10.0f);
    EXPECT_EQ(defaults.fields[2], 2);
    // A NaN radius does not stop the engine from being built; it is replaced by 0, so no NaN gets
    // into the kernel.
    auto unsharp = CFilterUnSharpMask::apply({{3294, filterRecordFloatBits(NAN), 0}});
    ASSERT_TRUE(unsharp);
    EXPECT_EQ(unsharp->radius, 0.0f);
    EXPECT_TRUE(unsharp->grid2.unsharp);
}

TEST(FilterRetouchRecords, FieldsReachTheEnginesClamped) {
    // Types 0 .. 5 pack two settings: the operator is type % 3, and types from 3 up invert the
    // outline. Type 4 thus means operator 1, inverted. Values outside, such as 6 and -1, act as
    // type 0.
    for (auto [type, op, inverted] : std::array<std::array<int32_t, 3>, 8>{{{0, 0, 0},
                                                                            {1, 1, 0},
                                                                            {2, 2, 0},
                                                                            {3, 0, 1},
                                                                            {4, 1, 1},
                                                                            {5, 2, 1},
                                                                            {6, 0, 0},
                                                                            {-1, 0, 0}}}) {
        auto e = CFilterOutlineSampling::apply({{3300, type}});
        ASSERT_TRUE(e);
        EXPECT_EQ(e->outlineOperator, op) << type;
        EXPECT_EQ(e->invertOutline, inverted) << type;
    }
    EXPECT_EQ(CFilterSharpEdge::apply({{3297, 9}})->kernel.weights()[4], 23);
    EXPECT_EQ(CFilterSharpEdge::apply({{3297, 7}})->kernel.weights()[4], 9);
    // Strength 1000 here and the soft radius 1001 below pass through unchanged.
    EXPECT_EQ(CFilterOutlineEmphasis::apply({{3302, 1000}})->strength, 1000);
    EXPECT_EQ(CFilterSoft::apply({{3209, 1001}})->radius, 1001);
    // Density 0 is raised to 1. The colour mode 9 is unknown and becomes 0, whereas 5 is kept.
    EXPECT_EQ(CFilterNoise::apply({{3130, 0, 9}})->density, 1);
    EXPECT_EQ(CFilterNoise::apply({{3130, 0, 9}})->colourMode, 0);
    EXPECT_EQ(CFilterNoise::apply({{3130, 100, 5}})->colourMode, 5);
    // The radius is kept within 1 .. 10 for both extremes commands: 0 becomes 1 and 30 becomes 10.
    EXPECT_EQ(CFilterMaxOfLight::apply({{3137, 0}})->radius, 1);
    EXPECT_EQ(CFilterMaxOfLight::apply({{3137, 30}})->mode, FilterMaxOfLight::kMaximum);
    EXPECT_EQ(CFilterMinOfLight::apply({{3140, 30}})->radius, 10);
    EXPECT_EQ(CFilterMinOfLight::apply({{3140, 3}})->mode, FilterMaxOfLight::kMinimum);
    auto vertical = CFilterScratchnoise::apply({{3126, 1, 5}});
    // The orientation is translated rather than copied: the record's 1 becomes 3 in the engine,
    // and 2 becomes 0. The last field acts as a flag, so 5 is stored as 1.
    EXPECT_EQ(vertical->orientation, 3);
    EXPECT_EQ(vertical->correct, 1);
    EXPECT_EQ(CFilterScratchnoise::apply({{3126, 2, 0}})->orientation, 0);
    auto interlace = CFilterInterlace::apply({{3143, 1, 1}});
    EXPECT_EQ(interlace->replacedParity, 1);
    // The averaging setting is the reverse of the record's last field: 1 switches it off and 0
    // switches it on.
    EXPECT_EQ(interlace->averaging, 0);
    EXPECT_EQ(CFilterInterlace::apply({{3143, 0, 0}})->averaging, 1);
}

TEST(FilterRetouchRecords, CustomMatrixKernelDivisorAndOffsets) {
    // Offsets are given in 8-bit steps and scaled by 257, so 255 becomes 65535. 0x1000000 * 257
    // does not fit in 32 bits and stops at 0x7FFFFFFF. The pairs are 64-bit, which leaves room for
    // any product.
    for (auto [offset, want] : std::array<std::array<int64_t, 2>, 6>{
             {{10, 2570}, {255, 65535}, {1, 257}, {-10, -2570}, {-1, -257}, {0x1000000, 0x7FFFFFFF}}})
        EXPECT_EQ(CFilterCustum::channelOffsetOf(static_cast<int32_t>(offset)), want) << offset;
    // The lower end saturates in the same way instead of wrapping round to a positive offset.
    EXPECT_EQ(CFilterCustum::channelOffsetOf(INT32_MIN), INT32_MIN);

    // The default record is the sharpening cross.
    const auto defaults = CFilterCustum::defaultRecord();
    EXPECT_EQ(defaults.fields[1], 1);
    EXPECT_EQ(defaults.fields[15], 5);
    // Cells 7, 11, 13 and 17 lie above, left, right and below the centre, 12. The weights add up
    // to 5 - 4 = 1, so with divisor 1 an even area keeps its value.
    for (size_t cell : {7u, 11u, 13u, 17u}) EXPECT_EQ(defaults.fields[3 + cell], -1);

    FlatPlane plane(6, 5);
    // Each pixel gets its own value, so a result shifted by a row or column is noticed. The
    // highest is 4010, which stays far below 65535 even after doubling or adding 2570.
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) plane.src[plane.index(x, y)] = uint16_t(1000 * y + 2 * x);
    std::array<int32_t, 25> identity{};
    // Only the centre weight is set, so the zeros left in the margin cannot affect the results.
    identity[12] = 1;
    struct Case {
        int32_t divisor, offset;
        int32_t centre;  // the centre weight as stored (only its low 16 bits count)
        int64_t add;     // expected value - source value
        int64_t scale;   // expected = source * scale (when add is 0)
    };
    // A divisor of 0 acts as 1. The weight 0x10001 keeps only its low 16 bits and is also 1, and
    // weight 4 with divisor 2 doubles each sample.
    for (const Case& c : {Case{1, 0, 1, 0, 1}, Case{0, 0, 1, 0, 1}, Case{1, 10, 1, 2570, 1},
                          Case{1, 0, 0x10001, 0, 1}, Case{2, 0, 4, 0, 2}}) {
        std::array<int32_t, 25> w = identity;
        w[12] = c.centre;
        auto f = CFilterCustum::apply(customRecord(c.divisor, c.offset, w));
        ASSERT_TRUE(f);
        // Because run starts from a copy of the source, the identity cases would also pass if
        // nothing were written; the offset and doubling cases rule that out.
        plane.run(*f);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 6; ++x) {
                const int64_t v = plane.src[plane.index(x, y)];
                EXPECT_EQ(plane.dst[plane.index(x, y)], v * c.scale + c.add)
                    << "divisor " << c.divisor << " offset " << c.offset << " at " << x << "," << y;
            }
    }
    // A negative divisor negates: every value clamps to 0. The most negative divisor too.
    for (int32_t divisor : {-1, INT32_MIN}) {
        // With divisor -1 a source of 1000 becomes -1000 and clamps to 0. INT32_MIN is tried
        // separately because its negation does not fit in 32 bits, so code that simply flips the
        // sign would go wrong.
        auto f = CFilterCustum::apply(customRecord(divisor, 0, identity));
        plane.run(*f);
        for (int32_t y = 0; y < 5; ++y)
            for (int32_t x = 0; x < 6; ++x)
                if (plane.src[plane.index(x, y)] != 0) {
                    // Only non-zero sources are checked: their result began as a copy of the
                    // source, so a 0 here must have been written by the filter.
                    EXPECT_EQ(plane.dst[plane.index(x, y)], 0) << divisor;
                }
    }
}
