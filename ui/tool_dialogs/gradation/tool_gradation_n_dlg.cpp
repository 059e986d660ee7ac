/*
 * Edits a gradation with a variable number of colour stops, placed from 0 to 1000 along a bar, and
 * a rotation angle. The dialog itself takes the mouse: a press on a marker starts a drag or a
 * colour edit, a press and release on the bar adds a stop, and a right click offers deletion.
 * hover_ links these steps, as hitMarker() sets it and dragging, editing and deleting use it as an
 * index into stops_. Stops are sorted again after a move or an insertion, and edits end in a sync
 * and a render.
 */
#include "ui/tool_dialogs/gradation/tool_gradation_n_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdlib>

#include "platform/controls/menu_commands.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/tool_dialogs/dialog_items.h"

namespace {

QColor stopBarFace() {
    return QApplication::palette().color(QPalette::Button);
}

// The sort is stable, so stops that share a position keep their order and the colours between them
// do not flip.
void sortStopsByPosition(std::vector<JQ::GradationStop>& stops) {
    std::stable_sort(stops.begin(), stops.end(),
                     [](const JQ::GradationStop& a, const JQ::GradationStop& b) {
                         return a.position < b.position;
                     });
}

}  // namespace

// The stop bar: the current stops at angle 0 across its inside; the dialog draws the markers.
class StopBarWidget : public QWidget {
  public:
    StopBarWidget(QWidget* parent, std::function<void(QPainter&, const QWidget&)> paint)
        : QWidget(parent), paint_(std::move(paint)) {
        setDialogItemId(*this, ToolGradationNDlg::kIdStopBar);
        // Mouse events pass through to the dialog, whose press, move and release handlers do the
        // hit testing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter, *this);
    }

  private:
    std::function<void(QPainter&, const QWidget&)> paint_;
};

ToolGradationNDlg::ToolGradationNDlg(QWidget* parent)
    : GradationDialog(kTemplateId, JQ::GradationPalette::Family::multiColour, parent) {
    setWindowTitle(QString::fromUtf8("複数色ｸﾞﾗﾃﾞｰｼｮﾝ"));
    placeCommon(QRect(20, 64, 212, 212), QRect(250, 12, 128, 162), QPoint(250, 300));
    const QRect square = item(kIdPreview)->geometry();
    auto* bar =
        new StopBarWidget(this, [this](QPainter& p, const QWidget& w) { paintStopBar(p, w); });
    // 20 pixels above the preview, as wide as it and 16 high.
    bar->setGeometry(square.left(), square.top() - 20, square.width(), 16);
    // Without tracking, move events would arrive only while a button is held, and markers could
    // not react to hovering.
    setMouseTracking(true);

    const QRect view = item(kIdPaletteView)->geometry();
    const int row = view.bottom() + 6;
    struct Button {
        int id, icon, offset;
    };
    for (const Button& b : {Button{kIdReverse, 287, 0}, Button{kIdShiftToStart, 293, 23},
                            Button{kIdShiftToEnd, 294, 46}, Button{kIdSpaceEvenly, 297, 69}}) {
        QPushButton* button = iconButton(b.id, b.icon, QRect(view.left() + b.offset, row, 22, 22));
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == kIdReverse)
                reverseColours();
            else if (id == kIdSpaceEvenly)
                spaceEvenly();
            else
                shiftColours(id == kIdShiftToStart);
        });
    }
    connect(iconButton(kIdRegister, 298, QRect(view.left() + 126, row, 22, 22), "登録する"),
            &QPushButton::clicked, this, [this] { registerParam(); });
    auto* label = new QLabel(QString::fromUtf8("回転角度"), this);
    setDialogItemId(*label, kIdAngleLabel);
    label->setGeometry(view.left(), row + 34, 70, 20);
    auto* edit = new QLineEdit(this);
    setDialogItemId(*edit, kIdAngleEdit);
    edit->setGeometry(view.left() + 80, row + 32, 60, 20);
    edit->setMaxLength(4);
    connect(edit, &QLineEdit::textChanged, this, [this] { angleChanged(); });
    auto* slider = new FCustomSimpleSlider(this, kIdAngleSlider);
    setDialogItemId(*slider, kIdAngleSlider);
    slider->setGeometry(view.left(), row + 56, 144, 22);
    slider->minimum = -kAngleLimit;
    slider->maximum = kAngleLimit;
    connect(static_cast<QPushButton*>(item(kIdDefaults)), &QPushButton::clicked, this,
            [this] { restoreDefaults(); });
}

// Positions are in thousandths, so these two stops span the whole bar.
std::vector<JQ::GradationStop> ToolGradationNDlg::defaultStops() const {
    return {makeStop(0, 0, 0, 0), makeStop(65535, 65535, 65535, 1000)};
}

bool ToolGradationNDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    openCommon();
    // Sorted before applyAngle() syncs and renders the stops.
    sortStopsByPosition(stops_);
    JQ::GradationParam& current = family_.palette.current;
    current.subType = 0;
    // The record outlives the dialog, so the angle is brought into the slider's range before the
    // controls show it.
    current.param1 = std::clamp(current.param1, -kAngleLimit, kAngleLimit);
    applyAngle();
    return true;
}

void ToolGradationNDlg::refresh() {
    syncStops();
    renderPreview();
    showPreview();
}

// Carries the record's angle into the gradation, the slider and the edit. Setting the edit can run
// angleChanged(), which stores and renders again.
void ToolGradationNDlg::applyAngle() {
    scrollPalette(firstPaletteRow());
    syncStops();
    JQ::GradationParam& current = family_.palette.current;
    gradation_.kind = JQ::gradationKind(2, 0);
    gradation_.param1 = current.param1;
    gradation_.param2 = current.param2;
    syncStops();
    renderPreview();
    auto* slider = static_cast<FCustomSimpleSlider*>(item(kIdAngleSlider));
    slider->value[0] = current.param1;
    slider->update();
    setItemInt(*this, kIdAngleEdit, current.param1);
    showPreview();
}

// Typed and slid angles both arrive here. The clamped angle is stored but the edit's text is left
// alone, so typing is not interrupted.
void ToolGradationNDlg::angleChanged() {
    const auto* edit = static_cast<QLineEdit*>(item(kIdAngleEdit));
    const int32_t angle =
        std::clamp(readItemInt(edit->text().toStdString()), -kAngleLimit, kAngleLimit);
    family_.palette.current.param1 = angle;
    // A change that came from the slider is not written back to it.
    if (!fromSlider_) {
        auto* slider = static_cast<FCustomSimpleSlider*>(item(kIdAngleSlider));
        slider->value[0] = angle;
        slider->update();
    }
    gradation_.param1 = angle;
    renderPreview();
    showPreview();
}

// Routes the slider through the edit; textChanged runs angleChanged() inside setItemInt(), while
// the flag is still up.
void ToolGradationNDlg::sliderValue(uint32_t id, int32_t value) {
    if (id != kIdAngleSlider) return;
    fromSlider_ = true;
    setItemInt(*this, kIdAngleEdit, value);
    fromSlider_ = false;
}

// Resets the angle alone; the stops and their colours stay.
void ToolGradationNDlg::restoreDefaults() {
    family_.palette.current.param1 = 0;
    applyAngle();
}

QRect ToolGradationNDlg::markerStrip() const {
    const QRect bar = item(kIdStopBar)->geometry();
    // From 6 pixels left of the bar to 3 right of it, 26 to 12 pixels above its top.
    return QRect(QPoint(bar.left() - 6, bar.top() - 26),
                 QPoint(bar.left() + bar.width() + 3, bar.top() - 12));
}

// Turns a dialog x into a position. The strip is 10 pixels wider than the bar, so span equals the
// bar's width less 5, and position 0 lies at bar.left() + 1. For a bar 212 wide, x = bar.left() +
// 104 gives 103 * 1000 / 207 = 497. An x beyond either end gives 0 or 1000.
int32_t ToolGradationNDlg::barPosition(int x) const {
    const QRect strip = markerStrip();
    const int span = strip.width() - 1 - 14;
    if (span <= 0) return 0;
    return std::clamp((x - strip.left() - 7) * 1000 / span, 0, 1000);
}

// The inverse of barPosition(), apart from rounding down: with the bar 212 wide, 497 gives 1 + 207
// * 497 / 1000 = 103 pixels from its left, one less than the x it came from.
int ToolGradationNDlg::markerCentre(int32_t position) const {
    const QRect bar = item(kIdStopBar)->geometry();
    return bar.left() + 1 + (bar.width() - 5) * position / 1000;
}

// Finds the stop nearest to the point, or -1, and also records it in hover_ and repaints when that
// changes. Callers rely on this side effect. Of stops equally near, the one with the lowest index
// wins.
int ToolGradationNDlg::hitMarker(int x, int y) {
    const QRect strip = markerStrip();
    int found = -1;
    if (strip.contains(x, y)) {
        const int32_t p = barPosition(x);
        int32_t best = 0;
        for (size_t i = 0; i < stops_.size(); ++i) {
            const int32_t d = std::abs(stops_[i].position - p);
            if (found < 0 || d < best) {
                found = static_cast<int>(i);
                best = d;
            }
        }
        // The nearest stop may still be far away, so its marker's centre must lie within 7 pixels
        // of the point.
        if (found >= 0 &&
            std::abs(markerCentre(stops_[static_cast<size_t>(found)].position) - x) > 7)
            found = -1;
    }
    if (found != hover_) {
        hover_ = found;
        update();
    }
    return found;
}

void ToolGradationNDlg::dragMarker(int x) {
    if (hover_ < 0 || hover_ >= static_cast<int>(stops_.size())) return;
    const int32_t position = barPosition(x);
    JQ::GradationStop& stop = stops_[static_cast<size_t>(hover_)];
    // A move that maps to the same position leaves drag_ at pressed, so the release still counts
    // as a click and edits the colour.
    if (position == stop.position) return;
    stop.position = position;
    // A copy is needed because stop refers to a slot in the vector, which may hold another stop
    // after the sort.
    const JQ::GradationStop moved = stop;
    sortStopsByPosition(stops_);
    // Finds the dragged stop again, since sorting may have moved it. With stops at 0, 400, 600 and
    // 1000, dragging the second to 700 makes it the third, and hover_ goes from 1 to 2.
    for (size_t i = 0; i < stops_.size(); ++i) {
        const JQ::GradationStop& s = stops_[i];
        if (s.position == moved.position && s.red == moved.red && s.green == moved.green &&
            s.blue == moved.blue) {
            hover_ = static_cast<int>(i);
            break;
        }
    }
    // The preview waits for the release; the bar follows at once.
    syncStops();
    item(kIdStopBar)->update();
    update();
    drag_ = Drag::moved;
}

void ToolGradationNDlg::addStop(int x) {
    const int32_t position = barPosition(x);
    const QRect strip = markerStrip();
    const JQ::GradationRgb start = gradation_.colorAt(x - strip.left() - 7, 0);
    const std::optional<GradationColour> chosen = chooseColour({start[0], start[1], start[2]});
    // Without a chosen colour the stops stay untouched.
    if (!chosen) return;
    // Appended at the end and then sorted into place; the stable sort puts it after existing stops
    // at the same position.
    stops_.push_back(makeStop((*chosen)[0], (*chosen)[1], (*chosen)[2], position));
    sortStopsByPosition(stops_);
    refresh();
}

void ToolGradationNDlg::deleteStop() {
    // Deletion needs at least three stops, so two always remain.
    if (hover_ < 0 || hover_ >= static_cast<int>(stops_.size()) || stops_.size() < 3) return;
    stops_.erase(stops_.begin() + hover_);
    // The old index would now name the next stop or lie past the end.
    hover_ = -1;
    refresh();
}

// Exchanges colours from both ends inwards and leaves positions alone: red, green, blue at 0, 300,
// 1000 becomes blue, green, red at the same places. With an odd count the middle stop keeps its
// colour.
void ToolGradationNDlg::reverseColours() {
    const size_t n = stops_.size();
    for (size_t i = 0; i < n / 2; ++i) {
        JQ::GradationStop &a = stops_[i], &b = stops_[n - 1 - i];
        std::swap(a.red, b.red);
        std::swap(a.green, b.green);
        std::swap(a.blue, b.blue);
    }
    refresh();
}

// Rotates the colours by one stop while the positions stay. A, B, C becomes B, C, A towards the
// start and C, A, B towards the end.
void ToolGradationNDlg::shiftColours(bool towardsStart) {
    if (stops_.empty()) return;
    std::vector<JQ::GradationStop> shifted = stops_;
    const size_t n = stops_.size();
    for (size_t i = 0; i < n; ++i) {
        // Adding n - 1 instead of subtracting 1 keeps the unsigned index from wrapping below zero
        // at i = 0.
        const JQ::GradationStop& from = stops_[towardsStart ? (i + 1) % n : (i + n - 1) % n];
        shifted[i].red = from.red;
        shifted[i].green = from.green;
        shifted[i].blue = from.blue;
    }
    stops_ = std::move(shifted);
    refresh();
}

void ToolGradationNDlg::spaceEvenly() {
    const size_t n = stops_.size();
    if (n >= 3) {
        // The first and last stops are not moved. Four stops give a step of 333.33, and cutting
        // off the fraction puts the inner two at 333 and 666.
        const float step = 1000.0f / static_cast<float>(n - 1);
        for (size_t i = 1; i + 1 < n; ++i)
            stops_[i].position = static_cast<int32_t>(step * static_cast<float>(i));
    }
    refresh();
}

void ToolGradationNDlg::paintStopBar(QPainter& p, const QWidget& bar) const {
    p.fillRect(bar.rect(), stopBarFace());
    p.setPen(Qt::darkGray);
    p.drawRect(bar.rect().adjusted(0, 0, -1, -1));
    const int w = bar.width() - 5, h = bar.height() - 5;
    if (w <= 0 || h <= 0) return;
    // A temporary gradation with angle 0 supplies the colours, so the dialog's own angle does not
    // affect the bar.
    JQ::ToolGradation line;
    line.kind = JQ::ToolGradation::kindMulti;
    line.stops = stops_;
    line.param1 = 0;
    line.width = w;
    line.height = h;
    for (int x = 0; x < w; ++x) {
        const JQ::GradationRgb c = line.colorAt(x, 0);
        // Channels have 16 bits and QColor takes 8, so 65535 becomes 255.
        p.setPen(QColor(c[0] >> 8, c[1] >> 8, c[2] >> 8));
        // The offset of 1 keeps colours inside the border and in line with markerCentre().
        p.drawLine(x + 1, 1, x + 1, h);
    }
}

void ToolGradationNDlg::paintExtras(QPainter& p) {
    const QRect bar = item(kIdStopBar)->geometry();
    const int a = bar.left() + 1, b = bar.top();
    const int w = bar.width() - 5, h = bar.height() - 5;
    // The cleared area has room for the hovered marker at both ends: it reaches from m - 12 to m +
    // 11, and m runs from a to a + w.
    p.fillRect(QRect(QPoint(a - 12, b - 32), QPoint(a + w + 11, b + h - 19)), stopBarFace());
    const auto colourOf = [](const JQ::GradationStop& s) {
        return QColor(s.red >> 8, s.green >> 8, s.blue >> 8);
    };
    for (size_t i = 0; i < stops_.size(); ++i) {
        // The hovered marker is left for last, so that neighbours cannot cover it.
        if (static_cast<int>(i) == hover_) continue;
        const int m = markerCentre(stops_[i].position);
        // Overlapping squares, each offset or smaller than the one before, leave a grey edge at
        // the top and left and a white one at the bottom and right.
        p.fillRect(m - 8, b - 28, 15, 15, QColor(128, 128, 128));
        p.fillRect(m - 7, b - 27, 15, 15, Qt::white);
        p.fillRect(m - 7, b - 27, 14, 14, colourOf(stops_[i]));
    }
    if (hover_ >= 0 && hover_ < static_cast<int>(stops_.size())) {
        const JQ::GradationStop& s = stops_[static_cast<size_t>(hover_)];
        const int m = markerCentre(s.position);
        p.fillRect(m - 12, b - 32, 24, 24, Qt::white);
        p.fillRect(m - 11, b - 31, 22, 22, Qt::black);
        p.fillRect(m - 10, b - 30, 20, 20, stopBarFace());
        p.fillRect(m - 7, b - 27, 14, 14, colourOf(s));
    }
}

// Returns true when the press belongs to a marker or the bar. Markers are tried first, and
// hitMarker() has then set hover_ to a valid index.
bool ToolGradationNDlg::extraPress(QPoint at) {
    if (hitMarker(at.x(), at.y()) >= 0) {
        drag_ = Drag::pressed;
        pressedStop_ = stops_[static_cast<size_t>(hover_)];
        return true;
    }
    if (dialogPointInItem(kIdStopBar, at.x(), at.y())) {
        pressedOn_ = kIdStopBar;
        return true;
    }
    return false;
}

void ToolGradationNDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // During a drag hitMarker() must not run, because it could switch hover_ to another stop.
    if (drag_ != Drag::none)
        dragMarker(at.x());
    else
        hitMarker(at.x(), at.y());
}

bool ToolGradationNDlg::extraRelease(QPoint at) {
    if (drag_ != Drag::none) {
        const bool onlyPressed = drag_ == Drag::pressed;
        // Cleared before the colour is edited, so that mouse moves arriving meanwhile are not
        // taken for a drag.
        drag_ = Drag::none;
        if (onlyPressed) editStopColour(hover_);
        renderPreview();
        showPreview();
        return true;
    }
    if (pressedOn_ == kIdStopBar) {
        pressedOn_ = 0;
        // Moving off the bar before the release cancels the new stop.
        if (dialogPointInItem(kIdStopBar, at.x(), at.y())) addStop(at.x());
        return true;
    }
    return false;
}

bool ToolGradationNDlg::extraRightRelease(QPoint at) {
    // This call also sets hover_, which deleteStop() reads to know which stop to remove.
    if (hitMarker(at.x(), at.y()) < 0) return false;
    QMenu menu(this);
    menu.setObjectName(QString::number(kIdStopMenu));
    QAction* remove = menu.addAction(QString::fromUtf8("色を削除する"));
    remove->setObjectName(QString::number(kIdDeleteStop));
    // Matches the limit in deleteStop(), so the entry is greyed out when choosing it would do
    // nothing.
    remove->setEnabled(stops_.size() >= 3);
    platform::onMenuCommand(*remove, *this, [this] { deleteStop(); });
    menu.exec(mapToGlobal(at + QPoint(2, 2)));
    return true;
}
