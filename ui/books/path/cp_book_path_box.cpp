/*
 * Runs the path commands on the bound document's list, and those that change the list push an undo
 * record. A command comes from the menu, runCommand or replay, passes through run and is checked
 * against a state() snapshot or, for paste, against the document and clipboard. The page gives the
 * list its callbacks: the modified flag, the saved rows per document and the path handed to the
 * views. The clipboard holds its own clone, apart from the path in the document.
 */
#include "ui/books/path/cp_book_path_box.h"

#include <QMenu>
#include <algorithm>

#include "books/undo/undo_records.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "platform/controls/control_id.h"
#include "ui/books/path/cc_book_path_list.h"
#include "ui/view/zud_view.h"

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

// A null path gives a null copy.
std::unique_ptr<Basis> pathBookCopy(const Basis* path) {
    return std::unique_ptr<Basis>(path ? path->clone() : nullptr);
}

}  // namespace

CpBookPathBox::CpBookPathBox(QWidget* parent)
    : BookListPage(parent, {.templateId = kTemplateId,
                            .menuButtonId = kMenuButtonId,
                            .scrollBarId = kScrollBarId,
                            .buttonText = "ﾊﾟｽﾌﾞｯｸ",
                            .buttonWidth = 49}) {
    list_ = new CcBookPathList(this);
    attachList(list_);
    list_->documentChanged = [this] {
        if (ZudDocImageState* d = list_->document()) d->setModifiedFlag();
    };
    list_->savedRows = [this](ZudDocImageState& d) {
        // The list has already bound d when it asks, so indexOf searches the right paths: if the
        // file's third path is current, the answer is row 2 and top 0.
        const auto it = rowsOf_.find(&d);
        // A document shown for the first time starts at the path its file made current.
        if (it == rowsOf_.end())
            return std::pair<int32_t, int32_t>{
                list_->indexOf(d.root ? d.root->currentPath : nullptr), 0};
        return it->second;
    };
    // The views draw the path the book makes current, and the path tool edits it.
    list_->pathSelected = [](ZudDocImageState& d, Basis* path) {
        // A state without a document has no views to tell, and views of other kinds are skipped by
        // the cast.
        if (!d.document) return;
        for (CView* v : d.document->views())
            if (auto* view = dynamic_cast<CZudView*>(v)) view->setActivePath(path);
    };
    list_->saveRows = [this](ZudDocImageState& d, int32_t current, int32_t top) {
        rowsOf_[&d] = {current, top};
    };
    applyToolTips();
}

CpBookPathBox::~CpBookPathBox() = default;

bool CpBookPathBox::refreshIdle(int32_t /*budget*/) {
    return list_->refreshThumbnails();
}

pathbook::PathBookState CpBookPathBox::state() const {
    return {list_->document() != nullptr, list_->count(), list_->currentIndex(),
            clipboard_ != nullptr};
}

uint32_t CpBookPathBox::commandId(PathCommand command) {
    // first is index 6, so it gets 35060 + 6 + 1 = 35067, while duplicate at 5 gets 35065.
    const auto i = static_cast<uint32_t>(command);
    // 35066 is the jump popup, which has no command of its own.
    return kFirstCommandId + i + (command >= PathCommand::first ? 1 : 0);
}

// Dereferences the bound document unchecked, so call it only when one is bound.
void CpBookPathBox::pushUndo(std::unique_ptr<UZudUndoBase> record) {
    list_->document()->undo.push(std::move(record));
}

int CpBookPathBox::newPathLayer() {
    if (!pathbook::applies(PathCommand::newPathLayer, state())) return 2;
    list_->addPath(nullptr);
    // addPath has made the new path current, so currentIndex() is now its row.
    pushUndo(std::make_unique<UZudUndoPathAdd>(list_->currentIndex()));
    return 1;
}

int CpBookPathBox::cutPath() {
    if (!pathbook::applies(PathCommand::cut, state())) return 2;
    // The row and the copy are taken first, because removePath moves the current row on. The
    // removed path itself goes to the undo record and the clipboard keeps a separate clone.
    const int32_t index = list_->currentIndex();
    clipboard_ = pathBookCopy(list_->currentPath());
    Basis* removed = list_->removePath(index);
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
    // An empty clipboard counts as done, so runCommand records the step although nothing changed
    // and no undo record is pushed.
    if (!clipboard_) return 1;
    std::unique_ptr<Basis> copy = pathBookCopy(clipboard_.get());
    if (!copy) return 1;
    // On an empty list -1 becomes 0, which insertPath turns into an append at row 0. Each paste
    // inserts a fresh clone, so the clipboard can be pasted again.
    list_->insertPath(std::max(list_->currentIndex(), 0), copy.release());
    pushUndo(std::make_unique<UZudUndoPathAdd>(list_->currentIndex()));
    return 1;
}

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
    // With row 1 current, the copy takes row 1 and the original moves to 2.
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
    // Subtracting first makes the jump commands count from 0 for the cast, so both enums must keep
    // the same order. Jumps only select and push no undo record.
    const auto jump = static_cast<bookrows::Jump>(static_cast<int32_t>(command) -
                                                  static_cast<int32_t>(PathCommand::first));
    list_->selectPath(bookrows::jumpTarget(jump, s.count, s.current));
    return 1;
}

int CpBookPathBox::runCommand(PathCommand command) {
    const int answer = run(command);
    if (answer == 1) recordStep(pathbook::kFirstPathCode + static_cast<int32_t>(command));
    return answer;
}

int CpBookPathBox::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                          std::span<const uint8_t> /*block*/) {
    const int32_t i = code - pathbook::kFirstPathCode;
    // The range is checked before the cast, and run leaves the replayed step unrecorded.
    return answerReplay(i >= 0 && i < pathbook::kPathCommandCount ? run(static_cast<PathCommand>(i))
                                                                  : 2);
}

std::unique_ptr<QMenu> CpBookPathBox::buildMenu() {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kPathMenuId, QString());
    const pathbook::PathBookState s = state();
    QMenu* jump = nullptr;
    for (const PathMenuItem& item : kPathMenuItems) {
        QMenu* into = menu.get();
        if (item.inJump) {
            // The popup is created at its first item, which places it after the items already
            // added.
            if (!jump) jump = menu->addMenu(QString::fromUtf8("ｼﾞｬﾝﾌﾟ"));
            into = jump;
        }
        const PathCommand command = item.command;
        addCommandItem(*into, commandId(command), item.text, pathbook::applies(command, s),
                       pathbook::kFirstPathCode + static_cast<int32_t>(command),
                       [this, command] { return run(command); });
    }
    return menu;
}
