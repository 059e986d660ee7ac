/*
 * Builds the frame round a row list and keeps its scroll bar and the list in step. The subclass
 * hands its list over through attachList; until then layout and refresh pass over it. A move of
 * the bar goes to setTopIndex, and the list's scrollChanged comes back through refreshScrollBar.
 * Menu commands run through one wrapper that records only those that were done.
 */
#include "ui/books/rowlist/book_list_page.h"

#include <QScrollBar>

#include "document/doc_host.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "ui/books/book_page_host.h"
#include "ui/books/rowlist/book_row_list.h"
#include "ui/books/rowlist/book_row_rules.h"
#include "ui/controls/menu_button.h"

BookListPage::BookListPage(QWidget* parent, const Frame& frame)
    : BookPage(parent, frame.templateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8(frame.buttonText));
    menuButton_->setGeometry(7, 2, frame.buttonWidth, 18);
    platform::setControlId(*menuButton_, frame.menuButtonId);
    // The menu is built anew on each click, so its greying fits the state at that moment.
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        openMenu_ = platform::popupMenu(buildMenu(),
                                        menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->setValue(0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, frame.scrollBarId, QString());
}

BookListPage::~BookListPage() = default;

void BookListPage::attachList(BookRowList* list) {
    rows_ = list;
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!settingScroll_ && rows_) rows_->setTopIndex(v);
    });
    rows_->scrollChanged = [this] { refreshScrollBar(); };
}

void BookListPage::layoutPage(QSize size) {
    // At width 200 the list takes x 0 to 179 and the bar 182 to 197, two pixels free on either
    // side of it.
    if (rows_) rows_->setGeometry(0, 22, size.width() - 20, size.height() - 24);
    scrollBar_->setGeometry(size.width() - 18, 22, 16, size.height() - 24);
}

void BookListPage::refreshScrollBar() {
    if (!rows_) return;
    const bookrows::Scroll s = bookrows::scrollFor(rows_->count(), rows_->visibleRowCount());
    // Both setRange and setValue can emit valueChanged. With the bar at 5 and a new maximum of 3,
    // setRange alone moves it to 3; the flag keeps that passing value from reaching setTopIndex
    // before the list's own top is set.
    settingScroll_ = true;
    scrollBar_->setRange(0, s.maximum);
    scrollBar_->setValue(rows_->topIndex());
    scrollBar_->setEnabled(s.enabled);
    settingScroll_ = false;
}

QAction* BookListPage::addCommandItem(QMenu& into, uint32_t id, const char* text, bool enabled,
                                      int32_t code, std::function<int()> run) {
    QAction* action = into.addAction(QString::fromUtf8(text));
    platform::setControlId(*action, id);
    action->setEnabled(enabled);
    platform::onMenuCommand(*action, *this, [code, run = std::move(run)] {
        // Any answer but 1 leaves no recorder step and keeps the focus where it is.
        if (run() != 1) return;
        recordStep(code);
        giveFocusBack();
    });
    return action;
}

void BookListPage::recordStep(int32_t code) {
    if (docHost().isRecording && docHost().isRecording() && docHost().appendRecorderStep)
        docHost().appendRecorderStep(code, nullptr, 0);
}

int BookListPage::answerReplay(int answer) {
    if (answer == 2) showBookMessage(QString::fromUtf8("処理を続行できません。中断します。"));
    return answer;
}
