/*
 * Renders the swatch into an image and shows it as the button's icon. attach creates that image,
 * so it has to come before a colour becomes visible; later setColor calls repaint the same image
 * at the same size.
 */
#include "ui/controls/color_button.h"

#include "platform/controls/control_id.h"
#include "platform/controls/system_colors.h"

#include <QPainter>

using platform::sysColor;

FColorButton::FColorButton(QWidget* parent) : QPushButton(parent) {}

bool FColorButton::attach(uint32_t controlId, QWidget* parent) {
    if (parent != nullptr && parent != parentWidget()) setParent(parent);
    if (parentWidget() == nullptr) return false;
    controlId_ = controlId;
    platform::setControlId(*this, static_cast<int>(controlId));
    // At least 1 x 1, since a QPainter cannot paint on an empty image. The size is read only here,
    // so a resized button keeps its old swatch until attach runs again.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    swatch_.emplace(size, QImage::Format_RGB32);
    paintSwatch();
    setFocusPolicy(Qt::StrongFocus);
    // Needed after setParent, which hides the widget.
    setVisible(true);
    return true;
}

void FColorButton::setColor(uint32_t colorref) {
    color_ = colorref;
    if (swatch_) paintSwatch();
}

void FColorButton::paintSwatch() {
    QImage& image = *swatch_;
    const int w = image.width();
    const int h = image.height();
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const QColor colour(int(color_ & 0xFF), int((color_ >> 8) & 0xFF), int((color_ >> 16) & 0xFF));
    QPainter painter(&image);
    // A rectangle in the host's sense: outline on its first and last rows and columns, fill inside.
    const auto framed = [&](int l, int t, int r, int b, const QColor& fill) {
        // The right and bottom bounds are exclusive. A rectangle two pixels or less in either
        // direction has no inside and is all outline.
        if (r <= l || b <= t) return;
        painter.fillRect(QRect(l, t, r - l, b - t), sysColor(platform::COLOR_BTNHIGHLIGHT));
        if (r - l > 2 && b - t > 2)
            painter.fillRect(QRect(l + 1, t + 1, r - l - 2, b - t - 2), fill);
    };
    framed(0, 0, w, h, sysColor(platform::COLOR_BTNFACE));
    const int l = horizontalMargin;
    const int t = verticalMargin;
    const int r = w - horizontalMargin;
    const int b = h - verticalMargin;
    framed(l, t, r, b, colour);
    // Shadow over the left column and top row, with the highlight left at right and bottom, makes
    // the swatch look sunken.
    if (r > l && b > t) {
        painter.fillRect(QRect(l, t, 1, b - t), sysColor(platform::COLOR_BTNSHADOW));
        painter.fillRect(QRect(l, t, r - l, 1), sysColor(platform::COLOR_BTNSHADOW));
    }
    // Painting has to end before the image is copied into the pixmap.
    painter.end();
    setIcon(QIcon(QPixmap::fromImage(image)));
    setIconSize(image.size());
    update();
}
