/*
 * Shows a group of custom tool buttons as a frameless window cut to their cells, and lets the user
 * run, drag, join and split them. Tools belong to the shelf; a panel holds pointers to them, and
 * each tool's x and y are relative to the panel's top left corner. A left press picks
 * pressedIndex_, a move beyond the slop turns it into a drag, and the release either runs the tool
 * or merges the panel with its neighbours. pressedIndex_ is a position in tools_, so code that
 * reorders or shortens the list must reset or recompute it.
 */
#include "ui/custom_tools/custom_tool_frame.h"

#include <algorithm>
#include <memory>

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "engine/display/wdc/wdc.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/surface/qimage_surface.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "ui/custom_tools/custom_tool_chip_draw.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/window/tool_window_stacking.h"

namespace {

constexpr int kCustomFrameDragSlop = 2;  // a press that moves no further is a click
constexpr int kCustomFrameSnap = 5;
constexpr QPoint kCustomFrameFirstPlace{100, 100};

// QRect::center halves left plus the inclusive right edge. For a cell 34 wide at 40 that gives 56,
// while this gives 57.
QPoint cellCentre(const QRect& cell) {
    // Right and bottom exclusive, as the cells are kept.
    return {(cell.left() + cell.left() + cell.width()) / 2,
            (cell.top() + cell.top() + cell.height()) / 2};
}

// Whether the point lies in the zone [left, right) x [top, bottom).
bool inZone(QPoint p, int left, int right, int top, int bottom) {
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}

}  // namespace

CCustomToolFrame::CCustomToolFrame(CustomToolShelf& shelf, CCustomToolChipCommand* tool, int32_t id)
    : shelf_(shelf), id_(id == CCustomToolChipCommand::kNoPanel ? shelf.newPanelId() : id) {
    if (tool) append(tool);
}

CCustomToolFrame::~CCustomToolFrame() = default;

// panelId and the list must agree, so tools are entered through here. The cell position is taken
// as already relative to this panel.
void CCustomToolFrame::append(CCustomToolChipCommand* tool) {
    tool->panelId = id_;
    tools_.push_back(tool);
}

bool CCustomToolFrame::remove(const CCustomToolChipCommand* tool) {
    const auto it = std::find(tools_.begin(), tools_.end(), tool);
    if (it == tools_.end()) return false;
    tools_.erase(it);
    // Later tools have moved down one place, so the old index could point at another tool. The
    // tool's panelId and the window's shape are left as they are.
    pressedIndex_ = -1;
    pressedShown_ = false;
    return true;
}

bool CCustomToolFrame::lists(const CCustomToolChipCommand* tool) const {
    return std::find(tools_.begin(), tools_.end(), tool) != tools_.end();
}

QRect CCustomToolFrame::cellOf(const CCustomToolChipCommand& tool) {
    return {tool.x, tool.y, kCustomToolButton, kCustomToolButton};
}

QRect CCustomToolFrame::cellBounds() const {
    // A null rectangle united with a cell gives that cell, so the first tool needs no special
    // case; a panel without tools gives a null rectangle.
    QRect bounds;
    for (const CCustomToolChipCommand* tool : tools_) bounds |= cellOf(*tool);
    return bounds;
}

QRegion CCustomToolFrame::cellRegion() const {
    QRegion region;
    for (const CCustomToolChipCommand* tool : tools_) region += cellOf(*tool);
    return region;
}

int32_t CCustomToolFrame::hitTest(QPoint client) const {
    for (size_t i = 0; i < tools_.size(); ++i)
        if (cellOf(*tools_[i]).contains(client)) return int32_t(i);
    return -1;
}

bool CCustomToolFrame::create(QWidget* parent) {
    // A panel split off by splitAt is not in the shelf's list yet when it gets here: with a limit
    // of 10, a count of 9 passes and 10 fails.
    if (!parent || shelf_.panels().size() >= shelf_.panelLimit) return false;
    // setParent leaves the window hidden, so it has to be shown afterwards.
    setParent(parent, Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("CustomButton"));
    keepAboveOwner(*this);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(cellBounds().translated(kCustomFrameFirstPlace));
    setMask(cellRegion());
    return true;
}

// Moves the cells so that their bounds start at (0, 0) and moves the window by the same amount,
// which keeps the buttons in place on the screen. With the window at x 200 and cells at 34 and 68,
// the cells become 0 and 34 and the window goes to 234. The bounds must be taken before the loop
// and the mask after it.
void CCustomToolFrame::layout(bool keepShown) {
    const QPoint origin = geometry().topLeft();
    const QRect bounds = cellBounds();
    for (CCustomToolChipCommand* tool : tools_) {
        tool->x -= bounds.left();
        tool->y -= bounds.top();
    }
    if (!keepShown) hide();
    setMask(cellRegion());
    setGeometry(bounds.translated(origin));
    if (!keepShown || !isVisible()) show();
}

void CCustomToolFrame::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        JQ::QImageSurface surface(image);  // paints on the image until it goes
        JQ::WDC dc(surface);
        for (size_t i = 0; i < tools_.size(); ++i)
            drawCustomToolChip(dc, *tools_[i], pressedShown_ && int32_t(i) == pressedIndex_, true);
    }
    QPainter(this).drawImage(QPoint(0, 0), image);
}

// The index outlives the release, so pressedShown_ alone tells whether the button looks pressed.
// Only that cell is repainted.
void CCustomToolFrame::drawPressed(bool pressed) {
    pressedShown_ = pressed;
    if (pressedIndex_ >= 0 && size_t(pressedIndex_) < tools_.size())
        update(cellOf(*tools_[size_t(pressedIndex_)]));
}

void CCustomToolFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    pressedShown_ = false;
    pressedIndex_ = hitTest(event->position().toPoint());
    tracking_ = pressedIndex_ >= 0;
    if (!tracking_) return;
    // The pointer's place inside the window, kept so that the button stays under it: pressed at
    // (10, 12) and dragged to screen point (330, 212), the window goes to (320, 200).
    grabOffset_ = event->position().toPoint();
    pressPoint_ = event->globalPosition().toPoint();
    drawPressed(true);
}

void CCustomToolFrame::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) return;
    const QPoint p = event->globalPosition().toPoint();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // A move of 2 pixels is still a click and 3 start the drag. Once started it stays a drag, even
    // if the pointer comes back.
    if (!dragging_ && (std::abs(p.x() - pressPoint_.x()) > kCustomFrameDragSlop ||
                       std::abs(p.y() - pressPoint_.y()) > kCustomFrameDragSlop)) {
        dragging_ = true;
        if (pressedShown_) drawPressed(false);
        if (tools_.size() >= 2 && shift && pressedIndex_ >= 0) {
            // Read before the split, because layout then puts the pressed cell at (0, 0). The
            // window's origin has moved by the old position, so the grab offset must shrink by it
            // or the panel would jump.
            const QPoint before(tools_[size_t(pressedIndex_)]->x, tools_[size_t(pressedIndex_)]->y);
            if (splitAt(pressedIndex_)) grabOffset_ -= before;
        }
    }
    if (!dragging_) return;
    QPoint origin = p - grabOffset_;
    if (!shift) origin = snap(origin);
    move(origin);
}

void CCustomToolFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        pressedIndex_ = hitTest(event->position().toPoint());
        if (pressedIndex_ < 0) return;
        const CustomToolList& list = shelf_.tools();
        // The popup's commands identify the tool by its index in the shelf's list, not in this
        // panel, so the pointer is looked up there.
        const auto it = std::find_if(list.begin(), list.end(), [&](const auto& tool) {
            return tool.get() == tools_[size_t(pressedIndex_)];
        });
        if (it == list.end()) return;
        shelf_.currentTool = int32_t(it - list.begin());
        QWidget* owner = shelf_.owner();
        QMenu popup(this);
        popup.setObjectName(QString::number(kCustomToolPopupMenu));
        auto* frame = dynamic_cast<CMDIFrameWnd*>(owner);
        for (const auto& [command, text] :
             {std::pair{kCustomToolDelete, "削除"}, std::pair{kCustomToolUpdate, "更新"}}) {
            const QString label = QString::fromUtf8(text);
            QAction* item = popup.addAction(label);
            platform::setControlId(*item, command);
            // With an owner that is not a CMDIFrameWnd the items are still shown but have no
            // command attached.
            if (frame)
                platform::onMenuCommand(
                    *item, *frame, [frame, command = command] { frame->routeCommand(command); });
        }
        popup.exec(event->globalPosition().toPoint());
        restoreMainFocus();
        return;
    }
    if (event->button() != Qt::LeftButton || !tracking_) return;
    tracking_ = false;
    const int32_t pressed = pressedIndex_;
    if (!dragging_) {
        if (pressed >= 0 && size_t(pressed) < tools_.size())
            shelf_.runTool(*tools_[size_t(pressed)]);
    } else {
        dragging_ = false;
        if (!(event->modifiers() & Qt::ShiftModifier)) {
            // This is the place before snapping. Dropping onto another panel's buttons leaves the
            // panels separate, as does holding Shift.
            const QPoint origin = event->globalPosition().toPoint() - grabOffset_;
            bool overlapping = false;
            for (const auto& other : shelf_.panels())
                if (other.get() != this && overlaps(origin, *other)) overlapping = true;
            if (!overlapping) mergeAdjacent();
        }
    }
    if (pressedShown_) drawPressed(false);
    restoreMainFocus();
}

// Tests a proposed origin, not the present one. Cells count as overlapping only when the centre of
// one of ours lies in one of theirs, so a slight overlap is still free to snap.
bool CCustomToolFrame::overlaps(QPoint origin, const CCustomToolFrame& other) const {
    const QRect moved(origin, geometry().size());
    if (!moved.intersects(other.geometry())) return false;
    const QPoint otherOrigin = other.geometry().topLeft();
    for (const CCustomToolChipCommand* tool : tools_) {
        const QPoint centre = cellCentre(cellOf(*tool).translated(origin));
        for (const CCustomToolChipCommand* theirs : other.tools_)
            if (cellOf(*theirs).translated(otherOrigin).contains(centre)) return true;
    }
    return false;
}

// Gives the origin that lines up the first matching pair of cells, or the origin unchanged. Two
// points on their edge, each 5 pixels in from its end, must both fall near our facing edge, so
// cells meeting only at a corner or well out of line do not match.
QPoint CCustomToolFrame::snap(QPoint origin) const {
    for (const auto& other : shelf_.panels())
        if (other.get() != this && overlaps(origin, *other)) return origin;
    constexpr int s = kCustomFrameSnap, b = kCustomToolButton;
    for (const CCustomToolChipCommand* tool : tools_) {
        const QRect c = cellOf(*tool).translated(origin);
        const int left = c.left(), top = c.top(), right = left + b, bottom = top + b;
        const int x = tool->x, y = tool->y;
        for (const auto& other : shelf_.panels()) {
            if (other.get() == this) continue;
            for (const CCustomToolChipCommand* theirs : other->tools_) {
                const QRect d = cellOf(*theirs).translated(other->geometry().topLeft());
                const int dl = d.left(), dt = d.top(), dr = dl + b, db = dt + b;
                // Our left edge to their right one: a gap of 5 pixels snaps and 6 does not.
                // Subtracting the cell's own offset turns its place into the window's: with dr
                // 500, dt 300 and a tool at (34, 0), the origin is (466, 300).
                if (inZone({dr, dt + s}, left - s, left + s, top, bottom) &&
                    inZone({dr, db - s}, left - s, left + s, top, bottom))
                    return {dr - x, dt - y};
                // Our right edge to their left one; the cell must end at dl, so its width comes
                // off as well.
                if (inZone({dl, dt + s}, right - s, right + s, top, bottom) &&
                    inZone({dl, db - s}, right - s, right + s, top, bottom))
                    return {dl - x - b, dt - y};
                // Our top edge to their bottom one.
                if (inZone({dl + s, db}, left, right, top - s, top + s) &&
                    inZone({dr - s, db}, left, right, top - s, top + s))
                    return {dl - x, db - y};
                // Our bottom edge to their top one, with the cell's height taken off.
                if (inZone({dl + s, dt}, left, right, bottom - s, bottom + s) &&
                    inZone({dr - s, dt}, left, right, bottom - s, bottom + s))
                    return {dl - x, dt - y - b};
            }
        }
    }
    return origin;
}

// Takes over the tools of panels that have a cell exactly one button away from one of ours. The
// match is to the pixel, which snapping provides; a panel dropped one pixel off stays separate.
void CCustomToolFrame::mergeAdjacent() {
    const QPoint here = geometry().topLeft();
    std::vector<CCustomToolFrame*> touching;
    for (const auto& other : shelf_.panels()) {
        if (other.get() == this) continue;
        const QPoint there = other->geometry().topLeft();
        bool adjacent = false;
        for (const CCustomToolChipCommand* tool : tools_) {
            const QRect c = cellOf(*tool).translated(here);
            for (QPoint step : {QPoint(-kCustomToolButton, 0), QPoint(kCustomToolButton, 0),
                                QPoint(0, -kCustomToolButton), QPoint(0, kCustomToolButton)})
                for (const CCustomToolChipCommand* theirs : other->tools_)
                    adjacent = adjacent || cellOf(*theirs).translated(there) == c.translated(step);
        }
        // Gathered first and merged later, since destroying a panel changes the list being walked
        // here. A panel that touches only a newly merged one is therefore not taken in.
        if (adjacent) touching.push_back(other.get());
    }
    for (CCustomToolFrame* other : touching) {
        // Turns their cell positions into ours: with this panel at (300, 200) and the other at
        // (334, 200), their cell (0, 0) becomes (34, 0). Results may be negative until layout
        // moves them.
        const QPoint shift = other->geometry().topLeft() - here;
        for (auto it = other->tools_.rbegin(); it != other->tools_.rend(); ++it) {
            (*it)->x += shift.x();
            (*it)->y += shift.y();
            append(*it);
        }
        // Emptied before it is destroyed, so that two panels never list the same tools at that
        // point.
        other->tools_.clear();
        shelf_.destroyPanel(other);
    }
    if (!touching.empty()) layout();
}

// Leaves the tools to the left of or above the pressed one in a new panel, while this one, which
// has the mouse, goes on with the rest. In a row at 0, 34 and 68, pressing 34 leaves 0 behind and
// takes 34 and 68. False when none would stay behind or the new panel has no window; the whole
// panel is then dragged.
bool CCustomToolFrame::splitAt(int32_t index) {
    CCustomToolChipCommand* pressed = tools_[size_t(index)];
    const int px = pressed->x, py = pressed->y;
    const auto staysBehind = [&](const CCustomToolChipCommand* tool) {
        return tool != pressed && (tool->x < px || tool->y < py);
    };
    if (std::none_of(tools_.begin(), tools_.end(), staysBehind)) return false;
    auto split = std::make_unique<CCustomToolFrame>(shelf_, nullptr, -1);
    std::vector<CCustomToolChipCommand*> kept;
    // append already changes panelId, but tools_ stays whole until the new window exists, so a
    // failure has only the ids to put back.
    for (auto it = tools_.rbegin(); it != tools_.rend(); ++it) {
        if (staysBehind(*it))
            split->append(*it);
        else
            kept.insert(kept.begin(), *it);
    }
    if (!split->create(shelf_.owner())) {
        // No window for them: they stay here, with this panel's id.
        for (CCustomToolChipCommand* tool : split->tools_) tool->panelId = id_;
        return false;
    }
    tools_ = std::move(kept);
    // The list is shorter now, so the pressed tool has to be found again; it is in kept, as
    // staysBehind excludes it.
    pressedIndex_ = int32_t(std::find(tools_.begin(), tools_.end(), pressed) - tools_.begin());
    // The cells left behind still have positions relative to this panel, so the new one must take
    // its geometry before either layout moves them.
    split->setGeometry(geometry());
    split->layout();
    split->show();
    shelf_.adoptPanel(std::move(split));
    // This panel is being dragged: hiding it would end the drag with the pointer's grab.
    layout(true);
    return true;
}
