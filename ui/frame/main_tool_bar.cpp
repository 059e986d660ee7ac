/*
 * Builds the tool bar from a table of command ids and keeps its zoom box in step with the view it
 * serves. Buttons become routed actions of the frame, while the box works through its focus:
 * losing it sends the served view to the apply link, and choosing an item only writes the text and
 * gives the focus back. Text also flows the other way, from the view into the box, and the shared
 * updating_ flag keeps such writes from being applied as input. Views are reached through
 * frameLinks(), whose entries may be unset.
 */
#include "ui/frame/main_tool_bar.h"

#include <cmath>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "platform/controls/control_id.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "ui/controls/bars/zoom_combo_box.h"
#include "ui/frame/frame_links.h"
#include "ui/frame/main_tool_bar_icons.h"
#include "ui/frame/restore_main_focus.h"

namespace {

// The order is the order on the bar. 0 is a separator and 35040 the place of the zoom box; the
// constructor counts positions in this table, so moving an entry also moves the static windows.
constexpr uint32_t toolBarButtons[28] = {
    57600, 57601, 33007, 57603, 0,     57607, 57609, 0,     57635, 57634,
    57637, 0,     57643, 57644, 0,     33206, 35040, 0,     33302, 33301,
    33303, 33304, 33305, 33306, 33308, 33309, 33310, 33311,
};

// Separators and the zoom box have no tip and fall to the empty default.
const char* toolBarTip(uint32_t command) {
    switch (command) {
        case 57600:
            return "新規作成";
        case 57601:
            return "開く";
        case 33007:
            return "TWAIN読み込み";
        case 57603:
            return "上書き保存";
        case 57607:
            return "印刷";
        case 57609:
            return "印刷ﾌﾟﾚﾋﾞｭｰ";
        case 57635:
            return "切り取り";
        case 57634:
            return "ｺﾋﾟｰ";
        case 57637:
            return "貼り付け";
        case 57643:
            return "元に戻す";
        case 57644:
            return "やり直し";
        case 33206:
            return "100%";
        case 33302:
            return "左右反転";
        case 33301:
            return "上下反転";
        case 33303:
            return "180度回転";
        case 33304:
            return "右90度";
        case 33305:
            return "左90度";
        case 33306:
            return "ﾏｳｽで自由に回転";
        case 33308:
            return "拡大･縮小";
        case 33309:
            return "平行四辺形";
        case 33310:
            return "台形";
        case 33311:
            return "自由な形に";
        default:
            return "";
    }
}

}  // namespace

std::span<const uint32_t> mainToolBarButtons() {
    return toolBarButtons;
}

std::optional<double> zoomBoxPercent(const QString& text) {
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    // NaN would pass both range comparisons, so it needs the finite test. Fractions are accepted:
    // 12.5 is valid, 4.9 is not.
    if (!ok || !std::isfinite(percent) || percent < 5.0 || percent > 1600.0) return std::nullopt;
    return percent;
}

QString zoomBoxTextOf(double zoom) {
    // The cast cuts and does not round: 0.6667 becomes 66.671 and shows 66.
    return QString::number(static_cast<int>((zoom + 0.00001) * 100.0));
}

CcMainToolBar::CcMainToolBar(CMDIFrameWnd& frame) : QToolBar(&frame), frame_(frame) {
    setObjectName(QStringLiteral("MainToolBar"));
    setIconSize(QSize(16, 16));
    setFixedHeight(27);
    setAllowedAreas(Qt::AllToolBarAreas);
    int separator = 0;
    int staticIndex = 0;
    for (uint32_t command : toolBarButtons) {
        // Counts every position, buttons included, and not just separators. The zeros stand at 5,
        // 8, 12, 15 and 18: the first three become static windows, the last two plain separators.
        ++separator;
        if (command == kZoomBoxId) {
            zoomBox_ = new CcZoomComboBox(this);
            platform::setControlId(*zoomBox_, static_cast<int>(kZoomBoxId));
            zoomBox_->setFixedWidth(80);
            zoomBox_->setFocusPolicy(Qt::StrongFocus);
            for (const char* item : {"1600", "800", "400", "200", "100", "50", "33"})
                zoomBox_->addItem(QString::fromLatin1(item));
            zoomBox_->setCurrentText(QStringLiteral("100"));
            // Four characters are enough for 1600, the largest zoom accepted.
            zoomBox_->lineEdit()->setMaxLength(4);
            // Qt sends activated only for a choice made by the user, not for text set by the
            // program.
            QObject::connect(zoomBox_, &QComboBox::activated, this,
                             [this](int index) { zoomItemChosen(index); });
            zoomBox_->onKillFocus = [this] { applyZoomBox(); };
            addWidget(zoomBox_);
            continue;
        }
        if (command == 0) {
            // Separators 4, 7 and 11 (1-based 5, 8, 12) carry the static windows.
            if (staticIndex < 3 && (separator == 5 || separator == 8 || separator == 12)) {
                auto* label = new QLabel(this);
                label->setFixedWidth(7);
                statics_[staticIndex++] = label;
                addWidget(label);
            } else {
                addSeparator();
            }
            continue;
        }
        const QString tip = QString::fromUtf8(toolBarTip(command));
        QAction* action = frame.makeCommandAction(this, command, tip);
        action->setIcon(mainToolBarIcon(command));
        action->setToolTip(tip);
        addAction(action);
        // The button shows only its picture: its tip is its text.
        if (QWidget* button = widgetForAction(action))
            platform::setControlId(*button, static_cast<int>(command), tip);
    }
}

CcMainToolBar::~CcMainToolBar() {
    // The box outlives this part of the bar while Qt's destructors move the focus away from it.
    if (!zoomBox_) return;
    // Both this callback and the activated handler capture the bar, so both must be cut while it
    // is still whole.
    zoomBox_->onKillFocus = nullptr;
    zoomBox_->disconnect(this);
}

// Remembering the view here also keeps the next updateZoomBox from writing the same zoom again.
void CcMainToolBar::setZoomText(CView* view, double zoom) {
    zoomBoxView_ = view;
    writeZoomPercent(zoom);
}

void CcMainToolBar::writeZoomPercent(double zoom) {
    // The rollback restores the earlier value, not false. When a view writes its new zoom here
    // during applyZoomBox, the flag stays true until that outer call ends.
    const QScopedValueRollback updating(updating_, true);
    const QSignalBlocker quiet(zoomBox_);
    zoomBox_->setCurrentText(zoomBoxTextOf(zoom));
}

void CcMainToolBar::updateZoomBox() {
    const FrameLinks& links = frameLinks();
    CView* active = frame_.GetActiveView();
    // Without the isImageView link no view counts as an image view, and the box stays disabled.
    if (active && !(links.isImageView && links.isImageView(*active))) active = nullptr;
    if (!active || (links.isPreparingPrint && links.isPreparingPrint(*active))) {
        zoomBox_->lineEdit()->deselect();
        zoomBox_->setEnabled(false);
    } else {
        zoomBox_->setEnabled(true);
        // Written only when the active view has changed. Rewriting it at each idle call would wipe
        // out what the user is typing.
        if (active != zoomBoxView_ && links.viewZoom) writeZoomPercent(links.viewZoom(*active));
    }
    // Must come after the comparison above, which needs the view served until now.
    zoomBoxView_ = active;
}

// Puts the chosen text into the edit field and leaves applying it to the loss of focus. A negative
// index changes no text but still gives the focus back.
void CcMainToolBar::zoomItemChosen(int index) {
    if (index >= 0) {
        const QScopedValueRollback updating(updating_, true);
        const QSignalBlocker quiet(zoomBox_);
        zoomBox_->setEditText(zoomBox_->itemText(index));
    }
    // The guard has to be over by now: the box losing its focus calls applyZoomBox, which does
    // nothing while updating_ is set.
    restoreMainFocus();
}

QString CcMainToolBar::zoomBoxText() const {
    return zoomBox_->currentText();
}

void CcMainToolBar::applyZoomBox() {
    // zoomBoxView_ is a QPointer, so a view that has been deleted reads as null here and the text
    // is dropped.
    if (updating_ || !zoomBoxView_ || !frameLinks().applyZoomBoxText) return;
    // The view showing its new zoom writes the box again: that must not apply anything.
    const QScopedValueRollback updating(updating_, true);
    frameLinks().applyZoomBoxText(*zoomBoxView_);
}
