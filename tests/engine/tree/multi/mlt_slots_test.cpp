// Construction and plane slots of the multi-plane kinds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/fb_stat.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_mlt.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/multi_test_support.h"

namespace mlt_slots_test {

using JQ::FBitmap;
using JQ::FBitmapCMYK;
using JQ::FBitmapMLT;
using JQ::FBitmapRGB;
using JQ::FCmyk16;
using JQ::FColor16;
using JQ::FColorValue;

// The plane belongs to the caller. A test that puts it in a slot calls release() first, so that
// the unique_ptr does not delete a plane the node still points to.
std::unique_ptr<FBitmap> plane16() {
    return multitest::makePlane(8, 8, 16);
}

TEST(MultiPlaneSlots, KindsAndTheirPlanes) {
    struct Case {
        const char* why;
        std::unique_ptr<FBitmapMLT> node;
        int32_t kind;
        // Counts slots, not planes: the row with depth 3 still expects three slots, each of them
        // null.
        int32_t slots;
        int32_t planeKind;  // 0: empty slots
        int32_t flag;
        // What colorKind() answers after updateChannelList(): 0 for a node without slots, 2 for
        // three RGB slots, 3 for four CMYK slots.
        int32_t colorKind;
    };
    Case cases[] = {
        {"generic node has no slots", std::make_unique<FBitmapMLT>(70, 30, 5), JQ::kindMLT, 0, 0, 1,
         0},
        {"RGB of 8-bit planes", std::make_unique<FBitmapRGB>(70, 30, 5, 8, true), JQ::kindRGB, 3,
         JQ::kind8Bit, 0, 2},
        {"RGB of 16-bit planes", std::make_unique<FBitmapRGB>(70, 30, 5, 16, true), JQ::kindRGB, 3,
         JQ::kind16Bit, 0, 2},
        {"RGB of 1-bit planes", std::make_unique<FBitmapRGB>(70, 30, 5, 1, true), JQ::kindRGB, 3,
         JQ::kind1Bit, 0, 2},
        {"a depth without planes leaves the slots empty",
         std::make_unique<FBitmapRGB>(70, 30, 5, 3, true), JQ::kindRGB, 3, 0, 0, 2},
        {"RGB without planes", std::make_unique<FBitmapRGB>(70, 30, 5, 8, false), JQ::kindRGB, 0, 0,
         0, 0},
        {"CMYK of 8-bit planes", std::unique_ptr<FBitmapMLT>(FBitmapCMYK::withPlanes(70, 30, 5, 8)),
         JQ::kindCMYK, 4, JQ::kind8Bit, 1, 3},
    };
    // Taken by reference because the unique_ptr member makes Case impossible to copy.
    for (Case& c : cases) {
        SCOPED_TRACE(c.why);
        FBitmapMLT& n = *c.node;
        EXPECT_EQ(n.kind(), c.kind);
        EXPECT_TRUE(n.isMultiPlane());
        EXPECT_TRUE(n.hasPixels());
        EXPECT_FALSE(n.isPlane());
        EXPECT_EQ(n.isGenerated(), -1);
        // Two rows have no slots and one has only empty ones, yet each must answer mixed, so the
        // answer cannot come from the pixels of the planes.
        EXPECT_EQ(n.tileValue({0, 0}), JQ::kMixedTile);
        EXPECT_EQ(n.planeCount(), c.slots);
        EXPECT_EQ(n.channelColors.flag, c.flag);
        for (int32_t i = 0; i < c.slots; ++i) {
            FBitmap* p = n.plane(i);
            // The continue keeps a null p away from the checks below, which dereference it.
            if (c.planeKind == 0) {
                EXPECT_EQ(p, nullptr);
                continue;
            }
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->kind(), c.planeKind);
            EXPECT_EQ(p->parent, &n);
            EXPECT_EQ(p->isPlaneOfOwner, 1);
            // Holds while the plane sits in a slot; removePlane sets it back to 0 together with
            // the parent link and isPlaneOfOwner.
            EXPECT_EQ(p->opequeBorrowed, 1);
            EXPECT_EQ(p->width, 70);
            EXPECT_EQ(p->height, 30);
            EXPECT_EQ(p->tag, 5);
        }
        // The list gets one entry per slot, empty or not, so the row with three null slots still
        // expects size 3.
        n.updateChannelList();
        EXPECT_EQ(n.channelColors.size(), c.slots);
        EXPECT_EQ(n.channelColors.colorKind(), c.colorKind);
    }
}

// Each plane carries full strength in its own component and 0 in the other colour components, with
// 0xFFFF as the last value. RGB plane 1, for instance, is {0, 0xFFFF, 0, 0xFFFF}.
TEST(MultiPlaneSlots, PlanesAreTaggedWithTheirColours) {
    FBitmapRGB rgb(4, 4, 0, 8, true);
    const FColor16 rgbWant[] = {
        {0xFFFF, 0, 0, 0xFFFF}, {0, 0xFFFF, 0, 0xFFFF}, {0, 0, 0xFFFF, 0xFFFF}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rgb.plane(i)->colorValue.model, FColorValue::modelRgb);
        EXPECT_EQ(rgb.plane(i)->colorValue.rgb, rgbWant[i]) << i;
    }
    // withPlanes returns a raw pointer that the caller must delete, hence the wrapper.
    std::unique_ptr<FBitmapCMYK> cmyk(FBitmapCMYK::withPlanes(4, 4, 0, 16));
    const FCmyk16 cmykWant[] = {{0xFFFF, 0, 0, 0, 0xFFFF},
                                {0, 0xFFFF, 0, 0, 0xFFFF},
                                {0, 0, 0xFFFF, 0, 0xFFFF},
                                {0, 0, 0, 0xFFFF, 0xFFFF}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cmyk->plane(i)->colorValue.model, FColorValue::modelCmyk);
        EXPECT_EQ(cmyk->plane(i)->colorValue.cmyk, cmykWant[i]) << i;
    }
}

TEST(MultiPlaneSlots, InsertAndLookUpStayInsideTheSlots) {
    FBitmapMLT n(8, 8, 0);
    auto a = plane16(), b = plane16();
    // Raw copies are kept because release() empties a and b before the slots are compared with
    // them.
    FBitmap* pa = a.get();
    FBitmap* pb = b.get();
    EXPECT_EQ(n.appendPlane(), 0);
    n.setPlane(0, a.release());
    EXPECT_EQ(n.insertPlane(-1), 1) << "a negative index appends";
    EXPECT_EQ(n.insertPlane(7), 2) << "an index past the slots appends";
    // Before this call the slots are [pa, null, null]. The new empty slot at 0 pushes pa to index
    // 1 and gives [null, pa, null, null].
    EXPECT_EQ(n.insertPlane(0), 0) << "an index inside moves the slots back";
    EXPECT_EQ(n.planeCount(), 4);
    EXPECT_EQ(n.plane(0), nullptr);
    EXPECT_EQ(n.plane(1), pa);
    n.setPlane(3, b.release());
    EXPECT_EQ(n.plane(3), pb);
    // With four slots, 3 is the last valid index, so 4 is the first one past the end.
    for (int32_t outside : {-1, 4, 100}) EXPECT_EQ(n.plane(outside), nullptr) << outside;
    // The unique_ptr keeps this plane throughout: setPlane must ignore an index outside the slots,
    // or the node and the test would both hold it. Index 4 equals planeCount() and checks the
    // exact bound.
    auto stray = plane16();
    n.setPlane(9, stray.get());
    n.setPlane(4, stray.get(), true);
    EXPECT_EQ(n.planeCount(), 4) << "outside the slots nothing is set";
    EXPECT_EQ(stray->parent, nullptr);
    EXPECT_EQ(stray->isPlaneOfOwner, 0);
}

TEST(MultiPlaneSlots, RemoveHandsThePlaneBackUndeleted) {
    FBitmapRGB n(8, 8, 0, 8, true);
    // Ownership is taken before the removal, because afterwards no slot leads to the plane any
    // more and it would leak.
    std::unique_ptr<FBitmap> last(n.plane(2));
    n.removePlane(2);
    EXPECT_EQ(n.planeCount(), 2);
    EXPECT_EQ(n.plane(2), nullptr) << "the removed index is outside the slots";
    EXPECT_EQ(last->parent, nullptr);
    EXPECT_EQ(last->isPlaneOfOwner, 0);
    EXPECT_EQ(last->opequeBorrowed, 0);
    // The virtual call touches the object itself, so under a memory checker it would also reveal a
    // plane that removePlane had deleted.
    EXPECT_EQ(last->kind(), JQ::kind8Bit) << "still alive";
    FBitmap* second = n.plane(1);
    std::unique_ptr<FBitmap> first(n.plane(0));
    n.removePlane(0);
    EXPECT_EQ(n.planeCount(), 1);
    EXPECT_EQ(n.plane(0), second) << "later slots move forward";
    n.removePlane(5);  // outside: nothing
    EXPECT_EQ(n.planeCount(), 1);
}

TEST(MultiPlaneSlots, SettingTheSamePlaneOnlyMarksTheChannels) {
    FBitmapRGB n(8, 8, 0, 8, true);
    FBitmap* p = n.plane(1);
    // Cleared by hand, so that the 1 found below can only come from setPlane.
    n.channelsStale = 0;
    multitest::Journal journal;
    // Declared after the node and the journal, so it is destroyed first and removes the listener
    // while both still exist.
    multitest::Listening listening(n, journal);
    // Setting the plane already there must not run the unlinking that a replaced plane goes
    // through, which would clear its parent.
    n.setPlane(1, p);
    EXPECT_EQ(n.channelsStale, 1);
    EXPECT_EQ(n.plane(1), p);
    EXPECT_EQ(p->parent, &n);
    EXPECT_TRUE(journal.heard.empty());
}

TEST(MultiPlaneSlots, ReplacingAPlaneUnlinksTheOldAndNotifies) {
    FBitmapRGB n(8, 8, 0, 8, true);
    multitest::Journal journal;
    multitest::Listening listening(n, journal);
    // setPlane unlinks the old plane without deleting it, so the test has to hold it.
    std::unique_ptr<FBitmap> old(n.plane(0));
    auto fresh = plane16();
    FBitmap* pf = fresh.get();
    n.setPlane(0, fresh.release(), true);
    EXPECT_EQ(old->parent, nullptr);
    EXPECT_EQ(old->isPlaneOfOwner, 0);
    EXPECT_EQ(pf->parent, &n);
    EXPECT_EQ(pf->isPlaneOfOwner, 1);
    EXPECT_EQ(pf->opequeBorrowed, 1);
    const int32_t index = n.appendPlane(true);
    EXPECT_EQ(index, 3);
    // The journal keeps the order of arrival: first the replacement, with the new plane as
    // argument, then the appended slot, with no argument.
    const std::vector<multitest::Heard> want = {
        {JQ::evPlaneReplaced, &n, pf, 0},
        {JQ::evPlanesChanged, &n, nullptr, 0},
    };
    EXPECT_EQ(journal.heard, want);
}

TEST(MultiPlaneSlots, ChannelListFollowsTheSlots) {
    FBitmapRGB n(8, 8, 0, 8, true);
    // Keeps the plane alive and owned while its slot is emptied; setPlane(1, nullptr) only lets go
    // of it.
    std::unique_ptr<FBitmap> taken(n.plane(1));
    n.setPlane(1, nullptr);
    n.updateChannelList();
    ASSERT_EQ(n.channelColors.size(), 3);
    EXPECT_EQ(n.channelColors.at(0).rgb, FColor16(0xFFFF, 0, 0, 0xFFFF));
    // An empty slot keeps its place in the list as full grey, which reads as white in RGB. Blue
    // therefore stays at index 2 instead of moving up to 1.
    const FColorValue& blank = n.channelColors.at(1);
    EXPECT_EQ(blank.model, FColorValue::modelGrey);
    EXPECT_EQ(blank.grey, 0xFFFF);
    EXPECT_EQ(blank.rgb, FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF));
    EXPECT_EQ(n.channelColors.at(2).rgb, FColor16(0, 0, 0xFFFF, 0xFFFF));
}

}  // namespace mlt_slots_test
