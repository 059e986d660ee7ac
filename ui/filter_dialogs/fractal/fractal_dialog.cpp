#include "ui/filter_dialogs/fractal/fractal_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/env/program_folder.h"
#include "engine/pinsel/engine.h"
#include "tools/params/files/param_file_io.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/first_field_focus.h"
#include "ui/filter_dialogs/base/filter_buttons.h"
#include "ui/filter_dialogs/base/filter_dialog_layout.h"
#include "ui/filter_dialogs/base/filter_ok_cancel.h"
#include "ui/filter_dialogs/base/filter_preset_dialog.h"
#include "ui/filter_dialogs/base/filter_preview_square.h"

namespace {

using FractalK = FilterControlKind;

constexpr auto kFractalControls = std::to_array<FilterControl>({
    {FractalK::Label, FilterFractalDlg::kSquareId, 7, 7, 160, 160, nullptr},
    {FractalK::Label, -1, 175, 9, 38, 8, "種類"},
    {FractalK::List, FilterFractalDlg::kKindId, 214, 7, 72, 100,
     "ﾏﾝﾃﾞﾙﾌﾞﾛｰ集合\nﾏﾝﾃﾞﾙﾌﾞﾛｰ集合2\nﾏﾝﾃﾞﾙﾌﾞﾛｰ集合3\nﾏﾝﾃﾞﾙﾌﾞﾛｰ集合4\nﾏﾝﾃﾞﾙﾌﾞﾛｰ集合5\n"
     "ｼﾞｭﾘｱ集合\n自己平方ﾌﾗｸﾀﾙ"},
    {FractalK::Label, -1, 175, 26, 50, 8, "最大処理回数"},
    {FractalK::Edit, FilterFractalDlg::kIterationsId, 246, 24, 30, 12},
    {FractalK::Label, -1, 175, 42, 38, 8, "着色ﾀｲﾌﾟ"},
    {FractalK::List, FilterFractalDlg::kColoringId, 214, 40, 62, 120,
     "ﾀｲﾌﾟ1\nﾀｲﾌﾟ2\nﾀｲﾌﾟ3\nﾀｲﾌﾟ4\nﾀｲﾌﾟ5\nﾀｲﾌﾟ6\nﾀｲﾌﾟ7\nﾀｲﾌﾟ8\nﾀｲﾌﾟ9\nﾀｲﾌﾟ10"},
    {FractalK::Label, -1, 175, 58, 38, 8, "色ﾀｲﾌﾟ"},
    {FractalK::Edit, FilterFractalDlg::kStepEditId, 256, 56, 20, 12},
    {FractalK::Slider, FilterFractalDlg::kStepSliderId, 175, 70, 101, 10},
    {FractalK::Group, 3361, 172, 84, 108, 44, "複素数定数"},
    {FractalK::Label, 3362, 178, 98, 30, 8, "実数部"},
    {FractalK::Edit, FilterFractalDlg::kConstReId, 212, 96, 62, 12},
    {FractalK::Label, 3363, 178, 112, 30, 8, "虚数部"},
    {FractalK::Edit, FilterFractalDlg::kConstImId, 212, 110, 62, 12},
    {FractalK::Check, FilterFractalDlg::kShowDocumentId, 175, 134, 105, 10, "ﾄﾞｷｭﾒﾝﾄｻｲｽﾞを表示"},
    {FractalK::DefaultButton, 1, 288, 7, 50, 14, "完了"},
    {FractalK::Button, 2, 288, 24, 50, 14, kFilterCancelText},
    {FractalK::Button, FilterFractalDlg::kResetId, 288, 48, 50, 14, kFilterResetText},
    {FractalK::Button, FilterFractalDlg::kFileId, 288, 66, 50, 14, "ﾌｧｲﾙ"},
});

constexpr FilterDialogLayout kFractalLayout{FilterFractalDlg::kTemplate, 345, 185,
                                            kFractalControls};

QString fractalRealText(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9G", v);
    return QString::fromLatin1(buffer);
}

// The leading decimal real of a text; 0 when there is none or it is not finite.
double fractalReadReal(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    const double v = std::strtod(bytes.constData(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

int32_t fractalReadInt(const QString& text, int32_t lo, int32_t hi) {
    const QByteArray bytes = text.trimmed().toLatin1();
    return static_cast<int32_t>(
        std::clamp<long>(std::strtol(bytes.constData(), nullptr, 10), lo, hi));
}

}  // namespace

FilterFractalDlg::FilterFractalDlg(QWidget* parent)
    : QDialog(parent), timer_([this] { onTimer(); }) {
    buildFilterDialog(*this, kFractalLayout);
    setWindowTitle(QStringLiteral("ﾌﾗｸﾀﾙ"));
    if (QLabel* frame = framePreviewSquare(*this, kSquareId)) {
        frame->setMouseTracking(true);
        frame->installEventFilter(this);
    }
    params_.blockSize = 8;
    wireControls();
}

void FilterFractalDlg::setDocumentSize(int32_t width, int32_t height) {
    docW_ = std::max(width, 1);
    docH_ = std::max(height, 1);
}

void FilterFractalDlg::setColorPair(const JQ::FractalColor16& color1,
                                    const JQ::FractalColor16& color2) {
    colours_.setColors(color1, color2);
}

int FilterFractalDlg::runDialog() {
    return exec() == QDialog::Accepted ? 1 : 2;
}

void FilterFractalDlg::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        create();
        onInitDialog();
        openOnFirstField(*this);
    }
    QDialog::setVisible(visible);
}

std::array<uint16_t, 3> FilterFractalDlg::colorOfPoint(int32_t x, int32_t y, int32_t count) const {
    return JQ::colorOfPoint(currentFractalRecord(), colours_, side_, x, y, count);
}

namespace {

// The wait cursor and the engine's progress for the time of a render that holds the thread;
// both end however the render ends.
class BlockingRender {
  public:
    BlockingRender(JQ::Pinsel::Engine* engine, int32_t steps) : engine_(engine) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (engine_) engine_->showProgress(steps, 0, nullptr);
    }
    ~BlockingRender() {
        if (engine_) engine_->hideProgress();
        QApplication::restoreOverrideCursor();
    }
    BlockingRender(const BlockingRender&) = delete;
    BlockingRender& operator=(const BlockingRender&) = delete;
    void rowDone() const {
        if (engine_) engine_->updateProgress(1);
    }

  private:
    JQ::Pinsel::Engine* engine_;
};

}  // namespace

JQ::FractalPicture FilterFractalDlg::renderFinal() const {
    const JQ::FractalSettings& record = currentFractalRecord();
    const int32_t side = std::max(docW_, docH_);
    JQ::FractalParams params;
    const BlockingRender blocking(engine_, side);
    return JQ::renderFull(
        params, record, docW_, docH_,
        [&](int32_t x, int32_t y, int32_t n) {
            return JQ::colorOfPoint(record, colours_, side, x, y, n);
        },
        [&blocking] { blocking.rowDone(); });
}

void FilterFractalDlg::wireControls() {
    connect(qobject_cast<QComboBox*>(dialogItem(*this, kKindId)), &QComboBox::activated, this,
            [this](int index) {
                JQ::FractalSettings& r = currentFractalRecord();
                r.kind = std::clamp(index, 0, 6);
                reuse_ = false;
                pan_ = {};
                clearProgress();
                applyFractalKindDefaults(r);
                refreshControls();
                renderIfChanged();
            });
    connect(qobject_cast<QComboBox*>(dialogItem(*this, kColoringId)), &QComboBox::activated, this,
            [this](int index) {
                currentFractalRecord().coloring = std::clamp(index, 0, 9);
                reuse_ = false;
                clearProgress();
                recolorIfChanged();
            });
    for (int id : {kIterationsId, kConstReId, kConstImId, kStepEditId})
        connect(qobject_cast<QLineEdit*>(dialogItem(*this, id)), &QLineEdit::textChanged, this,
                [this, id] { onEdit(id); });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kShowDocumentId)),
            &QAbstractButton::clicked, this, [this](bool on) {
                currentFractalRecord().showDocumentSize = on ? 1 : 0;
                showSquare();
            });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kResetId)), &QAbstractButton::clicked,
            this, [this] {
                resetFractalRecord(currentFractalRecord());
                lastRenderedFractalRecord().tag = 0;
                reuse_ = false;
                pan_ = {};
                clearProgress();
                refreshControls();
                renderIfChanged();
            });
    connect(qobject_cast<QAbstractButton*>(dialogItem(*this, kFileId)), &QAbstractButton::clicked,
            this, [this] { onPresetButton(); });
    wireFilterOkCancel(*this);
}

void FilterFractalDlg::onInitDialog() {
    auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, kStepSliderId));
    slider->minimum = 1;
    slider->maximum = 99;
    qobject_cast<QLineEdit*>(dialogItem(*this, kStepEditId))->setMaxLength(2);
    qobject_cast<QLineEdit*>(dialogItem(*this, kIterationsId))->setMaxLength(4);
    qobject_cast<QLineEdit*>(dialogItem(*this, kConstReId))->setMaxLength(9);
    qobject_cast<QLineEdit*>(dialogItem(*this, kConstImId))->setMaxLength(9);
    // The square: the frame made square in the middle of its rectangle, the preview inset by 2.
    const int side0 = centerPreviewSquare(*dialogItem(*this, kSquareId));
    side_ = std::max(side0 - 2 * kSquareInset, 8);
    JQ::FractalSettings& record = currentFractalRecord();
    record.previewWidth = record.previewHeight = side_;
    refreshControls();
    image_ = QImage(side_, side_, QImage::Format_RGB32);
    image_.fill(Qt::black);
    preview_ = image_;
    counts_.assign(static_cast<size_t>(side_) * static_cast<size_t>(side_), 0);
    reused_ = counts_;
    params_.width = params_.height = side_;
    params_.size = side_;
    params_.blockSize = 8;
    params_.beginRender(record);
    // Opening always renders once.
    lastRenderedFractalRecord() = record;
    lastRenderedFractalRecord().maxIterations = record.maxIterations + 1;
    renderIfChanged();
    showSquare();
}

void FilterFractalDlg::refreshControls() {
    const JQ::FractalSettings& r = currentFractalRecord();
    refreshing_ = true;
    qobject_cast<QComboBox*>(dialogItem(*this, kKindId))->setCurrentIndex(r.kind);
    qobject_cast<QComboBox*>(dialogItem(*this, kColoringId))->setCurrentIndex(r.coloring);
    qobject_cast<QLineEdit*>(dialogItem(*this, kIterationsId))
        ->setText(QString::number(r.maxIterations));
    qobject_cast<QLineEdit*>(dialogItem(*this, kStepEditId))->setText(QString::number(r.colorStep));
    qobject_cast<QLineEdit*>(dialogItem(*this, kConstReId))->setText(fractalRealText(r.kRe));
    qobject_cast<QLineEdit*>(dialogItem(*this, kConstImId))->setText(fractalRealText(r.kIm));
    qobject_cast<QAbstractButton*>(dialogItem(*this, kShowDocumentId))
        ->setChecked(r.showDocumentSize != 0);
    auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, kStepSliderId));
    slider->value[0] = r.colorStep;
    slider->update();
    refreshing_ = false;
    enableConstant();
}

void FilterFractalDlg::enableConstant() {
    const int32_t kind = currentFractalRecord().kind;
    for (int id = 3359; id <= 3363; ++id)
        if (QWidget* w = dialogItem(*this, id)) w->setEnabled(kind == 4 || kind == 6);
}

void FilterFractalDlg::onEdit(int id) {
    if (refreshing_) return;
    JQ::FractalSettings& r = currentFractalRecord();
    const QString text = qobject_cast<QLineEdit*>(dialogItem(*this, id))->text();
    reuse_ = false;
    clearProgress();
    switch (id) {
        case kIterationsId:
            r.maxIterations = fractalReadInt(text, 1, 9999);
            renderIfChanged();
            break;
        case kConstReId:
            r.kRe = fractalReadReal(text);
            renderIfChanged();
            break;
        case kConstImId:
            r.kIm = fractalReadReal(text);
            renderIfChanged();
            break;
        case kStepEditId: {
            r.colorStep = fractalReadInt(text, 1, 99);
            if (syncing_ == 0) {
                auto* slider = dynamic_cast<FCustomSimpleSlider*>(dialogItem(*this, kStepSliderId));
                slider->value[0] = r.colorStep;
                slider->update();
            }
            recolorIfChanged();
            break;
        }
        default:
            break;
    }
}

void FilterFractalDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (hdr.kind != platform::NotifyKind::Slider || id != kStepSliderId) return;
    const auto& note = platform::notifyRecord<platform::SliderNotify>(hdr);
    const FilterSliderGesture::Mirror mirror = sliderGesture_.mirrorOf(hdr.code);
    if (mirror == FilterSliderGesture::kNone) return;
    syncing_ = mirror;
    auto* edit = qobject_cast<QLineEdit*>(dialogItem(*this, kStepEditId));
    const QString text = QString::number(std::clamp(note.value[0], 1, 99));
    if (edit->text() == text)
        onEdit(kStepEditId);
    else
        edit->setText(text);
    syncing_ = 0;
}

void FilterFractalDlg::renderIfChanged() {
    JQ::FractalSettings& last = lastRenderedFractalRecord();
    const JQ::FractalSettings& r = currentFractalRecord();
    const bool equal = r.sameAs(last);
    const bool sameFractal = r.sameFractal(last);
    last = r;
    if (equal || sameFractal || image_.isNull()) return;
    restartPass(8);
}

void FilterFractalDlg::recolorIfChanged() {
    JQ::FractalSettings& last = lastRenderedFractalRecord();
    const JQ::FractalSettings& r = currentFractalRecord();
    const bool equal = r.sameAs(last);
    last = r;
    if (equal || image_.isNull()) return;
    if (complete_) {
        recolorFromCounts();
        return;
    }
    restartPass(params_.blockSize);
}

void FilterFractalDlg::restartPass(int block) {
    timer_.stop();
    params_.blockSize = block;
    params_.beginRender(currentFractalRecord());
    renderRow_ = 0;
    complete_ = false;
    timer_.start(kRenderTimerMs);
}

bool FilterFractalDlg::renderRows() {
    if (renderRow_ >= side_) return false;
    const int block = std::max(params_.blockSize, 1);
    const int across = (side_ + block - 1) / block;
    const JQ::FractalSettings& c = currentFractalRecord();
    const int y = renderRow_;
    for (int i = 0; i < across; ++i) {
        const int x = i * block;
        int32_t n = 0;
        const int ox = x + pan_.x(), oy = y + pan_.y();
        if (reuse_ && ox >= 0 && oy >= 0 && ox < side_ && oy < side_)
            n = reused_[static_cast<size_t>(y) * static_cast<size_t>(side_) +
                        static_cast<size_t>(x)];
        else
            n = params_.iterateKind();
        params_.advanceBlock();
        const std::array<uint16_t, 3> rgb = JQ::colorOfPoint(c, colours_, side_, x, y, n);
        const QRgb pixel = qRgb(rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8);
        for (int py = y; py < std::min(y + block, side_); ++py) {
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(py));
            for (int px = x; px < std::min(x + block, side_); ++px) {
                line[px] = pixel;
                counts_[static_cast<size_t>(py) * static_cast<size_t>(side_) +
                        static_cast<size_t>(px)] = n;
            }
        }
    }
    renderRow_ += block;
    return true;
}

void FilterFractalDlg::onTimer() {
    platform::ControlClock& clock = platform::controlClock();
    const int64_t start = clock.nowMs();
    int firstRow = renderRow_;
    for (;;) {
        bool passChanged = false;
        if (!renderRows()) {
            if (params_.blockSize <= 1) {
                timer_.stop();
                complete_ = true;
                reuse_ = false;
                clearProgress();
                firstRow = 0;
                break;
            }
            copyRows(0, side_);
            params_.blockSize /= 2;
            params_.beginRender(currentFractalRecord());
            renderRow_ = 0;
            complete_ = false;
            passChanged = true;
            firstRow = 0;
        }
        if (clock.nowMs() - start > kSliceMs) {
            // The whole picture was just shown at the pass change.
            if (passChanged) return;
            break;
        }
    }
    copyRows(firstRow, std::min(renderRow_, side_));
}

void FilterFractalDlg::copyRows(int from, int to) {
    for (int y = std::max(from, 0); y < std::min(to, side_); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(image_.constScanLine(y)), side_,
                    reinterpret_cast<QRgb*>(preview_.scanLine(y)));
    showSquare();
}

void FilterFractalDlg::recolorFromCounts() {
    const JQ::FractalSettings& c = currentFractalRecord();
    for (int y = 0; y < side_; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < side_; ++x) {
            const std::array<uint16_t, 3> rgb =
                JQ::colorOfPoint(c, colours_, side_, x, y,
                                 counts_[static_cast<size_t>(y) * static_cast<size_t>(side_) +
                                         static_cast<size_t>(x)]);
            line[x] = qRgb(rgb[0] >> 8, rgb[1] >> 8, rgb[2] >> 8);
        }
    }
    renderRow_ = side_;
    copyRows(0, side_);
}

void FilterFractalDlg::showSquare() {
    auto* frame = qobject_cast<QLabel*>(dialogItem(*this, kSquareId));
    if (!frame || preview_.isNull()) return;
    QImage shown(side_ + 2 * kSquareInset, side_ + 2 * kSquareInset, QImage::Format_RGB32);
    shown.fill(palette().window().color());
    QPainter p(&shown);
    if (dragState_ == 2) {
        p.fillRect(kSquareInset, kSquareInset, side_, side_, Qt::black);
        p.setClipRect(kSquareInset, kSquareInset, side_, side_);
        p.drawImage(QPoint(kSquareInset, kSquareInset) + current_ - press_, preview_);
        p.setClipping(false);
    } else {
        p.drawImage(kSquareInset, kSquareInset, preview_);
    }
    if (currentFractalRecord().showDocumentSize != 0 && (complete_ || dragState_ == 2)) {
        // The document's proportions, the longer side filling the square, inset by 1.
        int w = side_, h = side_;
        if (docW_ > docH_)
            h = static_cast<int>(int64_t{side_} * docH_ / docW_);
        else
            w = static_cast<int>(int64_t{side_} * docW_ / docH_);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(kSquareInset + (side_ - w) / 2 + 1, kSquareInset + (side_ - h) / 2 + 1, w - 3,
                   h - 3);
    }
    p.end();
    frame->setPixmap(QPixmap::fromImage(shown));
    // The progress bar: the share of all four passes done so far.
    if (!complete_ && timer_.isActive()) {
        const int s = side_;
        int done = 0;
        switch (params_.blockSize) {
            case 8:
                done = renderRow_ / 8;
                break;
            case 4:
                done = s / 8 + renderRow_ / 4;
                break;
            case 2:
                done = s / 4 + s / 8 + renderRow_ / 2;
                break;
            default:
                done = s / 2 + s / 4 + s / 8 + renderRow_;
                break;
        }
        progress_ = done * s / std::max(s + s / 2 + s / 4 + s / 8, 1);
    } else {
        progress_ = 0;
    }
    update();
}

void FilterFractalDlg::clearProgress() {
    progress_ = 0;
    update();
}

void FilterFractalDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QWidget* frame = dialogItem(*this, kSquareId);
    if (!frame || progress_ <= 0) return;
    QPainter p(this);
    const QRect g = frame->geometry();
    p.fillRect(g.x() + kSquareInset, g.bottom() + 1 - kSquareInset + 8, progress_, 8, Qt::black);
}

void FilterFractalDlg::zoomAt(double factor, QPoint centre) {
    JQ::FractalSettings& r = currentFractalRecord();
    const double f = r.xMax - r.xMin, g = r.yMax - r.yMin;
    // Zooming out stops at a span of 20.
    if (factor > 1 && f >= 20 && g >= 20) return;
    const double re = r.xMin + centre.x() * (f / side_);
    const double im = r.yMin + centre.y() * (g / side_);
    r.xMin = re - factor * f / 2;
    r.xMax = r.xMin + factor * f;
    r.yMin = im - factor * g / 2;
    r.yMax = r.yMin + factor * g;
    renderIfChanged();
}

bool FilterFractalDlg::squareMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint() - QPoint(kSquareInset, kSquareInset);
    const bool inside = at.x() >= 0 && at.y() >= 0 && at.x() < side_ && at.y() < side_;
    const bool shift = mouse->modifiers().testFlag(Qt::ShiftModifier);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (!inside || dragState_ != 0 ||
                (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton))
                return true;
            press_ = current_ = at;
            dragState_ = 1;
            dragButton_ = mouse->button();
            return true;
        case QEvent::MouseMove:
            if (dragState_ == 1 &&
                (std::abs(at.x() - press_.x()) >= 3 || std::abs(at.y() - press_.y()) >= 3)) {
                dragState_ = 2;
                timer_.stop();
            }
            if (dragState_ == 2) {
                current_ = at;
                showSquare();
            }
            if (QWidget* frame = dialogItem(*this, kSquareId))
                frame->setCursor(inside ? Qt::CrossCursor : Qt::ArrowCursor);
            return true;
        case QEvent::MouseButtonRelease: {
            if (mouse->button() != dragButton_ || dragState_ == 0) return true;
            const bool right = dragButton_ == Qt::RightButton;
            const int state = dragState_;
            dragState_ = 0;
            dragButton_ = Qt::NoButton;
            if (state == 1) {
                reuse_ = false;
                clearProgress();
                zoomAt(right ? (shift ? 4.0 : 2.0) : (shift ? 0.25 : 0.5), press_);
            } else if (at == press_) {
                // Settled here: a drag back to where it began resumes the stopped render.
                showSquare();
                if (!complete_) timer_.start(kRenderTimerMs);
            } else {
                const QPoint offset = press_ - at;
                reuse_ = complete_;
                if (complete_) {
                    pan_ = offset;
                    for (int y = 0; y < side_; ++y)
                        for (int x = 0; x < side_; ++x) {
                            const int ox = x + offset.x(), oy = y + offset.y();
                            reused_[static_cast<size_t>(y) * static_cast<size_t>(side_) +
                                    static_cast<size_t>(x)] =
                                ox >= 0 && oy >= 0 && ox < side_ && oy < side_
                                    ? counts_[static_cast<size_t>(oy) * static_cast<size_t>(side_) +
                                              static_cast<size_t>(ox)]
                                    : 0;
                        }
                }
                // The dragged picture stays where it was dropped while the new passes run.
                const QImage dropped = preview_;
                preview_.fill(Qt::black);
                QPainter p(&preview_);
                p.drawImage(at - press_, dropped);
                p.end();
                clearProgress();
                zoomAt(1.0, QPoint(side_ / 2, side_ / 2) + offset);
            }
            return true;
        }
        default:
            return false;
    }
}

bool FilterFractalDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dialogItem(*this, kSquareId)) {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                return squareMouse(event);
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FilterFractalDlg::applyPresetFile(const ParamFileData& file, bool& refused) {
    refused = false;
    if (file.description != kFractalPresetDescription) return false;
    JQ::FractalSettings loaded = currentFractalRecord();
    if (file.sets.count() < 1) {
        refused = true;
        return false;
    }
    // Every set is checked before any is used: the last one wins.
    for (int32_t i = 0; i < file.sets.count(); ++i)
        if (!loadFractalPresetSet(file.sets.at(i), loaded)) {
            refused = true;
            return false;
        }
    currentFractalRecord() = loaded;
    reuse_ = false;
    pan_ = {};
    refreshControls();
    renderIfChanged();
    return true;
}

void FilterFractalDlg::onPresetButton() {
    CParamFileIODlg model;
    model.folder = envFolder().string() + "/";
    model.extension = ".YFR";
    model.data.description = kFractalPresetDescription;
    model.data.sets.addSet() = fractalPresetSet(currentFractalRecord());
    model.data.setCount = 1;
    runFilterPresetDialog(model, this, [this](const ParamFileData& file, bool& refused) {
        return applyPresetFile(file, refused);
    });
}

void FilterFractalDlg::accept() {
    timer_.stop();
    done(QDialog::Accepted);
}

void FilterFractalDlg::reject() {
    timer_.stop();
    done(QDialog::Rejected);
}
