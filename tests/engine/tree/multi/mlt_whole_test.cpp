// Whole-node operations of multi-plane nodes and the copies every node makes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/bitmap/node/fb_stat.h"
#include "engine/bitmap/node/layer_spares.h"
#include "engine/tree/multi/fbitmap_cmyk.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/multi/multi_test_support.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/scans/tree_services.h"

namespace mlt_whole_test {

using JQ::FBitmap;
using JQ::FBitmapCMYK;
using JQ::FBitmapMLT;
using JQ::FBitmapRGB;
using JQ::FColorValue;

// Sample (x, y) of plane i: a multiple of 256 so that 8-bit planes keep it too.
uint16_t painted(int32_t i, int x, int y) {
    // On a 20 x 10 node of up to four planes the factor reaches at most 4 + 19 + 90 = 113, so the
    // product fits 16 bits and its high byte alone identifies the sample. Plane 0 at (3, 1) gives
    // 14 * 256 = 3584.
    return static_cast<uint16_t>((i + 1 + x + 10 * y) * 256);
}

void paint(FBitmap& node) {
    // Every slot must hold a plane, since plane(i) is dereferenced without a check.
    for (int32_t i = 0; i < node.planeCount(); ++i) {
        FBitmap& p = *node.plane(i);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.setPixel({x, y}, painted(i, x, y), false);
    }
}

// Compares over the size of a's planes and does not compare the sizes themselves, so the callers
// pass nodes of equal size with no empty slots.
bool samePixels(FBitmap& a, FBitmap& b) {
    // Returning here also keeps b.plane(i) from being asked for a slot b does not have.
    if (a.planeCount() != b.planeCount()) return false;
    for (int32_t i = 0; i < a.planeCount(); ++i) {
        FBitmap& p = *a.plane(i);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.getPixel({x, y}) != b.plane(i)->getPixel({x, y})) return false;
    }
    return true;
}

std::unique_ptr<FBitmapRGB> rgb(int bits = 16) {
    return std::make_unique<FBitmapRGB>(20, 10, 0, bits, true);
}

TEST(MultiPlaneWhole, Compatibility) {
    struct Case {
        const char* why;
        std::unique_ptr<FBitmap> a, b;
        bool want;
    };
    // Rows are pushed one by one because some nodes need changes first, and they are moved in
    // because unique_ptr cannot be copied.
    std::vector<Case> cases;
    cases.push_back({"same kinds of planes", rgb(), rgb(), true});
    cases.push_back({"other plane depth", rgb(16), rgb(8), false});
    cases.push_back({"three and four slots", rgb(),
                     std::unique_ptr<FBitmap>(FBitmapCMYK::withPlanes(20, 10, 0, 16)), false});
    {
        auto a = rgb(), b = rgb();
        a->newOpeque(0xFFFF, 8);
        cases.push_back({"only one has an opacity plane", std::move(a), std::move(b), false});
    }
    {
        auto a = rgb(), b = rgb();
        a->newOpeque(0xFFFF, 8);
        // The fill differs from a's 0xFFFF on purpose: having an opacity plane on both sides
        // counts, its content does not.
        b->newOpeque(0, 8);
        cases.push_back({"both have opacity planes", std::move(a), std::move(b), true});
    }
    {
        auto a = rgb(), b = rgb();
        // setPlane(1, nullptr) does not delete the plane it lets go of, so the test holds it and
        // frees it itself.
        std::unique_ptr<FBitmap> taken(a->plane(1));
        a->setPlane(1, nullptr);
        cases.push_back({"an empty slot against a plane", std::move(a), std::move(b), false});
        taken.reset();
    }
    {
        auto a = rgb(), b = rgb();
        std::unique_ptr<FBitmap> ta(a->plane(1)), tb(b->plane(1));
        a->setPlane(1, nullptr);
        b->setPlane(1, nullptr);
        cases.push_back({"empty slots on both sides", std::move(a), std::move(b), true});
    }
    for (const Case& c : cases) EXPECT_EQ(c.a->isCompatible(*c.b), c.want) << c.why;
}

TEST(MultiPlaneWhole, SwapContentNeedsEqualSlotCounts) {
    auto a = rgb();
    std::unique_ptr<FBitmapCMYK> four(FBitmapCMYK::withPlanes(30, 5, 0, 16));
    paint(*a);
    // Three slots against four: nothing may change, so a keeps both its width of 20 and its
    // painted pixel.
    a->swapContent(*four, true);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->plane(0)->getPixel({3, 1}), painted(0, 3, 1));

    auto b = std::make_unique<FBitmapRGB>(30, 5, 0, 16, true);
    // Filling with a colour gives each plane its own component, so plane 2 holds 9, the value
    // looked for in a after the swap.
    b->fill(JQ::PixVec(JQ::FColor16(7, 8, 9, 0xFFFF)), 0);
    a->offset = {4, 5};
    b->offset = {-1, 2};
    a->editMask = FBitmap::createPlane(20, 10, 0, 1, nullptr);
    a->newOpeque(0x1111, 16);
    b->newOpeque(0x2222, 16);
    // Sizes, offsets, plane pixels and opacity content all change sides. The opacity planes get
    // different fills beforehand, so that an exchange can be told from a copy.
    a->swapContent(*b, true);
    EXPECT_EQ(a->opequePlane->getPixel({0, 0}), 0x2222) << "opacity planes swap content";
    EXPECT_EQ(b->opequePlane->getPixel({0, 0}), 0x1111);
    EXPECT_EQ(a->width, 30);
    EXPECT_EQ(a->height, 5);
    EXPECT_EQ(b->width, 20);
    EXPECT_EQ(a->offset.x, -1);
    EXPECT_EQ(b->offset.y, 5);
    EXPECT_EQ(a->plane(2)->getPixel({0, 0}), 9);
    // The painted pixel has moved to b: (3 + 3 + 10) * 256 = 4096.
    EXPECT_EQ(b->plane(2)->getPixel({3, 1}), painted(2, 3, 1));
    // The mask was made for the 20 x 10 size, while a is now 30 x 5.
    EXPECT_EQ(a->editMask, nullptr) << "the edit mask is dropped";
}

TEST(MultiPlaneWhole, CopyPixelsFromNeedsEqualSlotCounts) {
    auto a = rgb(), b = rgb();
    paint(*b);
    std::unique_ptr<FBitmapCMYK> four(FBitmapCMYK::withPlanes(20, 10, 0, 16));
    a->copyPixelsFrom(*four);
    EXPECT_EQ(a->plane(0)->getPixel({5, 5}), 0);
    a->copyPixelsFrom(*b);
    // With equal slot counts each plane takes the pixels of the plane in the same slot.
    EXPECT_TRUE(samePixels(*a, *b));
}

TEST(MultiPlaneWhole, EmptyCopiesKeepTheSlotsAndColours) {
    struct Case {
        const char* why;
        std::unique_ptr<FBitmapMLT> node;
        int32_t kind, slots, flag;
    };
    Case cases[] = {
        {"RGB", std::make_unique<FBitmapRGB>(20, 10, 0, 8, true), JQ::kindRGB, 3, 0},
        {"CMYK", std::unique_ptr<FBitmapMLT>(FBitmapCMYK::withPlanes(20, 10, 0, 8)), JQ::kindCMYK,
         4, 1},
        {"generic", std::make_unique<FBitmapMLT>(20, 10, 0), JQ::kindMLT, 2, 1},
    };
    // The generic node gets an 8-bit plane in slot 0 and nothing in slot 1.
    FBitmapMLT& generic = *cases[2].node;
    // The index returned by appendPlane is the slot just made, here 0. The raw plane goes straight
    // to the node, which then holds it.
    generic.setPlane(generic.appendPlane(true), FBitmap::createPlane(20, 10, 0, 8, nullptr), true);
    generic.appendPlane(true);
    for (Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The opacity goes on the first plane, not on the node, and is not 0, so a copy that
        // carried its pixels over would fail the check for an empty opacity plane below.
        c.node->plane(0)->newOpeque(0x8000, 16);
        c.node->plane(0)->colorValue.name = JQ::String("first");
        paint(*c.node->plane(0)->opequePlane);
        // Size and tag differ from the source's 20 x 10 and 0, so the checks show that the
        // arguments are used and not the source's own values.
        std::unique_ptr<FBitmap> copy(c.node->createEmpty(40, 30, 9));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind(), c.kind);
        EXPECT_EQ(copy->width, 40);
        EXPECT_EQ(copy->tag, 9);
        ASSERT_EQ(copy->planeCount(), c.slots);
        EXPECT_EQ(copy->channelColors.flag, c.flag);
        for (int32_t i = 0; i < c.slots; ++i) {
            FBitmap* from = c.node->plane(i);
            FBitmap* p = copy->plane(i);
            // An empty slot must stay an empty slot in the copy, so that later planes keep their
            // index.
            if (!from) {
                EXPECT_EQ(p, nullptr);
                continue;
            }
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->kind(), JQ::kind8Bit);
            EXPECT_EQ(p->parent, copy.get());
            EXPECT_TRUE(p->colorValue.sameColor(from->colorValue));
            EXPECT_EQ(p->getPixel({0, 0}), 0) << "empty";
        }
        FBitmap* first = copy->plane(0);
        ASSERT_NE(first->opequePlane, nullptr);
        EXPECT_EQ(first->opequePlane->getPixel({1, 1}), 0) << "an empty opacity plane";
        // The generic kind copies planes at their own size, the colour kinds at the new one.
        EXPECT_EQ(first->width, c.kind == JQ::kindMLT ? 20 : 40);
    }
}

TEST(MultiPlaneWhole, DuplicateCopiesPixelsColourOffsetAndOpacity) {
    auto a = rgb();
    paint(*a);
    a->newOpeque(0, 8);
    // One pixel stands out from the fill of 0, so the copy has to carry the opacity pixels and not
    // merely make a new plane.
    a->opequePlane->setPixel({2, 2}, 0xFFFF, false);
    a->offset = {3, -4};
    a->colorValue = FColorValue(JQ::FColor16(1, 2, 3, 0xFFFF));
    for (bool withOpeque : {false, true}) {
        std::unique_ptr<FBitmap> copy(JQ::duplicate(*a, withOpeque));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind(), JQ::kindRGB);
        EXPECT_TRUE(samePixels(*copy, *a));
        EXPECT_EQ(copy->offset.x, 3);
        EXPECT_EQ(copy->offset.y, -4);
        EXPECT_TRUE(copy->colorValue.sameColor(a->colorValue));
        // Checks both passes at once: the copy has an opacity plane exactly when one was asked
        // for. As an ASSERT it also guards the dereference below.
        ASSERT_EQ(copy->opequePlane != nullptr, withOpeque);
        if (withOpeque) {
            EXPECT_EQ(copy->opequePlane->getPixel({2, 2}), 0xFFFF);
        }
    }
}

TEST(MultiPlaneWhole, DuplicateAsCarriesTheLayerAttributes) {
    auto a = rgb(8);
    paint(*a);
    a->composeMode = 1028;
    a->opacity = 0x4000;
    a->name = JQ::String("Layer 3");
    a->offset = {7, 8};
    a->visible = 0;
    a->editable = 0;
    a->colorValue = FColorValue(JQ::FColor16(9, 9, 9, 0xFFFF));
    a->newOpeque(0x1234, 16);
    a->newMask(0xFFFF, 8);
    JQ::LayerSpares spares;  // as another program's file carries them
    spares.composeWord = 0x0BADF00D;
    spares.word1 = 77;
    spares.byte2 = 9;
    JQ::keepLayerSpares(*a, spares);
    // The child gets spare words of its own, to show that they are carried over on each level and
    // not just for the top node.
    auto child = std::make_unique<FBitmapRGB>(5, 5, 0, 8, true);
    JQ::LayerSpares childSpares;
    childSpares.composeWord = -3;
    JQ::keepLayerSpares(*child, childSpares);
    a->appendChild(child.release(), false);

    // Asks for 16-bit planes from an 8-bit source, together with the opacity plane, the mask and
    // the children.
    std::unique_ptr<FBitmap> copy(JQ::duplicateAs(*a, nullptr, 2, 16, true, true, true, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind(), JQ::kindRGB);
    EXPECT_EQ(copy->plane(0)->kind(), JQ::kind16Bit) << "converted to the depth asked";
    // Widening repeats the byte in both halves, which is a factor of 257, so that 0xFF becomes
    // 0xFFFF. Here 6400 / 256 = 25 and 25 * 257 = 6425.
    EXPECT_EQ(copy->plane(1)->getPixel({3, 2}), painted(1, 3, 2) / 256 * 257);
    EXPECT_EQ(copy->composeMode, 1028);
    EXPECT_EQ(copy->opacity, 0x4000);
    EXPECT_EQ(copy->name, JQ::String("Layer 3"));
    EXPECT_EQ(copy->offset.x, 7);
    EXPECT_EQ(copy->visible, 0);
    EXPECT_EQ(copy->editable, 0);
    EXPECT_TRUE(copy->colorValue.sameColor(a->colorValue));
    ASSERT_NE(copy->opequePlane, nullptr);
    EXPECT_EQ(copy->opequePlane->getPixel({0, 0}), 0x1234);
    ASSERT_NE(copy->mask, nullptr);
    // The mask was made with 8 bits, so it is converted to the requested depth along with the
    // planes.
    EXPECT_EQ(copy->mask->kind(), JQ::kind16Bit);
    ASSERT_EQ(copy->childCount(), 1);
    EXPECT_EQ(copy->child(0)->width, 5);
    // The compose word travels with the compose mode; the other spare words are a new layer's.
    JQ::LayerSpares carried;
    carried.composeWord = 0x0BADF00D;
    // Compares the whole struct: word1 = 77 and byte2 = 9 must not turn up in the copy, which has
    // the default values there.
    EXPECT_EQ(JQ::layerSpares(*copy), carried);
    EXPECT_EQ(JQ::layerSpares(*copy->child(0)).composeWord, -3);

    // Zeros in place of kind and depth keep those of the source, so the planes stay 8-bit. With
    // the flags off, the opacity plane, mask and child that a does have are left out.
    std::unique_ptr<FBitmap> bare(JQ::duplicateAs(*a, nullptr, 0, 0, false, false, false, false));
    EXPECT_EQ(bare->opequePlane, nullptr);
    EXPECT_EQ(bare->mask, nullptr);
    EXPECT_EQ(bare->childCount(), 0);
    EXPECT_EQ(bare->plane(0)->kind(), JQ::kind8Bit);
}

// A layer whose conversion fails.
class FailingLayer : public JQ::FBitmap16Bit {
  public:
    FailingLayer() : JQ::FBitmap16Bit(4, 4, 0) {}
    // Needs no return statement because throwError does not come back; the exception leaves
    // through whichever call asked for the conversion.
    FBitmap* convert(FBitmap*, int32_t, int32_t, bool, bool, bool, bool) override {
        JQ::throwError(JQ::errMemory);
    }
};

TEST(MultiPlaneWhole, AFailedPartDropsTheWholeCopy) {
    auto a = rgb();
    a->appendChild(std::make_unique<FailingLayer>().release(), false);
    // Of the four flags just the third is set, which is enough to bring in the children and so
    // reach the layer that throws. The exception must come out of duplicateAs, with whatever was
    // already built freed on the way.
    EXPECT_THROW(JQ::duplicateAs(*a, nullptr, 2, 8, false, false, true, false), JQ::Err);
    // Under the sanitizers a copy left behind shows as a leak.
}

// A node kind with no conversion of its own.
class PlainNode : public FBitmap {
  public:
    PlainNode(int32_t w, int32_t h, uint8_t t) : FBitmap(w, h, t) {}
    // Borrows an existing kind, so the check on the copy compares kind values and not classes.
    int32_t kind() const override { return JQ::kindGroup; }
    // Hands out a raw pointer that the caller must own, as the unique_ptr around convert() does
    // below.
    FBitmap* createEmpty(int32_t w, int32_t h, uint8_t t) override {
        return std::make_unique<PlainNode>(w, h, t).release();
    }
};

TEST(MultiPlaneWhole, KindsWithoutAConversionFallBackOnAnEmptyCopy) {
    JQ::installTreeServices();
    PlainNode n(12, 13, 4);
    // PlainNode does not override convert(), so the base class's version runs. Though 16 bits and
    // all four flags are asked for, the result matches createEmpty(12, 13, 4): same kind, size and
    // tag.
    std::unique_ptr<FBitmap> copy(n.convert(nullptr, 3, 16, true, true, true, true));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind(), JQ::kindGroup);
    EXPECT_EQ(copy->width, 12);
    EXPECT_EQ(copy->height, 13);
    EXPECT_EQ(copy->tag, 4);
}

}  // namespace mlt_whole_test
