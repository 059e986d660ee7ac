// Metafile text drawn with the fonts of a running QGuiApplication: colour, alignment and the
// opaque background of the text cell.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "imgcore/formats/wmf/meta_text.h"
#include "imgcore/formats/wmf/wmf_io.h"
#include "tests/imgcore/formats/wmf/metafile_writer.h"

namespace {

// The bounding box (inclusive) of the pixels that are opaque and of colour `rgb`.
struct TextBox {
    // The start values lose to any real pixel, so the first match sets all four sides. With no
    // match they stay, and left = INT32_MAX would even pass a "left >= 50" check, so look at count
    // first.
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1, count = 0;
};

TextBox textPixels(const Bytes& file, uint32_t rgb) {
    const std::string path = writeTemp("text.wmf", file);
    const Loaded l = loadWith(WMF_FILE::instance(), path);
    TextBox b;
    for (int y = 0; y < l.info.height; ++y)
        for (int x = 0; x < l.info.width; ++x) {
            const RGB32_t c = l.at(x, y);
            // Only full-strength pixels count: antialiased glyph edges blend with what lies
            // beneath and are skipped, so the box can be slightly tighter than the drawn text.
            if (c.a != 255 || ((uint32_t{c.r} << 16) | (c.g << 8) | c.b) != rgb) continue;
            b.left = std::min(b.left, x), b.top = std::min(b.top, y);
            b.right = std::max(b.right, x), b.bottom = std::max(b.bottom, y);
            ++b.count;
        }
    return b;
}

// "HH" at (50, 30) in a 100 x 60 picture, 20 pixels high, blue, with the given alignment.
Bytes textPicture(int align, int bkMode) {
    WmfWriter w;
    Bytes font(50, 0);
    // The height is a little-endian 16-bit value: -20 is 0xFFEC, stored as 0xEC, 0xFF.
    font[0] = static_cast<uint8_t>(-20 & 0xFF), font[1] = 0xFF;  // height -20: the em
    font[8] = 0x90, font[9] = 0x01;                              // weight 400
    const char face[] = "DejaVu Sans";
    // The terminator is not copied; the zero-filled buffer already supplies it after the 11
    // letters.
    std::copy(face, face + sizeof face - 1, font.begin() + 18);
    // The font is the first object created, so it gets index 0, which the select record names.
    w.recBytes(0x02FB, {}, font).rec(W_SELECTOBJECT, {0});
    w.rec(0x0209, {crLow(0x0000FF), crHigh(0x0000FF)});  // text colour
    w.rec(W_SETBKCOLOR, {crLow(0x00FF00), crHigh(0x00FF00)});
    w.rec(W_SETBKMODE, {bkMode}).rec(0x012E, {align});
    // Parameters run y before x, then the character count and the options; 0 means no rectangle,
    // so any fill comes from the background mode alone.
    w.recBytes(W_EXTTEXTOUT, {30, 50, 2, 0}, Bytes{'H', 'H'});
    return w.placeable(0, 0, 100, 60, 72);
}

}  // namespace

TEST(WmfText, GlyphsFollowTheAlignmentAndTheBackgroundMode) {
    // QGuiApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "wmf_text_test";
    char* argv[] = {name, nullptr};
    const auto app = std::make_unique<QGuiApplication>(argc, argv);
    const struct {
        int align;
        bool rightOfRef, belowRef;
        const char* why;
    } cases[] = {
        {0, true, true, "left and top: the text lies right of and below the point"},
        {2 | 8, false, false, "right and bottom: left of and above it"},
    };
    for (const auto& c : cases) {
        const TextBox b = textPixels(textPicture(c.align, 1), 0x0000FF);
        ASSERT_GT(b.count, 10) << c.why;
        // The four checks keep the whole box on one side of (50, 30): for case 0 left and right
        // are both >= 50, for 2 | 8 both are < 50.
        EXPECT_EQ(b.left >= 50, c.rightOfRef) << c.why << " left " << b.left;
        EXPECT_EQ(b.right < 50, !c.rightOfRef) << c.why << " right " << b.right;
        EXPECT_EQ(b.top >= 30, c.belowRef) << c.why << " top " << b.top;
        EXPECT_EQ(b.bottom < 30, !c.belowRef) << c.why << " bottom " << b.bottom;
        EXPECT_LE(b.bottom - b.top, 20) << c.why;
        // Green is set as the background colour here too, so a single green pixel would mean mode
        // 1 was ignored.
        EXPECT_EQ(textPixels(textPicture(c.align, 1), 0x00FF00).count, 0) << "transparent";
    }
    // An opaque background fills the text cell around the glyphs.
    const TextBox cell = textPixels(textPicture(0, 2), 0x00FF00);
    EXPECT_GT(cell.count, 50);
    EXPECT_GE(cell.left, 50);
    EXPECT_GE(cell.top, 30);
}

TEST(WmfText, CharacterSetsAndJapaneseFaces) {
    const struct {
        // Byte 0x80 tells Windows-1252 from Latin-1, where it is a control character and not the
        // euro sign.
        Bytes bytes;
        int charset;
        const char* want;
    } texts[] = {
        {{0x96, 0xBE, 0x92, 0xA9}, 128, "明朝"},  // Shift-JIS
        {{'A', 0xE9, 0x80}, 0, "Aé€"},            // Windows-1252
    };
    for (const auto& t : texts)
        EXPECT_EQ(decodeCharsetText(t.bytes, t.charset).toStdString(), t.want) << t.charset;
    // The full-width P selects the proportional family, and a name such as Arial comes back
    // unchanged.
    const struct {
        const char* face;
        const char* family;
    } faces[] = {
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"Arial", "Arial"},
    };
    for (const auto& f : faces)
        EXPECT_EQ(fontFamilyFor(QString::fromUtf8(f.face)).toStdString(), f.family) << f.face;
}
