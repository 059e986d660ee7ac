// The drawing colour and tone blocks and records: stored layouts against a tiny writer, round
// trips with and without a texture, bounded reading of every truncation, and the sources built
// from the blocks (solid, gradient ramp, resampled texture).
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"

namespace {

using namespace JQ;
using paramstest::RecordBytes;

// Gives a block's stored bytes, which is how these tests compare two blocks, since a difference in
// any stored field shows. The bytes are copied because the archive ends with the call. A failed
// save is reported by EXPECT, as ASSERT cannot be used in a function that returns a value.
template <class Block>
std::vector<uint8_t> savedBlock(Block& block) {
    BuffArc arc(0, 4096);
    EXPECT_TRUE(block.save(arc));
    return {arc.bytes().begin(), arc.bytes().end()};
}

std::unique_ptr<FBitmap> texturePicture(int32_t w, int32_t h) {
    auto image = std::make_unique<FBitmapRGB>(w, h, 0, 8, true);
    // Column, row and plane weigh differently, so swapped axes or planes change the picture: plane
    // 1 at (2, 1) holds 2 * 40 + 7 + 1 = 88.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image->plane(i)->setPixel({x, y}, static_cast<uint16_t>(x * 40 + y * 7 + i), false);
    return image;
}

// Every shorter prefix must fail to load and leave the block's bytes as they were.
template <class Block>
void expectEveryTruncationRefused(const std::vector<uint8_t>& record) {
    // Starts from values unlike those of the records tried, so a load that writes some fields
    // before it runs out of data is noticed.
    Block kept;
    kept.kind = 4;
    kept.color1.setRGB(1, 2, 3);
    const std::vector<uint8_t> before = savedBlock(kept);
    // Begins with no bytes at all and stops one short of the full record, so the cut falls once
    // inside or between each of the fields. The same block is used throughout, so damage from one
    // prefix would also show at the next.
    for (size_t n = 0; n < record.size(); ++n) {
        MemArc arc(record.data(), static_cast<int32_t>(n));
        ASSERT_FALSE(kept.load(arc)) << "prefix of " << n << " bytes";
        ASSERT_EQ(savedBlock(kept), before) << "prefix of " << n << " bytes changed the block";
    }
}

TEST(ColorParaBase, DefaultRecordLayout) {
    ColorParaBase block;
    const auto want = RecordBytes{}
                          .i32(1)
                          .rgbSpec(0, 0, 0)
                          .rgbSpec(65535, 65535, 65535)
                          .rgbSpec(65535, 65535, 65535)
                          .u8(0)
                          .u8(0)
                          .f32(0.5f)
                          .f32(0.75f)
                          .i32(1)
                          .i32(0)
                          .i32(2)
                          .i32(0)
                          .f32(1.0f)
                          .u8(0)
                          .i32(0)
                          .bytes;
    // Each colour takes 44 bytes, three of them 132, and the other fields 39, which gives 171. The
    // texture flag and the int after it are the last 5 bytes.
    ASSERT_EQ(want.size(), 171u);
    EXPECT_EQ(savedBlock(block), want);
}

TEST(ToneParaBase, RecordLayoutAndRoundTrip) {
    // Every field off its default, so a swapped pair shows.
    const auto record = RecordBytes{}
                            .i32(3)
                            .u8(1)
                            .rgbSpec(10, 20, 30)
                            .rgbSpec(40, 50, 60)
                            .u8(1)
                            .u8(1)
                            .f32(0.25f)
                            .f32(2.5f)
                            .i32(4)
                            .i32(3)
                            .i32(7)
                            .i32(4)
                            .f32(0.5f)
                            .u8(0)
                            .i32(0)
                            .bytes;
    // One int and one byte, two colours of 44, then 35 bytes for the ramp, the scale and the
    // texture fields: 5 + 88 + 35 = 128. The tone has one colour fewer than the colour block but
    // an on switch after its kind.
    ASSERT_EQ(record.size(), 128u);
    ToneParaBase block;
    MemArc in(record.data(), static_cast<int32_t>(record.size()));
    ASSERT_TRUE(block.load(in));
    // Nothing may be left over: in a stream of several records the next one starts where this load
    // stops.
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(block.toneOn, 1);
    EXPECT_EQ(block.ramp.style, 7);
    EXPECT_EQ(block.ramp.colorSpace, 4);
    EXPECT_EQ(block.textureScale, 0.5f);
    // Saving again catches what the named checks above leave out, such as the two colours and the
    // flags.
    EXPECT_EQ(savedBlock(block), record);

    ToneParaBase fresh;
    // A new tone starts as kind 2, whereas a new colour block starts as kind 1.
    EXPECT_EQ(fresh.kind, 2);
    EXPECT_EQ(savedBlock(fresh).size(), 128u);
    expectEveryTruncationRefused<ToneParaBase>(record);
}

// An image is written when the kind is texture and left out otherwise, with the flag at byte 166
// telling the reader which. Without a texture the record has its fixed 171 bytes; with one, the
// image data comes after them.
TEST(ColorParaBase, TextureTravelsOnlyWithTheTextureKind) {
    ColorParaBase block;
    block.kind = colorKindTexture;
    block.textureImage = texturePicture(5, 3);
    const std::vector<uint8_t> first = savedBlock(block);
    ASSERT_GT(first.size(), 171u);
    EXPECT_EQ(first[166], 1) << "texture follows";

    ColorParaBase back;
    MemArc in(first.data(), static_cast<int32_t>(first.size()));
    ASSERT_TRUE(back.load(in));
    EXPECT_EQ(in.remaining(), 0);
    ASSERT_TRUE(back.textureImage);
    EXPECT_EQ(back.textureImage->width, 5);
    EXPECT_EQ(savedBlock(back), first) << "write, read, write: the same bytes";
    // With the image included, the prefixes also end inside the image data, where the fixed fields
    // have already been read in full and still must not reach the block.
    expectEveryTruncationRefused<ColorParaBase>(first);

    block.kind = colorKindGradient;  // a gradient block holding an image does not write it
    const std::vector<uint8_t> gradient = savedBlock(block);
    EXPECT_EQ(gradient.size(), 171u);
    EXPECT_EQ(gradient[166], 0);
    ColorParaBase noImage;
    MemArc in2(gradient.data(), static_cast<int32_t>(gradient.size()));
    // The flag is 0, so the reader stops after the fixed part and makes no image.
    ASSERT_TRUE(noImage.load(in2));
    EXPECT_FALSE(noImage.textureImage);
}

TEST(ColorParaBase, MalformedTextureLeavesTheBlock) {
    auto record = RecordBytes{}
                      .i32(3)
                      .rgbSpec(0, 0, 0)
                      .rgbSpec(1, 1, 1)
                      .rgbSpec(2, 2, 2)
                      .u8(0)
                      .u8(0)
                      .f32(0.5f)
                      .f32(0.75f)
                      .i32(1)
                      .i32(0)
                      .i32(2)
                      .i32(0)
                      .f32(1.0f)
                      .u8(1)
                      .i32(0x7FFFFFFF)
                      .i32(-5)
                      .i32(0)  // no image record reader accepts this
                      .bytes;
    // The fixed part of the record is well formed and its flag promises a texture, so the failure
    // comes late, after the colours were read. The load must hold those back until the image has
    // been read as well, or color1 would lose the 7s set here.
    ColorParaBase block;
    block.color1.setRGB(7, 7, 7);
    const auto before = savedBlock(block);
    MemArc in(record.data(), static_cast<int32_t>(record.size()));
    EXPECT_FALSE(block.load(in));
    EXPECT_EQ(savedBlock(block), before);
}

// A tagged element is an int with the kind followed by the whole block. The writers store whatever
// kind the block has, and the readers decide: the colour takes 1 to 4, the tone just 2 and 3.
TEST(TaggedElements, KindsEachReaderAccepts) {
    struct Case {
        int32_t kind;
        bool colour, tone;
    };
    const Case cases[] = {{1, true, false}, {2, true, true},   {3, true, true},
                          {4, true, false}, {0, false, false}, {5, false, false}};
    for (const Case& c : cases) {
        DataColorParaBase colour;
        colour.colorBlock().kind = c.kind;
        BuffArc out(0, 1024);
        ASSERT_TRUE(DataColorParaBase::writeTagged(colour, out));
        const std::vector<uint8_t> element(out.bytes().begin(), out.bytes().end());
        // The 4 bytes of the tag and the 171 of the block. For the tone further down it is 4 + 128
        // = 132.
        ASSERT_EQ(element.size(), 175u);
        // Ints are stored low byte first and these kinds are small, so one byte is enough to check
        // each copy. Byte 4 is the start of the block, which opens with its own kind.
        EXPECT_EQ(element[0], c.kind);
        EXPECT_EQ(element[4], c.kind) << "the kind is written twice";

        MemArc in(element.data(), static_cast<int32_t>(element.size()));
        // The tag is judged before the block is read. A refused kind therefore leaves the archive
        // at position 4, with the block still unread.
        auto readColour = DataColorParaBase::readTagged(in);
        EXPECT_EQ(readColour != nullptr, c.colour) << c.kind;
        if (!c.colour) {
            EXPECT_EQ(in.position, 4) << "a refused kind reads nothing more";
        } else {
            EXPECT_EQ(readColour->block().kind, c.kind);
            // Written again, an accepted element gives the same bytes, so reading lost nothing.
            BuffArc again(0, 1024);
            ASSERT_TRUE(DataColorParaBase::writeTagged(*readColour, again));
            EXPECT_EQ(std::vector<uint8_t>(again.bytes().begin(), again.bytes().end()), element);
        }

        DataToneParaBase tone;
        tone.toneBlock().kind = c.kind;
        BuffArc toneOut(0, 1024);
        ASSERT_TRUE(DataToneParaBase::writeTagged(tone, toneOut));
        const std::vector<uint8_t> toneElement(toneOut.bytes().begin(), toneOut.bytes().end());
        ASSERT_EQ(toneElement.size(), 132u);
        MemArc toneIn(toneElement.data(), static_cast<int32_t>(toneElement.size()));
        // The tone block of kinds 1 and 4 is complete and well formed, so a null here comes from
        // the kind alone.
        auto readTone = DataToneParaBase::readTagged(toneIn);
        EXPECT_EQ(readTone != nullptr, c.tone) << c.kind;
    }
    // The block readers make a block of any kind; a short element gives null.
    const auto element =
        RecordBytes{}.i32(9).append(savedBlock(*std::make_unique<ColorParaBase>())).bytes;
    // The tag says 9 while the block inside has kind 1. The block reader does not turn the tag
    // down, unlike the record readers tried above.
    MemArc in(element.data(), static_cast<int32_t>(element.size()));
    EXPECT_TRUE(ColorParaBase::readTagged(in));
    // The tag can be read here but the 171 bytes of the block cannot; the 2 bytes given to the
    // tone below are too few even for the tag.
    MemArc shortIn(element.data(), 100);
    EXPECT_FALSE(ColorParaBase::readTagged(shortIn));
    MemArc shortTone(element.data(), 2);
    EXPECT_FALSE(ToneParaBase::readTagged(shortTone));
}

// Reads one column of the ramp in row 0. getColor fills the vector passed to it.
PixVec rampAt(FBitmapGrad* grad, int32_t x) {
    PixVec v;
    grad->plane(0)->getColor({x, 0}, v);
    return v;
}

// Walks one record through its life: defaults, setters that change just the stored block, the
// rebuild that turns the block into sources, and kinds that have no source.
TEST(DataColorParaBase, DefaultsAndSolidSources) {
    DataColorParaBase record;
    EXPECT_EQ(record.block().kind, 1);
    ASSERT_TRUE(record.solidSource1());
    // For kind 1 the colour source is the first solid source itself, not a copy of it.
    EXPECT_EQ(record.colorSource(), record.solidSource1());
    EXPECT_EQ(record.solidSource1()->channelValues, PixVec(FColor16(0, 0, 0, 0xFFFF)));
    // The third colour is stored with alpha 0, unlike the first with 0xFFFF.
    EXPECT_EQ(record.solidSource3()->channelValues, PixVec(FColor16(65535, 65535, 65535, 0)));
    EXPECT_EQ(record.eraseCompose().eraseSource, nullptr) << "no erase colour before a rebuild";
    ASSERT_TRUE(record.eraseCompose().white);

    ColorSpec ink;
    ink.setCMYK(100, 200, 300, 400);
    record.setColor1(ink);
    ColorSpec background;
    background.setRGB(5, 6, 7);
    record.setColor3(background);
    // Still the three channels of the default black, though a CMYK colour has been stored: the
    // source changes at the next rebuild, so callers must rebuild after setting colours.
    EXPECT_EQ(record.solidSource1()->channelValues.size(), 3) << "setters only store";
    ASSERT_TRUE(record.rebuildSource());
    const PixVec& inks = record.solidSource1()->channelValues;
    ASSERT_EQ(inks.size(), 4) << "a CMYK colour gives an ink source";
    EXPECT_EQ(inks.get(0), 100);
    EXPECT_EQ(inks.get(3), 400);
    // The rebuild also links the erase compositor to the third colour's source, which was null
    // until now.
    EXPECT_EQ(record.eraseCompose().eraseSource, record.solidSource3());
    EXPECT_EQ(record.eraseSource()->channelValues, PixVec(FColor16(5, 6, 7, 0)));

    FColor16 c16;
    record.color3As16(c16);
    EXPECT_EQ(c16.blue, 7);
    // Asked for as a 16-bit colour, the third colour is opaque, while the erase source built from
    // the same values has alpha 0.
    EXPECT_EQ(c16.alpha, 0xFFFF);

    EXPECT_FALSE(record.setBlock(nullptr));
    EXPECT_FALSE(record.getBlock(nullptr));
    ColorParaBase fourth;
    fourth.kind = 4;
    ASSERT_TRUE(record.setBlock(&fourth));
    // The rebuild succeeds even though there is nothing to build, so its result does not promise a
    // source; callers still have to check colorSource() for null.
    ASSERT_TRUE(record.rebuildSource());
    EXPECT_EQ(record.colorSource(), nullptr) << "kind 4 builds no source";
    // Written straight into the block with no rebuild after it: an unknown kind has no source
    // either.
    record.colorBlock().kind = 9;
    EXPECT_EQ(record.colorSource(), nullptr);
}

TEST(DataColorParaBase, GradientRamp) {
    struct Case {
        uint8_t reverse;
        int32_t firstRed, lastRed;
        const char* why;
    };
    const Case cases[] = {{0, 0, 65535, "from colour 1 (black) to colour 2 (white)"},
                          {1, 65535, 0, "reverse starts with colour 2"}};
    // The ramp has 512 columns, and the first is sampled at its centre, 0.5 / 512 of the way,
    // which is about 64 of 65535. The tolerance of 65535 / 512 = 127 covers that half step but not
    // a shift of a few columns.
    for (const Case& c : cases) {
        DataColorParaBase record;
        record.colorBlock().kind = colorKindGradient;
        record.colorBlock().ramp.reverse = c.reverse;
        ASSERT_TRUE(record.rebuildSource()) << c.why;
        FBitmapGrad* grad = record.gradientSource();
        ASSERT_TRUE(grad) << c.why;
        EXPECT_EQ(record.colorSource(), grad);
        EXPECT_EQ(grad->shape, 2);
        ASSERT_EQ(grad->plane(0)->width, 512) << c.why;
        // Columns sample their centres: within one 512th of each end.
        EXPECT_NEAR(rampAt(grad, 0).get(0), c.firstRed, 65535 / 512) << c.why;
        EXPECT_NEAR(rampAt(grad, 511).get(0), c.lastRed, 65535 / 512) << c.why;
    }
    // A ramp the gradation engine refuses leaves no gradient source.
    DataColorParaBase refused;
    // A repeat count of 1048576 is refused. The rebuild then reports failure and leaves no
    // half-made gradient behind.
    refused.colorBlock().kind = colorKindGradient;
    refused.colorBlock().ramp.repeat = 1 << 20;
    EXPECT_FALSE(refused.rebuildSource());
    EXPECT_EQ(refused.gradientSource(), nullptr);
}

// A tone gives the amount of paint, so its ramp runs opposite to the colours: black becomes 65535
// and white 0. Nothing is handed out while the tone is switched off.
TEST(DataToneParaBase, ToneSourceAndInvertedRamp) {
    DataToneParaBase record;
    // The result of the rebuild is not looked at, because with toneOn at 0 the source must be null
    // for each kind, built or not.
    for (int32_t kind : {1, 2, 3, 4}) {
        record.toneBlock().kind = kind;
        record.rebuildSource();
        EXPECT_EQ(record.toneSource(), nullptr) << "tone off, kind " << kind;
    }
    record.toneBlock().kind = colorKindGradient;
    record.toneBlock().toneOn = 1;
    ASSERT_TRUE(record.rebuildSource());
    ASSERT_TRUE(record.gradientSource());
    EXPECT_EQ(record.toneSource(), record.gradientSource());
    EXPECT_NEAR(rampAt(record.gradientSource(), 0).get(1), 65535, 65535 / 512) << "black: full";
    EXPECT_NEAR(rampAt(record.gradientSource(), 511).get(1), 0, 65535 / 512) << "white: none";

    ColorSpec ink;
    ink.setCMYK(1, 2, 3, 4);
    record.setColor1(ink);
    record.toneBlock().kind = colorKindSolid;
    ASSERT_TRUE(record.rebuildSource());
    // The CMYK colour is turned into RGB while the source is built. The block keeps the colour as
    // it was given, which the copy below shows by its model still being CMYK.
    EXPECT_EQ(record.solidSource1()->channelValues.size(), 3) << "the tone is always RGB";

    ToneParaBase copy;
    ASSERT_TRUE(record.getBlock(&copy));
    EXPECT_EQ(copy.toneOn, 1);
    EXPECT_EQ(copy.color1.model, ColorSpec::modelCmyk);
}

// Each side of the built plane is the picture's side times the scale, with the fraction cut off
// and at least 1. A scale that is not a positive finite number counts as 1, and a result with too
// many pixels is not built.
TEST(DataColorParaBase, TextureSides) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int32_t w, h;
        float scale;
        bool built;
        int32_t planeW, planeH;
        const char* why;
    };
    // In the first row 3 * 0.2 = 0.6 is cut to 0 and raised to 1. In the row with scale 30000 both
    // sides would be 120000, or 14.4 thousand million pixels against a limit of 67108864.
    const Case cases[] = {
        {3, 5, 0.2f, true, 1, 1, "trunc(0.6) raised to 1"},
        {10, 4, 2.5f, true, 25, 10, "enlarged"},
        {6, 4, nan, true, 6, 4, "a scale that is no number counts as 1"},
        {6, 4, -3.0f, true, 6, 4, "a negative scale counts as 1"},
        {6, 4, 0.0f, true, 6, 4, "scale 0 counts as 1"},
        {4, 4, 3.0e4f, false, 0, 0, "above 2^26 pixels: not built"},
        {4, 4, std::numeric_limits<float>::infinity(), true, 4, 4, "infinite counts as 1"},
    };
    for (const Case& c : cases) {
        DataColorParaBase record;
        record.colorBlock().kind = colorKindTexture;
        EXPECT_EQ(record.setTexture(texturePicture(c.w, c.h), c.scale), c.built) << c.why;
        // The picture is stored even when no source could be built from it, so a failed setTexture
        // still changes the block.
        EXPECT_EQ(record.textureImage() != nullptr, true) << c.why;
        FBitmapTexture* source = record.textureSource();
        ASSERT_EQ(source != nullptr, c.built) << c.why;
        EXPECT_EQ(record.colorSource(), source) << c.why;
        // A row that is not built has no plane to measure.
        if (!source) continue;
        ASSERT_TRUE(source->contentPlane) << c.why;
        EXPECT_EQ(source->contentPlane->width, c.planeW) << c.why;
        EXPECT_EQ(source->contentPlane->height, c.planeH) << c.why;
    }

    // The tone keeps its stored scale whatever setTexture is given.
    DataToneParaBase tone;
    tone.setTextureScale(2.0f);
    ASSERT_TRUE(tone.setTexture(texturePicture(3, 3), 0.2f));
    // The stored scale gives 3 * 2 = 6; the 0.2 passed in would have given 1.
    EXPECT_EQ(tone.textureSource()->contentPlane->width, 6);
    EXPECT_EQ(tone.block().textureScale, 2.0f);

    // A texture handed over becomes the source, and the block holds a copy of its plane.
    DataColorParaBase record;
    auto given = std::make_unique<FBitmapTexture>();
    std::unique_ptr<FBitmap> plane = texturePicture(7, 2);
    // release() ends the test's ownership of the plane, so it is not deleted when the local
    // pointer goes out of scope.
    given->setPlane(0, plane.release());
    // The address is taken before the move, because given is null afterwards and the test must
    // tell that the record kept this very object.
    FBitmapTexture* raw = given.get();
    ASSERT_TRUE(record.setTextureSource(std::move(given)));
    EXPECT_EQ(record.textureSource(), raw);
    ASSERT_TRUE(record.textureImage());
    // Two separate images, so the block's copy does not depend on how long the source's plane
    // lives.
    EXPECT_NE(record.textureImage(), raw->contentPlane);
    EXPECT_EQ(record.textureImage()->width, 7);
}

// A TextureSource owns a node and the plane that the node points at. A move has to carry both
// together, release the old pair of the target and leave the giver empty; after each move the node
// must still point at the plane beside it.
TEST(TextureSource, MovedOverAnotherEachPlaneIsReleasedOnce) {
    const std::unique_ptr<FBitmap> picture = texturePicture(3, 2);
    TextureSource held;
    TextureSource other;
    // Scales 1 and 2 give planes 3 and 6 wide, so the width tells after the move which plane has
    // arrived.
    ASSERT_TRUE(held.build(*picture, 1.0f));
    ASSERT_TRUE(other.build(*picture, 2.0f));
    const FBitmapTexture* otherNode = other.node.get();
    held = std::move(other);  // the old node and plane go, each once
    EXPECT_EQ(held.node.get(), otherNode);
    ASSERT_TRUE(held.plane);
    EXPECT_EQ(held.node->contentPlane, held.plane.get());
    EXPECT_EQ(held.plane->width, 6);
    EXPECT_FALSE(other.node);
    EXPECT_FALSE(other.plane);

    TextureSource empty;
    empty = std::move(held);  // into an empty one
    EXPECT_EQ(empty.node.get(), otherNode);
    // Moving onto itself must not release the pair first, or the object would end up empty or
    // pointing at a freed plane.
    TextureSource& same = empty;
    empty = std::move(same);  // onto itself: kept
    EXPECT_EQ(empty.node.get(), otherNode);
    EXPECT_EQ(empty.node->contentPlane, empty.plane.get());
    // Both were emptied by the moves above, so there is nothing to release and nothing to take.
    held = std::move(other);  // an empty one over an empty one
    EXPECT_FALSE(held.node);
}

// Copies in both directions follow the same rule as the stored record: an image goes along when
// the kind is texture and is left behind for another kind.
TEST(DataColorParaBase, BlockCopiesKeepTheTextureOnlyForItsKind) {
    DataColorParaBase record;
    record.colorBlock().kind = colorKindTexture;
    record.colorBlock().textureImage = texturePicture(4, 4);
    ColorParaBase out;
    ASSERT_TRUE(record.getBlock(&out));
    ASSERT_TRUE(out.textureImage);
    EXPECT_NE(out.textureImage.get(), record.textureImage()) << "a full copy";
    // The copy now says gradient but still holds its image. setBlock must not take that image
    // over, and it must also drop the one the record had from before.
    out.kind = colorKindGradient;
    ASSERT_TRUE(record.setBlock(&out));
    EXPECT_EQ(record.textureImage(), nullptr);
    EXPECT_EQ(record.block().kind, colorKindGradient);
}

}  // namespace
