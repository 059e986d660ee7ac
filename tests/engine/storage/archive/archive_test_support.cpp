/*
 * Supplies the archive tests with a save and load path through memory, a seeded tree to send along
 * it, and comparisons that say where two results part. savedRecord and readRecord must be given
 * the same format level for a round trip. randomTree draws everything random from one generator in
 * a fixed order, and expectSameTree walks two trees in step, calling itself for masks, opacity
 * planes, colour planes and children. Differences are reported as test failures and not returned.
 */
#include "engine/storage/archive/archive_test_support.h"

#include <algorithm>
#include <string>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/solid/fbitmap_simple_color.h"

using namespace JQ;

namespace archivetest {

std::vector<uint8_t> savedRecord(FBitmap& node, int32_t level, int32_t kindMask) {
    BuffArc arc(0, 65536);
    // Level and kind mask steer what saveLayer writes, so both are set before the call.
    arc.formatLevel = level;
    arc.kindMask = kindMask;
    saveLayer(node, arc, nullptr);
    // Copied out because the archive and its buffer end with this function.
    return {arc.bytes().begin(), arc.bytes().end()};
}

void expectSameBytes(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want) {
    const size_t n = std::min(got.size(), want.size());
    size_t at = 0;
    while (at < n && got[at] == want[at]) ++at;
    // A common prefix is not enough; the lengths must agree too. With 3 bytes got against 5 wanted
    // and no earlier difference, the offset is 3 and the got side prints as -1, meaning it has
    // ended.
    if (at == n && got.size() == want.size()) return;
    ADD_FAILURE() << "bytes differ at offset " << at << " of " << want.size() << " (got "
                  << got.size() << "): " << (at < got.size() ? int{got[at]} : -1)
                  << " != " << (at < want.size() ? int{want[at]} : -1);
}

std::unique_ptr<FBitmap> readRecord(const std::vector<uint8_t>& bytes, int32_t level) {
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    arc.formatLevel = level;
    // A refused record throws through this function to the test.
    std::unique_ptr<FBitmap> node = createFromArc(arc, nullptr);
    // Does not stop the function, so a node with bytes left over is still returned for further
    // checks.
    EXPECT_EQ(arc.remaining(), 0) << "the record was not read to its end";
    return node;
}

namespace {

// Random samples in a few tiles, a uniform value elsewhere.
void paint(FBitmap& plane, std::mt19937& rng) {
    // The standard leaves the mapping from generator to value open, so a seed repeats its samples
    // only with the same standard library.
    std::uniform_int_distribution<int> value(0, 0xFFFF);
    plane.fill(PixVec(static_cast<uint16_t>(value(rng))), 0);
    for (int i = 0; i < 300; ++i) {
        // The remainder keeps each point inside the plane, which must not be empty. The braces fix
        // the order of the draws, x before y.
        const IntPoint p{static_cast<int32_t>(rng() % static_cast<uint32_t>(plane.width)),
                         static_cast<int32_t>(rng() % static_cast<uint32_t>(plane.height))};
        plane.setPixel(p, static_cast<uint16_t>(value(rng)), false);
    }
}

void paintPlanes(FBitmap& node, std::mt19937& rng) {
    for (int32_t i = 0; i < node.planeCount(); ++i) {
        if (FBitmap* p = node.plane(i)) paint(*p, rng);
    }
}

void setAttributes(FBitmap& node, std::mt19937& rng, const char* name) {
    // Gives 1 to 20, never 0.
    node.composeMode = static_cast<int32_t>(1 + rng() % 20);
    node.opacity = static_cast<uint16_t>(rng());
    // Ranges from -100 to 99, so negative offsets are covered. The cast comes before the
    // subtraction because an unsigned value would wrap below zero.
    node.offset = {static_cast<int32_t>(rng() % 200) - 100,
                   static_cast<int32_t>(rng() % 200) - 100};
    node.visible = static_cast<uint8_t>(rng() % 2);
    node.editable = static_cast<uint8_t>(rng() % 2);
    node.name = name;
    node.colorValue =
        FColorValue(FColor16(static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng()),
                             static_cast<uint16_t>(rng()), 0xFFFF));
}

}  // namespace

// Adding, removing or moving a draw changes everything drawn after it for the same seed. The
// children end up as group, 8-bit RGB, 16-bit RGB, CMYK and solid colour, at indexes 0 to 4.
std::unique_ptr<FBitmap> randomTree(uint32_t seed) {
    std::mt19937 rng(seed);
    // Both sides pass 256, so a full-size plane needs two areas each way, with the last ones only
    // partly filled: 44 columns and 14 rows.
    constexpr int32_t w = 300, h = 270;
    auto root = std::make_unique<FBitmapRoot>(w, h);
    root->activeChannel = static_cast<int32_t>(rng() % 3);
    root->channelViewMode = 7;

    auto* group = new FBitmapGroup(w, h, 0);
    setAttributes(*group, rng, "group");
    group->newMask(0, 1);
    paint(*group->mask, rng);
    root->appendChild(group, false);

    const int32_t depths[] = {1, 8, 16};
    for (int32_t bits : depths) {
        // At 280 by 267 these planes differ in size from their group, so a reader that took the
        // parent's size would be caught.
        FBitmap* plane = FBitmap::createPlane(w - 20, h - 3, 0, bits, nullptr);
        paint(*plane, rng);
        setAttributes(*plane, rng, "");
        group->appendChild(plane, false);
    }
    for (int32_t bits : {8, 16}) {
        auto* rgb = new FBitmapRGB(w, h, 0, bits, true);
        paintPlanes(*rgb, rng);
        setAttributes(*rgb, rng, ("rgb" + std::to_string(bits)).c_str());
        // The opacity plane has to exist before it can be painted, as do the masks. It gets the
        // layer's own depth here.
        rgb->newOpeque(0x8000, bits);
        paint(*rgb->opequePlane, rng);
        root->appendChild(rgb, false);
    }
    FBitmap* cmyk = FBitmapCMYK::withPlanes(w, h, 0, 16);
    paintPlanes(*cmyk, rng);
    setAttributes(*cmyk, rng, "cmyk");
    cmyk->newMask(0xFFFF, 8);
    paint(*cmyk->mask, rng);
    root->appendChild(cmyk, false);

    auto* solid = new FBitmapSimpleColor(FColor16(0x1111, 0x2222, 0x3333, 0xFFFF));
    solid->name = "solid";
    root->appendChild(solid, false);

    // A selection channel of the root and one layer in the edit list.
    const int32_t slot = root->appendPlane();
    FBitmap* channel = FBitmap::createPlane(w, h, 0, 8, nullptr);
    paint(*channel, rng);
    root->replacePlane(slot, channel);
    // Index 1 is the 8-bit RGB layer. Its flag is set before it joins the list, and expectSameTree
    // compares both the flag and the list's count.
    FBitmap* edited = root->child(1);
    edited->inEditList = 1;
    root->rejoinEditList(edited);
    return root;
}

namespace {

// What a 16-bit sample becomes after a trip through 8 bits: the high byte is kept and repeated. So
// 0x1234 gives 0x12 * 257 = 0x1212, and 0xFFFF stays 0xFFFF.
uint16_t flattened(uint16_t v) {
    return static_cast<uint16_t>((v >> 8) * 257);
}

// Only the wanted side is flattened, since the other already comes from an 8-bit plane. Stops at
// the first difference so that a wrong plane does not flood the log.
void expectSameSamples(FBitmap& want, FBitmap& got, bool flatten) {
    for (int32_t y = 0; y < want.height; ++y) {
        for (int32_t x = 0; x < want.width; ++x) {
            const uint16_t w = flatten ? flattened(want.getPixel({x, y})) : want.getPixel({x, y});
            const uint16_t g = got.getPixel({x, y});
            if (w != g) {
                ADD_FAILURE() << "sample (" << x << ", " << y << "): " << w << " != " << g;
                return;
            }
        }
    }
}

void expectSameOptional(FBitmap* want, FBitmap* got, bool flattened16, const char* what) {
    // Both absent counts as equal. One absent ends this helper only, and the caller goes on with
    // its other checks.
    ASSERT_EQ(want == nullptr, got == nullptr) << what;
    if (want) expectSameTree(*want, *got, flattened16);
}

}  // namespace

void expectSameTree(FBitmap& want, FBitmap& got, bool flattened16) {
    // Traces stack up through the recursion, so a failure lists the names from the root down to
    // the node.
    SCOPED_TRACE(std::string("node \"") + want.name.c_str() + "\"");
    const bool flatten = flattened16 && want.kind() == kind16Bit;
    // Only 16-bit planes change kind in a flat archive; other kinds must match exactly. This check
    // is fatal because the reference casts below throw if the types differ.
    ASSERT_EQ(flatten ? int32_t{kind8Bit} : want.kind(), got.kind());
    EXPECT_EQ(want.composeMode, got.composeMode);
    EXPECT_EQ(want.opacity, got.opacity);
    EXPECT_EQ(want.offset.x, got.offset.x);
    EXPECT_EQ(want.offset.y, got.offset.y);
    EXPECT_EQ(want.visible, got.visible);
    EXPECT_EQ(want.editable, got.editable);
    EXPECT_EQ(want.tag, got.tag);
    EXPECT_EQ(want.width, got.width);
    EXPECT_EQ(want.height, got.height);
    EXPECT_EQ(want.unbounded, got.unbounded);
    EXPECT_EQ(want.isPlaneOfOwner, got.isPlaneOfOwner);
    EXPECT_EQ(want.opequeBorrowed, got.opequeBorrowed);
    EXPECT_EQ(want.inEditList, got.inEditList);
    EXPECT_STREQ(want.name.c_str(), got.name.c_str());
    EXPECT_TRUE(want.colorValue.sameColor(got.colorValue));
    EXPECT_EQ(want.getChannelColors().size(), got.getChannelColors().size());
    // A layer made of planes has its samples compared when the recursion reaches each plane.
    if (want.isPlane()) expectSameSamples(want, got, flatten);
    if (auto* w = dynamic_cast<FBitmapSimpleColor*>(&want)) {
        auto& g = dynamic_cast<FBitmapSimpleColor&>(got);
        EXPECT_TRUE(w->channelValues == g.channelValues);
    }
    if (auto* w = dynamic_cast<FBitmapRoot*>(&want)) {
        auto& g = dynamic_cast<FBitmapRoot&>(got);
        EXPECT_EQ(w->activeChannel, g.activeChannel);
        EXPECT_EQ(w->channelViewMode, g.channelViewMode);
        EXPECT_EQ(w->editList.count, g.editList.count);
    }
    expectSameOptional(want.mask, got.mask, flattened16, "mask");
    // A borrowed opacity plane is passed as null and not walked from here. That both sides agree
    // on borrowing was checked above.
    expectSameOptional(want.opequeBorrowed ? nullptr : want.opequePlane,
                       got.opequeBorrowed ? nullptr : got.opequePlane, flattened16, "opacity");
    // Fatal, as is the child count below, because the loops index both nodes by the wanted node's
    // count.
    ASSERT_EQ(want.planeCount(), got.planeCount());
    for (int32_t i = 0; i < want.planeCount(); ++i) {
        expectSameOptional(want.plane(i), got.plane(i), flattened16, "plane");
    }
    ASSERT_EQ(want.childCount(), got.childCount());
    for (int32_t i = 0; i < want.childCount(); ++i) {
        expectSameTree(*want.child(i), *got.child(i), flattened16);
    }
}

}  // namespace archivetest
