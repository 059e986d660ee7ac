// The swatch frames and colour kinds: archive records against bytes written here, malformed
// records refused, swatches from records (CMYK display, reverse, missing texture), preview
// shapes by style, the tone frame's cross and toggle, and the texture pop-up's size and place.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/values/fcolor_convert.h"
#include "engine/storage/archive/buff_arc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/scans/tree_services.h"
#include "platform/controls/control_notify.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "ui/panel/colour/frames/color_frame.h"
#include "ui/panel/colour/frames/popup_color_dlg.h"
#include "ui/panel/colour/frames/tone_frame.h"
#include "ui/panel/colour/kinds/color_grad.h"
#include "ui/panel/colour/kinds/color_simple.h"
#include "ui/panel/colour/kinds/color_texture.h"

namespace colour_frame_test {

// A little-endian writer for the expected records.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& i32(int32_t v) {
        // The cast to unsigned gives negative values their two's complement bytes, lowest first: 3
        // becomes 03 00 00 00 and -1 becomes FF FF FF FF.
        for (int s = 0; s < 32; s += 8) b.push_back(uint8_t(uint32_t(v) >> s));
        return *this;
    }
    Bytes& u16(uint16_t v) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
        return *this;
    }
    Bytes& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Stores the float's bits unchanged through i32: 0.25f is 0x3E800000, so it is written as 00
    // 00 80 3E.
    Bytes& f32(float v) { return i32(std::bit_cast<int32_t>(v)); }
    // Three inline channels, no overflow (growth 16).
    Bytes& rgb(uint16_t r, uint16_t g, uint16_t b16) {
        // An inline count, the channels, an overflow count and the growth: 4 + 6 + 4 + 4 = 18
        // bytes. Alpha is not among the three channels.
        return i32(3).u16(r).u16(g).u16(b16).i32(0).i32(16);
    }
};

// The bytes are copied out because the archive ends with this function. A failed save is reported
// without stopping the test, and the caller then goes on with whatever was written.
std::vector<uint8_t> saved(const CColorBase& source) {
    JQ::BuffArc arc(256, 256);
    EXPECT_TRUE(source.save(arc));
    return {arc.bytes().begin(), arc.bytes().end()};
}

// Reads over a copy of the bytes.
struct Reader {
    // Must stay declared before arc: members are initialised in declaration order, and arc's
    // pointer and size come from this vector after b has been moved into it.
    std::vector<uint8_t> bytes;
    JQ::MemArc arc;
    explicit Reader(std::vector<uint8_t> b)
        : bytes(std::move(b)), arc(static_cast<const void*>(bytes.data()), int32_t(bytes.size())) {}
};

std::unique_ptr<JQ::FBitmap> picture(int32_t w, int32_t h) {
    return std::make_unique<JQ::FBitmapRGB>(w, h, 0, 8, true);
}

TEST(ColourFrameKinds, RecordsMatchBytesWrittenHere) {
    CColorSimple solid(JQ::FColor16(0x1234, 0x5678, 0x9ABC, 0xFFFF));
    // Tag 1, then four channels including alpha, 12 bytes in all. The three colour channels each
    // have two different halves, so a swapped byte order shows.
    EXPECT_EQ(saved(solid), Bytes().i32(1).u16(0x1234).u16(0x5678).u16(0x9ABC).u16(0xFFFF).b);

    CColorToneGrad tone;
    tone.fields.start = JQ::PixVec(JQ::FColor16(1, 2, 3, 0xFFFF));
    tone.fields.end = JQ::PixVec(JQ::FColor16(4, 5, 6, 0xFFFF));
    tone.fields.mirror = 1;
    tone.fields.middle = 0.25f;
    tone.fields.repeat = 3;
    tone.fields.distortion = 2;
    tone.fields.style = 7;
    // Tag, two 18-byte colours, one byte for mirror and five 4-byte values: 4 + 36 + 1 + 20 = 61
    // bytes. The 0.75 belongs to a value this test does not assign.
    const std::vector<uint8_t> toneBytes =
        Bytes().i32(4).rgb(1, 2, 3).rgb(4, 5, 6).u8(1).f32(0.25f).f32(0.75f).i32(3).i32(2).i32(7).b;
    EXPECT_EQ(saved(tone), toneBytes);

    CColorGrad grad;
    grad.fields = tone.fields;
    grad.fields.colorSpace = 3;
    std::vector<uint8_t> gradBytes = toneBytes;
    // The gradient record is the tone record under another tag with the colour space added at the
    // end, 65 bytes. Changing byte 0 is enough, since 4 and 2 both fit in the lowest byte of the
    // tag.
    gradBytes[0] = 2;
    Bytes tail;
    tail.i32(3);
    gradBytes.insert(gradBytes.end(), tail.b.begin(), tail.b.end());
    EXPECT_EQ(saved(grad), gradBytes);

    // Read back through the tagged reader.
    Reader r(gradBytes);
    std::unique_ptr<CColorBase> back = CColorBase::readTagged(r.arc);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->kind(), 2);
    const auto& fields = static_cast<CColorGrad&>(*back).fields;
    EXPECT_EQ(fields.end, JQ::PixVec(JQ::FColor16(4, 5, 6, 0xFFFF)));
    EXPECT_EQ(fields.colorSpace, 3);
    EXPECT_EQ(fields.middle, 0.25f);
}

TEST(ColourFrameKinds, MalformedRecordsAreRefusedKeepingTheSource) {
    // One complete tone record serves twice: without its last byte, the top byte of the style, it
    // must be refused, and whole it must load.
    const std::vector<uint8_t> good =
        Bytes().i32(4).rgb(1, 2, 3).rgb(4, 5, 6).u8(0).f32(0.5f).f32(0.75f).i32(1).i32(0).i32(2).b;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {Bytes().i32(4).i32(5).u16(1).u16(2).u16(3).u16(4).u16(5).b, "an inline count of 5"},
        {Bytes().i32(4).i32(-1).b, "a negative inline count"},
        {std::vector<uint8_t>(good.begin(), good.end() - 1), "one byte short"},
        {Bytes().i32(1).u16(7).b, "a short solid colour"},
        {Bytes().i32(9).b, "an unknown kind"},
        {{}, "nothing"},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        EXPECT_FALSE(CColorBase::readTagged(r.arc)) << c.why;
    }
    CColorToneGrad kept;
    kept.fields.repeat = 9;
    Reader bad(cases[0].bytes);
    // load takes the tag from the archive as well, so it is given the whole record. When it fails,
    // the fields must keep their earlier values: repeat stays 9 here and becomes 1 only with the
    // good record.
    EXPECT_FALSE(kept.load(bad.arc));
    EXPECT_EQ(kept.fields.repeat, 9);
    Reader whole(good);
    EXPECT_TRUE(kept.load(whole.arc));
    EXPECT_EQ(kept.fields.repeat, 1);
}

TEST(ColourFrameKinds, TextureRecordsWithAndWithoutAnImage) {
    JQ::installTreeServices();
    JQ::installArchiveServices();
    CColorTexture texture(picture(5, 3));
    ASSERT_TRUE(texture.thumbnail());
    EXPECT_EQ(texture.thumbnail()->width, 32);
    Reader r(saved(texture));
    std::unique_ptr<CColorBase> back = CColorBase::readTagged(r.arc);
    ASSERT_TRUE(back);
    auto& read = static_cast<CColorTexture&>(*back);
    ASSERT_TRUE(read.texture());
    EXPECT_EQ(read.texture()->width, 5);
    EXPECT_EQ(read.texture()->height, 3);

    // Having no picture is a valid state, not a malformed record: the object comes back and only
    // its texture is null.
    CColorTexture none;
    Reader noneReader(saved(none));
    back = CColorBase::readTagged(noneReader.arc);
    ASSERT_TRUE(back);
    EXPECT_FALSE(static_cast<CColorTexture&>(*back).texture());
}

JQ::ColorSpec rgb(int32_t r, int32_t g, int32_t b) {
    JQ::ColorSpec c;
    c.setRGB(r, g, b);
    return c;
}

QImage grab(QWidget& w) {
    // RGB32 makes pixel() return 0xFF in the top byte, so tests can compare with plain values such
    // as 0xFF000000 for black.
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A CMYK-to-RGB rule of the test's own, so the CMYK display is told apart from the RGB fields.
void fakeInks(uint16_t c, uint16_t, uint16_t, uint16_t, uint16_t& r, uint16_t& g, uint16_t& b) {
    // Only the first ink matters: 0 gives blue 0x3300, anything else 0x4400. The swatch test
    // expects 0x3300, so its colour must arrive with that ink at 0.
    r = 0x1100, g = 0x2200, b = c == 0 ? 0x3300 : 0x4400;
}

TEST(ColourFrameSwatch, SolidRecordThroughTheInksOnlyInCmykDisplay) {
    JQ::DataColorParaBase record;
    record.setColor1(rgb(0xF000, 0x8000, 0x0000));
    QWidget parent;
    CcColorFrame frame(&parent, 2678);
    frame.resize(29, 29);
    frame.setFromRecord(&record, false);
    ASSERT_EQ(frame.source()->kind(), 1);
    EXPECT_EQ(static_cast<const CColorSimple*>(frame.source())->colour,
              JQ::FColor16(0xF000, 0x8000, 0, 0xFFFF));
    // The converters are set program-wide, so they are put in just for this call and taken out
    // right after. Because the check follows the reset, it also shows that setFromRecord stores
    // the converted colour.
    JQ::setColorConverters(fakeInks, nullptr);
    frame.setFromRecord(&record, true);
    JQ::setColorConverters(nullptr, nullptr);
    EXPECT_EQ(static_cast<const CColorSimple*>(frame.source())->colour,
              JQ::FColor16(0x1100, 0x2200, 0x3300, 0xFFFF));
    frame.setFromRecord(nullptr, false);
    EXPECT_FALSE(frame.source());
    // Without a source the frame is black.
    const QImage shot = grab(frame);
    EXPECT_EQ(shot.pixel(14, 14), 0xFF000000u);
}

TEST(ColourFrameSwatch, GradientReverseAndMissingTexture) {
    JQ::DataColorParaBase record;
    record.setColor1(rgb(100, 200, 300));
    record.setColor2(rgb(400, 500, 600));
    record.block().kind = JQ::colorKindGradient;
    // Reverse swaps the two ends, so the swatch starts with colour 2 (400, 500, 600), while mirror
    // is passed on unchanged.
    record.block().ramp.reverse = 1;
    record.block().ramp.mirror = 1;
    QWidget parent;
    CcColorFrame frame(&parent, 2676);
    frame.setFromRecord(&record, false);
    ASSERT_EQ(frame.source()->kind(), 2);
    // Refers into the frame's present source. It must not be used after the next setFromRecord,
    // which puts a solid colour in its place.
    const auto& fields = static_cast<const CColorGrad*>(frame.source())->fields;
    EXPECT_EQ(fields.start, JQ::PixVec(JQ::FColor16(400, 500, 600, 0xFFFF)));
    EXPECT_EQ(fields.end, JQ::PixVec(JQ::FColor16(100, 200, 300, 0xFFFF)));
    EXPECT_EQ(fields.mirror, 1);

    record.block().kind = JQ::colorKindTexture;
    frame.resize(20, 10);
    frame.setFromRecord(&record, false);
    ASSERT_EQ(frame.source()->kind(), 1);
    EXPECT_EQ(static_cast<const CColorSimple*>(frame.source())->colour, JQ::FColor16(255));
    const QImage shot = grab(frame);
    EXPECT_EQ(qRed(shot.pixel(5, 5)), 0);  // 255 on the 65535 scale shows as black
}

QImage preview(int32_t style) {
    CColorGrad grad;
    grad.fields.start = JQ::PixVec(JQ::FColor16(0, 0, 0, 0xFFFF));
    grad.fields.end = JQ::PixVec(JQ::FColor16(65535, 65535, 65535, 0xFFFF));
    grad.fields.style = style;
    QImage image(40, 24, QImage::Format_RGB32);
    // Magenta is not on the ramp from black to white, so a pixel that paint leaves out can be told
    // from a painted one.
    image.fill(Qt::magenta);
    grad.paint(image, image.rect());
    return image;
}

TEST(ColourFrameSwatch, PreviewShapesByStyle) {
    const QImage linear = preview(2);
    // Linear from (0, h/2) to (w, h/2): every column one colour, dark to light.
    for (int x = 0; x < linear.width(); ++x)
        for (int y = 1; y < linear.height(); ++y) ASSERT_EQ(linear.pixel(x, y), linear.pixel(x, 0));
    EXPECT_LT(qRed(linear.pixel(0, 0)), qRed(linear.pixel(39, 0)));
    // These styles have no shape of their own here and must draw exactly as style 2 does.
    for (int style : {0, 1, 9, -3}) EXPECT_EQ(preview(style), linear) << style;
    EXPECT_EQ(preview(6), preview(8));
    EXPECT_NE(preview(4), preview(6)) << "4 is the ellipse, 6 the rectangle";
    EXPECT_NE(preview(3), linear);
}

// Acts as the frame's parent and records the ids it is sent, in order; being the parent is all
// that connects the two.
struct Receiver : QWidget, platform::NotifyReceiver {
    std::vector<uint32_t> ids;
    void onNotify(uint32_t id, const platform::NotifyHeader&) override { ids.push_back(id); }
};

TEST(ColourFrameTone, CrossWhileOffAndToggleOnClick) {
    Receiver parent;
    JQ::DataToneParaBase tone;
    tone.toneBlock().toneOn = 0;
    auto* frame = new CcToneFrame(&parent);
    frame->resize(42, 42);
    frame->setFromRecord(&tone);
    QImage shot = grab(*frame);
    EXPECT_EQ(shot.pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(shot.pixel(20, 20), 0xFF000000u);
    EXPECT_EQ(shot.pixel(41, 1), 0xFF000000u);  // the line from (0, 42) to (42, 0)
    // On neither diagonal: 20 is not 5, and 20 + 5 is not 42, so the white ground shows.
    EXPECT_EQ(shot.pixel(20, 5), 0xFFFFFFFFu);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(frame->toneOn());
    // One click must flip the state and send a single notification, though it consists of a press
    // and a release.
    ASSERT_EQ(parent.ids, std::vector<uint32_t>{2680});
    shot = grab(*frame);
    EXPECT_NE(shot.pixel(20, 20), 0xFF000000u);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(frame->toneOn());
}

TEST(ColourFrameTone, TexturePopupOnlyForATextureTone) {
    JQ::installTreeServices();
    QWidget parent;
    JQ::DataToneParaBase tone;
    tone.toneBlock().toneOn = 1;
    auto* frame = new CcToneFrame(&parent);
    frame->setFromRecord(&tone);
    frame->showTexturePopup(QPoint(100, 50));
    EXPECT_FALSE(frame->popup()) << "a gradient tone opens nothing";

    tone.toneBlock().kind = JQ::colorKindTexture;
    tone.toneBlock().textureImage = picture(300, 200);
    frame->setFromRecord(&tone);
    frame->showTexturePopup(QPoint(100, 50));
    ASSERT_TRUE(frame->popup());
    // The popup takes the picture's size and sits one pixel right of and below the given point:
    // (100, 50) gives (101, 51).
    EXPECT_EQ(frame->popup()->geometry(), QRect(101, 51, 300, 200));
    frame->closeTexturePopup();
    EXPECT_FALSE(frame->popup());
}

TEST(ColourFrameTone, PopupSizesByKind) {
    JQ::installTreeServices();
    QWidget parent;
    JQ::DataColorParaBase colour;
    struct Case {
        int32_t kind;
        bool withImage;
        QSize want;
        const char* why;
    } cases[] = {
        {JQ::colorKindSolid, false, {64, 64}, "solid"},
        {JQ::colorKindGradient, false, {64, 64}, "gradient"},
        {JQ::colorKindTexture, true, {30, 20}, "texture at its own size"},
    };
    for (const Case& c : cases) {
        CPopupColorDlg popup(&parent);
        colour.block().kind = c.kind;
        colour.block().textureImage = c.withImage ? picture(30, 20) : nullptr;
        popup.popupAt(10, 20, colour);
        EXPECT_EQ(popup.geometry(), QRect(QPoint(11, 21), c.want)) << c.why;
        EXPECT_FALSE(popup.isActiveWindow()) << c.why;
    }
    CPopupColorDlg untouched(&parent);
    // The last case left a picture in the record, so it is the kind that keeps this popup hidden,
    // not a lack of something to show.
    colour.block().kind = JQ::colorKindFourth;
    untouched.popupAt(10, 20, colour);
    EXPECT_FALSE(untouched.isVisible());
}

}  // namespace colour_frame_test
