/*
 * Lets the user turn a kaleidoscope's source wedge on a thumbnail or on a dial, and set how finely
 * the circle is divided. The record keeps the wedge's starting angle as the bits of a float, while
 * both pointer paths and the dial needle work with the wedge's middle, half a segment further on.
 * The cached segment angle must therefore match the divisions, and onFieldChanged updates it.
 * Dragging only rewrites the angle and repaints; releasing the button asks for the preview.
 */
#include "ui/filter_dialogs/pads/kaleidoscope_dialog.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/tree/render/flatten.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/pads/pad_drawing.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"
#include "ui/panel/colour/pages/sample_draw.h"

namespace {

using K = FilterControlKind;

// No template of its own: the picture square and the dial side by side, the divisions and the
// reflection below, the buttons on the right.
constexpr std::array<FilterControl, 12> kKaleidoscopeControls{{
    {K::DefaultButton, 1, 178, 7, 50, 14, kFilterOkText},
    {K::Button, 2, 178, 24, 50, 14, kFilterCancelText},
    {K::Check, 3009, 178, 44, 44, 11, kFilterPreviewText},
    {K::Button, 3010, 178, 60, 50, 13, kFilterResetText},
    {K::Separator, -1, 170, 7, 1, 126, nullptr},
    {K::Label, 3601, 7, 7, 90, 90, nullptr},
    {K::Label, -1, 104, 7, 30, 8, "角度"},
    {K::Label, 3602, 104, 18, 60, 60, nullptr},
    {K::Label, -1, 8, 105, 36, 8, "分割数"},
    {K::Edit, 3603, 130, 103, 27, 13, nullptr},
    {K::Slider, 3604, 46, 104, 80, 10, nullptr},
    {K::Check, 3605, 8, 121, 70, 10, "反射あり"},
}};

bool kaleidoscopeAngleFinite(std::span<const int32_t> fields) {
    // The slot holds the bits of a float, so an integer range cannot shut out infinities and NaN;
    // this test does.
    return fields.size() > 2 && std::isfinite(std::bit_cast<float>(fields[2]));
}

constexpr std::array kKaleidoscopeFields{
    FilterField{FilterFieldKind::Integer, 1, 1, 10, 3603, 3604, 2},
    // Any finite single: the record's own check refuses the rest.
    FilterField{FilterFieldKind::Hidden, 2, std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max()},
    FilterField{FilterFieldKind::Check, 3, 0, 1, 3605},
};
// Four divisions make a segment of 22.5 degrees, and the zero bits in slot 2 are an angle of 0.0.
constexpr std::array<int32_t, 4> kKaleidoscopeDefaults{3600, 4, 0, 0};

QImage kaleidoscopeThumbnailOf(CFilterDialog& command, int side) {
    auto* kaleidoscope = dynamic_cast<CFilterKaleidoscope*>(&command);
    UZudPinsel* pinsel = kaleidoscope ? kaleidoscope->target() : nullptr;
    JQ::FBitmapRoot* root = pinsel ? pinsel->root() : nullptr;
    if (!root || root->width <= 0 || root->height <= 0 || side <= 0) return {};
    // A picture that cannot be flattened leaves the square empty rather than the dialog unopened.
    try {
        std::unique_ptr<JQ::FBitmap> flat = JQ::flattenToRGBFitting(*root, side, side, nullptr);
        return flat ? textureToImage(*flat) : QImage();
    } catch (const JQ::Err&) {
        return {};
    }
}

}  // namespace

template <>
const FilterDialogTable& FilterTableDialog<303>::dialogTable() {
    static const FilterDialogTable sheet{
        {303, 235, 138, kKaleidoscopeControls},
        {kKaleidoscopeDefaults, kKaleidoscopeFields, nullptr, &kaleidoscopeAngleFinite}};
    return sheet;
}

float kaleidoscopeSegment(int32_t divisions) {
    // Each step halves the segment: 1 gives 180 degrees, 2 gives 90 and 4 gives 22.5. The clamp
    // keeps the shift within what an int can hold.
    return 360.0f / float(1 << std::clamp(divisions, 0, 30));
}

double kaleidoscopeDirection(int px, int py, int w, int h) {
    const int hw = w / 2, hh = h / 2;
    int dx = px - hw, dy = hh - py;
    // The longer axis sets the scale, so directions are measured as if the picture were square. At
    // 200 x 100, the pixel (150, 25) has dx 50 and dy 25; dy becomes 100 * 25 / 50 = 50, which
    // puts it on the diagonal. A side one pixel long has a half of 0, and the inner tests avoid
    // dividing by it.
    if (hh < hw) {
        if (hh != 0) dy = hw * dy / hh;
    } else if (hw != 0) {
        dx = hh * dx / hw;
    }
    return pointerDegrees(double(dx), double(dy));
}

QImage markKaleidoscopeWedge(const QImage& thumbnail, float angle, float segment) {
    // The image is changed through scanLine, which detaches it from shared data, so the caller's
    // thumbnail keeps its colours for the next paint.
    QImage marked = thumbnail.convertToFormat(QImage::Format_RGB32);
    // A block's angle may lie far outside one turn.
    float start = std::fmod(angle, 360.0f);
    if (start < 0) start += 360.0f;
    const int w = marked.width(), h = marked.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(marked.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int whole = int(kaleidoscopeDirection(x, y, w, h));
            // Measures how far the pixel lies past the wedge's start, wrapping through 0. For an
            // angle of -11.25 the start is 348.75, so direction 5 gives -343.75, then 16.25, which
            // is inside a 22.5 segment and keeps its colour. Pixels at or beyond the segment are
            // inverted.
            float from = float(whole) - start;
            if (from < 0) from += 360.0f;
            if (from < segment) continue;
            line[x] = qRgb(255 - qRed(line[x]), 255 - qGreen(line[x]), 255 - qBlue(line[x]));
        }
    }
    return marked;
}

FilterKaleidoscopeDlg::FilterKaleidoscopeDlg(CFilterDialog& command, std::span<int32_t> record,
                                             QWidget* parent)
    : FilterTableDialog(command, record, parent) {
    if (QWidget* frame = dialogItem(*this, kPictureFrameId)) {
        // The frame stays visible, so mouse events must pass through it to reach the dialog's own
        // handlers.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        pictureFrame_ = padSquareIn(frame->geometry());
        // Two pixels on each side are left for the border that paintEvent draws.
        picture_ = pictureFrame_.adjusted(2, 2, -2, -2);
        if (picture_.isEmpty()) picture_ = QRect(pictureFrame_.topLeft(), QSize(1, 1));
    }
    if (QWidget* frame = dialogItem(*this, kDialFrameId)) {
        frame->hide();
        dial_ = padSquareIn(frame->geometry());
    }
    // Set from the record so that the first change of divisions is measured against the wedge now
    // shown.
    segmentAngle_ = kaleidoscopeSegment(record[1]);
    setThumbnail(kaleidoscopeThumbnailOf(command, picture_.width()));
}

void FilterKaleidoscopeDlg::setThumbnail(const QImage& picture) {
    const int side = picture_.width();
    if (picture.isNull()) {
        thumbnail_ = QImage();
        thumbRect_ = picture_;
    } else {
        // Fitted keeping the aspect, never thinner than a pixel (a 1 x 5000 picture).
        QSize size = picture.size();
        // Only larger pictures are scaled; a smaller one keeps its size and is centred. With a
        // side of 100, a 200 x 100 picture becomes 100 x 50 and starts 25 pixels down.
        if (size.width() > side || size.height() > side)
            size = size.scaled(side, side, Qt::KeepAspectRatio);
        size = size.expandedTo(QSize(1, 1));
        thumbnail_ = picture.size() == size
                         ? picture.convertToFormat(QImage::Format_RGB32)
                         : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGB32);
        thumbRect_ =
            QRect(picture_.left() + (side - size.width()) / 2,
                  picture_.top() + (side - size.height()) / 2, size.width(), size.height());
    }
    update();
}

float FilterKaleidoscopeDlg::angle() const {
    return std::bit_cast<float>(record()[2]);
}

void FilterKaleidoscopeDlg::setAngle(float value) {
    currentRecord()[2] = std::bit_cast<int32_t>(value);
    update();
}

void FilterKaleidoscopeDlg::onFieldChanged(const FilterField& field) {
    if (field.index != 1) return;
    const float segment = kaleidoscopeSegment(record()[1]);
    // Reset (its last-previewed tag is 0 while its controls refresh) brings the defaults' angle
    // as it stands; a typed change keeps the wedge's middle where it was.
    if (lastPreviewed()[0] != 0 && segment != segmentAngle_)
        setAngle(angle() + segmentAngle_ / 2 - segment / 2);
    segmentAngle_ = segment;
    update();
}

void FilterKaleidoscopeDlg::turnFromPicture(QPoint at) {
    // The same direction function marks the wedge, so the wedge's middle lands under the pointer
    // even in a picture that is not square.
    double direction = kaleidoscopeDirection(at.x() - thumbRect_.left(), at.y() - thumbRect_.top(),
                                             thumbRect_.width(), thumbRect_.height());
    if (direction > 180.0) direction -= 360.0;
    float value = float(direction) - segmentAngle_ / 2;
    // Taking off half a segment can pass -180: direction 190 folds to -170, and with a 22.5
    // segment it becomes -181.25, then 178.75.
    if (value < -180.0f) value += 360.0f;
    setAngle(value);
}

void FilterKaleidoscopeDlg::turnFromDial(QPoint at) {
    int32_t g = pointerWholeDegrees(padCentre(dial_), at);
    if (g == 360) g = 0;
    if (g > 180) g -= 360;
    // The dial reading is a quarter turn ahead of the stored angle, so a reading of 90 puts the
    // wedge's middle at 0. The result may fall below -180, which the wedge drawing allows for by
    // reducing the angle to one turn.
    setAngle(float(g - 90) - segmentAngle_ / 2);
}

void FilterKaleidoscopeDlg::paintEvent(QPaintEvent* event) {
    FilterTableDialog::paintEvent(event);
    QPainter p(this);
    drawPaneFrame(p, pictureFrame_);
    p.drawImage(picture_.topLeft(), padBuffer(picture_.width()));
    // The wedge is marked afresh at each paint from the unmarked thumbnail, so a new angle needs
    // no more than a repaint.
    if (!thumbnail_.isNull())
        p.drawImage(thumbRect_.topLeft(),
                    markKaleidoscopeWedge(thumbnail_, angle(), segmentAngle_));
    QImage dial = padBuffer(dial_.width());
    drawDialFace(dial);
    drawDialTicks(dial, 16);
    drawDialNeedle(dial, double(angle()) + double(segmentAngle_) / 2);
    paintThroughEllipse(p, dial_, dial);
}

void FilterKaleidoscopeDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // The test uses the outer frame, so a press on the border also starts a drag. The value 1
    // stands for the picture and 2 for the dial.
    if (event->button() == Qt::LeftButton && pictureFrame_.contains(at)) {
        dragging_ = 1;
        turnFromPicture(at);
    } else if (event->button() == Qt::LeftButton && dial_.contains(at)) {
        dragging_ = 2;
        turnFromDial(at);
    } else {
        FilterTableDialog::mousePressEvent(event);
    }
}

void FilterKaleidoscopeDlg::mouseMoveEvent(QMouseEvent* event) {
    // There is no bounds test here, so a drag goes on turning the wedge after the pointer leaves
    // the area where it began.
    if (dragging_ == 1) turnFromPicture(event->position().toPoint());
    if (dragging_ == 2) turnFromDial(event->position().toPoint());
}

void FilterKaleidoscopeDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (dragging_ != 0) {
        // Clearing the tag makes the last-previewed copy differ from the record, whose tag is not
        // 0, before previewIfChanged is called.
        lastPreviewed()[0] = 0;
        previewIfChanged();
    }
    dragging_ = 0;
}
