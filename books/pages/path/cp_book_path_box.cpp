/*
 * Puts the path list, a scroll bar and a menu together as a book page and carries out the path
 * commands. A menu choice goes through runCommand, which records it, while replay calls run
 * directly, so a played macro is not recorded again. Commands that add or remove a path do so
 * through the list and then push an undo record, which needs a bound document. Answers are 1 for
 * done and 2 for not applicable. The page also keeps the copied path and each document's last
 * current and top rows.
 */
#include "books/pages/path/cp_book_path_box.h"

#include <QScrollBar>
#include <algorithm>

#include "books/pages/book_page_host.h"
#include "books/pages/path/cc_book_path_list.h"
#include "books/undo/undo_records.h"
#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "platform/controls/control_id.h"
#include "ui/controls/menu_button.h"

using JQ::FStroke::Basis;
using pathbook::PathCommand;

namespace {

struct PathMenuItem {
    PathCommand command;
    const char* text;
    bool inJump;
};
constexpr PathMenuItem kPathMenuItems[] = {
    {PathCommand::newPathLayer, "新規ﾊﾟｽﾚｲﾔ", false},
    {PathCommand::cut, "切り取り", false},
    {PathCommand::copy, "ｺﾋﾟｰ", false},
    {PathCommand::paste, "貼り付け", false},
    {PathCommand::remove, "削除", false},
    {PathCommand::duplicate, "複製", false},
    {PathCommand::first, "先頭", true},
    {PathCommand::up, "上に", true},
    {PathCommand::down, "下に", true},
    {PathCommand::last, "末尾", true},
};

// Cloning keeps the clipboard and the document from sharing one Basis; null gives null.
std::unique_ptr<Basis> pathBookCopy(const Basis* path) {
    return std::unique_ptr<Basis>(path ? path->clone() : nullptr);
}

}  // namespace

CpBookPathBox::CpBookPathBox(QWidget* parent) : BookPage(parent, kTemplateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8("ﾊﾟｽﾌﾞｯｸ"));
    menuButton_->setGeometry(7, 2, 49, 18);
    platform::setControlId(*menuButton_, kMenuButtonId);
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        // Built anew on each click, so the enabled items match the state at that moment.
        QMenu* raw = buildMenu().release();  // deletes itself once closed
        raw->setAttribute(Qt::WA_DeleteOnClose);
        openMenu_ = raw;
        raw->popup(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
    });
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->setValue(0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    list_ = new CcBookPathList(this);
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
        // Ignores values set by refreshScrollBar, which come from the list already.
        if (!settingScroll_) list_->setTopIndex(v);
    });
    list_->scrollChanged = [this] { refreshScrollBar(); };
    list_->documentChanged = [this] {
        if (ZudDocImageState* d = list_->document()) d->setModifiedFlag();
    };
    list_->savedRows = [this](ZudDocImageState& d) {
        const auto it = rowsOf_.find(&d);
        return it == rowsOf_.end() ? std::pair<int32_t, int32_t>{0, 0} : it->second;
    };
    list_->saveRows = [this](ZudDocImageState& d, int32_t current, int32_t top) {
        rowsOf_[&d] = {current, top};
    };
    applyToolTips();
}

CpBookPathBox::~CpBookPathBox() = default;

void CpBookPathBox::layoutPage(QSize size) {
    // The top 22 pixels are left to the menu button. A 200 x 300 page gets a 180 x 276 list and a
    // bar starting at x 182.
    list_->setGeometry(0, 22, size.width() - 20, size.height() - 24);
    scrollBar_->setGeometry(size.width() - 18, 22, 16, size.height() - 24);
}

void CpBookPathBox::refreshScrollBar() {
    const pathbook::Scroll s =
        pathbook::scrollFor(list_->count(), pathbook::visibleRows(list_->height()));
    // setRange can clamp the value and emit valueChanged, which would move the list's top while
    // the bar is only catching up with it.
    settingScroll_ = true;
    scrollBar_->setRange(0, s.maximum);
    // Set after the range, since the bar clamps a value to the range it has.
    scrollBar_->setValue(list_->topIndex());
    scrollBar_->setEnabled(s.enabled);
    settingScroll_ = false;
}

bool CpBookPathBox::refreshIdle(int32_t /*budget*/) {
    return list_->refreshThumbnails();
}

pathbook::PathBookState CpBookPathBox::state() const {
    return {list_->document() != nullptr, list_->count(), list_->currentIndex(),
            clipboard_ != nullptr};
}

uint32_t CpBookPathBox::commandId(PathCommand command) {
    // duplicate (5) gives kFirstCommandId + 5, while first (6) gives kFirstCommandId + 7.
    const auto i = static_cast<uint32_t>(command);
    // 35066 is the jump popup, which has no command of its own.
    return kFirstCommandId + i + (command >= PathCommand::first ? 1 : 0);
}

void CpBookPathBox::pushUndo(std::unique_ptr<UZudUndoBase> record) {
    list_->document()->undo.push(std::move(record));
}

int CpBookPathBox::newPathLayer() {
    if (!pathbook::applies(PathCommand::newPathLayer, state())) return 2;
    list_->addPath(nullptr);
    // addPath made the new path current, so currentIndex() is its position.
    pushUndo(std::make_unique<UZudUndoPathAdd>(list_->currentIndex()));
    return 1;
}

int CpBookPathBox::cutPath() {
    if (!pathbook::applies(PathCommand::cut, state())) return 2;
    // Read before the removal, which can move the current row.
    const int32_t index = list_->currentIndex();
    clipboard_ = pathBookCopy(list_->currentPath());
    Basis* removed = list_->removePath(index);
    // The record gets the removed path itself; the clipboard has its own clone.
    pushUndo(std::make_unique<UZudUndoPathDel>(index, removed));
    return 1;
}

int CpBookPathBox::copyPath() {
    if (!pathbook::applies(PathCommand::copy, state())) return 2;
    clipboard_ = pathBookCopy(list_->currentPath());
    return 1;
}

int CpBookPathBox::pastePath() {
    if (!list_->document()) return 2;
    // An empty clipboard answers 1, not 2, so a replayed paste with nothing to paste shows no
    // abort message.
    if (!clipboard_) return 1;
    std::unique_ptr<Basis> copy = pathBookCopy(clipboard_.get());
    if (!copy) return 1;
    // Without paths the current index is -1; 0 then appends the copy as the first path. Inserting
    // a second clone lets the same clipboard be pasted again.
    list_->insertPath(std::max(list_->currentIndex(), 0), copy.release());
    pushUndo(std::make_unique<UZudUndoPathAdd>(list_->currentIndex()));
    return 1;
}

// Differs from cutPath only in leaving the clipboard untouched.
int CpBookPathBox::deletePath() {
    if (!pathbook::applies(PathCommand::remove, state())) return 2;
    const int32_t index = list_->currentIndex();
    Basis* removed = list_->removePath(index);
    pushUndo(std::make_unique<UZudUndoPathDel>(index, removed));
    return 1;
}

int CpBookPathBox::duplicatePath() {
    if (!pathbook::applies(PathCommand::duplicate, state())) return 2;
    std::unique_ptr<Basis> copy = pathBookCopy(list_->currentPath());
    if (!copy) return 1;
    const int32_t index = list_->currentIndex();
    // The copy takes the original's index and becomes current; at index 2 the original moves to 3.
    list_->insertPath(index, copy.release());
    pushUndo(std::make_unique<UZudUndoPathAdd>(index));
    return 1;
}

int CpBookPathBox::run(PathCommand command) {
    const pathbook::PathBookState s = state();
    switch (command) {
        case PathCommand::newPathLayer:
            return newPathLayer();
        case PathCommand::cut:
            return cutPath();
        case PathCommand::copy:
            return copyPath();
        case PathCommand::paste:
            return pastePath();
        case PathCommand::remove:
            return deletePath();
        case PathCommand::duplicate:
            return duplicatePath();
        default:
            break;
    }
    if (!pathbook::applies(command, s)) return 2;
    // Only the selection moves and the order of the paths stays, so there is no undo record. With
    // five paths and index 2 current, up gives 1, down 3 and last 4.
    const int32_t target = command == PathCommand::first  ? 0
                           : command == PathCommand::up   ? s.current - 1
                           : command == PathCommand::down ? s.current + 1
                                                          : s.count - 1;
    list_->selectPath(target);
    return 1;
}

int CpBookPathBox::runCommand(PathCommand command) {
    const int answer = run(command);
    // Only a command that answered 1 is recorded. The hooks may be unset, so each is tested before
    // its call; paste is stored as code 2103 with no parameters.
    if (answer == 1 && docHost().isRecording && docHost().isRecording()) {
        if (auto* append = docHost().appendRecorderStep)
            append(pathbook::kFirstPathCode + static_cast<int32_t>(command), nullptr, 0);
    }
    return answer;
}

int CpBookPathBox::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                          std::span<const uint8_t> /*block*/) {
    // 2105 becomes 5, duplicate; 2110 becomes 10, outside the ten commands, and answers 2.
    const int32_t i = code - pathbook::kFirstPathCode;
    const int answer =
        i >= 0 && i < pathbook::kPathCommandCount ? run(static_cast<PathCommand>(i)) : 2;
    if (answer == 2) showBookMessage(QString::fromUtf8("処理を続行できません。中断します。"));
    return answer;
}

std::unique_ptr<QMenu> CpBookPathBox::buildMenu() {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kPathMenuId, QString());
    const pathbook::PathBookState s = state();
    QMenu* jump = nullptr;
    for (const PathMenuItem& item : kPathMenuItems) {
        QMenu* into = menu.get();
        if (item.inJump) {
            // Created at the first jump item, so the submenu sits after the plain items.
            if (!jump) jump = menu->addMenu(QString::fromUtf8("ｼﾞｬﾝﾌﾟ"));
            into = jump;
        }
        QAction* action = into->addAction(QString::fromUtf8(item.text));
        platform::setControlId(*action, commandId(item.command));
        // Reflects the state when the menu was built; run checks again when an item is chosen.
        action->setEnabled(pathbook::applies(item.command, s));
        const PathCommand command = item.command;
        connect(action, &QAction::triggered, this, [this, command] {
            if (runCommand(command) == 1) giveFocusBack();
        });
    }
    return menu;
}
