/*
 * Ties a tab bar to page widgets that are siblings of this control, and shows the page of the
 * chosen tab. Each tab carries its page as tab data, while pages_ keeps guarded pointers to the
 * same widgets. A tab change by the user reaches onSelChange through currentChanged; the methods
 * that alter the bar themselves raise changingTabs_ to keep that handler out and then set
 * visibility on their own. Page geometry is in the parent's coordinates, so it is redone on every
 * move and resize.
 */
#include "ui/controls/dlg_tab_ctrl.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTabBar>
#include <algorithm>

#include "platform/controls/system_colors.h"

using platform::sysColor;

FDlgTabCtrl::FDlgTabCtrl(QWidget* parent) : QWidget(parent), tabs_(new QTabBar(this)) {
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int) {
        if (!changingTabs_) onSelChange();
    });
    layoutTabBar();
}

FDlgTabCtrl::~FDlgTabCtrl() {
    onDestroyTabs();
}

// Removing the current tab makes the bar pick another and emit currentChanged, hence the flag. The
// pages are only forgotten here, not deleted: they are children of the parent widget.
void FDlgTabCtrl::onDestroyTabs() {
    changingTabs_ = true;
    while (tabs_->count() > 0) tabs_->removeTab(tabs_->count() - 1);
    changingTabs_ = false;
    pages_.clear();
}

int FDlgTabCtrl::currentIndex() const {
    return tabs_->currentIndex();
}

QWidget* FDlgTabCtrl::pageOfTab(int index) const {
    if (index < 0 || index >= tabs_->count()) return nullptr;
    return qobject_cast<QWidget*>(tabs_->tabData(index).value<QObject*>());
}

// tabRect is relative to the bar; the shift makes it relative to this control.
QRect FDlgTabCtrl::itemRect(int index) const {
    return tabs_->tabRect(index).translated(tabs_->pos());
}

std::vector<QWidget*> FDlgTabCtrl::pages() const {
    std::vector<QWidget*> out;
    for (const QPointer<QWidget>& page : pages_) out.push_back(page.data());
    return out;
}

// Gives a position in pages_, which can differ from the tab index once a page has been added under
// two tabs.
int FDlgTabCtrl::indexOfPage(const QWidget* page) const {
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i] == page) return int(i);
    }
    return -1;
}

void FDlgTabCtrl::adoptPage(QWidget* page) {
    // The Qt::Widget flag makes a page that was built as a window an embedded child. Reparenting
    // hides it, so the callers set its visibility afterwards.
    if (page->parentWidget() != parentWidget()) page->setParent(parentWidget(), Qt::Widget);
}

void FDlgTabCtrl::layoutTabBar() {
    tabs_->setGeometry(0, 0, width(), tabs_->sizeHint().height());
}

QRect FDlgTabCtrl::pageRect(int tabIndex) const {
    const QRect item = itemRect(tabIndex);
    const int itemBottom = item.y() + item.height();
    const QRect area = geometry();
    // For a control of 300 x 200 at (10, 10) with tabs ending at 24, the page gets (12, 36) and
    // 296 x 172, a margin of 2 inside the display area.
    return {area.x() + 2, area.y() + itemBottom + 2, width() - 4, height() - itemBottom - 4};
}

// Hidden pages are placed too, so showing one later needs no new layout.
void FDlgTabCtrl::placePages() {
    for (int i = 0; i < tabs_->count(); ++i)
        if (QWidget* page = pageOfTab(i)) page->setGeometry(pageRect(i));
}

void FDlgTabCtrl::placePage(QWidget* page, int tabIndex) {
    page->setGeometry(pageRect(tabIndex));
    // Directly after this control among the siblings: painted over it, next in the focus chain.
    const QObjectList& siblings = parentWidget()->children();
    QWidget* next = nullptr;
    // Non-widget children have no place in the stacking order and are passed over, as is the page
    // itself. Going under the next widget puts the page right above this control; with no such
    // widget, raise() does the same.
    for (qsizetype i = siblings.indexOf(this) + 1; i < siblings.size() && next == nullptr; ++i) {
        auto* widget = qobject_cast<QWidget*>(siblings[i]);
        if (widget != nullptr && widget != page) next = widget;
    }
    if (next != nullptr)
        page->stackUnder(next);
    else
        page->raise();
    QWidget::setTabOrder(this, page);
}

int FDlgTabCtrl::addPage(const QString& title, uint32_t /*templateId*/, QWidget* page) {
    if (parentWidget() == nullptr || page == nullptr) return -1;
    adoptPage(page);
    // The first tab added becomes current and emits currentChanged before its tab data is set, so
    // the handler would find no page for it.
    changingTabs_ = true;
    const int index = tabs_->addTab(title);
    if (index >= 0) tabs_->setTabData(index, QVariant::fromValue<QObject*>(page));
    changingTabs_ = false;
    if (index < 0) return -1;
    layoutTabBar();
    placePage(page, index);
    page->setVisible(index == 0);
    // A page added under a second tab gets no second entry here.
    if (indexOfPage(page) < 0) pages_.emplace_back(page);
    return index;
}

bool FDlgTabCtrl::insertPage(int index, uint32_t /*templateId*/, QWidget* page) {
    if (parentWidget() == nullptr || page == nullptr || indexOfPage(page) >= 0) return false;
    if (index < 0) return false;
    adoptPage(page);
    changingTabs_ = true;
    // An index past the end appends, so the returned position is the one to use from here on.
    const int at = tabs_->insertTab(index, page->windowTitle());
    if (at >= 0) tabs_->setTabData(at, QVariant::fromValue<QObject*>(page));
    changingTabs_ = false;
    if (at < 0) return false;
    // Clamped because pages_ can be shorter than the bar when tabs share a page.
    pages_.insert(pages_.begin() + std::min<size_t>(size_t(at), pages_.size()), page);
    layoutTabBar();
    placePage(page, at);
    // Only the first page shows at once; later ones stay hidden, as inserting a tab leaves the
    // current one selected.
    page->setVisible(tabs_->count() == 1);
    return true;
}

bool FDlgTabCtrl::selectPage(int index) {
    const int previous = tabs_->currentIndex();
    if (index == previous) return true;
    if (index < 0 || index >= tabs_->count() || previous < 0) return false;
    changingTabs_ = true;
    tabs_->setCurrentIndex(index);
    changingTabs_ = false;
    // Hiding comes before showing, so a page shared by both tabs ends up visible.
    if (QWidget* old = pageOfTab(previous)) old->hide();
    if (QWidget* page = pageOfTab(index)) {
        page->show();
        focusPage(page);
    }
    return true;
}

void FDlgTabCtrl::onSelChange() {
    QWidget* shown = pageOfTab(tabs_->currentIndex());
    // The signal names only the new tab, not the one left, so every other page is hidden.
    for (const QPointer<QWidget>& page : pages_) {
        if (page != nullptr && page != shown) page->hide();
    }
    if (shown != nullptr) {
        shown->show();
        focusPage(shown);
    }
}

void FDlgTabCtrl::focusPage(QWidget* page) {
    // While the window itself is not yet shown, the page counts as invisible and the focus is left
    // alone.
    if (!page->isVisible()) return;
    QWidget* widget = page->nextInFocusChain();
    // The chain is a ring through the whole window; the page's controls follow it in order.
    for (int guard = 0; widget != nullptr && widget != page && guard < 10000; ++guard) {
        // Takes the first control that Tab could reach; one with a focus proxy is skipped because
        // it would pass the focus on. If none qualifies, the focus stays where it was. The guard
        // bounds the walk should the ring not lead back to the page.
        if (page->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
        widget = widget->nextInFocusChain();
    }
}

void FDlgTabCtrl::keyPressEvent(QKeyEvent* event) {
    // F1 would open the help at the current page's context; no help file ships, so it does
    // nothing, and the key goes no further.
    if (event->key() == Qt::Key_F1) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A dialog's layout moves and sizes the control after its pages were placed: they follow it.
void FDlgTabCtrl::resizeEvent(QResizeEvent*) {
    // The bar goes first, since pageRect measures from the bottom of its tabs.
    layoutTabBar();
    placePages();
}

void FDlgTabCtrl::moveEvent(QMoveEvent*) {
    // As siblings, the pages do not move along with this control by themselves.
    placePages();
}

void FDlgTabCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), sysColor(platform::COLOR_BTNFACE));
    // The display area's raised frame below the tabs.
    const int top = tabs_->geometry().bottom() + 1;
    const QRect area(0, top, width(), height() - top);
    if (area.width() < 2 || area.height() < 2) return;
    painter.fillRect(area.left(), area.top(), area.width(), 1,
                     sysColor(platform::COLOR_BTNHIGHLIGHT));
    painter.fillRect(area.left(), area.top(), 1, area.height(),
                     sysColor(platform::COLOR_BTNHIGHLIGHT));
    // The dark edges are painted after the light ones and so own the top right and bottom left
    // corners.
    painter.fillRect(area.right(), area.top(), 1, area.height(),
                     sysColor(platform::COLOR_3DDKSHADOW));
    painter.fillRect(area.left(), area.bottom(), area.width(), 1,
                     sysColor(platform::COLOR_3DDKSHADOW));
}
