/*
 * Renders a ramp between two colours once, as one colour per pixel column, and answers picks from
 * that array rather than from the screen. setGradient fills the columns, draws the strip from them
 * and picks the left end. Mouse presses and drags go through pickAt, which stores the colour under
 * the pointer and calls the onPick hook.
 */
#include "ui/panel/colour/pages/cc_gr_picker_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "engine/bitmap/values/pix_vec.h"
#include "engine/storage/ramp/gradation_bitmap.h"

namespace {

JQ::PixVec rampEnd(JQ::ColorSpec c) {
    // Clamped before narrowing, because a value such as 70000 would otherwise wrap to 4464.
    JQ::FColor16 colour{static_cast<uint16_t>(std::clamp(c.red(), 0, 65535)),
                        static_cast<uint16_t>(std::clamp(c.green(), 0, 65535)),
                        static_cast<uint16_t>(std::clamp(c.blue(), 0, 65535)), 0xFFFF};
    return JQ::PixVec(colour);
}

}  // namespace

void CcGrPickerView::setGradient(const JQ::ColorSpec& a, const JQ::ColorSpec& b,
                                 int32_t colorSpace) {
    const int w = std::max(width(), 1);
    const int h = std::max(height(), 1);
    // Starts all black, which is what the strip shows when no usable ramp comes back.
    columns_.assign(static_cast<size_t>(w), JQ::FColor16{0, 0, 0, 0xFFFF});
    std::unique_ptr<JQ::FBitmap> ramp(JQ::createGradationBitmap(rampEnd(b), rampEnd(a), false, 0.5f,
                                                                0.75f, 1, 0, colorSpace, 512));
    if (ramp && ramp->width > 0 && ramp->planeCount() >= 3) {
        const int rw = ramp->width;
        std::vector<uint16_t> r(static_cast<size_t>(rw)), g(r.size()), bl(r.size());
        uint16_t* rows[3] = {r.data(), g.data(), bl.data()};
        ramp->getRowChecked({0, 0}, rw, rows);
        // The linear gradient from x = 0 to the width: column x takes the ramp at x / width.
        // The strip is an image of 8-bit planes, so a picked colour is what the strip holds read
        // back at 16 bits: the high byte widened (v >> 8) x 257, as an 8-bit plane reads.
        const auto held = [](uint16_t v) { return static_cast<uint16_t>((v >> 8) * 257); };
        for (int x = 0; x < w; ++x) {
            // With 234 columns and a ramp of 512 samples, column 117 takes sample 256 and the last
            // column, 233, takes 509, so the index stays below the ramp's width. The 64-bit
            // product can't overflow.
            const size_t i = static_cast<size_t>(static_cast<int64_t>(x) * rw / w);
            // A ramp value of 0x1234 is kept as 0x1212.
            columns_[static_cast<size_t>(x)] =
                JQ::FColor16{held(r[i]), held(g[i]), held(bl[i]), 0xFFFF};
        }
    }
    strip_ = QImage(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x) {
        const JQ::FColor16& c = columns_[static_cast<size_t>(x)];
        const QRgb shown = qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
        for (int y = 0; y < h; ++y) reinterpret_cast<QRgb*>(strip_.scanLine(y))[x] = shown;
    }
    update();
    // onPick is not called for this pick, so the caller has to fetch picked() itself.
    picked_ = colorAt(0, 0);
}

JQ::FColor16 CcGrPickerView::colorAt(int x, int y) const {
    // x is checked against the columns of the last setGradient and y against the current height,
    // so the lookup stays inside the array even after a resize.
    if (x < 0 || y < 0 || y >= height() || x >= static_cast<int>(columns_.size()))
        return {0, 0, 0, 0xFFFF};
    return columns_[static_cast<size_t>(x)];
}

void CcGrPickerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!strip_.isNull()) painter.drawImage(0, 0, strip_);
}

void CcGrPickerView::pickAt(QPoint p) {
    // Outside the strip the last pick stands and the hook stays silent.
    if (!rect().contains(p)) return;
    picked_ = colorAt(p.x(), p.y());
    if (onPick) onPick();
}

void CcGrPickerView::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !rect().contains(p)) return;
    // Set before the pick, so the hook already sees picking() as true.
    picking_ = true;
    pickAt(p);
}

void CcGrPickerView::mouseMoveEvent(QMouseEvent* event) {
    if (picking_) pickAt(event->position().toPoint());
}

void CcGrPickerView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) picking_ = false;
}
