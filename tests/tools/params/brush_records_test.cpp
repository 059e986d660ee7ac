// Brush records and their blocks: stored layouts against a tiny writer, round trips of every
// kind (with images), refusals, bounded reading of every truncation, and the tip builds that
// reshape only what changed.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/planes/fbitmap16.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/brush/brush_kinds.h"

namespace {

using namespace JQ;
using paramstest::RecordBytes;

// Gives the kind word followed by the kind's own values. The tests compare records through these
// bytes, so a value that a kind does not store cannot make two records differ.
std::vector<uint8_t> brushTagged(DataBrushParaBase& record) {
    BuffArc arc(0, 4096);
    EXPECT_TRUE(DataBrushParaBase::writeTagged(record, arc));
    return {arc.bytes().begin(), arc.bytes().end()};
}

// The block form is longer than the record form: the tag, the kind again, the block size, the
// values and a closing zero word.
std::vector<uint8_t> brushBlockTagged(BrushParaBase& block) {
    BuffArc arc(0, 4096);
    EXPECT_TRUE(BrushParaBase::writeTagged(block, arc));
    return {arc.bytes().begin(), arc.bytes().end()};
}

// Null means the bytes were refused, either for an unknown kind or for a malformed or cut-off
// record.
std::unique_ptr<DataBrushParaBase> brushRead(const std::vector<uint8_t>& bytes) {
    MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    return DataBrushParaBase::readTagged(arc);
}

// Each sample depends on x, y and the plane, so swapped planes or shifted pixels show. In a 7 x 5
// picture the last pixel (6, 4) is given 180 + 20 + i, which is 200, 201 and 202. Values rise
// towards the bottom right, which the tip test relies on for its dark and bright corners.
std::unique_ptr<FBitmap> brushPicture(int32_t w, int32_t h) {
    auto image = std::make_unique<FBitmapRGB>(w, h, 0, 8, true);
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image->plane(i)->setPixel({x, y}, static_cast<uint16_t>(x * 30 + y * 5 + i), false);
    return image;
}

// Every kind with each value off its default, so a swapped pair shows.
std::unique_ptr<DataBrushParaBase> brushWithValues(int32_t kind) {
    // Every setter is called whatever the kind. A kind ignores what it does not store: a hard
    // record still writes only its diameter, 37.
    auto r = DataBrushParaBase::create(kind);
    r->setDiameter(37);
    r->setFlatness(60);
    r->setAngle(-30);
    r->setStep(12);
    r->setDensity(80);
    r->setRotate(1);
    r->setAmplitudeHeight(5);
    r->setAmplitudeWidth(9);
    r->setUseReferenceLayer(1);
    r->setEvaluationTarget(3);
    if (kind == brushKindBitmap || kind == brushKindImage) r->setImage(brushPicture(7, 5));
    return r;
}

// The block size is the number a block reports about itself, not the length of its stored form.
// The flood values take 1 + 4 = 5 bytes, yet its block size is 20.
struct PlainKindCase {
    int32_t kind;
    std::vector<uint8_t> values;  // the record after its kind
    int32_t blockSize;
};

// Soft and air share one layout, in the order diameter, flatness, angle, step, density, and differ
// only in their kind word. The two image kinds are left out because their records hold a picture
// of varying length.
std::vector<PlainKindCase> plainKindCases() {
    const auto shape = RecordBytes{}.i32(37).i32(60).i32(-30).i32(12).i32(80).bytes;
    return {
        {brushKindSoft, shape, 32},
        {brushKindAir, shape, 32},
        {brushKindHard, RecordBytes{}.i32(37).bytes, 16},
        {brushKindLine, RecordBytes{}.i32(37).bytes, 16},
        {brushKindFlood, RecordBytes{}.u8(1).i32(3).bytes, 20},
    };
}

TEST(BrushRecords, PlainKindsRecordAndBlockLayouts) {
    for (const PlainKindCase& c : plainKindCases()) {
        auto record = brushWithValues(c.kind);
        const auto want = RecordBytes{}.i32(c.kind).append(c.values).bytes;
        EXPECT_EQ(brushTagged(*record), want) << "kind " << c.kind;

        auto block = BrushParaBase::create(c.kind);
        ASSERT_TRUE(block);
        // With a null block the call only reports the size. With a block it also fills in the
        // record's values, which the stored form below then shows.
        EXPECT_EQ(record->getBlock(nullptr), c.blockSize);
        EXPECT_EQ(record->getBlock(block.get()), c.blockSize);
        // The order is tag, kind, block size, values and a zero word. For the hard kind that is 4,
        // 4, 16, 37, 0.
        const auto wantBlock =
            RecordBytes{}.i32(c.kind).i32(c.kind).i32(c.blockSize).append(c.values).i32(0).bytes;
        EXPECT_EQ(brushBlockTagged(*block), wantBlock) << "kind " << c.kind;
    }
    // The flood element: kind, the byte flag, the evaluation target.
    EXPECT_EQ(brushTagged(*brushWithValues(brushKindFlood)).size(), 9u);
}

TEST(BrushRecords, DefaultsAsCreated) {
    // After the kind word 1 come diameter 16, flatness 100, angle 0, step 25 and density 50. New
    // records start from these, so a changed default alters what a fresh brush stores.
    const auto soft = DataBrushParaBase::create(brushKindSoft);
    EXPECT_EQ(brushTagged(*soft),
              RecordBytes{}.i32(1).i32(16).i32(100).i32(0).i32(25).i32(50).bytes);
    EXPECT_EQ(brushTagged(*DataBrushParaBase::create(brushKindHard)),
              RecordBytes{}.i32(4).i32(16).bytes);
    EXPECT_EQ(brushTagged(*DataBrushParaBase::create(brushKindLine)),
              RecordBytes{}.i32(5).i32(0).bytes);
    EXPECT_EQ(brushTagged(*DataBrushParaBase::create(brushKindFlood)),
              RecordBytes{}.i32(7).u8(0).i32(0).bytes);
    // A bitmap brush starts with a 16 x 16 image of its own, while the image kind starts with
    // none, so code handling both must allow for a null image.
    const auto bitmap = DataBrushParaBase::create(brushKindBitmap);
    ASSERT_TRUE(bitmap->image());
    EXPECT_EQ(bitmap->image()->width, 16);
    EXPECT_EQ(bitmap->image()->height, 16);
    EXPECT_EQ(bitmap->step(), 25);
    EXPECT_FALSE(DataBrushParaBase::create(brushKindImage)->image());
    // Valid kinds run from 1 to 7. The values just outside give null instead of a fallback record,
    // and the same holds for blocks.
    EXPECT_FALSE(DataBrushParaBase::create(0));
    EXPECT_FALSE(DataBrushParaBase::create(8));
    EXPECT_FALSE(BrushParaBase::create(0));
    EXPECT_FALSE(BrushParaBase::create(8));
}

TEST(BrushRecords, EveryKindRoundTripsAsRecordAndBlock) {
    // The loop depends on the kind constants being consecutive, soft as 1 up to flood as 7.
    for (int32_t kind = brushKindSoft; kind <= brushKindFlood; ++kind) {
        auto record = brushWithValues(kind);
        const auto bytes = brushTagged(*record);
        auto back = brushRead(bytes);
        ASSERT_TRUE(back) << "kind " << kind;
        EXPECT_EQ(back->kind, kind);
        EXPECT_EQ(brushTagged(*back), bytes) << "kind " << kind;

        auto block = BrushParaBase::create(kind);
        record->getBlock(block.get());
        const auto blockBytes = brushBlockTagged(*block);
        MemArc arc(blockBytes.data(), static_cast<int32_t>(blockBytes.size()));
        auto blockBack = BrushParaBase::readTagged(arc);
        ASSERT_TRUE(blockBack) << "kind " << kind;
        // The reader must end exactly behind the closing zero word, because whatever follows in an
        // archive starts there.
        EXPECT_EQ(arc.position, static_cast<int32_t>(blockBytes.size()));
        EXPECT_EQ(brushBlockTagged(*blockBack), blockBytes) << "kind " << kind;

        // The block's values make a fresh record write the same record.
        auto fresh = DataBrushParaBase::create(kind);
        // Completes the path from record to block, to bytes, to block and back to a record. A
        // value dropped at any stage leaves the fresh record at its default and changes the bytes.
        ASSERT_TRUE(fresh->setBlock(blockBack.get())) << "kind " << kind;
        EXPECT_EQ(brushTagged(*fresh), bytes) << "kind " << kind;
    }
}

TEST(BrushRecords, ImageKindsKeepTheirPixelsAndTail) {
    for (int32_t kind : {brushKindBitmap, brushKindImage}) {
        auto record = brushWithValues(kind);
        const auto bytes = brushTagged(*record);
        // Behind its picture the bitmap kind stores step, rotate, amplitude height and amplitude
        // width, in that order. The image kind stores only the step.
        const auto tail = kind == brushKindBitmap ? RecordBytes{}.i32(12).i32(1).i32(5).i32(9).bytes
                                                  : RecordBytes{}.i32(12).bytes;
        // Guards the iterator arithmetic below, and shows that something lies between the kind
        // word and the tail.
        ASSERT_GT(bytes.size(), tail.size() + 4);
        // The tail is compared from the end because the length of the picture in front of it is
        // not fixed here.
        EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<long>(tail.size()), bytes.end()),
                  tail);
        auto back = brushRead(bytes);
        ASSERT_TRUE(back && back->image());
        EXPECT_EQ(back->image()->width, 7);
        EXPECT_EQ(back->image()->height, 5);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(back->image()->plane(i)->getPixel({6, 4}),
                      record->image()->plane(i)->getPixel({6, 4}));
    }
}

TEST(BrushRecords, RecordOrBlockWithoutImageWritesTheDefaultImage) {
    for (int32_t kind : {brushKindBitmap, brushKindImage}) {
        auto record = DataBrushParaBase::create(kind);
        // Needed for the bitmap kind, which is created with an image. The image kind has none to
        // begin with.
        record->setImage(nullptr);
        ASSERT_FALSE(record->image());
        // A missing image is not stored as missing: the reader gets a 16 x 16 picture back, so
        // null does not survive a round trip.
        auto back = brushRead(brushTagged(*record));
        ASSERT_TRUE(back) << "kind " << kind;
        ASSERT_TRUE(back->image());
        EXPECT_EQ(back->image()->width, 16);
        EXPECT_EQ(back->image()->plane(0)->getPixel({3, 3}), 0);

        auto block = BrushParaBase::create(kind);
        // The block is filled from a record without an image, and its stored form must still be
        // complete enough to read.
        record->getBlock(block.get());
        const auto blockBytes = brushBlockTagged(*block);
        MemArc arc(blockBytes.data(), static_cast<int32_t>(blockBytes.size()));
        EXPECT_TRUE(BrushParaBase::readTagged(arc)) << "kind " << kind;
    }
}

TEST(BrushRecords, ImagesAreCopiedNotShared) {
    auto record = brushWithValues(brushKindBitmap);
    auto block = BrushParaBase::create(brushKindBitmap);
    record->getBlock(block.get());
    // The picture sits in the bitmap block's own values, which the base type does not offer, hence
    // the cast.
    auto* own = dynamic_cast<BrushParaBitmap*>(block.get());
    ASSERT_TRUE(own && own->values.image);
    EXPECT_NE(own->values.image.get(), record->image());
    auto other = DataBrushParaBase::create(brushKindBitmap);
    ASSERT_TRUE(other->setBlock(block.get()));
    EXPECT_NE(other->image(), own->values.image.get());
    // The block goes away before the other brush's image is used. Had setBlock kept the block's
    // image instead of a copy, the next line would read a destroyed object.
    block.reset();
    EXPECT_EQ(other->image()->width, 7);

    // Kind 6 hands the replaced image back and marks the change.
    DataBrushParaImage hose;
    // Cleared by hand so that the 1 expected below can only come from setImage.
    hose.imageChanged = 0;
    // Nothing was set before, so nothing is handed back. The second call returns the first
    // picture, two pixels wide, and its ownership passes to the caller.
    EXPECT_FALSE(hose.setImage(brushPicture(2, 2)));
    EXPECT_EQ(hose.imageChanged, 1);
    auto previous = hose.setImage(brushPicture(3, 3));
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->width, 2);
}

TEST(BrushRecords, ForeignBlocksAreRefused) {
    auto softBlock16 = BrushParaBase::create(brushKindSoft);
    // The kind is right and only the size is wrong, so this case fails on the size check alone.
    softBlock16->size = 16;
    auto hardBlock = BrushParaBase::create(brushKindHard);
    DataBrushParaBase::create(brushKindHard)->getBlock(hardBlock.get());
    // An air block has the same size, 32, and the same value layout as a soft one, so nothing but
    // the kind tells them apart.
    auto airBlock = BrushParaBase::create(brushKindAir);
    DataBrushParaBase::create(brushKindAir)->getBlock(airBlock.get());
    struct Case {
        const BrushParaBase* block;
        const char* why;
    };
    const Case cases[] = {{nullptr, "null"},
                          {softBlock16.get(), "a soft block of size 16"},
                          {hardBlock.get(), "a hard block"},
                          {airBlock.get(), "an air block"}};
    for (const Case& c : cases) {
        auto soft = brushWithValues(brushKindSoft);
        // A refusal has to leave the record as it was, so its bytes are taken before the attempt
        // and compared afterwards.
        const auto before = brushTagged(*soft);
        EXPECT_FALSE(soft->setBlock(c.block)) << c.why;
        EXPECT_EQ(brushTagged(*soft), before) << c.why;
    }
}

TEST(BrushRecords, UnknownKindReadsNothingMore) {
    const auto bytes = RecordBytes{}.i32(9).i32(16).i32(100).bytes;
    MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(DataBrushParaBase::readTagged(arc));
    // Only the four bytes of the kind are consumed. The length of an unknown record cannot be
    // known, so the reader cannot skip it and stops there.
    EXPECT_EQ(arc.position, 4);
    MemArc blockArc(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(BrushParaBase::readTagged(blockArc));
    EXPECT_EQ(blockArc.position, 4);
}

TEST(BrushRecords, DiameterOutsideTheStoredRangeIsMalformed) {
    struct Case {
        int32_t kind;
        int32_t diameter;
        bool reads;
    };
    // The accepted range is 0 to 1000 with both ends included, and it applies to the record and
    // the block form alike: 1000 reads, while 1001 and -1 do not.
    const Case cases[] = {{brushKindSoft, 0, true},     {brushKindSoft, 1000, true},
                          {brushKindSoft, 1001, false}, {brushKindAir, -1, false},
                          {brushKindHard, 1000, true},  {brushKindHard, 70000, false},
                          {brushKindLine, -5, false},   {brushKindLine, 0, true}};
    for (const Case& c : cases) {
        const int32_t size = brushBlockSize(c.kind);
        RecordBytes record;
        RecordBytes block;
        record.i32(c.kind).i32(c.diameter);
        block.i32(c.kind).i32(c.kind).i32(size).i32(c.diameter);
        // Size 32 marks the soft and air kinds, which need four more values after the diameter.
        // Those are valid defaults, so only the diameter can cause a refusal.
        if (size == 32) {
            record.i32(100).i32(0).i32(25).i32(50);
            block.i32(100).i32(0).i32(25).i32(50);
        }
        block.i32(0);
        EXPECT_EQ(static_cast<bool>(brushRead(record.bytes)), c.reads)
            << "kind " << c.kind << " diameter " << c.diameter;
        MemArc arc(block.bytes.data(), static_cast<int32_t>(block.bytes.size()));
        EXPECT_EQ(static_cast<bool>(BrushParaBase::readTagged(arc)), c.reads)
            << "block kind " << c.kind << " diameter " << c.diameter;
    }
}

TEST(BrushRecords, BlockRecordOfAnotherKindOrSizeIsMalformed) {
    // The block record repeats its kind and size after the tag; they must agree with the tag.
    const auto wrongKind = RecordBytes{}.i32(4).i32(5).i32(16).i32(8).i32(0).bytes;
    // Here the kinds agree, but a hard block has size 16, not 20. In the record before it, size 16
    // fits both kinds 4 and 5, so only the repeated kind is wrong.
    const auto wrongSize = RecordBytes{}.i32(4).i32(4).i32(20).i32(8).i32(0).bytes;
    for (const auto& bytes : {wrongKind, wrongSize}) {
        MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
        EXPECT_FALSE(BrushParaBase::readTagged(arc));
    }
}

TEST(BrushRecords, EveryTruncationFailsAndKeepsTheValues) {
    for (int32_t kind = brushKindSoft; kind <= brushKindFlood; ++kind) {
        auto source = brushWithValues(kind);
        const auto bytes = brushTagged(*source);
        auto block = BrushParaBase::create(kind);
        source->getBlock(block.get());
        const auto blockBytes = brushBlockTagged(*block);

        auto kept = DataBrushParaBase::create(kind);
        // Step 3, diameter 2 and evaluation target 1 all differ from the source's 12, 37 and 3, so
        // a partly applied load would change the bytes.
        kept->setStep(3);
        kept->setDiameter(2);
        kept->setEvaluationTarget(1);
        const auto before = brushTagged(*kept);
        // load expects the archive to stand behind the kind word, so the first four bytes are left
        // off and n = 4 is an empty body. The same record goes through every prefix, so a value
        // that slipped in would stay visible.
        for (size_t n = 4; n < bytes.size(); ++n) {
            MemArc arc(bytes.data() + 4, static_cast<int32_t>(n - 4));
            ASSERT_FALSE(kept->load(arc)) << "kind " << kind << " prefix " << n;
            // For the kinds with a picture only the failure itself is required. The record's
            // values after a failed load are not checked.
            if (kind != brushKindBitmap && kind != brushKindImage) {
                ASSERT_EQ(brushTagged(*kept), before) << "kind " << kind << " prefix " << n;
            }
        }
        // readTagged reads the tag itself, so the prefixes start at 0. A block that lacks just
        // part of its closing zero word must fail too.
        for (size_t n = 0; n < blockBytes.size(); ++n) {
            MemArc arc(blockBytes.data(), static_cast<int32_t>(n));
            ASSERT_FALSE(BrushParaBase::readTagged(arc))
                << "block kind " << kind << " prefix " << n;
        }
    }
}

TEST(BrushTips, SoftTipReshapesOnlyOnTheNextBuildAndOnlyWhenChanged) {
    for (int32_t kind : {brushKindSoft, brushKindAir}) {
        auto brush = DataBrushParaBase::create(kind);
        brush->buildTip();
        // The brush owns the form and the test keeps a plain pointer to it. That works because
        // later builds reshape the same object, as the comparison further down checks.
        Pinsel::FormPen* form = brush->form();
        ASSERT_TRUE(form);
        EXPECT_FLOAT_EQ(form->tipRadius, 8.0f);
        EXPECT_EQ(form->block.interval, 25);
        brush->setDiameter(40);
        brush->setStep(60);
        // Setters change the record's values but not the tip: diameter is already 40, while the
        // radius is still 8, half of the old 16. Painting with new values therefore needs buildTip
        // first.
        EXPECT_FLOAT_EQ(form->tipRadius, 8.0f);
        brush->buildTip();
        EXPECT_EQ(brush->form(), form);
        EXPECT_FLOAT_EQ(form->tipRadius, 20.0f);
        EXPECT_EQ(form->block.interval, 60);
        // The plane's address stands for the shape: an unchanged brush must keep the very same
        // plane through the next build.
        const FBitmap16Bit* plane = form->tipPlane.get();
        brush->buildTip();
        EXPECT_EQ(form->tipPlane.get(), plane) << "a build without change reshapes";
        // A block's values reach the tip on the next build, not before.
        auto block = BrushParaBase::create(kind);
        auto other = DataBrushParaBase::create(kind);
        other->setDiameter(10);
        other->getBlock(block.get());
        ASSERT_TRUE(brush->setBlock(block.get()));
        EXPECT_FLOAT_EQ(form->tipRadius, 20.0f);
        brush->buildTip();
        EXPECT_FLOAT_EQ(form->tipRadius, 5.0f);
    }
}

TEST(BrushTips, HardAndBitmapTips) {
    auto hard = DataBrushParaBase::create(brushKindHard);
    // The hard kind has a form as soon as it is created, with no buildTip call before it. Its
    // radius is half the default diameter of 16.
    ASSERT_TRUE(hard->form());
    EXPECT_FLOAT_EQ(hard->form()->tipRadius, 8.0f);
    hard->setDiameter(30);
    hard->buildTip();
    EXPECT_FLOAT_EQ(hard->form()->tipRadius, 15.0f);
    // The cone: full at the centre, nothing in the corner.
    EXPECT_EQ(hard->form()->tipPlane->getPixel({15, 15}),
              65535 - static_cast<int32_t>(std::sqrt(0.5) * 65535 / 15));
    // Pixel (0, 0) is about 20.5 pixels from the centre, beyond the radius of 15, so it gets no
    // coverage. The value expected above follows the same slope: coverage falls by 65535 / 15 =
    // 4369 per pixel, and the middle of pixel (15, 15) is sqrt(0.5) from the centre, which gives
    // 65535 - 3089 = 62446.
    EXPECT_EQ(hard->form()->tipPlane->getPixel({0, 0}), 0);

    auto bitmap = DataBrushParaBase::create(brushKindBitmap);
    bitmap->setImage(brushPicture(10, 6));
    bitmap->setRotate(1);
    bitmap->buildTip();
    ASSERT_TRUE(bitmap->form());
    // A bitmap tip takes its size from the picture and not from a diameter: 10 x 6 gives radius 5,
    // half of the 10.
    EXPECT_FLOAT_EQ(bitmap->form()->tipRadius, 5.0f);
    EXPECT_EQ(bitmap->form()->tipPlane->width, 10);
    EXPECT_EQ(bitmap->form()->tipPlane->height, 6);
    EXPECT_EQ(bitmap->form()->rotating, 1);
    // The image's brightness becomes coverage: the dark corner covers less than the bright one.
    EXPECT_LT(bitmap->form()->tipPlane->getPixel({0, 0}),
              bitmap->form()->tipPlane->getPixel({9, 5}));
    // Without an image the form stays and its radius drops to 0, so a zero radius, not a null
    // form, marks the empty tip here.
    bitmap->setImage(nullptr);
    bitmap->buildTip();
    EXPECT_FLOAT_EQ(bitmap->form()->tipRadius, 0.0f);
}

TEST(BrushTips, KindsWithoutTip) {
    for (int32_t kind : {brushKindLine, brushKindImage, brushKindFlood}) {
        auto brush = DataBrushParaBase::create(kind);
        // Building is allowed for these kinds but creates nothing, so code that handles every kind
        // has to test form() for null.
        brush->buildTip();
        EXPECT_FALSE(brush->form()) << "kind " << kind;
    }
}

}  // namespace
