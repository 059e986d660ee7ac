// The tone curve's two archive forms: bytes against a tiny writer, reading back, round trips
// through the archive factory at every level, and malformed records.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/filter/filter_factory.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/storage/archive/buff_arc.h"

using namespace JQ;
using namespace JQ::Pinsel;

namespace {

// Builds the expected byte streams. Each call appends and returns the same object, so a whole
// record can be written as one chain in the order the archive stores it.
struct ToneBytes {
    std::vector<uint8_t> b;
    ToneBytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Stores the low byte first whatever the host's byte order: 99999999 is 0x05F5E0FF and becomes
    // FF E0 F5 05. Shifting the unsigned copy keeps negative values well defined, and -1 becomes
    // four FF bytes.
    ToneBytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int s = 0; s < 32; s += 8) b.push_back(static_cast<uint8_t>(u >> s));
        return *this;
    }
    ToneBytes& ints(const int32_t* v, int n) {
        for (int i = 0; i < n; ++i) i32(v[i]);
        return *this;
    }
};

// The factor 257 spreads 0..255 exactly over 0..65535, since 255 * 257 = 65535. The extra entry
// 256 repeats the last value, as the record's own curve does.
std::array<int32_t, 257> toneIdentity() {
    std::array<int32_t, 257> c{};
    for (int i = 0; i < 256; ++i) c[static_cast<size_t>(i)] = i * 257;
    c[256] = 255 * 257;
    return c;
}

// The level must be set before writeParams, because it picks the form: 0 and 1 give the single
// curve, 2 the multi-curve records. The bytes are copied out before the local archive is
// destroyed.
std::vector<uint8_t> writtenParams(const ToneCurveChannelArray& a, int32_t level) {
    BuffArc arc(64, 64);
    arc.formatLevel = level;
    a.writeParams(arc);
    return {arc.bytes().begin(), arc.bytes().end()};
}

// Reads the bytes into a, returning the error code (0 when the read succeeded).
int32_t readParamsFrom(ToneCurveChannelArray& a, const std::vector<uint8_t>& bytes,
                       bool* single = nullptr) {
    MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    try {
        const bool s = a.readParams(arc);
        // Written only after a successful read, so on an error the caller's flag keeps its old
        // value.
        if (single) *single = s;
        return 0;
    } catch (Err e) {
        return e;
    }
}

}  // namespace

TEST(ToneCurveArchive, SingleCurveFormBytesAtLevelsZeroAndOne) {
    ToneCurveChannelArray a;
    // A null curve stands for the identity, which is why the expected bytes come from
    // toneIdentity().
    a.setChannel(2, -1, nullptr, true, {});
    const auto id = toneIdentity();
    ToneBytes level0;
    // The single form holds the channel, 256 of the curve's 257 entries and an end marker, 4 +
    // 1024 + 4 = 1032 bytes. Neither the table nor the last curve entry is stored.
    level0.i32(-1).ints(id.data(), 256).i32(99999999);
    EXPECT_EQ(writtenParams(a, 0), level0.b);
    ToneBytes level1;
    // Level 1 ends with a different marker, which announces a length-prefixed block; here its
    // length is 0.
    level1.i32(-1).ints(id.data(), 256).i32(99999998).i32(0);
    EXPECT_EQ(writtenParams(a, 1), level1.b);

    // Without a record the default one is written.
    EXPECT_EQ(writtenParams(ToneCurveChannelArray{}, 0), level0.b);
}

TEST(ToneCurveArchive, MultiCurveFormBytes) {
    ToneCurveChannelArray a;
    const std::array<uint8_t, 3> data = {7, 8, 9};
    a.setChannel(3, 1, nullptr, false, data);
    // The expected curve and table are taken from the record itself, so this test fixes the layout
    // and not the numbers in the table.
    const ToneCurveChannel& r = a.records[0];
    ToneBytes want;
    // The 1 in the second byte marks this form. The last two integers are the record count and the
    // growth step.
    want.u8(0).u8(1).u8(0).u8(0).i32(0).i32(1).i32(16);
    // Model and channel come first, then all 257 entries of both arrays; unlike the single form,
    // the table is stored too.
    want.i32(3).i32(1).ints(r.curve.data(), 257).ints(r.table.data(), 257);
    // The enabled byte is 0 because the record was set disabled; the data follows its own length.
    want.u8(0).i32(3).u8(7).u8(8).u8(9);
    want.i32(0).i32(99999999);
    EXPECT_EQ(writtenParams(a, 2), want.b);
}

// The second byte can tell the forms apart because a single-form channel never puts 1 there in
// these cases: -1 starts FF FF and 2 starts 02 00.
TEST(ToneCurveArchive, ReadsBothFormsByTheSecondByte) {
    const auto id = toneIdentity();
    struct Case {
        const char* why;
        ToneBytes bytes;
        bool single;
        int32_t channel;
    };
    std::array<int32_t, 256> flat{};
    // A flat 300 differs from the identity nearly everywhere, so a curve left over from the
    // default record would show.
    flat.fill(300);
    std::vector<Case> cases;
    cases.push_back({"channel -1 is its first byte taken as signed",
                     ToneBytes().i32(-1).ints(flat.data(), 256).i32(99999999), true, -1});
    cases.push_back({"a skipped block after the single curve",
                     ToneBytes().i32(2).ints(flat.data(), 256).i32(99999998).i32(2).u8(1).u8(2),
                     true, 2});
    cases.push_back({"second byte 1: the multi-curve form",
                     ToneBytes()
                         .u8(0)
                         .u8(1)
                         .u8(0)
                         .u8(0)
                         .i32(0)
                         .i32(1)
                         .i32(16)
                         .i32(2)
                         .i32(0)
                         .ints(id.data(), 257)
                         .ints(id.data(), 257)
                         .u8(1)
                         .i32(0)
                         .i32(0)
                         .i32(99999998)
                         .i32(5),
                     false, 0});
    for (Case& c : cases) {
        ToneCurveChannelArray a;
        // Two records are in place beforehand, so a final count of one shows that reading replaces
        // the list and does not append to it.
        a.setChannel(2, 0, nullptr, true, {});
        a.setChannel(2, 1, nullptr, true, {});
        // Starts as the opposite of the expected answer, so a flag that was never written fails
        // the check.
        bool single = !c.single;
        ASSERT_EQ(readParamsFrom(a, c.bytes.b, &single), 0) << c.why;
        EXPECT_EQ(single, c.single) << c.why;
        ASSERT_EQ(a.records.size(), 1u) << c.why;
        EXPECT_EQ(a.records[0].channel, c.channel) << c.why;
        if (c.single) {
            EXPECT_EQ(a.records[0].curve[0], 300) << c.why;
            // The single form carries no table, so a 300 here means the table was rebuilt from the
            // curve after reading.
            EXPECT_EQ(a.records[0].table[100], 300) << c.why;
        }
    }
}

TEST(ToneCurveArchive, MalformedRecordsRaiseAndLeaveTheListAsItWas) {
    const auto id = toneIdentity();
    // Writes only the 16-byte head, with the count and growth step left open; the cases add
    // records or leave them out.
    auto multiHead = [](int32_t count, int32_t step) {
        return ToneBytes().u8(0).u8(1).u8(0).u8(0).i32(0).i32(count).i32(step);
    };
    // Appends to the caller's t and writes a data length without any data. The explicit reference
    // return type matters: plain deduction would return a copy, and the calls chained after it
    // would not reach t.
    auto record = [&](ToneBytes& t, int32_t dataLength) -> ToneBytes& {
        return t.i32(2).i32(-1).ints(id.data(), 257).ints(id.data(), 257).u8(1).i32(dataLength);
    };
    std::vector<std::pair<const char*, ToneBytes>> cases;
    cases.push_back({"wrong single end marker", ToneBytes().i32(0).ints(id.data(), 256).i32(5)});
    cases.push_back({"single block longer than the rest",
                     ToneBytes().i32(0).ints(id.data(), 256).i32(99999998).i32(100)});
    // No record follows the head, so nothing can back the count.
    cases.push_back({"count far beyond the bytes", multiHead(INT32_MAX, 16)});
    cases.push_back({"negative count", multiHead(-1, 16)});
    // The count of 0 is acceptable in itself, so the growth step alone has to cause the error.
    cases.push_back({"growth step 0", multiHead(0, 0)});
    {
        ToneBytes t = multiHead(1, 16);
        record(t, 1 << 30);
        cases.push_back({"data length beyond the rest", t});
    }
    {
        ToneBytes t = multiHead(1, 16);
        record(t, -4);
        cases.push_back({"negative data length", t});
    }
    {
        ToneBytes t = multiHead(1, 16);
        // The record is complete and its data is empty, which leaves the end marker as the only
        // wrong value.
        record(t, 0).i32(0).i32(12345);
        cases.push_back({"wrong multi end marker", t});
    }
    {
        ToneBytes t = multiHead(1, 16);
        record(t, 0);
        cases.push_back({"cut short before the marker", t});
    }
    for (auto& [why, bytes] : cases) {
        ToneCurveChannelArray a;
        // Model 5 appears in none of the malformed streams, so finding it afterwards shows that
        // the old record survived, even where the error comes after a whole record was parsed.
        a.setChannel(5, 2, nullptr, true, {});
        EXPECT_EQ(readParamsFrom(a, bytes.b), errMalformed) << why;
        ASSERT_EQ(a.records.size(), 1u) << why;
        EXPECT_EQ(a.records[0].model, 5) << why;
    }
}

namespace {

// The size check is fatal so that the loop cannot index past the shorter list. A fatal failure
// leaves only this helper; the calling test goes on.
void expectSameCurves(const FilterToneCurve& a, const FilterToneCurve& b, const char* why) {
    EXPECT_EQ(a.colourModel, b.colourModel) << why;
    ASSERT_EQ(a.curves.records.size(), b.curves.records.size()) << why;
    for (size_t i = 0; i < a.curves.records.size(); ++i) {
        const ToneCurveChannel& x = a.curves.records[i];
        const ToneCurveChannel& y = b.curves.records[i];
        EXPECT_EQ(x.model, y.model) << why;
        EXPECT_EQ(x.channel, y.channel) << why;
        EXPECT_EQ(x.curve, y.curve) << why;
        EXPECT_EQ(x.table, y.table) << why;
        EXPECT_EQ(x.enabled, y.enabled) << why;
        EXPECT_EQ(x.data, y.data) << why;
    }
}

}  // namespace

TEST(ToneCurveArchive, FactoryRebuildsEqualFiltersAtEveryLevel) {
    std::array<int32_t, 256> s{};
    // A square curve, clearly not the identity. The largest value is 255 * 255 = 65025, so the
    // modulo changes nothing.
    for (int i = 0; i < 256; ++i) s[static_cast<size_t>(i)] = (i * i) % 65536;
    FilterToneCurve single(1, s.data());
    single.samplingFactor = 1;
    // One record for one channel fits both forms, so the same filter must survive the single form
    // at 0 and 1 and the multi-curve form at 2.
    for (int32_t level : {0, 1, 2}) {
        std::unique_ptr<Filter> copy = rebuildFilter(single, level);
        auto* tone = dynamic_cast<FilterToneCurve*>(copy.get());
        ASSERT_NE(tone, nullptr) << level;
        expectSameCurves(single, *tone, "single curve");
        EXPECT_STREQ(tone->displayName(), "トーンカーブ");
    }

    // Several records, another model and data survive only the multi-curve form.
    FilterToneCurve multi;
    const std::array<uint8_t, 2> data = {0xAB, 0xCD};
    // No record of model 3, channel 2 exists yet, so this is appended after the filter's default
    // record.
    multi.curves.setChannel(3, 2, s.data(), false, data);
    multi.colourModel = 3;
    std::unique_ptr<Filter> copy = rebuildFilter(multi, 2);
    auto* tone = dynamic_cast<FilterToneCurve*>(copy.get());
    ASSERT_NE(tone, nullptr);
    expectSameCurves(multi, *tone, "multi curve");

    // The name is matched without regard to case.
    BuffArc arc(64, 64);
    arc.formatLevel = 2;
    multi.write(arc);
    std::vector<uint8_t> bytes(arc.bytes().begin(), arc.bytes().end());
    const char* upper = "FILTERTONECURVE";
    // The name starts at offset 4. The replacement has the same 15 characters and strlen leaves
    // out the terminator, so no later byte moves or changes.
    std::memcpy(bytes.data() + 4, upper, std::strlen(upper));
    MemArc in(bytes.data(), static_cast<int32_t>(bytes.size()));
    in.formatLevel = 2;
    // The temporary owner lives until the end of the full expression, so the pointer is still
    // valid when it is compared.
    EXPECT_NE(dynamic_cast<FilterToneCurve*>(createFilterFromArchive(in).get()), nullptr);
}
