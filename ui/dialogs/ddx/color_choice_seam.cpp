/*
 * Asks for a colour through the installed chooser, or through QColorDialog when there is none,
 * passing the channels as 16-bit values.
 */
#include "ui/dialogs/ddx/color_choice_seam.h"

#include <QColorDialog>

namespace {

// A local static is built on first use, so installing a chooser does not depend on initialisation
// order.
ColorChooser& installedChooser() {
    static ColorChooser chooser;
    return chooser;
}

}  // namespace

// An empty chooser brings Qt's dialog back.
void setColorChooser(ColorChooser chooser) {
    installedChooser() = std::move(chooser);
}

bool colorChooserInstalled() {
    return static_cast<bool>(installedChooser());
}

std::optional<ColorSpec> chooseColor(QWidget* owner, const ColorSpec& current) {
    if (installedChooser()) return installedChooser()(owner, current);
    const QColor start =
        QColor::fromRgba64(uint16_t(current.red), uint16_t(current.green), uint16_t(current.blue));
    const QColor picked = QColorDialog::getColor(start, owner);
    // QColorDialog reports a cancel as an invalid colour.
    if (!picked.isValid()) return std::nullopt;
    const QRgba64 c = picked.rgba64();
    return ColorSpec::rgb(c.red(), c.green(), c.blue());
}
