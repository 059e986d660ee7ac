/*
 * Gives the tab strip its fixed tab size and its tool tips. Tips are looked up by tab index both
 * when a tab is inserted and when the pointer asks for one, so they depend on position and not on
 * the tab's text.
 */
#include "ui/panel/book/ele_tab_ctrl.h"

#include <QHelpEvent>
#include <QToolTip>
#include <array>

#include "platform/controls/control_id.h"

namespace {

// Ordered by tab index, as the book tab constants are.
constexpr std::array<const char*, 8> kEleTabToolTips{
    "ﾚｲﾔﾌﾞｯｸ",    "ﾁｬﾈﾙ･表示ﾏｽｸﾌﾞｯｸ", "ﾊﾟｽﾌﾞｯｸ",   "選択範囲ﾌﾞｯｸ",
    "ｽｸﾗｯﾌﾟﾌﾞｯｸ", "ｱﾝﾄﾞｩﾌﾞｯｸ",        "ﾚｺｰﾀﾞﾌﾞｯｸ", "ｵｰﾌﾟﾝﾌｧｲﾙﾌﾞｯｸ",
};

}  // namespace

CEleTabCtrl::CEleTabCtrl(QWidget* parent) : QTabBar(parent) {
    platform::setControlId(*this, kControlId, QString());
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    // A click on a tab leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

const char* CEleTabCtrl::onNeedText(int tab) {
    if (tab < 0 || tab >= int(kEleTabToolTips.size())) return kEleTabToolTips[0];
    return kEleTabToolTips[size_t(tab)];
}

bool CEleTabCtrl::event(QEvent* event) {
    // The tip is asked for by the tab's index, whatever text the tab itself carries.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int tab = tabAt(help->pos());
        if (tab >= 0)
            QToolTip::showText(help->globalPos(), QString::fromUtf8(onNeedText(tab)), this);
        else
            QToolTip::hideText();
        // Reported as handled, so QTabBar does not show a tip of its own as well.
        return true;
    }
    return QTabBar::event(event);
}

// Starts at the inserted index because the tabs before it keep their positions and tips.
void CEleTabCtrl::tabInserted(int index) {
    QTabBar::tabInserted(index);
    // Tabs after the inserted one moved: every tab's tip follows its new index.
    for (int i = index; i < count(); ++i) setTabToolTip(i, QString::fromUtf8(onNeedText(i)));
}

void CEleTabCtrl::setFixedTabSize(QSize size) {
    fixedTabSize_ = size;
    updateGeometry();
    update();
}

QSize CEleTabCtrl::tabSizeHint(int index) const {
    // A default QSize is (-1, -1) and so invalid, which leaves the choice to the style until
    // setFixedTabSize gives a valid size.
    return fixedTabSize_.isValid() ? fixedTabSize_ : QTabBar::tabSizeHint(index);
}

QSize CEleTabCtrl::minimumTabSizeHint(int index) const {
    return fixedTabSize_.isValid() ? fixedTabSize_ : QTabBar::minimumTabSizeHint(index);
}
