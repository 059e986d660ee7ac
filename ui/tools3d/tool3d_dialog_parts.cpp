/*
 * Stateless helpers for building, paging and painting wizard dialogs. A control's id is kept as
 * its object name in decimal, so the page functions find just those controls that went through
 * nameControl. Pictures travel as packed rows of four bytes per pixel: readPictureFile writes them
 * and pictureThumbnail reads them. The rectangles of dials and outlines come from functions apart
 * from the painting, so a dialog can test the mouse against the same geometry it draws.
 */
#include "ui/tools3d/tool3d_dialog_parts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/env/program_folder.h"
#include "document/bmp_file_load_io.h"
#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_notify.h"
#include "tools3d/mapping/mapping_preset.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/spin_custom.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/param_file/param_file_io_window.h"

namespace {

// ok comes back false for a child whose object name is not a number; callers must then ignore the
// returned 0.
int dialogControlId(const QWidget& w, bool& ok) {
    return w.objectName().toInt(&ok);
}

}  // namespace

QWidget* nameControl(QWidget* w, int id, const QString& text) {
    w->setObjectName(QString::number(id));
    if (!text.isEmpty()) w->setAccessibleName(text);
    return w;
}

// The id goes in twice: to the control's constructor, and as the object name by which the page
// functions find it. The dialog is the parent and deletes the slider.
FCustomSimpleSlider* addRowSlider(QWidget& dialog, int id, QRect where, int lo, int hi) {
    auto* slider = new FCustomSimpleSlider(&dialog, static_cast<uint32_t>(id));
    nameControl(slider, id)->setGeometry(where);
    slider->minimum = lo;
    slider->maximum = hi;
    slider->lineStep = 1;
    slider->pageStep = 10;
    return slider;
}

FCustomSpin* addRowSpin(QWidget& dialog, int id, QRect where, int lo, int hi) {
    auto* spin = new FCustomSpin(&dialog, static_cast<uint32_t>(id));
    nameControl(spin, id)->setGeometry(where);
    spin->minimum = lo;
    spin->maximum = hi;
    spin->step = 1;
    spin->shiftStep = 10;
    return spin;
}

// The kind must be tested before the record is read, because the record type is chosen by the
// template argument and not by the header.
std::optional<int> pairedControlValue(const platform::NotifyHeader& hdr) {
    if (hdr.kind == platform::NotifyKind::Slider && hdr.code == FCustomSimpleSlider::kValueChanged)
        return platform::notifyRecord<platform::SliderNotify>(hdr).value[0];
    if (hdr.kind == platform::NotifyKind::Spin &&
        (hdr.code == FCustomSpin::kSteppedUp || hdr.code == FCustomSpin::kDragged ||
         hdr.code == FCustomSpin::kSteppedDown))
        return platform::notifyRecord<platform::SpinNotify>(hdr).value;
    return std::nullopt;
}

// Children outside the range or without a numeric name keep their visibility, so buttons shared by
// the pages are left alone.
void showDialogPage(QWidget& dialog, int first, int last, bool show,
                    std::span<const int> placeholders) {
    for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        bool ok = false;
        const int id = dialogControlId(*w, ok);
        if (!ok || id < first || id > last) continue;
        const bool placeholder =
            std::find(placeholders.begin(), placeholders.end(), id) != placeholders.end();
        w->setVisible(show && !placeholder);
    }
}

void moveDialogPage(QWidget& dialog, int first, int last, int anchor, int target) {
    const QWidget* a =
        dialog.findChild<QWidget*>(QString::number(anchor), Qt::FindDirectChildrenOnly);
    const QWidget* t =
        dialog.findChild<QWidget*>(QString::number(target), Qt::FindDirectChildrenOnly);
    if (!a || !t) return;
    // Taken before the loop, because the anchor may lie in the range and move with the others. An
    // anchor at x 400 and a target at x 8 shift the whole group by -392.
    const QPoint offset = t->pos() - a->pos();
    for (QWidget* w : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        bool ok = false;
        const int id = dialogControlId(*w, ok);
        if (ok && id >= first && id <= last) w->move(w->pos() + offset);
    }
}

// On failure the three outputs are left as they were; they are written only after the layer has
// proved usable.
bool readPictureFile(const std::string& path, std::vector<uint8_t>& pixels, int32_t& width,
                     int32_t& height) {
    const std::unique_ptr<JQ::FBitmap> layer = loadImageAsRgb(path);
    if (!layer || layer->width <= 0 || layer->height <= 0) return false;
    const int32_t w = layer->width, h = layer->height;
    // Widened before multiplying: 20000 x 30000 pixels need 2.4 billion bytes, more than an
    // int32_t holds.
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    // One row of 16-bit samples per channel, reused for every y; the fourth holds the opacity.
    std::vector<uint16_t> ch[4];
    for (auto& c : ch) c.assign(static_cast<size_t>(w), 0);
    for (int32_t y = 0; y < h; ++y) {
        uint16_t* rows[3] = {ch[0].data(), ch[1].data(), ch[2].data()};
        layer->getRowChecked({0, y}, w, rows);
        if (layer->opequePlane) {
            uint16_t* a[1] = {ch[3].data()};
            layer->opequePlane->getRowChecked({0, y}, w, a);
        } else {
            std::fill(ch[3].begin(), ch[3].end(), layer->opacity);
        }
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        // Interleaves the four channel rows and keeps the upper byte of each sample: 0xFFFF
        // becomes 255 and 0x8000 becomes 128.
        for (size_t x = 0; x < static_cast<size_t>(w); ++x)
            for (size_t c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<uint8_t>(ch[c][x] >> 8);
    }
    width = w;
    height = h;
    return true;
}

void reportUnreadablePicture(QWidget* parent, const std::string& path) {
    const std::filesystem::path file(path);
    QMessageBox::critical(parent, QStringLiteral("ﾏｯﾋﾟﾝｸﾞ ｴﾗｰ"),
                          QStringLiteral("ﾃｸｽﾁｬﾌｧｲﾙ'%1%2'が読めません。\n再設定してください。")
                              .arg(QString::fromStdString(file.stem().string()),
                                   QString::fromStdString(file.extension().string())));
}

// Call it only with an override cursor set: one level is popped for the message and one pushed
// again, so the caller's own restore still balances.
void reportUnreadablePictureWhileWaiting(QWidget* parent, const std::string& path) {
    QApplication::restoreOverrideCursor();
    reportUnreadablePicture(parent, path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void setPlainPictureColour(int32_t (&textureColor)[3], JQ::FColor16 colour) {
    textureColor[0] = colour.red;
    textureColor[1] = colour.green;
    textureColor[2] = colour.blue;
}

std::optional<ColorSpec> choosePictureColour(QWidget* parent, int32_t textureSource,
                                             const int32_t (&textureColor)[3],
                                             JQ::FColor16 drawing) {
    const ColorSpec start = textureSource == 1
                                ? ColorSpec::rgb(textureColor[0], textureColor[1], textureColor[2])
                                : ColorSpec::rgb(drawing.red, drawing.green, drawing.blue);
    return chooseColor(parent, start);
}

bool chooseLightColour(QWidget* parent, JQ::FColor16& light) {
    const std::optional<ColorSpec> picked =
        chooseColor(parent, ColorSpec::rgb(light.red, light.green, light.blue));
    if (!picked) return false;
    // Clamped before narrowing, so that 0x10000 would become 0xFFFF and not wrap to 0. The light
    // is untouched when the dialog is cancelled.
    light.red = static_cast<uint16_t>(std::clamp(picked->red, 0, 0xFFFF));
    light.green = static_cast<uint16_t>(std::clamp(picked->green, 0, 0xFFFF));
    light.blue = static_cast<uint16_t>(std::clamp(picked->blue, 0, 0xFFFF));
    return true;
}

// The current settings go in as a set of the model's data, so the file dialog has them at hand.
// Saving, deleting and cancelling all return false; load runs only after kLoaded, and its refusal
// brings up the message.
bool runSettingsFile(QWidget* parent, const char* extension, const char* title,
                     const CParamSet& current,
                     const std::function<bool(const ParamFileData&)>& load) {
    CParamFileIODlg model;
    model.mode = 0;
    model.folder = envFolder().string() + "/";
    model.extension = extension;
    model.name.clear();
    model.data.description = title;
    model.data.sets.addSet() = current;
    if (runParamFileDialog(model, parent) != CParamFileIODlg::kLoaded) return false;
    if (load(model.data)) return true;
    QMessageBox::critical(parent, QString::fromUtf8(kMappingPresetRefusedTitle),
                          QString::fromUtf8(kMappingPresetRefused));
    return false;
}

// The longer side fills the size and the other shrinks in proportion. A 400 x 200 picture in 128 x
// 128 gives 64 rows and 128 columns, a scale of 200 / 64 = 3.125 and a top margin of 32; column
// 127 then reads source pixel 396.
QImage pictureThumbnail(const uint8_t* p, int32_t W, int32_t H, QSize size) {
    const int w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    QImage thumbnail(w, h, QImage::Format_RGB888);
    thumbnail.fill(Qt::black);
    if (!p || W <= 0 || H <= 0) return thumbnail;
    int rows = h, cols = w;
    if (H < W)
        rows = static_cast<int>(static_cast<int64_t>(h) * H / W);
    else
        cols = static_cast<int>(static_cast<int64_t>(w) * W / H);
    // A very flat picture can round to nothing: 1000 x 5 in 128 gives 128 * 5 / 1000 = 0 rows.
    // Leaving here also keeps the scale below from dividing by zero.
    if (rows <= 0 || cols <= 0) return thumbnail;
    const float scale = static_cast<float>(H) / static_cast<float>(rows);
    const int left = (w - cols) / 2, top = (h - rows) / 2;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // Clamped: the single scale overshoots the width for frames wider than tall.
            const int px = std::min(static_cast<int>(static_cast<float>(j) * scale), W - 1);
            const int py = std::min(static_cast<int>(static_cast<float>(i) * scale), H - 1);
            const uint8_t* t =
                p +
                (static_cast<size_t>(py) * static_cast<size_t>(W) + static_cast<size_t>(px)) * 4;
            // Multiplying by alpha blends over black: 200 at alpha 128 gives 25600 / 255 = 100.
            thumbnail.setPixel(left + j, top + i,
                               qRgb(t[0] * t[3] / 255, t[1] * t[3] / 255, t[2] * t[3] / 255));
        }
    return thumbnail;
}

// An area of 90 x 90 at (420, 252) has its centre at (464, 296), as QRect rounds down, and gives a
// square of 72 at (428, 260).
QRect positionDialRect(QRect area) {
    const int side = std::min(area.width(), area.height()) * 4 / 5;
    return QRect(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
}

void paintLightSwatch(QPainter& painter, QRect control, JQ::FColor16 light) {
    painter.fillRect(control.adjusted(1, 1, -1, -1),
                     QColor(light.red >> 8, light.green >> 8, light.blue >> 8));
}

void paintLightDials(QPainter& painter, QRect pos, QRect depth, double lightPosition,
                     double lightDepth) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(pos);
    // The radius comes from the position dial and serves both markers, so the two squares must
    // have the same width. At position 90 the sine is 1 and the marker sits at the right; -90
    // becomes 270 and sits at the left.
    const double d = pos.width() / 2.0, k = 3.1415927 / 180;
    double p = lightPosition;
    if (p < 0) p += 360;
    painter.setBrush(Qt::white);
    painter.drawEllipse(
        QPointF(pos.center().x() + d * std::sin(p * k), pos.center().y() - d * std::cos(p * k)), 4,
        4);
    painter.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree from three o'clock, so this is the upper half of
    // the circle.
    painter.drawArc(depth, 0, 180 * 16);
    // The mapping wizard measures depth drags from this same line; change both together or the
    // marker will not follow the pointer.
    const int base = depth.top() + depth.height() / 2 - 1;
    painter.drawLine(depth.left() - 8, base, depth.right() + 8, base);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(depth.center().x() - d * std::cos(lightDepth * k),
                                base - d * std::sin(lightDepth * k)),
                        4, 4);
    painter.restore();
}

// In a 389 x 389 frame the inside is 384 x 384. A 1000 x 500 document gets 384 x 192, placed 2
// pixels from the left and 2 + 96 = 98 from the top. Without a document the rectangle is empty,
// which the painter takes as nothing to draw.
QRect documentOutlineRect(QRect frame, int32_t documentWidth, int32_t documentHeight) {
    if (documentWidth <= 0 || documentHeight <= 0) return {};
    const int x = frame.width() - 5, y = frame.height() - 5;
    int w = x, h = y;
    if (documentHeight < documentWidth)
        h = static_cast<int>(static_cast<int64_t>(y) * documentHeight / documentWidth);
    else
        w = static_cast<int>(static_cast<int64_t>(x) * documentWidth / documentHeight);
    return QRect(frame.left() + 2 + (x - w) / 2, frame.top() + 2 + (y - h) / 2, w, h);
}

void paintDocumentOutline(QPainter& painter, QRect frame, int32_t documentWidth,
                          int32_t documentHeight) {
    const QRect r = documentOutlineRect(frame, documentWidth, documentHeight);
    if (r.isEmpty()) return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, hence
    // the -1.
    painter.drawRect(r.left(), r.top(), r.width() - 1, r.height() - 1);
    painter.restore();
}

// The number is parsed in 64 bits and then clamped: a signed "3000000000" gives 2147483647, while
// a number too long even for 64 bits fails to parse and gives 0.
int32_t readWizardEditNumber(const QString& text, bool isSigned) {
    const QString t = text.trimmed();
    bool ok = false;
    const long long v = isSigned ? t.toLongLong(&ok) : static_cast<long long>(t.toULongLong(&ok));
    if (!ok || (!isSigned && t.startsWith(u'-'))) return 0;
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
