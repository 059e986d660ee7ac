/*
 * Feeds ICC profiles built in memory to the reader's three entries, load, probe and description,
 * and checks what is accepted, what is refused and what ends up flagged. A Header and a list of
 * Tags go through profile() into Bytes; IccMemorySource hands those to the reader, and the tests
 * look at the flags, luts and curves left in IccProfile, or at IccProfileInfo. Damaged input is
 * made by cutting the bytes or overwriting single fields. A bad header or tag table refuses the
 * profile, while a bad tag leaves the load successful with its own flag unset. The last test goes
 * through real files, to check that they are closed.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/color/icc/icc_profile.h"
#include "tests/engine/color/icc/icc_test_profiles.h"

using namespace icc_test;
using JQ::IccMemorySource;
using JQ::IccProfile;
using JQ::IccProfileInfo;

namespace {

bool probeBytes(const Bytes& bytes, IccProfileInfo& info) {
    IccMemorySource source(bytes);
    return JQ::probeIccProfile(source, info);
}

// A null result becomes the visible text "<null>", so one string comparison can tell it from a
// description that is present but empty.
std::string description(const Bytes& bytes) {
    IccMemorySource source(bytes);
    auto text = JQ::readIccDescription(source);
    return text ? std::string(text.get()) : std::string("<null>");
}

// A lut with its grid size as a mark, to tell which tag was read.
Tag markedLut(const char* sig, int grid, int inputs, int outputs) {
    // The clut function stays unset, so lutTag writes zeros for the grid values: these luts serve
    // for their presence, channel counts and grid size, not for colour.
    LutSpec s{.bits = 8, .inputs = inputs, .outputs = outputs, .grid = grid};
    return {sig, lutTag(s)};
}

}  // namespace

TEST(IccHeader, RefusesClassesSpacesAndConnectionSpacesOutsideTheAcceptedSets) {
    struct Case {
        Header header;
        const char* why;
    };
    // Fields not named keep the Header defaults, an RGB monitor with XYZ, so each row differs from
    // an accepted profile in one field.
    const Case cases[] = {
        {{.deviceClass = "link"}, "device link"},
        {{.deviceClass = "spac"}, "colour space class"},
        {{.deviceClass = "abst"}, "abstract"},
        {{.deviceClass = "nmcl"}, "named colour"},
        {{.colorSpace = "GRAY"}, "grey device"},
        {{.colorSpace = "XYZ "}, "XYZ device"},
        {{.colorSpace = "Lab "}, "Lab device"},
        {{.connectionSpace = "Luv "}, "other connection space"},
    };
    for (const Case& c : cases) {
        // The desc tag is present in each of these profiles, so a null description below comes
        // from the refused header and not from a missing tag.
        const Bytes bytes = profile(c.header, {{"desc", descTag("x")}});
        IccProfile p;
        IccProfileInfo info;
        EXPECT_FALSE(loadBytes(p, bytes)) << c.why;
        EXPECT_FALSE(probeBytes(bytes, info)) << c.why;
        EXPECT_EQ(description(bytes), "<null>") << c.why;
    }
}

TEST(IccHeader, ShortHeaderOrTagTableRefusesTheProfile) {
    const Bytes full = monitorProfile();
    // The header takes 128 bytes, the tag count 4 and each entry 12; monitorProfile has 8 tags, so
    // its table ends at 132 + 96 = 228. The cuts leave no file, a header one byte short, no count,
    // a count one byte short, a first entry one byte short (143) and a last entry one byte short
    // (227).
    for (size_t cut : {size_t{0}, size_t{127}, size_t{128}, size_t{131}, size_t{132 + 11},
                       size_t{132 + 12 * 8 - 1}}) {
        const Bytes bytes(full.begin(), full.begin() + cut);
        IccProfile p;
        EXPECT_FALSE(loadBytes(p, bytes)) << cut;
    }
    // The whole table read, the tags cut away: loads, with nothing flagged.
    IccProfile p;
    // At 228 bytes the first tag's data would begin exactly at the end of the file, so every entry
    // points past it. A tag that can't be read is not a reason to refuse the profile.
    ASSERT_TRUE(loadBytes(p, Bytes(full.begin(), full.begin() + 132 + 12 * 8)));
    EXPECT_FALSE(p.flags.mediaWhite || p.flags.colorant[0] || p.flags.curve[0]);
}

TEST(IccHeader, EmptyTagTableLoadsAndARepeatedSignatureKeepsItsLastEntry) {
    IccProfile p;
    ASSERT_TRUE(loadBytes(p, profile({}, {})));
    EXPECT_FALSE(p.flags.mediaWhite);

    const Bytes twice =
        profile({}, {{"wtpt", xyzTag(0.1, 0.2, 0.3)}, {"wtpt", xyzTag(0.5, 0.6, 0.7)}});
    ASSERT_TRUE(loadBytes(p, twice));
    ASSERT_TRUE(p.flags.mediaWhite);
    // The tolerance covers the 1/65536 steps in which XYZ values are stored.
    EXPECT_NEAR(p.mediaWhite.x, 0.5, 1e-4);
    EXPECT_NEAR(p.mediaWhite.z, 0.7, 1e-4);
}

TEST(IccProbe, UsableByClassSpaceConnectionSpaceAndTagPairs) {
    struct Case {
        Header header;
        std::vector<const char*> tags;
        bool usable;
        const char* why;
    };
    // An empty tag list is enough for monitors and scanners, whose result follows from the header.
    // A printer also needs both directions of one and the same intent: A2B0 with B2A1 are two tags
    // but no pair.
    const Case cases[] = {
        {{}, {}, true, "monitor RGB with XYZ"},
        {{.connectionSpace = "Lab "}, {}, false, "monitor with L*a*b*"},
        {{.colorSpace = "CMYK"}, {}, false, "CMYK monitor"},
        {{.deviceClass = "scnr", .connectionSpace = "Lab "}, {}, true, "scanner L*a*b*"},
        {{.deviceClass = "scnr"}, {}, true, "scanner XYZ"},
        {{.deviceClass = "scnr", .colorSpace = "CMYK"}, {}, false, "CMYK scanner"},
        {{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "Lab "},
         {"A2B0", "B2A0"},
         true,
         "printer with a perceptual pair"},
        {{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "Lab "},
         {"A2B0", "B2A1"},
         false,
         "printer without a whole pair"},
        {{.deviceClass = "prtr", .colorSpace = "RGB ", .connectionSpace = "Lab "},
         {"A2B2", "B2A2"},
         true,
         "RGB printer with a saturation pair"},
        {{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "XYZ "},
         {"A2B0", "B2A0"},
         false,
         "printer with XYZ"},
    };
    for (const Case& c : cases) {
        std::vector<Tag> tags;
        // Three inputs and three outputs are used even for CMYK, where loading would drop such
        // luts. The printer rows still expect usable, so the probe goes by the presence of the
        // tags and not by their channel counts.
        for (const char* sig : c.tags) tags.push_back(markedLut(sig, 2, 3, 3));
        IccProfileInfo info;
        // The header is accepted in these rows, yet the probe returns false for an unusable
        // profile: the return value and info.usable have to agree.
        EXPECT_EQ(probeBytes(profile(c.header, tags), info), c.usable) << c.why;
        EXPECT_EQ(info.usable, c.usable) << c.why;
    }
}

TEST(IccProbe, FillsCodesAndTheFiveAvailabilityFlags) {
    Header h{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "Lab ", .intent = 2};
    // A2B1 and B2A1 make the relative pair, and with wtpt also the absolute intent. A2B2 stands
    // without B2A2, so saturation stays unavailable, although the header names intent 2 and
    // headerIntent reports it unchanged.
    const Bytes bytes = profile(h, {markedLut("A2B1", 2, 4, 3),
                                    markedLut("B2A1", 2, 3, 4),
                                    {"wtpt", xyzTag(0.9, 0.9, 0.8)},
                                    markedLut("gamt", 2, 3, 1),
                                    markedLut("A2B2", 2, 4, 3)});
    IccProfileInfo info;
    ASSERT_TRUE(probeBytes(bytes, info));
    EXPECT_EQ(info.deviceClass, JQ::iccPrinter);
    EXPECT_EQ(info.colorSpace, JQ::iccSpaceCmyk);
    EXPECT_EQ(info.connectionSpace, JQ::iccPcsLab);
    EXPECT_EQ(info.headerIntent, 2);
    EXPECT_FALSE(info.perceptual);
    EXPECT_TRUE(info.relativeColorimetric);
    EXPECT_FALSE(info.saturation);
    EXPECT_TRUE(info.absoluteColorimetric);
    EXPECT_TRUE(info.gamut);
    // Without wtpt the absolute intent is not offered.
    const Bytes noWhite = profile(h, {markedLut("A2B1", 2, 4, 3), markedLut("B2A1", 2, 3, 4)});
    // The same info is used again, with absoluteColorimetric still true from the first probe, so
    // the call has to reset flags as well as set them.
    ASSERT_TRUE(probeBytes(noWhite, info));
    EXPECT_FALSE(info.absoluteColorimetric);
}

TEST(IccLoad, PrinterChoosesItsLutsByIntent) {
    // Grid sizes mark the tags: A2B0/B2A0 2, A2B1/B2A1 3, A2B2/B2A2 4.
    const Tag all[] = {markedLut("A2B0", 2, 4, 3), markedLut("B2A0", 2, 3, 4),
                       markedLut("A2B1", 3, 4, 3), markedLut("B2A1", 3, 3, 4),
                       markedLut("A2B2", 4, 4, 3), markedLut("B2A2", 4, 3, 4)};
    // The lambda returns void because ASSERT_TRUE needs that. A failing assertion leaves just the
    // lambda, and the outputs then keep the caller's start values. The numbers in present index
    // all[], where even places are A2B tags and odd ones the B2A tags of the same intent; a grid
    // of 0 reports a lut that was not read.
    auto pick = [&](std::vector<int> present, uint32_t headerIntent, int32_t intent, int* intentOut,
                    int* aGrid, int* bGrid) {
        std::vector<Tag> tags;
        for (int i : present) tags.push_back(all[i]);
        Header h{.deviceClass = "prtr",
                 .colorSpace = "CMYK",
                 .connectionSpace = "Lab ",
                 .intent = headerIntent};
        IccProfile p;
        ASSERT_TRUE(loadBytes(p, profile(h, tags), intent));
        *intentOut = p.renderingIntent;
        *aGrid = p.flags.aToB ? p.aToB.gridPoints : 0;
        *bGrid = p.flags.bToA ? p.bToA.gridPoints : 0;
    };
    struct Case {
        std::vector<int> present;
        uint32_t headerIntent;
        int32_t intent;
        int wantIntent, wantA, wantB;
        const char* why;
    };
    // The columns are the tags present, the header intent, the intent argument, then the wanted
    // intent and the two grids. An argument of -1 takes the header's intent; 7 is not a valid one,
    // so the pairs are tried in the order perceptual, saturation, relative. With {0, 3} there is
    // A2B0 and B2A1: no pair, so intent 0 is kept, A2B0 is read (grid 2) and the absent B2A0 gives
    // 0. An explicit 9 is not replaced; it is kept and no lut is read.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5}, 7, -1, 0, 2, 2, "bad header intent: perceptual pair first"},
        {{2, 3, 4, 5}, 7, -1, 2, 4, 4, "then the saturation pair"},
        {{2, 3}, 7, -1, 1, 3, 3, "then the relative pair"},
        {{0, 3}, 7, -1, 0, 2, 0, "no pair: perceptual, reading what exists"},
        {{0, 1, 2, 3, 4, 5}, 2, -1, 2, 4, 4, "header intent taken"},
        {{0, 1, 2, 3, 4, 5}, 0, 3, 3, 3, 3, "absolute reads the relative tags"},
        {{0, 1, 2, 3, 4, 5}, 0, 1, 1, 3, 3, "argument as given"},
        {{0, 1, 2, 3, 4, 5}, 0, 9, 9, 0, 0, "unknown intent: no lut"},
    };
    for (const Case& c : cases) {
        // No row expects -5, so a load that failed inside pick shows up in the comparisons too.
        int intent = -5, a = -5, b = -5;
        pick(c.present, c.headerIntent, c.intent, &intent, &a, &b);
        EXPECT_EQ(intent, c.wantIntent) << c.why;
        EXPECT_EQ(a, c.wantA) << c.why;
        EXPECT_EQ(b, c.wantB) << c.why;
    }
}

TEST(IccLoad, ScannerReadsOnlyAToBInItsOrderAndMonitorReadsNoLut) {
    Header scanner{.deviceClass = "scnr"};
    struct Case {
        std::vector<Tag> tags;
        int wantGrid;
    };
    // The order is A2B0, then A2B2, then A2B1, whatever their order in the table. The load asks
    // for intent 2, yet the first row still gets A2B0 with grid 2 and not A2B2 with grid 4, and
    // its B2A0 is left unread.
    const Case cases[] = {
        {{markedLut("A2B1", 3, 3, 3), markedLut("A2B2", 4, 3, 3), markedLut("A2B0", 2, 3, 3),
          markedLut("B2A0", 5, 3, 3)},
         2},
        {{markedLut("A2B1", 3, 3, 3), markedLut("A2B2", 4, 3, 3)}, 4},
        {{markedLut("A2B1", 3, 3, 3)}, 3},
    };
    for (const Case& c : cases) {
        IccProfile p;
        ASSERT_TRUE(loadBytes(p, profile(scanner, c.tags), 2));
        EXPECT_TRUE(p.flags.aToB);
        EXPECT_FALSE(p.flags.bToA);
        EXPECT_EQ(p.aToB.gridPoints, c.wantGrid);
        EXPECT_EQ(p.renderingIntent, 2);
    }
    IccProfile monitor;
    // Both directions are present and well formed here, so it is the monitor class that keeps them
    // from being read.
    ASSERT_TRUE(loadBytes(
        monitor, profile({}, {markedLut("A2B0", 2, 3, 3), markedLut("B2A0", 2, 3, 3)}), 1));
    EXPECT_FALSE(monitor.flags.aToB || monitor.flags.bToA);
    EXPECT_EQ(monitor.renderingIntent, 1);
}

TEST(IccLoad, LutsWhoseChannelCountsDoNotFitTheirRoleAreDropped) {
    Header h{.deviceClass = "prtr", .colorSpace = "CMYK", .connectionSpace = "Lab "};
    IccProfile p;
    // For CMYK the A2B lut needs 4 inputs and the B2A lut 4 outputs; both have 3. The load still
    // succeeds, and the missing luts show when the transforms return false.
    ASSERT_TRUE(
        loadBytes(p, profile(h, {markedLut("A2B0", 2, 3, 3), markedLut("B2A0", 2, 3, 3)}), 0));
    EXPECT_FALSE(p.flags.aToB);
    EXPECT_FALSE(p.flags.bToA);
    double x, y, z;
    uint16_t c, m, yy, k;
    EXPECT_FALSE(p.cmykToXyz(0, 0, 0, 0, &x, &y, &z));
    EXPECT_FALSE(p.xyzToCmyk(0.5, 0.5, 0.5, &c, &m, &yy, &k));
    // An RGB scanner's AToB with four outputs.
    ASSERT_TRUE(loadBytes(p, profile({.deviceClass = "scnr"}, {markedLut("A2B0", 2, 3, 4)}), 0));
    EXPECT_FALSE(p.flags.aToB);
}

TEST(IccLoad, CountsOutsideTheFormatOrTheFileLeaveTheTagAbsent) {
    // Patches one field of a scanner's A2B0 lut8 / lut16, then loads.
    auto lutProfile = [](int bits, auto patch) {
        LutSpec s{.bits = bits,
                  .inputs = 3,
                  .outputs = 3,
                  .grid = 2,
                  .inputEntries = 2,
                  .outputEntries = 2};
        Bytes lut = lutTag(s);
        patch(lut);
        return profile({.deviceClass = "scnr"}, {{"A2B0", lut}});
    };
    struct Case {
        int bits;
        // Offset from the start of the tag. Type and reserved bytes fill 0 to 7, then come inputs
        // at 8, outputs at 9, grid at 10, a pad byte and the 36-byte matrix; a lut16 has its two
        // entry counts at 48 and 50.
        size_t at;
        // Big-endian bytes written over the field: {0x10, 0x01} is 4097, one more than 4096.
        std::vector<uint8_t> value;
        const char* why;
    };
    // The patches keep the tag's length, so the counts no longer agree with the data behind them.
    // A grid of 255 with three inputs and three outputs asks for 255 * 255 * 255 * 3 = 49,744,125
    // bytes, far more than the file has.
    const Case cases[] = {
        {8, 10, {0}, "grid of 0 points"},
        {8, 10, {1}, "grid of 1 point"},
        {8, 8, {0}, "no inputs"},
        {8, 9, {16}, "16 outputs"},
        {8, 10, {255}, "grid beyond the file"},
        {16, 48, {0, 1}, "one input entry"},
        {16, 50, {0, 0}, "no output entries"},
        {16, 48, {0x10, 0x01}, "4097 input entries"},
        {16, 0, {'m', 'f', 't', '3'}, "unknown lut type"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = lutProfile(c.bits, [&](Bytes& lut) {
            std::copy(c.value.begin(), c.value.end(), lut.begin() + c.at);
        });
        IccProfile p;
        ASSERT_TRUE(loadBytes(p, bytes)) << c.why;
        EXPECT_FALSE(p.flags.aToB) << c.why;
    }
    // The untouched lut reads.
    IccProfile p;
    // Without this control the rows above would also pass if the unpatched lut were unreadable for
    // some other reason.
    ASSERT_TRUE(loadBytes(p, lutProfile(16, [](Bytes&) {})));
    EXPECT_TRUE(p.flags.aToB);

    // A curve longer than the file, an XYZ tag cut short, a tag beyond the file.
    Bytes curve = curveTag({1, 2, 3});
    // Byte 8 is the high byte of the entry count, so 3 becomes 0x7F000003.
    curve[8] = 0x7F;
    Bytes bytes = profile({}, {{"rTRC", curve}, {"wtpt", xyzTag(1, 1, 1)}});
    // wtpt is the last tag and its 20 bytes need no padding, so this removes exactly its Z value.
    bytes.resize(bytes.size() - 4);
    ASSERT_TRUE(loadBytes(p, bytes));
    EXPECT_FALSE(p.flags.curve[0]);
    EXPECT_FALSE(p.flags.mediaWhite);
    bytes = profile({}, {{"gTRC", curveTag({})}});
    ASSERT_TRUE(loadBytes(p, bytes));
    EXPECT_FALSE(p.flags.curve[1]) << "a curve of no entries counts as absent";
}

TEST(IccLoad, EveryTruncationLoadsOrRefusesCleanly) {
    for (const Bytes& full : {monitorProfile(), printerProfile(0, 3), scannerProfile(3)}) {
        // A step of 7 is odd, so the cuts fall on all alignments of the 2-byte and 4-byte fields.
        for (size_t cut = 0; cut <= full.size(); cut += 7) {
            const Bytes bytes(full.begin(), full.begin() + cut);
            IccProfile p;
            if (!loadBytes(p, bytes, -1)) continue;
            double x, y, z;
            // Results are ignored on purpose: whatever part of the profile survived, the calls
            // just have to return. Which of them applies depends on the colour space and on the
            // tags that were still readable.
            p.transform16(1000, 2000, 3000, &x, &y, &z);
            p.cmykToXyz(1000, 2000, 3000, 4000, &x, &y, &z);
        }
    }
}

TEST(IccCurves, OneEntryCurvesAreEachChannelsOwnGamma) {
    IccProfile p;
    ASSERT_TRUE(loadBytes(p, profile({}, {{"rTRC", curveTag({0x0100})},
                                          {"gTRC", curveTag({0x0233})},
                                          {"bTRC", curveTag({0x0180})}})));
    // A single entry is a gamma in units of 1/256: 0x0233 is 563 / 256 = 2.19921875. These
    // quotients are exact in binary, so plain equality holds.
    EXPECT_EQ(p.curves[0].gamma, 1.0);
    EXPECT_EQ(p.curves[1].gamma, 2.19921875);
    EXPECT_EQ(p.curves[2].gamma, 1.5);
    // With one entry there is no table to invert; the inverse holds a lone 0 and the gamma field
    // carries the curve.
    EXPECT_EQ(p.curves[1].inverse, std::vector<uint16_t>{0});
}

namespace {

// The inverse as a direct search: the first segment bracketing each position.
std::vector<uint16_t> referenceInverse(const std::vector<uint16_t>& c) {
    const size_t n = c.size();
    std::vector<uint16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double v = double(i) / double(n - 1);
        // Start value for a position that no segment brackets.
        out[i] = v >= 0.5 ? 0xFFFF : 0;
        for (size_t j = 0; j + 1 < n; ++j) {
            const double a = c[j] / 65535.0, b = c[j + 1] / 65535.0;
            // Just rising or flat segments can bracket a position. A falling curve such as {65535,
            // 0} has none, so its positions keep their start values 0 and 0xFFFF.
            if (!(a <= v && v <= b)) continue;
            // The offset within the segment is already scaled to the whole range by n - 1. For {0,
            // 65535, 65535} and v = 0.5 the first segment gives 0.5 / (1 * 2) = 0.25, and 0.25 *
            // 65535 is truncated to 16383. A flat segment would divide by zero, so it counts as
            // its start j.
            const double frac = b > a ? (v - a) / ((b - a) * double(n - 1)) : 0.0;
            const double value = (double(j) / double(n - 1) + frac) * 65535.0;
            out[i] = value >= 65535.0 ? 0xFFFF : value < 1.0 ? 0 : uint16_t(value);
            break;
        }
    }
    return out;
}

}  // namespace

TEST(IccCurves, InverseMatchesADirectSearch) {
    // The fixed seed gives the same random curves on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::vector<uint16_t>> curves = {
        sampledCurve(256, 2.2),
        sampledCurve(4096, 0.45),
        {0, 65535},
        {65535, 0},
        {0, 0x8000, 0x8000, 0xFFFF},          // flat at mid-grey: position j
        {0x1000, 0x1000, 0x2000, 0xE000},     // flat at the start, none below 0x1000
        {0, 0xC000, 0x4000, 0xFFFF, 0x8000},  // not monotonic: the first bracket wins
        {0, 0, 0, 0, 0, 0, 0, 0},             // all flat
    };
    for (int r = 0; r < 20; ++r) {
        std::vector<uint16_t> c(2 + rng() % 300);
        // About a quarter of the entries become 0 or 0x8000, since 2 * 0x8000 wraps to 0 in 16
        // bits. The repeats produce flat segments and ties that purely random values would rarely
        // hit.
        for (auto& e : c) e = uint16_t(rng() % 4 == 0 ? (rng() % 3) * 0x8000 : rng());
        curves.push_back(c);
    }
    // The comparison is exact, so a change to the order of arithmetic in invertCurve can already
    // shift an entry by one and fail here.
    for (const auto& c : curves) EXPECT_EQ(JQ::invertCurve(c), referenceInverse(c)) << c.size();
    // A flat segment at the position's own level gives j / (n - 1): here j = 1, v = 1/3.
    const auto flat = JQ::invertCurve(std::vector<uint16_t>{43690, 21845, 21845, 65535});
    // The result is truncated, so a product just under 21845 gives 21844.
    EXPECT_NEAR(flat[1], 21845, 1);
    // Positions no segment brackets keep their start: 0 below v = 0.5, 0xFFFF from it on.
    EXPECT_EQ(JQ::invertCurve(std::vector<uint16_t>(5, 0x8000)),
              (std::vector<uint16_t>{0, 0, 0xFFFF, 0xFFFF, 0xFFFF}));
}

TEST(IccCurves, LongCurveInvertsQuickly) {
    // No time is asserted. A direct search would need up to about 2^40 steps for this length, so a
    // return to one would show as a test that hardly ends.
    const auto curve = sampledCurve(1 << 20, 2.4);
    const auto inverse = JQ::invertCurve(curve);
    ASSERT_EQ(inverse.size(), curve.size());
    EXPECT_NEAR(inverse[1 << 19] / 65535.0, std::pow(0.5, 1 / 2.4), 1e-3);
}

TEST(IccDescription, TextAsStoredTerminatedOrNull) {
    EXPECT_EQ(description(monitorProfile()), "Test monitor");
    // The stored length is 6 and counts no terminator, so the reader has to end the text itself.
    EXPECT_EQ(description(profile({}, {{"desc", descTag("no end", false)}})), "no end");
    // After a profile with a description, one without gives null.
    EXPECT_EQ(description(profile({}, {{"wtpt", xyzTag(1, 1, 1)}})), "<null>");
    Bytes longer = descTag("abc");
    // Byte 11 is the low byte of the count, which goes from 4 to 240. The text starts at byte 156
    // of a 240-byte file, so only 84 bytes are left to read.
    longer[11] = 0xF0;  // a count far past the file
    EXPECT_EQ(description(profile({}, {{"desc", longer}})), "<null>");
}

TEST(IccFiles, PathsOpenReadAndCloseOnEveryExit) {
    // Named per process: builds of other checkouts may run this test at the same time.
    const std::string dir = testing::TempDir() + "icc_files_" + std::to_string(getpid()) + "_";
    const std::string good = dir + "icc_files_good.icc";
    const std::string refused = dir + "icc_files_refused.icc";
    auto write = [](const std::string& path, const Bytes& b) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    };
    write(good, monitorProfile());
    // This one opens and is then turned away by its header, so it covers the early exits of the
    // three functions.
    write(refused, profile({.colorSpace = "GRAY"}, {}));
    // Many more opens than a process may hold files: a leak on any path would make them fail.
    for (int i = 0; i < 1100; ++i) {
        IccProfile p;
        IccProfileInfo info;
        ASSERT_TRUE(p.load(good.c_str(), -1));
        ASSERT_TRUE(JQ::probeIccProfile(good.c_str(), info));
        ASSERT_NE(JQ::readIccDescription(good.c_str()), nullptr);
        ASSERT_FALSE(p.load(refused.c_str(), -1));
        ASSERT_FALSE(JQ::probeIccProfile(refused.c_str(), info));
        ASSERT_EQ(JQ::readIccDescription(refused.c_str()), nullptr);
    }
    IccProfile p;
    EXPECT_FALSE(p.load((dir + "icc_files_missing.icc").c_str(), -1));
    std::remove(good.c_str());
    std::remove(refused.c_str());
}
