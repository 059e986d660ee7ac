/*
 * Draws samples into grid cells and hands them to the colour popup. The two list classes look up a
 * sample by index and choose the drawing by its block's kind: a solid fill, a ramp or a tiled
 * texture. An index without a sample draws nothing.
 */
#include "ui/panel/colour/pages/sample_draw.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/panel/colour/frames/popup_color_dlg.h"
#include "ui/panel/colour/pages/sample_list_para.h"

// Channels are 16 bits wide and the top 8 are kept: 65535 gives 255. Clamping first keeps an
// out-of-range value such as 70000 at 255 instead of passing 273 to QColor.
QColor sampleColor(JQ::ColorSpec colour) {
    return QColor(std::clamp(colour.red(), 0, 65535) >> 8,
                  std::clamp(colour.green(), 0, 65535) >> 8,
                  std::clamp(colour.blue(), 0, 65535) >> 8);
}

void drawRampSample(QPainter& painter, const JQ::ColorToneBlock& block, const QRect& cell) {
    QColor from = sampleColor(block.color1);
    QColor to = sampleColor(block.color2);
    if (block.ramp.reverse) std::swap(from, to);
    // Files bring any repeat: a cell never shows more bands than it has pixels.
    const int repeat = std::clamp(block.ramp.repeat, 1, std::max(1, cell.width()));
    for (int x = 0; x < cell.width(); ++x) {
        // Sampled at the pixel's centre; the whole part is then dropped to restart each band. With
        // width 10 and repeat 2, x = 0 gives 0.1, and x = 5 gives 1.1, which becomes 0.1 again.
        double t = (x + 0.5) * repeat / cell.width();
        t -= std::floor(t);
        // Runs there and back within one band: 0.25 and 0.75 both become 0.5, and the middle of
        // the band reaches the end colour.
        if (block.ramp.mirror) t = t < 0.5 ? t * 2 : (1 - t) * 2;
        auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        painter.fillRect(cell.x() + x, cell.y(), 1, cell.height(),
                         QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                                mix(from.blue(), to.blue())));
    }
}

QImage textureToImage(JQ::FBitmap& image) {
    // Room for every channel the row reader may fill; an image of more channels is not drawn.
    constexpr int kRowSlots = 8;
    const int planes = std::max(image.planeCount(), 1);
    if (image.width <= 0 || image.height <= 0 || planes > kRowSlots) return {};
    QImage picture(image.width, image.height, QImage::Format_RGB32);
    // One row of all slots, plane after plane: slot p starts at p x width.
    std::vector<uint16_t> samples(static_cast<size_t>(image.width) * kRowSlots);
    for (int y = 0; y < image.height; ++y) {
        uint16_t* rows[kRowSlots];
        for (int p = 0; p < kRowSlots; ++p)
            rows[p] = samples.data() + static_cast<size_t>(p) * image.width;
        // Cleared for each row, so a channel the reader leaves alone reads 0 and not the row
        // above.
        std::fill(samples.begin(), samples.end(), 0);
        image.getRowChecked({0, y}, image.width, rows);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // With fewer than three channels, the first one serves as red, green and blue, which gives
        // grey.
        const bool colour = planes >= 3;
        for (int x = 0; x < image.width; ++x)
            line[x] =
                qRgb(rows[0][x] >> 8, rows[colour ? 1 : 0][x] >> 8, rows[colour ? 2 : 0][x] >> 8);
    }
    return picture;
}

void drawTextureSample(QPainter& painter, const JQ::ColorToneBlock& block, const QRect& cell) {
    if (!block.textureImage) return;
    const QImage picture = textureToImage(*block.textureImage);
    if (picture.isNull()) return;
    // Each texture becomes a 32 x 32 tile whatever its proportions, and the tile repeats from the
    // cell's top left corner.
    const QImage small = picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.save();
    painter.setClipRect(cell);
    painter.drawTiledPixmap(cell, QPixmap::fromImage(small));
    painter.restore();
}

void CcColorSampleListPara::drawSample(QPainter& painter, int32_t index, const QRect& cell) const {
    const JQ::DataColorParaBase* sample = sampleAt(index);
    if (!sample) return;
    const JQ::ColorToneBlock& block = sample->block();
    switch (block.kind) {
        case JQ::colorKindSolid:
            painter.fillRect(cell, sampleColor(block.color1));
            break;
        case JQ::colorKindGradient:
            drawRampSample(painter, block, cell);
            break;
        case JQ::colorKindTexture:
            drawTextureSample(painter, block, cell);
            break;
        default:
            break;
    }
}

void CcToneSampleListPara::drawSample(QPainter& painter, int32_t index, const QRect& cell) const {
    const JQ::DataToneParaBase* sample = sampleAt(index);
    if (!sample) return;
    const JQ::ColorToneBlock& block = sample->block();
    // Tones have no solid samples; other kinds leave the cell as it is.
    if (block.kind == JQ::colorKindGradient) drawRampSample(painter, block, cell);
    if (block.kind == JQ::colorKindTexture) drawTextureSample(painter, block, cell);
}

void CcColorSampleListPara::showInPopup(CPopupColorDlg& popup, int32_t index, QPoint at) const {
    if (const JQ::DataColorParaBase* sample = sampleAt(index))
        popup.popupAt(at.x(), at.y(), *sample);
}

void CcToneSampleListPara::showInPopup(CPopupColorDlg& popup, int32_t index, QPoint at) const {
    if (const JQ::DataToneParaBase* sample = sampleAt(index))
        popup.popupAt(at.x(), at.y(), *sample);
}
