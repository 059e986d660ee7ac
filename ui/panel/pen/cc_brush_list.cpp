/*
 * Shows a two-row window onto a list of presets and turns clicks into picks or menu commands.
 * CcPresetGrid does the work: visible cells are numbered left to right, then down, and adding top
 * row times columns gives the list index. The list keeps the count, the current index and the top
 * row, while the grid caches the row count, so a direct change to the list's contents must be
 * followed by refreshRows. Subclasses supply the picture, menu, column count and open-menu flag.
 * Picks reach the page as a notification, menu commands through PenMenuOwner.
 */
#include "ui/panel/pen/cc_brush_list.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/controls/control_id.h"
#include "platform/controls/control_notify.h"
#include "platform/controls/menu_commands.h"
#include "platform/controls/system_colors.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/pen/pen_panel_font.h"
#include "ui/panel/pen/pen_tip_pictures.h"

namespace {

// Shared by CcBrushList and CcAirList. Separators carry a null text, which openMenu does not read
// because it tests the id first.
const std::vector<PenMenuEntry> kSoftPresetMenu = {
    {kPenCmdRegisterBrush, "ﾌﾞﾗｼ登録"},      {kPenCmdDeleteBrush, "ﾌﾞﾗｼ削除"},
    {kPenCmdToggleHandles, "変形ﾂｰﾙを表示"}, {0, nullptr},
    {kPenCmdLoadSamples, "読み込み"},        {kPenCmdSaveSamples, "保存"},
    {kPenCmdReplaceSamples, "置き換え"},     {0, nullptr},
    {kPenCmdResetSamples, "初期値に戻す"},
};

// Shared by CcHardList and CcLineList; it has no entry for the handles.
const std::vector<PenMenuEntry> kPlainPresetMenu = {
    {kPenCmdRegisterBrush, "ﾌﾞﾗｼ登録"},
    {kPenCmdDeleteBrush, "ﾌﾞﾗｼ削除"},
    {0, nullptr},
    {kPenCmdLoadSamples, "読み込み"},
    {kPenCmdSaveSamples, "保存"},
    {kPenCmdReplaceSamples, "置き換え"},
    {0, nullptr},
    {kPenCmdResetSamples, "初期値に戻す"},
};

// For CcBitmapList, where kPenCmdRegisterSelection takes the place of kPenCmdRegisterBrush.
const std::vector<PenMenuEntry> kBitmapPresetMenu = {
    {kPenCmdRegisterSelection, "選択範囲をﾌﾞﾗｼに登録"},
    {kPenCmdDeleteBrush, "ﾌﾞﾗｼ削除"},
    {0, nullptr},
    {kPenCmdLoadSamples, "読み込み"},
    {kPenCmdSaveSamples, "保存"},
    {kPenCmdReplaceSamples, "置き換え"},
    {0, nullptr},
    {kPenCmdResetSamples, "初期値に戻す"},
};

}  // namespace

CcPresetGrid::CcPresetGrid(QWidget* parent, int controlId, int columns, int menuId,
                           std::vector<PenMenuEntry> menuEntries)
    : QWidget(parent),
      controlId_(controlId),
      columns_(columns),
      menuId_(menuId),
      menuEntries_(std::move(menuEntries)) {
    platform::setControlId(*this, controlId, QString());
    // A column takes 35 pixels with its divider and the frame adds 3, so 4 columns give 143 and 6
    // give 213. The height is 3 for the top frame, 65 for two rows of 32 with a divider between
    // them, and 3 for the bottom frame.
    resize(columns * 35 + 3, 71);
}

void CcPresetGrid::updateRows() {
    const int32_t count = list_ ? list_->count() : 0;
    // Rounds up: 9 presets in 4 columns make (9 + 3) / 4 = 3 rows, 8 make 2, and an empty list
    // makes 0.
    rows_ = (count + columns_ - 1) / columns_;
    // A shrunken list would otherwise leave the grid scrolled past its last row.
    if (list_) list_->setTopRow(std::clamp(list_->topRow(), 0, std::max(rows_ - 1, 0)));
    if (!scrollBar_) return;
    // The range ends at the last row, so that row can stand on top with a blank row below it. It
    // is set before the value because QScrollBar clamps a value to its present range.
    if (rows_ > 1) {
        scrollBar_->setEnabled(true);
        scrollBar_->setRange(0, rows_ - 1);
        scrollBar_->setValue(list_->topRow());
    } else {
        scrollBar_->setEnabled(false);
    }
}

void CcPresetGrid::setPresetList(JQ::ArrayBrushParaBase* list) {
    list_ = list;
    updateRows();
    update();
    // Goes out for a null list too, so the page must be ready for currentPreset to return null.
    platform::NotifyHeader hdr;
    hdr.window = this;
    hdr.controlId = static_cast<uint32_t>(controlId_);
    hdr.code = kPicked;
    platform::sendNotifyToParent(this, hdr);
}

bool CcPresetGrid::insertPreset(std::unique_ptr<JQ::DataBrushParaBase> record, int32_t index) {
    if (!list_ || !record) return false;
    // The record was taken by value, so the caller has given it up even when the insertion fails.
    // Neither this method nor removePreset sends kPicked.
    if (!list_->insert(std::move(record), index)) return false;
    updateRows();
    update();
    return true;
}

bool CcPresetGrid::removePreset(int32_t index) {
    if (!list_ || list_->count() == 0) return false;
    if (!list_->removeAt(index)) return false;
    updateRows();
    update();
    return true;
}

// A valid row gives true even when it is already on top; just the repaint is skipped. Validity is
// judged by the cached rows_, and the scroll bar is not moved from here.
bool CcPresetGrid::scrollToRow(int32_t row) {
    if (row < 0 || row >= rows_) return false;
    if (list_ && row != list_->topRow()) {
        list_->setTopRow(row);
        update();
    }
    return true;
}

void CcPresetGrid::refreshRows() {
    updateRows();
    update();
}

JQ::DataBrushParaBase* CcPresetGrid::currentPreset() const {
    return list_ ? list_->at(list_->current()) : nullptr;
}

bool CcPresetGrid::selectPreset(int32_t index) {
    // Refusing the current index keeps a second click on the same preset from notifying the page
    // again.
    if (!list_ || index < 0 || index >= list_->count() || index == list_->current()) return false;
    // Read before setCurrent, because the old cell must be repainted to lose its border.
    const int32_t old = list_->current();
    list_->setCurrent(index);
    repaintPreset(old);
    repaintPreset(index);
    return true;
}

void CcPresetGrid::repaintPreset(int32_t index) {
    if (!list_ || index < 0) return;
    // With 4 columns and top row 1, index 6 is cell 2, while index 3 gives -1 and is scrolled out
    // of view, so nothing is repainted.
    const int cell = index - list_->topRow() * columns_;
    if (cell >= 0 && cell < columns_ * kVisibleRows) update(cellRect(cell).adjusted(-1, -1, 1, 1));
}

namespace {

// Takes the getter and setter as member pointers so that the value setters share one test. True
// means the value really changed, which also proves that there is a current preset and therefore a
// list.
template <class Get, class Set>
bool setPresetValue(JQ::DataBrushParaBase* p, int32_t v, Get get, Set set) {
    if (!p || (p->*get)() == v) return false;
    (p->*set)(v);
    return true;
}

}  // namespace

void CcPresetGrid::setDiameter(int32_t v) {
    if (setPresetValue(currentPreset(), v, &JQ::DataBrushParaBase::diameter,
                       &JQ::DataBrushParaBase::setDiameter))
        repaintPreset(list_->current());
}

// Stored without a repaint, like the rotation and both amplitudes; diameter and density redraw the
// cell.
void CcPresetGrid::setStep(int32_t v) {
    setPresetValue(currentPreset(), v, &JQ::DataBrushParaBase::step,
                   &JQ::DataBrushParaBase::setStep);
}

void CcPresetGrid::setDensity(int32_t v) {
    if (setPresetValue(currentPreset(), v, &JQ::DataBrushParaBase::density,
                       &JQ::DataBrushParaBase::setDensity))
        repaintPreset(list_->current());
}

void CcPresetGrid::setRotate(int32_t v) {
    setPresetValue(currentPreset(), v, &JQ::DataBrushParaBase::rotate,
                   &JQ::DataBrushParaBase::setRotate);
}

void CcPresetGrid::setAmplitudeWidth(int32_t v) {
    setPresetValue(currentPreset(), v, &JQ::DataBrushParaBase::amplitudeWidth,
                   &JQ::DataBrushParaBase::setAmplitudeWidth);
}

void CcPresetGrid::setAmplitudeHeight(int32_t v) {
    setPresetValue(currentPreset(), v, &JQ::DataBrushParaBase::amplitudeHeight,
                   &JQ::DataBrushParaBase::setAmplitudeHeight);
}

// The pitch is the cell size plus a one-pixel divider. With 4 columns, cell 5 is column 1 of row 1
// and starts at (38, 36).
QRect CcPresetGrid::cellRect(int cell) const {
    return QRect((cell % columns_) * 35 + 3, (cell / columns_) * 33 + 3, kCellWidth, kCellHeight);
}

int CcPresetGrid::cellAt(QPoint p) const {
    if (!rect().contains(p)) return -1;
    for (int cell = 0; cell < columns_ * kVisibleRows; ++cell)
        if (cellRect(cell).contains(p)) return cell;
    return -1;
}

void CcPresetGrid::drawCell(QPainter& painter, int cell) {
    const QRect r = cellRect(cell);
    // Painted before the early returns, so cells past the end of the list come out blank.
    painter.fillRect(r, Qt::white);
    if (!list_) return;
    const int32_t index = list_->topRow() * columns_ + cell;
    if (index >= list_->count()) return;
    JQ::DataBrushParaBase* record = list_->at(index);
    if (!record) return;
    // The picture is square, so the shorter side of the cell, 32, sets its size.
    const QImage picture = presetPicture(*record, std::min(kCellWidth, kCellHeight));
    if (!picture.isNull()) painter.drawImage(r.topLeft(), picture);
    if (showsDiameter()) {
        painter.setFont(penNumberFont());
        painter.setPen(Qt::black);
        const QFontMetrics metrics(painter.font());
        // drawText places the baseline, so the ascent is added to put the top of the digits 22
        // pixels down.
        painter.drawText(QPoint(r.x() + 18, r.y() + 22 + metrics.ascent()),
                         QString::asprintf("%3d", record->diameter()));
    }
    if (index == list_->current()) {
        painter.setPen(platform::sysColor(platform::COLOR_3DDKSHADOW));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // shrinking that keeps it inside the cell.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void CcPresetGrid::drawFrame(QPainter& painter) {
    using namespace platform;
    const int w = width(), h = height();
    const auto hline = [&](int y, int x0, int color) {
        painter.setPen(sysColor(color));
        painter.drawLine(x0, y, w - 1, y);
    };
    const auto vline = [&](int x, int y0, int color) {
        painter.setPen(sysColor(color));
        painter.drawLine(x, y0, x, h - 1);
    };
    // Lines drawn later win at the corners: the dark top and left edges come first, then the light
    // bottom and right ones.
    hline(0, 0, COLOR_BTNSHADOW);
    hline(1, 0, COLOR_BTNSHADOW);
    hline(2, 2, COLOR_3DDKSHADOW);
    vline(0, 2, COLOR_BTNSHADOW);
    vline(1, 2, COLOR_BTNSHADOW);
    vline(2, 3, COLOR_3DDKSHADOW);
    hline(h - 3, 2, COLOR_3DLIGHT);
    hline(h - 2, 0, COLOR_BTNHIGHLIGHT);
    hline(h - 1, 0, COLOR_BTNHIGHLIGHT);
    vline(w - 1, 3, COLOR_3DLIGHT);
    painter.setPen(sysColor(COLOR_3DLIGHT));
    painter.drawLine(3, 35, w - 1, 35);
    // The dividers fall in the gaps between cells: for 4 columns at x = 37, 72 and 107.
    for (int c = 1; c < columns_; ++c) painter.drawLine(c * 35 + 2, 3, c * 35 + 2, h - 1);
}

void CcPresetGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Opaque mode puts white behind the digits, so they stay readable over the tip picture.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    for (int cell = 0; cell < columns_ * kVisibleRows; ++cell) drawCell(painter, cell);
    painter.setBackgroundMode(Qt::TransparentMode);
    drawFrame(painter);
}

void CcPresetGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        openMenu(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const int cell = cellAt(event->position().toPoint());
    if (cell >= 0 && list_) {
        const int32_t index = list_->topRow() * columns_ + cell;
        // An empty cell or the current preset sends nothing, since selectPreset reports true just
        // for a real change.
        if (index < list_->count() && selectPreset(index)) {
            platform::NotifyHeader hdr;
            hdr.window = this;
            hdr.controlId = static_cast<uint32_t>(controlId_);
            hdr.code = kPicked;
            platform::sendNotifyToParent(this, hdr);
        }
    }
    // Runs for any left release, even in a gap, but not after the menu.
    restoreMainFocus();
}

void CcPresetGrid::openMenu(QPoint globalPos) {
    // A reference to the class's static flag, so the writes below are seen by other grids of the
    // same class while exec runs its own event loop.
    bool& open = menuOpen();
    if (open) return;
    open = true;
    // Null when the parent is no PenMenuOwner; the menu still opens, with its commands disabled.
    auto* owner = dynamic_cast<PenMenuOwner*>(parentWidget());
    QMenu menu(this);
    platform::setControlId(menu, menuId_, QString());
    for (const PenMenuEntry& entry : menuEntries_) {
        if (entry.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(entry.text));
        platform::setControlId(*action, static_cast<uint32_t>(entry.id));
        action->setData(entry.id);
        // Asked afresh at each opening, so the owner's present state decides.
        action->setEnabled(owner && owner->penCommandEnabled(entry.id));
        if (owner)
            platform::onMenuCommand(*action, *parentWidget(),
                                    [owner, id = entry.id] { owner->runPenCommand(id); });
    }
    menu.exec(globalPos);
    open = false;
}

CcBrushList::CcBrushList(QWidget* parent, int controlId)
    : CcPresetGrid(parent, controlId, 4, 184, kSoftPresetMenu) {}
QImage CcBrushList::presetPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderSoftTip(record, side);
}
// The flag is a function static, so it is shared by the instances of this class but not with the
// other grid classes.
bool& CcBrushList::menuOpen() const {
    static bool open = false;
    return open;
}

CcAirList::CcAirList(QWidget* parent, int controlId)
    : CcPresetGrid(parent, controlId, 4, 642, kSoftPresetMenu) {}
QImage CcAirList::presetPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderSoftTip(record, side);
}
bool& CcAirList::menuOpen() const {
    static bool open = false;
    return open;
}

CcHardList::CcHardList(QWidget* parent, int controlId)
    : CcPresetGrid(parent, controlId, 4, 659, kPlainPresetMenu) {}
QImage CcHardList::presetPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderHardTip(record, side);
}
bool& CcHardList::menuOpen() const {
    static bool open = false;
    return open;
}

CcLineList::CcLineList(QWidget* parent, int controlId)
    : CcPresetGrid(parent, controlId, 4, 660, kPlainPresetMenu) {}
QImage CcLineList::presetPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderLineTip(record, side);
}
bool& CcLineList::menuOpen() const {
    static bool open = false;
    return open;
}

// Six columns make 12 visible cells, and showsDiameter is off, so the pictures carry no number.
CcBitmapList::CcBitmapList(QWidget* parent, int controlId)
    : CcPresetGrid(parent, controlId, 6, 641, kBitmapPresetMenu) {}
QImage CcBitmapList::presetPicture(const JQ::DataBrushParaBase& record, int side) const {
    return renderBitmapThumb(record, side);
}
bool& CcBitmapList::menuOpen() const {
    static bool open = false;
    return open;
}
