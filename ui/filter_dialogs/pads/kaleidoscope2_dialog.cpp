/*
 * Lets the user choose the source square of a kaleidoscope by pointer or by size. Position and
 * size are whole percentages of the picture in record slots 3, 4 and 5, and pixels are worked out
 * from them only for drawing. Pointer moves and size changes both end in keepInside, which holds
 * the square within the picture. A separate floating-point centre is the anchor for size changes
 * and is renewed by rememberCentre, not by each new size.
 */
#include "ui/filter_dialogs/pads/kaleidoscope2_dialog.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/render/flatten.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/panel/colour/pages/sample_draw.h"

namespace {

using K = FilterControlKind;

// No template of its own: the pane on the left, the values below it, the buttons on the right.
constexpr std::array<FilterControl, 14> kKaleidoscope2Controls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 158, nullptr},
    {K::Label, 3897, 7, 7, 100, 100, nullptr},
    {K::Label, -1, 8, 115, 40, 8, "ﾀｲﾌﾟ"},
    {K::List, 3892, 50, 113, 50, 40, "円\n四角"},
    {K::Label, -1, 8, 131, 40, 8, "ｻｲｽﾞ"},
    {K::Slider, 3891, 50, 130, 76, 10, nullptr},
    {K::Edit, 3890, 130, 129, 30, 13, nullptr},
    {K::Label, 3894, 8, 147, 40, 8, "分割線"},
    {K::Slider, 3896, 50, 146, 76, 10, nullptr},
    {K::Edit, 3895, 130, 145, 30, 13, nullptr},
}};
constexpr std::array kKaleidoscope2Fields{
    FilterField{FilterFieldKind::List, 1, 0, 1, 3892},
    FilterField{FilterFieldKind::Integer, 5, 1, 100, 3890, 3891, 3},
    FilterField{FilterFieldKind::Integer, 2, 1, 90, 3895, 3896, 3},
    FilterField{FilterFieldKind::Hidden, 3, 0, 100},
    FilterField{FilterFieldKind::Hidden, 4, 0, 100},
};
// The default square is 25 percent wide at 50, 50, which puts its centre at 62.5 on both axes.
constexpr std::array<int32_t, 6> kKaleidoscope2Defaults{3890, 0, 16, 50, 50, 25};

// The source square lies inside the picture: left and top at most 100 - size.
bool kaleidoscope2SquareInside(std::span<const int32_t> fields) {
    // The length test comes first because slot 5 is read after it. With a size of 25, left and top
    // may reach 75.
    return fields.size() > 5 && fields[3] <= 100 - fields[5] && fields[4] <= 100 - fields[5];
}

QImage kaleidoscope2ThumbnailOf(CFilterDialog& command, QSize size) {
    const auto* kaleidoscope = dynamic_cast<const CFilterKaleidoscope2*>(&command);
    UZudPinsel* pinsel = kaleidoscope ? kaleidoscope->preview.target : nullptr;
    JQ::FBitmapRoot* root = pinsel ? pinsel->root() : nullptr;
    // A command of another type, a missing target or an empty picture ends here with a null image,
    // which setThumbnail accepts.
    if (!root || root->width <= 0 || root->height <= 0 || size.isEmpty()) return {};
    // A picture that cannot be flattened leaves the pane white rather than the dialog unopened.
    try {
        std::unique_ptr<JQ::FBitmap> flat =
            JQ::flattenToRGBFitting(*root, size.width(), size.height(), nullptr);
        return flat ? textureToImage(*flat) : QImage();
    } catch (const JQ::Err&) {
        return {};
    }
}

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<366>::dialogTable() {
    static const FilterDialogTable sheet{
        {366, 235, 172, kKaleidoscope2Controls},
        {kKaleidoscope2Defaults, kKaleidoscope2Fields, nullptr, &kaleidoscope2SquareInside}};
    return sheet;
}

FilterKaleidoscope2Dlg::FilterKaleidoscope2Dlg(CFilterDialog& command, std::span<int32_t> record,
                                               QWidget* parent)
    : PicturePaneDialog(command, record, kPaneId, parent) {
    const auto* kaleidoscope = dynamic_cast<const CFilterKaleidoscope2*>(&command);
    if (kaleidoscope && kaleidoscope->preview.target) {
        // The picture size has to be set first, since the thumbnail is fitted to the pane
        // rectangle that follows from it.
        setPictureSize(kaleidoscope->preview.width, kaleidoscope->preview.height);
        setThumbnail(kaleidoscope2ThumbnailOf(command, pane().picture.size()));
    } else {
        // No picture: an empty square one pixel short of the drawing side.
        const int side = std::max(1, pane().side() - 1);
        paneGeometry().picture = QRect(0, 0, side, side);
    }
    // Replaces the members' initial 62.5 with the centre of the record passed in, so the first
    // size change starts from the right place.
    rememberCentre();
}

void FilterKaleidoscope2Dlg::setThumbnail(const QImage& picture) {
    thumbnail_ =
        picture.isNull()
            ? QImage()
            : picture.scaled(pane().picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
    update();
}

QRect FilterKaleidoscope2Dlg::sourceSquare() const {
    const auto fields = record();
    const QRect p = pane().picture;
    // The 64-bit sides keep the products with the percentages from overflowing before the
    // division. In a picture 200 pixels wide, left 50 and size 25 give an offset of 100 and a
    // width of 50.
    const int64_t w = p.width(), h = p.height();
    return {p.left() + int(w * fields[3] / 100), p.top() + int(h * fields[4] / 100),
            int(fields[5] * w / 100), int(fields[5] * h / 100)};
}

void FilterKaleidoscope2Dlg::rememberCentre() {
    const auto fields = record();
    // Half of an odd size is not whole, so the centre is kept as a float: left 50 and size 25 give
    // 62.5.
    centreX_ = float(fields[3]) + float(fields[5]) * 0.5f;
    centreY_ = float(fields[4]) + float(fields[5]) * 0.5f;
}

void FilterKaleidoscope2Dlg::keepInside() {
    auto fields = currentRecord();
    // Size 40 leaves room for a left of at most 60, so a left of 75 becomes 60. The inner max
    // keeps the upper bound from falling below 0, because std::clamp needs ordered bounds.
    const int32_t most = 100 - fields[5];
    fields[3] = std::clamp(fields[3], 0, std::max(0, most));
    fields[4] = std::clamp(fields[4], 0, std::max(0, most));
}

void FilterKaleidoscope2Dlg::onFieldChanged(const FilterField& field) {
    if (field.index != 5) return;
    auto fields = currentRecord();
    // Reset and the end of a drag refresh the controls with the last-previewed tag at 0: the
    // square then stands as the record has it.
    if (lastPreviewed()[0] == 0) {
        rememberCentre();
    } else {
        const float half = float(fields[5]) * 0.5f;
        // From centre 62.5, size 40 gives 42.5, cut to 42. The centre is left alone here, so going
        // back to size 25 gives exactly 50 again; taking it anew from the cut or clamped position
        // would make the square drift with each change.
        fields[3] = int32_t(std::trunc(centreX_ - half));
        fields[4] = int32_t(std::trunc(centreY_ - half));
    }
    keepInside();
    update();
}

void FilterKaleidoscope2Dlg::updateEnabling() {
    // The square type has no dividing lines.
    const bool lines = record()[1] != 1;
    for (int id : {3894, 3895, 3896})
        if (QWidget* control = dialogItem(*this, id)) control->setEnabled(lines);
    update();
}

void FilterKaleidoscope2Dlg::pointTo(QPoint at) {
    auto fields = currentRecord();
    // The picture rectangle is relative to the pane, while the pointer is not, so it is moved by
    // the control's corner before the two are compared.
    const QRect p = pane().picture.translated(pane().control.topLeft());
    const int64_t w = std::max(1, p.width()), h = std::max(1, p.height());
    // Half the square is size / 200 of the side. With a side of 200 and size 25 that is 25 pixels,
    // so a pointer 125 pixels from the left edge gives (125 - 25) * 100 / 200 = 50. A pointer near
    // an edge can give a value out of range, which keepInside then corrects.
    fields[3] = int32_t((at.x() - w * fields[5] / 200 - p.left()) * 100 / w);
    fields[4] = int32_t((at.y() - h * fields[5] / 200 - p.top()) * 100 / h);
    keepInside();
}

void FilterKaleidoscope2Dlg::drawSchematic(QPainter& painter) const {
    // The picture's negative on white, then the source square inverted back to true colours.
    if (!thumbnail_.isNull()) {
        // XOR on white turns a channel value of 200 into 55, and inverting that again inside the
        // square brings back 200. The result depends on the buffer being white beforehand.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawImage(pane().picture.topLeft(), thumbnail_);
    }
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    // This mode inverts what is already there and ignores the source, so the black has no effect
    // on the result.
    painter.fillRect(sourceSquare(), Qt::black);
    // Puts back ordinary blending so that later drawing with the same painter does not invert as
    // well.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}
