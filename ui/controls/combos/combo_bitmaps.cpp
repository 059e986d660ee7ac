/*
 * Builds the small pictures of the combo boxes in code, with no image resources. comboBitmap maps
 * an id to one of three methods: character rows turned into pixels, a framed colour square, or a
 * white page with marks painted on it. Each call makes a new image, so a caller that draws often
 * should keep the result, as the colour-range box does. Pixels outside a swatch's shape hold a key
 * colour, which the drawing code replaces with the row's background.
 */
#include "ui/controls/combos/combo_bitmaps.h"

#include <QColor>
#include <QPainter>
#include <array>
#include <span>
#include <string_view>

namespace {

// Rows of characters: '.' is the key, 'k' black, 'w' white, 'g' grey, 'y' yellow.
QImage comboBitmapFromRows(std::span<const std::string_view> rows, QRgb key) {
    // Needs at least one row, and each row at least as long as the first, because the loop indexes
    // them all with this width.
    const int width = static_cast<int>(rows.front().size());
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            // The key is the starting value, so '.' and any character without a case come out as
            // the key.
            QRgb c = key;
            switch (rows[size_t(y)][size_t(x)]) {
                case 'k':
                    c = 0xFF000000;
                    break;
                case 'w':
                    c = 0xFFFFFFFF;
                    break;
                case 'g':
                    c = 0xFF808080;
                    break;
                case 'y':
                    c = 0xFFFFFF00;
                    break;
                default:
                    break;
            }
            image.setPixel(x, y, c);
        }
    }
    return image;
}

QImage comboSwatch(QRgb fill) {
    QImage image(16, 14, QImage::Format_RGB32);
    // Two columns at each side and one row above and below keep the key colour. A fill equal to
    // the key would be replaced along with them; the dark blue swatch, at half intensity, differs
    // from the pure blue key.
    image.fill(kSwatchKeyColour);
    QPainter painter(&image);
    painter.fillRect(QRect(2, 1, 12, 12), QColor(0, 0, 0));
    painter.fillRect(QRect(3, 2, 10, 10), QColor::fromRgb(fill));
    return image;
}

// 16 x 14, the size comboSwatch makes, so the drop-down can place both kinds at the same offsets.
constexpr std::array<std::string_view, 14> kEyedropperRows = {
    "...........kkk..", "..........kkkkk.", "..........kkkkk.", "........kkkkkk..",
    ".........kkkk...", "........kwkk....", ".......kwwk.....", "......kwwk......",
    ".....kwwk.......", "....kwwk........", "...kwwk.........", "...kwk..........",
    "..k.k...........", "..k.............",
};

// Two overlapping capital T shapes on a 12 x 12 grid, the black one at the upper left and the grey
// one at the lower right.
constexpr std::array<std::string_view, 12> kTrueTypeRows = {
    "kkkkkkk.....", "k..k..k.....", "...k........", "...k.ggggggg", "...k.g..g..g", "...k....g...",
    "..kkk...g...", "........g...", "........g...", "........g...", ".......ggg..", "............",
};

constexpr std::array<std::string_view, 16> kFolderRows = {
    "................", "................", "..kkkk..........", ".kyyyyk.........",
    ".kkkkkkkkkkkkk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..",
    ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..", ".kyyyyyyyyyyyk..",
    ".kkkkkkkkkkkkk..", "................", "................", "................",
};

// A white page with a black outline, the base of the layer icons.
QImage comboPage() {
    // The white inside covers columns 3 to 12 and rows 2 to 13; marks added by the functions below
    // have to stay within it to leave the outline whole.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    QPainter painter(&image);
    painter.fillRect(QRect(2, 1, 12, 14), QColor(0, 0, 0));
    painter.fillRect(QRect(3, 2, 10, 12), QColor(255, 255, 255));
    return image;
}

// The squares step left, right, left down the page. The second starts at column 8, just after the
// others end at column 7, so none covers another.
QImage comboPageWithSquares(QRgb first, QRgb second, QRgb third) {
    QImage image = comboPage();
    QPainter painter(&image);
    painter.fillRect(QRect(4, 3, 4, 4), QColor::fromRgb(first));
    painter.fillRect(QRect(8, 7, 4, 4), QColor::fromRgb(second));
    painter.fillRect(QRect(4, 9, 4, 4), QColor::fromRgb(third));
    return image;
}

QImage comboTextPage() {
    QImage image = comboPage();
    QPainter painter(&image);
    // A capital T: the bar spans columns 4 to 11, and the stem on columns 7 and 8 sits at its
    // centre.
    painter.fillRect(QRect(4, 4, 8, 2), QColor(0, 0, 0));
    painter.fillRect(QRect(7, 6, 2, 7), QColor(0, 0, 0));
    return image;
}

QImage comboDrawingPage() {
    QImage image = comboPage();
    // Plots a rising parabola, two pixels thick. The integer division gives steps of 0, 0, 0, 1,
    // 2, 3, 4 and 6, so the upper pixel climbs from row 11 to row 5.
    for (int i = 0; i < 8; ++i) {
        image.setPixel(4 + i, 11 - (i * i) / 8, 0xFF0000C0);
        image.setPixel(4 + i, 12 - (i * i) / 8, 0xFF0000C0);
    }
    return image;
}

}  // namespace

QImage comboBitmap(int id) {
    switch (id) {
        case kSwatchCyanId:
            return comboSwatch(0xFF00FFFF);
        case kSwatchDarkBlueId:
            return comboSwatch(0xFF000080);
        case kSwatchDarkGreenId:
            return comboSwatch(0xFF008000);
        case kSwatchWhiteId:
            return comboSwatch(0xFFFFFFFF);
        case kSwatchMagentaId:
            return comboSwatch(0xFFFF00FF);
        case kSwatchGreyId:
            return comboSwatch(0xFF808080);
        case kSwatchDarkRedId:
            return comboSwatch(0xFF800000);
        case kSwatchBlackId:
            return comboSwatch(0xFF000000);
        case kSwatchYellowId:
            return comboSwatch(0xFFFFFF00);
        case kSwatchEyedropperId:
            return comboBitmapFromRows(kEyedropperRows, kSwatchKeyColour);
        case kTrueTypeIconId:
            return comboBitmapFromRows(kTrueTypeRows, kIconTransparentColour);
        case kFolderIconId:
            // The folder's surround is plain white, not a key colour, so it stays white on any
            // background unless the drawing code treats white specially.
            return comboBitmapFromRows(kFolderRows, 0xFFFFFFFF);
        case kRgbPageIconId:
            return comboPageWithSquares(0xFFFF0000, 0xFF00FF00, 0xFF0000FF);
        case kCmyPageIconId:
            return comboPageWithSquares(0xFF00FFFF, 0xFFFF00FF, 0xFFFFFF00);
        case kTextPageIconId:
            return comboTextPage();
        case kDrawingPageIconId:
            return comboDrawingPage();
        default:
            // An unknown id gives a null image, which callers can detect with isNull().
            return QImage();
    }
}
