// The list rows of the owner-drawn boxes against pictures drawn here from the rows' geometry.
#include "platform/controls/system_colors.h"
#include "ui/controls/combos/color_range_combo_box.h"
#include "ui/controls/combos/combo_bitmaps.h"
#include "ui/controls/combos/custom_combo_box.h"
#include "ui/controls/combos/font_combo_box.h"
#include "ui/controls/combos/tool_combo_box.h"

#include "tests/ui/controls/combos/combo_test_support.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

using platform::sysColor;

QColor rowsSys(int index) {
    return sysColor(index);
}

// Copies bitmap onto image at (x, y), leaving out the pixels of colour skip and replacing those of
// colour from by to.
void rowsBlit(QImage& image, const QImage& bitmap, int x, int y, QRgb skip, QRgb from, QRgb to) {
    // Both corners are unchecked by the caller: the bitmap is walked whole and each pixel is
    // tested against the image before it is written.
    for (int by = 0; by < bitmap.height(); ++by) {
        for (int bx = 0; bx < bitmap.width(); ++bx) {
            QRgb c = bitmap.pixel(bx, by);
            // Skip is tested before from, so a pixel equal to both is left out and not recoloured.
            if (c == skip) continue;
            if (c == from) c = to;
            // setPixel is valid only inside the image, so a bitmap that hangs over the edge of a
            // row is clipped pixel by pixel here.
            if (image.rect().contains(x + bx, y + by)) image.setPixel(x + bx, y + by, c);
        }
    }
}

// Passed as skip, it makes rowsBlit copy the whole bitmap, background included.
constexpr QRgb kRowsNoColour = 0x00000000;  // a colour no bitmap pixel has

// One row in one state. The draw function starts from a plain white image, so it has to paint the
// row's background itself wherever the box is expected to fill it.
struct RowCase {
    const char* why;
    int index;
    bool selected;
    std::function<void(QImage&)> draw;  // the expected picture, on a white image of the row's size
};

// Both pictures get the same width and the box's current item height, so any change of font or
// height has to come before this call. A mismatch is reported with the case's text and the
// remaining cases still run.
void checkRows(OwnerDrawComboBox& box, int width, const std::vector<RowCase>& cases) {
    for (const RowCase& c : cases) {
        QImage expected(width, box.itemHeight(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        c.draw(expected);
        const QImage drawn = comboRowImage(box, c.index, width, c.selected);
        EXPECT_TRUE(sameComboImage(drawn, expected)) << c.why;
    }
}

TEST(ComboRows, ToolListTextAndSeparatorRows) {
    CcToolComboBox box(nullptr, 2030);
    box.setFont(comboTestFont());
    box.addItems({"Round", ""});
    ASSERT_EQ(box.itemHeight(), 15);
    // Returns the drawing function for one state. The inner closure copies fill and ink, because
    // it runs later, inside checkRows, when these parameters are gone.
    const auto textRow = [](QColor fill, QColor ink) {
        return [=](QImage& image) {
            QPainter p(&image);
            p.fillRect(image.rect(), fill);
            comboTestText(p, comboTestFont(), 2, 2, "Round", ink);
        };
    };
    const auto separatorRow = [](QImage& image) {
        QPainter p(&image);
        p.fillRect(image.rect(), rowsSys(platform::COLOR_WINDOW));
        // The line is one pixel high in the middle of the row: 15 / 2 = 7.
        p.fillRect(QRect(0, 7, image.width(), 1), rowsSys(platform::COLOR_WINDOWTEXT));
    };
    // Selected text is expected in COLOR_WINDOW here, while the colour range and font rows below
    // use COLOR_HIGHLIGHTTEXT.
    checkRows(box, 80,
              {
                  {"plain text row", 0, false,
                   textRow(rowsSys(platform::COLOR_WINDOW), rowsSys(platform::COLOR_WINDOWTEXT))},
                  {"selected text row", 0, true,
                   textRow(rowsSys(platform::COLOR_HIGHLIGHT), rowsSys(platform::COLOR_WINDOW))},
                  {"separator", 1, false, separatorRow},
                  {"a selected separator is not highlighted", 1, true, separatorRow},
              });
}

TEST(ComboRows, LayerFolderRowIndentsByLevel) {
    CCustomComboBox box(nullptr, 1895);
    box.setFont(comboTestFont());
    // Three digits of level, one character of type, then the label: "0021Layer 1" is level 2, type
    // '1', and each level indents by 16 pixels, so its icon starts at x = 32.
    box.addItems({"0021Layer 1", "0000Folder", "1"});
    ASSERT_EQ(box.itemHeight(), 15);
    const auto entryRow = [](int indent, int iconId, const char* label, bool selected) {
        return [=](QImage& image) {
            QPainter p(&image);
            p.fillRect(image.rect(), rowsSys(platform::COLOR_WINDOW));
            // The rectangle is as wide as the image but starts further right; the painter clips
            // the excess. The indent and the icon keep the window colour even when the row is
            // selected.
            if (selected)
                p.fillRect(QRect(indent + 17, 0, image.width(), image.height()),
                           rowsSys(platform::COLOR_HIGHLIGHT));
            // An image takes one painter at a time, so p has to end before q opens on it; the
            // icon's pixels are written directly in between.
            p.end();
            // Nothing is skipped and replacing 0 by 0 changes nothing, so the icon is copied as it
            // is, one pixel below the top of the row.
            rowsBlit(image, comboBitmap(iconId), indent, 1, kRowsNoColour, 0, 0);
            QPainter q(&image);
            comboTestText(q, comboTestFont(), indent + 17, 2, label,
                          rowsSys(selected ? platform::COLOR_WINDOW : platform::COLOR_WINDOWTEXT));
        };
    };
    checkRows(box, 140,
              {
                  {"level 2 RGB page, 32 px in", 0, false,
                   entryRow(32, kRgbPageIconId, "Layer 1", false)},
                  {"selected: the highlight starts under the label", 0, true,
                   entryRow(32, kRgbPageIconId, "Layer 1", true)},
                  {"level 0 folder", 1, false, entryRow(0, kFolderIconId, "Folder", false)},
                  {"a text too short: level 0, drawing page, no label", 2, false,
                   entryRow(0, kDrawingPageIconId, "", false)},
              });
    // The RGB page really is the one with the red, green and blue squares.
    const QImage row = comboRowImage(box, 0, 140, false);
    // The expected rows take their icon from comboBitmap too, so they could not reveal a wrong
    // picture behind the id. This looks at the colours themselves, in columns 32 to 47, where the
    // level 2 icon is drawn.
    bool red = false, green = false, blue = false;
    for (int y = 1; y < 15; ++y)
        for (int x = 32; x < 48; ++x) {
            red |= row.pixel(x, y) == 0xFFFF0000;
            green |= row.pixel(x, y) == 0xFF00FF00;
            blue |= row.pixel(x, y) == 0xFF0000FF;
        }
    EXPECT_TRUE(red && green && blue);
}

TEST(ComboRows, ColourRangeRowsKeyTheirSwatches) {
    FCATSColorComboBox box(nullptr, 3102);
    box.setFont(comboTestFont());
    box.addRows();
    ASSERT_EQ(box.itemHeight(), 16);
    // Kept from before any row is drawn, to be compared at the end with what the box still stores.
    const QImage eyedropperBefore = box.swatch(0);
    ASSERT_EQ(eyedropperBefore.size(), QSize(16, 14));
    const QFontMetrics metrics(comboTestFont());
    // Centres the text by ascent plus descent in the 16 pixel row, with integer division rounding
    // down.
    const int textTop = (16 - (metrics.ascent() + metrics.descent())) / 2;
    const auto swatchRow = [&](int row, int swatchId, bool selected) {
        return [=](QImage& image) {
            const QColor fill =
                rowsSys(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW);
            image.fill(fill);
            if (selected) {
                // The dotted focus outline: every other pixel of the border inverted.
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const bool border =
                            x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                        // The XOR flips the colour bits and leaves the alpha byte alone: white
                        // 0xFFFFFFFF becomes 0xFF000000. The dots start at the corner (0, 0),
                        // where x + y is even.
                        if (border && (x + y) % 2 == 0)
                            image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFF);
                    }
            }
            rowsBlit(image, comboBitmap(swatchId), 6, 8 - 7, kRowsNoColour, 0xFF0000FF, fill.rgb());
            QPainter p(&image);
            comboTestText(p, comboTestFont(), 33, textTop, FCATSColorComboBox::rowText(row),
                          selected ? rowsSys(platform::COLOR_HIGHLIGHTTEXT) : QColor(0, 0, 0));
        };
    };
    const auto separatorRow = [](bool selected) {
        return [=](QImage& image) {
            // A selected separator leaves the image as it was handed over, so only the black line
            // is drawn on the initial white.
            if (!selected) image.fill(rowsSys(platform::COLOR_WINDOW));
            QPainter p(&image);
            p.fillRect(QRect(0, 8, image.width(), 1), Qt::black);
        };
    };
    checkRows(
        box, 120,
        {
            {"eyedropper on the window colour", 0, false, swatchRow(0, kSwatchEyedropperId, false)},
            {"eyedropper on the highlight", 0, true, swatchRow(0, kSwatchEyedropperId, true)},
            {"dark red", 2, false, swatchRow(2, kSwatchDarkRedId, false)},
            {"shadow, selected", 11, true, swatchRow(11, kSwatchBlackId, true)},
            {"separator", 1, false, separatorRow(false)},
            {"a selected separator is not filled", 8, true, separatorRow(true)},
        });
    EXPECT_EQ(box.swatch(0), eyedropperBefore) << "the stored swatch keeps its blue";
    EXPECT_EQ(box.swatch(0).pixel(0, 0), kSwatchKeyColour);
    // Row 1 is a separator and has no swatch to draw.
    EXPECT_TRUE(box.swatch(1).isNull());
    EXPECT_EQ(FCATSColorComboBox::rowText(5), QString::fromUtf8("シアン系"));
}

TEST(ComboRows, FontRowsShowTheIconAndTheName) {
    CFontComboBox box(nullptr, 3689);
    box.setFont(comboTestFont());
    box.addItems({"DejaVu Sans"});
    const QFontMetrics metrics(comboTestFont());
    const auto fontRow = [&](bool selected) {
        return [=](QImage& image) {
            image.fill(rowsSys(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_WINDOW));
            // Magenta is the icon's background and is skipped, so the row's fill stays visible
            // around it. In a row of 13 the icon starts at 13 / 2 - 6 = 0.
            rowsBlit(image, comboBitmap(kTrueTypeIconId), 4, image.height() / 2 - 6, 0xFFFF00FF, 0,
                     0);
            QPainter p(&image);
            // The height is read when the closure runs, after fitItemHeight below has set it, and
            // not when fontRow is defined.
            const int top = (image.height() - (metrics.ascent() + metrics.descent())) / 2;
            comboTestText(
                p, comboTestFont(), 20, top, "DejaVu Sans",
                rowsSys(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_WINDOWTEXT));
        };
    };
    box.fitItemHeight();  // 11 px font: rows of 13
    ASSERT_EQ(box.itemHeight(), 13);
    checkRows(box, 120,
              {{"plain", 0, false, fontRow(false)}, {"selected", 0, true, fontRow(true)}});
}

}  // namespace
