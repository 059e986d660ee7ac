/*
 * Holds the eight pages and passes calls from the documents, the tools and the idle work on to
 * them through their hooks. A page takes part only in the calls whose hook it has set, so the box
 * tests the hook before calling it. The tab strip decides which page is visible, and a change of
 * its current tab runs showTab.
 */
#include "ui/panel/boxes/cp_book_box.h"

#include <QResizeEvent>

#include "platform/controls/control_id.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/book/book_tab_images.h"
#include "ui/panel/book/ele_tab_ctrl.h"

namespace {

// The order the books are made in; a failure of one stops the rest.
constexpr std::array<int, kBookBoxPageCount> kBookCreationOrder{
    kLayerBookTab,    kChannelBookTab, kSelectionBookTab, kUndoBookTab,
    kRecorderBookTab, kPathBookTab,    kScrapBookTab,     kFileBookTab};

// Set by the constructor and cleared by the destructor; not an owner.
CpBookBox* gBookBox = nullptr;

}  // namespace

CpBookBox::CpBookBox(JQ::CCommandPanel& model, QWidget* parent) : QWidget(parent), model_(model) {
    platform::setControlId(*this, kBoxId);
    // Pages are made in creation order but stored by tab index, so the other methods can index
    // pages_ by tab.
    for (int tab : kBookCreationOrder) {
        pages_[size_t(tab)] = makeBookBoxPage(tab, this);
        pages_[size_t(tab)].widget->hide();
    }
    tabs_ = new CEleTabCtrl(this);
    tabs_->setIconSize(QSize(kBookTabImageWidth, kBookTabImageHeight));
    tabs_->setFixedTabSize(QSize(kTabWidth, kTabHeight));
    for (int tab = 0; tab < kBookBoxPageCount; ++tab) tabs_->addTab(bookTabImage(tab), QString());
    tabs_->setCurrentIndex(kLayerBookTab);
    pages_[kLayerBookTab].widget->show();
    // Connected only after the tabs are filled, because QTabBar signals a change when its first
    // tab is added. showTab would then move the focus during construction; the layer page is shown
    // by hand instead.
    QObject::connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) { showTab(tab); });
    resize(kBoxWidth, kBoxHeight);
    gBookBox = this;
}

CpBookBox::~CpBookBox() {
    // A box that is no longer the current one must not clear the pointer to its successor.
    if (gBookBox == this) gBookBox = nullptr;
}

CpBookBox* CpBookBox::instance() {
    return gBookBox;
}

int CpBookBox::currentTab() const {
    return tabs_->currentIndex();
}

void CpBookBox::selectTab(int tab) {
    tabs_->setCurrentIndex(tab);
}

QWidget* CpBookBox::page(int tab) const {
    if (tab < 0 || tab >= kBookBoxPageCount) return nullptr;
    return pages_[size_t(tab)].widget;
}

void CpBookBox::setDocument(ZudDocImageState* document) {
    for (int tab : {kPathBookTab, kLayerBookTab, kSelectionBookTab, kUndoBookTab, kScrapBookTab,
                    kFileBookTab}) {
        if (const auto& set = pages_[size_t(tab)].hooks.setDocument) set(document);
    }
}

void CpBookBox::setActiveDocumentBusy(bool busy) {
    activeBusy_ = busy;
    for (int tab = 0; tab < kBookBoxPageCount; ++tab)
        if (tab != kFileBookTab) pages_[size_t(tab)].widget->setEnabled(!busy);
}

void CpBookBox::forgetDocument(ZudDocImageState& document) {
    for (const BookBoxPage& page : pages_)
        if (page.hooks.forgetDocument) page.hooks.forgetDocument(document);
}

void CpBookBox::documentRenamed() {
    if (QWidget* files = pages_[kFileBookTab].widget) files->update();
}

int32_t CpBookBox::forwardToCurrentPage(int32_t budget) {
    const int tab = currentTab();
    if (tab < 0 || tab >= kBookBoxPageCount) return 0;
    const auto& refresh = pages_[size_t(tab)].hooks.refreshIdle;
    return refresh ? refresh(budget) : 0;
}

void CpBookBox::refreshLayerBook(int32_t row) {
    if (const auto& refresh = pages_[kLayerBookTab].hooks.refreshRows) refresh(row);
}

void CpBookBox::completeLayerThumbnails() {
    if (const auto& complete = pages_[kLayerBookTab].hooks.completeThumbnails) complete();
}

void CpBookBox::bookToolChanged(int32_t toolId) {
    for (int tab : {kLayerBookTab, kPathBookTab}) {
        if (const auto& changed = pages_[size_t(tab)].hooks.toolChanged) changed(toolId);
    }
}

void CpBookBox::showTab(int tab) {
    if (tab < 0 || tab >= kBookBoxPageCount) return;
    // Runs while the page is still hidden, so it appears already up to date.
    if (const auto& before = pages_[size_t(tab)].hooks.beforeShow) before();
    for (int i = 0; i < kBookBoxPageCount; ++i) pages_[size_t(i)].widget->setVisible(i == tab);
    restoreMainFocus();
}

void CpBookBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // The strip sticks out two pixels on either side: a box 240 wide gets a strip of 244 starting
    // at -2.
    tabs_->setGeometry(-2, 0, cx + 4, kPageTop);
    for (const BookBoxPage& page : pages_)
        page.widget->setGeometry(0, kPageTop, cx, std::max(0, cy - kPageTop));
}
