/*
 * Runs the command panel as one frameless tool window that owns the model, hosts five boxes and
 * passes the model's calls on to each of them. The constructor makes the model and reads the
 * stored state, createBoxes builds and places the boxes, and selectSavedTool then brings back the
 * stored tool. state_ carries place, height, docking and tool between runs, while order_ says
 * which box stands in which slot. A docked panel waits in dockTick for the pointer to leave,
 * slides off in slideTick, shrinks to a strip and comes back through reappear.
 */
#include "ui/panel/window/command_panel_wnd.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QWindow>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/env/dialog_data.h"
#include "engine/pinsel/engine.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/presets/pen_presets.h"
#include "tools/params/retouch/data_cmd_para_filter.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/art/caption_icons.h"
#include "ui/panel/boxes/cp_book_box.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/boxes/cp_option_box.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/boxes/cp_tool_box.h"
#include "ui/panel/pen/pen_sample_dialogs.h"
#include "ui/panel/program/program_panel.h"
#include "ui/panel/window/option_box_hooks.h"
#include "ui/panel/window/pen_presets_file.h"
#include "ui/panel/window/tool_window_stacking.h"

#include "platform/controls/control_id.h"

namespace {

// The group records whose current sub-tool is kept as the stored tool.
constexpr int32_t kPanelPathGroup = 2616, kPanelTextPathGroup = 2740, kPanelFilterGroup = 2760;
// The bottom band that resizes a panel holding the book box.
constexpr int kPanelResizeBand = 3;
// The space left between a first-placed panel's bottom and the status bar's top.
constexpr int kPanelStatusBarGap = 2;

// The fixed size serves a session without a primary screen, so the placing arithmetic still has an
// area to work with.
QRect panelAvailableArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The height of a main window's caption and menu bar above its client area.
int32_t panelTopInset() {
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    QMenuBar measure;
    return caption + measure.sizeHint().height();
}

}  // namespace

CCommandPanelWnd::CCommandPanelWnd(JQ::CommandPanelEngine& engine,
                                   const JQ::CommandPanelPreferences& preferences,
                                   DialogDataList* store)
    : engine_(engine),
      store_(store),
      dockTimer_([this] { dockTick(); }),
      slideTimer_([this] { slideTick(); }) {
    // Made in the body, when the window's members are initialised, because the model gets this
    // window as its boxes and may call back into it. Seams that are still null are skipped by
    // forEachBox.
    model_ = std::make_unique<JQ::CCommandPanel>(engine, *this, preferences);
    const QRect available = panelAvailableArea();
    const CommandPanelState defaults = defaultPanelState(available, panelTopInset());
    state_ = defaults;
    if (store_) {
        // A stored block of another size counts as no placement, and createBoxes then fits the
        // height above the status bar.
        firstPlace_ = store_->findDialogData(kPanelStateId).size() != kPanelStateBytes;
        // The last argument decides whether a stored tool id is usable: its group must have a
        // record in the model, which is why the model is built first.
        state_ =
            readPanelState(store_->findDialogData(kPanelStateId), defaults, available.height(),
                           [this](int32_t id) {
                               return model_->recordOf(JQ::CCommandPanel::groupOf(id)) != nullptr;
                           });
    }
    setWindowTitle(QStringLiteral("CmdPanel"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CCommandPanelWnd::~CCommandPanelWnd() {
    dockTimer_.stop();
    slideTimer_.stop();
    // Has to come before the boxes and the model go, since it reads the current record and tests
    // the tool box pointer.
    storeState();
    // The boxes go before the model they point at; the tool box stores its arrangement then.
    for (QWidget*& box : boxes_) {
        delete box;
        box = nullptr;
    }
    // Clears the second set of pointers to the boxes just deleted, so a later call from the model
    // finds nothing to forward to.
    boxSeams_ = {};
    model_->setPenPresetAsking(nullptr);
    // The engine outlives the panel: it must not keep a command of the panel's records.
    if (JQ::Pinsel::Engine* engine = engine_.engine()) engine->setCommand(nullptr, 0);
    if (programCommandPanel() == this) setProgramCommandPanel(nullptr);
}

void CCommandPanelWnd::storeState() {
    const JQ::DataCmdParaBase* record = model_->currentRecord();
    int32_t tool = record ? record->toolId : kPanelDefaultTool;
    // A group id alone would lose which of its tools was in use, so the sub-tool is stored in its
    // place. If the record is of none of the three types, the group id stays.
    if (record &&
        (tool == kPanelPathGroup || tool == kPanelTextPathGroup || tool == kPanelFilterGroup)) {
        if (const auto* path = dynamic_cast<const JQ::DataCmdParaPath*>(record))
            tool = path->values.subTool;
        else if (const auto* text = dynamic_cast<const JQ::DataCmdParaTextPath*>(record))
            tool = text->values.subTool;
        else if (const auto* filter = dynamic_cast<const JQ::DataCmdParaFilter*>(record))
            tool = filter->currentId;
    }
    state_.toolId = tool;
    // A collapsed window is only the strip, so the panel's own x is taken from what
    // collapseToStrip noted. The strip keeps the panel's y.
    state_.x = collapsed_ ? collapsedX_ : x();
    state_.y = y();
    // With the books in their bar the window is cut down to the four upper boxes. Storing that
    // height would lose the one the panel needs when the books return.
    if (booksInside() && boxes_[0]) state_.height = height();
    if (store_) {
        const auto block = writePanelState(state_);
        store_->setDialogData(kPanelStateId, block);
    }
    if (!presetFolder_.empty()) savePenPresetsReplacing(model_->penPresets(), presetFolder_);
}

// Belongs before createBoxes, which already places the book box: without a bar applyBoxOrder keeps
// that box in the panel whatever the order says.
void CCommandPanelWnd::setBooksBar(QWidget* booksBar, std::function<void(bool)> booksBarUsed) {
    booksBar_ = booksBar;
    booksBarUsed_ = std::move(booksBarUsed);
}

// Builds the boxes as children of the window, then settles size, place, order and docking in that
// sequence, because each step reads what the one before has set.
bool CCommandPanelWnd::createBoxes(QWidget* parent) {
    setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("CmdPanel"));
    keepAboveOwner(*this);
    auto* tool = new CpToolBox(*model_, store_, this);
    auto* option = new CpOptionBox(*model_, this);
    auto* pen = new CpPenBox(*model_, this);
    auto* colour = new CpColorBox(*model_, this);
    auto* book = new CpBookBox(*model_, this);
    // The positions are fixed indexes used elsewhere: order_ and kPanelBoxIds count boxes this
    // way, and the program's colour calls ask for box 3.
    boxes_ = {tool, option, pen, colour, book};
    option->setHooks(panelOptionBoxHooks(*tool, engine_));
    sampleDialogs_ = std::make_unique<PenSampleDialogs>(this);
    model_->setPenPresetAsking(sampleDialogs_.get());
    boxSeams_ = {tool, option, pen, colour, book};
    for (size_t i = 0; i < 4; ++i)
        boxes_[i]->setGeometry(0, kPanelSlotTops[i], kPanelClientWidth, kPanelBoxHeights[i]);
    // The book box starts with no height; applyBoxOrder gives it the rest of the panel or the
    // bar's height.
    boxes_[4]->setGeometry(0, kPanelBookSlotTop, kPanelClientWidth, 0);

    for (size_t i = 0; i < kPanelCaptionButtons.size(); ++i) {
        const PanelCaptionButton& caption = kPanelCaptionButtons[i];
        auto* button = new QPushButton(this);
        platform::setControlId(*button, caption.id);
        button->setGeometry(caption.rect);
        button->setIcon(panelCaptionIcon(caption.iconId));
        button->setIconSize(QSize(kCaptionIconSize, kCaptionIconSize));
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QPushButton::clicked, this,
                         [this, id = caption.id] { onCaptionCommand(id); });
        captionButtons_[i] = button;
    }

    const QRect available = panelAvailableArea();
    if (firstPlace_) {
        // The main window's status bar lies along the bottom of the area: the panel ends above
        // it, so the readouts at the bar's right end stay in sight.
        const auto* bar =
            parent ? parent->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)
                   : nullptr;
        // isHidden is true only for a bar hidden on purpose, so one in a main window not yet shown
        // still counts.
        if (bar && !bar->isHidden())
            state_.height = defaultPanelState(available, panelTopInset(),
                                              bar->sizeHint().height() + kPanelStatusBarGap)
                                .height;
    }
    // The size must be set before the placing below, which uses width() and height().
    resize(kPanelClientWidth, booksInside() ? state_.height : kPanelBookSlotTop);
    // A restored panel comes back wholly on the work area, not merely a corner of it; a panel
    // taller than the area keeps its top in sight.
    QPoint place = clampPanelPosition(QPoint(state_.x, state_.y), available.size());
    // With an area from 0 to 1000 and a panel 200 wide, an x of 950 becomes 800. The left limit is
    // applied last, so it wins when the panel is wider than the area.
    place.setX(std::max(std::min(place.x(), available.left() + available.width() - width()),
                        available.left()));
    place.setY(std::max(std::min(place.y(), available.top() + available.height() - height()),
                        available.top()));
    state_.x = place.x();
    state_.y = place.y();
    move(place);
    // Turns the current order back into box ids and applies it again, because an order set before
    // the boxes existed was only noted. A book box outside the fifth slot is passed as standing in
    // the bar.
    const PanelBoxOrder start = order_;
    std::array<int32_t, 5> ids{};
    for (size_t i = 0; i < 4; ++i) ids[i] = kPanelBoxIds[size_t(start[i])];
    ids[4] = start[4] == 4 ? kPanelBoxIds[4] : kBooksInBar;
    applyBoxOrder(ids);
    setDocked(state_.docked, state_.left);
    return true;
}

// The stored tool should be selected after createBoxes, or what the model tells its boxes reaches
// none of them.
void CCommandPanelWnd::selectSavedTool() {
    model_->selectTool(state_.toolId);
}

// Returns false and changes nothing when the ids do not make a valid order.
bool CCommandPanelWnd::applyBoxOrder(std::span<const int32_t> boxIds) {
    const std::optional<PanelBoxOrder> order = mapPanelBoxOrder(boxIds, order_);
    if (!order) return false;
    order_ = *order;
    if (!boxes_[0]) return true;
    // The tops are indexed by box, not by slot, so each box looks up its own.
    const std::array<int32_t, 4> tops = stackedBoxTops(order_);
    for (size_t i = 0; i < 4; ++i)
        boxes_[i]->setGeometry(0, tops[i], kPanelClientWidth, kPanelBoxHeights[i]);
    QWidget* book = boxes_[4];
    if (booksInside() || !booksBar_) {
        if (booksBarUsed_) booksBarUsed_(false);
        // Changing the parent hides a widget in Qt, which is why show() follows in both branches.
        if (book->parentWidget() != this) book->setParent(this);
        if (booksBar_) booksBar_->hide();
        resize(kPanelClientWidth, state_.height);
        // Set here as well as in resizeEvent, since a resize to the same size, or of a window not
        // yet shown, brings no event at this point. A height above the book slot's top would give
        // a negative number, hence the floor of 0.
        book->setGeometry(0, kPanelBookSlotTop, kPanelClientWidth,
                          std::max(0, state_.height - kPanelBookSlotTop));
        book->show();
    } else {
        if (booksBarUsed_) booksBarUsed_(true);
        book->setParent(booksBar_);
        booksBar_->show();
        // booksInside() is false here, so resizeEvent leaves state_.height alone and the full
        // height is there for the way back.
        resize(kPanelClientWidth, kPanelBookSlotTop);
        book->setGeometry(0, 0, kPanelClientWidth, booksBar_->height());
        book->show();
    }
    update();
    return true;
}

QRect CCommandPanelWnd::desktop() const {
    return desktop_ ? desktop_() : panelAvailableArea();
}

void CCommandPanelWnd::setDocked(bool dock, bool left) {
    if (dock) {
        // A slide under way runs to its end; docking again in the middle of it is ignored.
        if (sliding_) return;
        // Must come before the move: the right-hand place is worked out from width(), which is 3
        // while only the strip shows. For an area from 0 to 1000 and a panel 200 wide, right() is
        // 999 and the place is 999 + 1 - 200 = 800.
        expand();
        const QRect area = desktop();
        if (left)
            move(0, y());
        else
            move(area.right() + 1 - width() - area.left(), y());
        state_.docked = true;
        state_.left = left;
        dockTimer_.start(kDockTimerMs);
        return;
    }
    // Undocking a free panel does nothing, so createBoxes can pass the stored flag without
    // disturbing the place it has just set.
    if (!state_.docked) return;
    // Cleared before the move below, so that moveEvent records the new place as the free panel's
    // own.
    state_.docked = false;
    dockTimer_.stop();
    slideTimer_.stop();
    sliding_ = false;
    expand();
    const QRect area = desktop();
    move(state_.left ? 0 : area.right() + 1 - width() - area.left(), y());
}

void CCommandPanelWnd::dockTick() {
    const QPoint cursor = cursor_ ? cursor_() : QCursor::pos();
    // Nothing happens while the pointer is over the panel; the slide starts only once it has left.
    if (frameGeometry().contains(cursor)) return;
    dockTimer_.stop();
    sliding_ = true;
    slideTick_ = platform::controlClock().nowMs();
    slideTimer_.start(kSlideStepMs);
}

// Moves the panel by the time that has passed, not by a fixed step, so a late tick catches up.
// After 15 ms the reference time becomes now - 1, and the odd millisecond is counted again in the
// next tick.
void CCommandPanelWnd::slideTick() {
    const int64_t now = platform::controlClock().nowMs();
    const PanelSlideStep step =
        panelSlideStep(x(), width(), state_.left, desktop().right() + 1, now - slideTick_);
    // Whole pixels only: the remainder of an odd millisecond waits for the next step.
    slideTick_ = now - (now - slideTick_) % 2;
    if (!step.done) {
        move(step.x, y());
        return;
    }
    slideTimer_.stop();
    sliding_ = false;
    collapseToStrip(step.x);
}

// Replaces the slid-out panel with a narrow window of the same height. At the left edge a panel
// 200 wide at x -197 gives a strip at -197 + 200 - 3 = 0. width() is read before setGeometry
// changes it and so is still the full width.
void CCommandPanelWnd::collapseToStrip(int32_t panelX) {
    constexpr int32_t kStrip = 3;
    collapsed_ = true;
    collapsedX_ = panelX;
    // The strip stands where the panel's 3 visible pixels would: at the left edge or at its own
    // left edge by the right one.
    setGeometry(state_.left ? panelX + width() - kStrip : panelX, y(), kStrip, height());
}

void CCommandPanelWnd::expand() {
    if (!collapsed_) return;
    collapsed_ = false;
    // Its callers move it to its place next.
    resize(kPanelClientWidth, height());
}

// Setting the same dock side again is what opens the strip: it restores the width, moves the panel
// to its edge and restarts the wait for the pointer. While the application is inactive, passing
// over the strip does nothing.
void CCommandPanelWnd::reappear() {
    // While the panel slides away the request is ignored, as every dock request is then.
    if (state_.docked && applicationActive_) setDocked(true, state_.left);
}

void CCommandPanelWnd::setApplicationActive(bool active) {
    applicationActive_ = active;
    // Only the caption band depends on the flag, so the boxes are not repainted.
    update(QRect(1, 0, width() - 2, kPanelCaptionHeight));
}

// Builds both strips at the first need and keeps them. On false, paintEvent fills the band with a
// flat colour.
bool CCommandPanelWnd::buildCaptionStrips() {
    if (!strips_[0].isNull() && !strips_[1].isNull()) return true;
    const int32_t w = kPanelClientWidth - 2;
    const QPalette colours = palette();
    const QColor active = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = colours.color(QPalette::Inactive, QPalette::Dark);
    // The leading colons reach the free function, which the member of the same name would
    // otherwise hide.
    strips_[0] = ::captionStrip(w, active, active.lighter(160));
    strips_[1] = ::captionStrip(w, inactive, inactive.lighter(160));
    return !strips_[0].isNull() && !strips_[1].isNull();
}

QWidget* CCommandPanelWnd::box(int index) const {
    return index >= 0 && index < 5 ? boxes_[size_t(index)] : nullptr;
}

QPushButton* CCommandPanelWnd::captionButton(int32_t id) const {
    for (size_t i = 0; i < kPanelCaptionButtons.size(); ++i)
        if (kPanelCaptionButtons[i].id == id) return captionButtons_[i];
    return nullptr;
}

void CCommandPanelWnd::onCaptionCommand(int32_t id) {
    switch (id) {
        case 1807:
            setDocked(true, true);
            break;
        case 1808:
            setDocked(false, state_.left);
            break;
        case 1809:
            setDocked(true, false);
            break;
        default:
            hide();
            // A disabled window takes no input, so whoever shows the panel again has to enable it
            // too.
            setEnabled(false);
            break;
    }
}

// The model knows this window as its boxes, so the overrides from reflectTool to setCmykDisplay
// send each call through here, to the tool, option, pen, colour and book box in that order.
template <typename Call>
void CCommandPanelWnd::forEachBox(Call call) {
    for (JQ::CommandPanelBoxes* seam : boxSeams_)
        if (seam) call(*seam);
}

void CCommandPanelWnd::reflectTool(int32_t toolId) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.reflectTool(toolId); });
}
void CCommandPanelWnd::showTool(JQ::DataCmdParaBase* record) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.showTool(record); });
}
void CCommandPanelWnd::penToolChanged(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.penToolChanged(brush, list); });
}
void CCommandPanelWnd::setColorRecords(JQ::DataColorParaBase* colour, JQ::DataToneParaBase* tone) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.setColorRecords(colour, tone); });
}
void CCommandPanelWnd::bookToolChanged(int32_t toolId) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.bookToolChanged(toolId); });
}
void CCommandPanelWnd::resetToolBox() {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.resetToolBox(); });
}
void CCommandPanelWnd::refreshColorBox() {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.refreshColorBox(); });
}
void CCommandPanelWnd::setBitDepth(int32_t bits) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.setBitDepth(bits); });
}
void CCommandPanelWnd::setCmykDisplay(bool cmyk) {
    forEachBox([&](JQ::CommandPanelBoxes& b) { b.setCmykDisplay(cmyk); });
}

void CCommandPanelWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    const QRect band(1, 0, width() - 2, kPanelCaptionHeight);
    if (gradientCaptionsEnabled() && buildCaptionStrips()) {
        painter.drawImage(band.topLeft(), captionStrip(applicationActive_));
    } else {
        painter.fillRect(band, applicationActive_
                                   ? colours.color(QPalette::Active, QPalette::Highlight)
                                   : colours.color(QPalette::Inactive, QPalette::Dark));
    }
    const std::array<int32_t, 4> tops = stackedBoxTops(order_);
    std::array<int32_t, 5> slotTops{};
    // Reorders the tops from box to slot, so that the lines below are drawn from the top slot
    // downwards.
    for (size_t i = 0; i < 4; ++i) slotTops[i] = tops[size_t(order_[i])];
    slotTops[4] = kPanelBookSlotTop;
    const int lastSlot = booksInside() ? 5 : 4;
    // A groove of three rows parts the slots: for a top of 100, mid at 97, shadow at 98 and light
    // at 99. It starts at 1 because the first slot lies under the caption; that slot gets a second
    // light row at the end in place of the dark ones.
    for (int i = 1; i < lastSlot; ++i) {
        const int top = slotTops[size_t(i)];
        painter.setPen(colours.color(QPalette::Mid));
        painter.drawLine(0, top - 3, kPanelClientWidth - 1, top - 3);
        painter.setPen(colours.color(QPalette::Shadow));
        painter.drawLine(0, top - 2, kPanelClientWidth - 1, top - 2);
    }
    painter.setPen(colours.color(QPalette::Light));
    for (int i = 0; i < lastSlot; ++i) {
        const int top = slotTops[size_t(i)];
        painter.drawLine(0, top - 1, kPanelClientWidth - 1, top - 1);
    }
    painter.drawLine(0, slotTops[0] - 2, kPanelClientWidth - 1, slotTops[0] - 2);
}

void CCommandPanelWnd::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A docked panel is not dragged; the press only brings it out.
    if (state_.docked) {
        reappear();
        return;
    }
    // A press that a box's control let through (a gap between buttons, a list's empty rows)
    // never moves the panel: only its caption band and, with the books inside, its bottom edge.
    const QPoint at = event->position().toPoint();
    const bool own = childAt(at) == nullptr;
    // The bottom band does not ask whether a child lies there, because the book box covers it. In
    // a panel 400 high the rows 397 to 399 resize.
    const bool bottom = booksInside() && at.y() >= height() - kPanelResizeBand;
    if (own && at.y() < kPanelCaptionHeight)
        pending_ = Track::move;
    else if (bottom)
        pending_ = Track::resize;
    else
        pending_ = Track::none;
    // The press only notes what a drag would do; track_ is set in mouseMoveEvent when the window
    // system does not take the drag over.
    track_ = Track::none;
    trackFrom_ = event->globalPosition().toPoint();
    trackStart_ = geometry();
}

void CCommandPanelWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint delta = event->globalPosition().toPoint() - trackFrom_;
    if (pending_ != Track::none) {
        // A click is no drag: the window system is asked to move the panel only once the
        // pointer has gone some way with the button still down, so it never takes over a
        // button that is already up.
        if (!(event->buttons() & Qt::LeftButton)) {
            pending_ = Track::none;
            return QWidget::mouseMoveEvent(event);
        }
        if (delta.manhattanLength() < QApplication::startDragDistance()) return;
        // Emptied as it is read, so the window system is asked once for each press.
        const Track wanted = std::exchange(pending_, Track::none);
        QWindow* handle = windowHandle();
        if (handle && (wanted == Track::resize ? handle->startSystemResize(Qt::BottomEdge)
                                               : handle->startSystemMove()))
            return;
        track_ = wanted;
    }
    if (track_ == Track::move) {
        // The whole distance is added to the geometry at the press, so rounding or skipped events
        // cannot build up. The resize below works the same way and stops where the book slot
        // begins.
        move(trackStart_.topLeft() + delta);
    } else if (track_ == Track::resize) {
        resize(width(), std::max(kPanelBookSlotTop, trackStart_.height() + delta.y()));
    } else {
        QWidget::mouseMoveEvent(event);
    }
}

void CCommandPanelWnd::mouseReleaseEvent(QMouseEvent* event) {
    pending_ = Track::none;
    track_ = Track::none;
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}

void CCommandPanelWnd::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    reappear();
}

// A docked panel's slides are not noted, so state_ keeps the free place while it runs; storeState
// takes the position afresh.
void CCommandPanelWnd::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (!state_.docked) {
        state_.x = x();
        state_.y = y();
    }
}

void CCommandPanelWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Runs for a drag of the bottom edge by the window system as well as by track_, so the noted
    // height and the book box follow either way.
    if (booksInside() && boxes_[4]) {
        state_.height = height();
        boxes_[4]->setGeometry(0, kPanelBookSlotTop, kPanelClientWidth,
                               std::max(0, height() - kPanelBookSlotTop));
    }
}
