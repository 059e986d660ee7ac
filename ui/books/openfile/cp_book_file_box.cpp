/*
 * Serves the menu of open documents over a list that mirrors them. Documents enter and leave
 * through setDocument, addDocument and removeDocument, which pass straight to the list. A command
 * goes from the menu, runCommand or replay through run to its window function, which checks that
 * it applies and then calls a hook of fileBookWindows. The answer is 1 for done and 2 for not
 * applicable, and runCommand records a step only after a 1.
 */
#include "ui/books/openfile/cp_book_file_box.h"

#include <QMenu>

#include "platform/controls/control_id.h"
#include "ui/books/openfile/cc_book_file_list.h"
#include "ui/books/openfile/file_book_windows.h"

using filebook::FileCommand;

namespace {

struct FileMenuItem {
    FileCommand command;
    const char* text;
};
constexpr FileMenuItem kFileMenuItems[] = {
    {FileCommand::restore, "元のｻｲｽﾞに戻す"},
    {FileCommand::maximize, "最大化"},
    {FileCommand::newWindow, "新しいｳｨﾝﾄﾞｳを開く"},
    {FileCommand::close, "閉じる"},
};

}  // namespace

CpBookFileBox::CpBookFileBox(QWidget* parent)
    : BookListPage(parent, {.templateId = kTemplateId,
                            .menuButtonId = kMenuButtonId,
                            .scrollBarId = kScrollBarId,
                            .buttonText = "ｵｰﾌﾟﾝﾌｧｲﾙﾌﾞｯｸ",
                            .buttonWidth = 91}) {
    list_ = new CcBookFileList(this);
    attachList(list_);
    applyToolTips();
}

CpBookFileBox::~CpBookFileBox() = default;

// Null is ignored, so the rows and the current one stay as they were. Adding comes first because
// selectDocument finds only listed documents.
void CpBookFileBox::setDocument(ZudDocImageState* document) {
    if (!document) return;
    addDocument(*document);
    list_->selectDocument(document);
}

void CpBookFileBox::addDocument(ZudDocImageState& document) {
    list_->addDocument(document);
}

void CpBookFileBox::removeDocument(ZudDocImageState& document) {
    list_->removeDocument(document);
}

bool CpBookFileBox::refreshIdle(int32_t /*budget*/) {
    return list_->refreshThumbnails();
}

// The current row only decides whether the command applies; the hook takes no document and acts on
// the active window. An unset hook still answers 1.
int CpBookFileBox::restoreWindow() {
    if (!filebook::applies(FileCommand::restore, list_->count(), list_->currentIndex())) return 2;
    if (const auto& restore = fileBookWindows().restoreActive) restore();
    return 1;
}

int CpBookFileBox::maximizeWindow() {
    if (!filebook::applies(FileCommand::maximize, list_->count(), list_->currentIndex())) return 2;
    if (const auto& maximize = fileBookWindows().maximizeActive) maximize();
    return 1;
}

// Needs the frame's consent besides a current row, the same test buildMenu uses to offer the item.
int CpBookFileBox::newWindow() {
    if (!filebook::applies(FileCommand::newWindow, list_->count(), list_->currentIndex()) ||
        !frameCommandEnabled(filebook::kFrameNewWindow))
        return 2;
    if (const auto& command = fileBookWindows().runFrameCommand) command(filebook::kFrameNewWindow);
    return 1;
}

int CpBookFileBox::closeWindow() {
    if (!filebook::applies(FileCommand::close, list_->count(), list_->currentIndex())) return 2;
    if (const auto& command = fileBookWindows().runFrameCommand) command(filebook::kFrameClose);
    return 1;
}

int CpBookFileBox::run(FileCommand command) {
    switch (command) {
        case FileCommand::restore:
            return restoreWindow();
        case FileCommand::maximize:
            return maximizeWindow();
        case FileCommand::newWindow:
            return newWindow();
        case FileCommand::close:
            return closeWindow();
    }
    return 2;
}

int CpBookFileBox::runCommand(FileCommand command) {
    const int answer = run(command);
    if (answer == 1) recordStep(filebook::kFirstFileCode + static_cast<int32_t>(command));
    return answer;
}

// Codes outside 2300 to 2303 answer 2: 2302 gives i = 2, newWindow, while 2304 gives 4 and is
// refused before the cast. run is used instead of runCommand, so the replayed step is not recorded
// here.
int CpBookFileBox::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                          std::span<const uint8_t> /*block*/) {
    const int32_t i = code - filebook::kFirstFileCode;
    return answerReplay(i >= 0 && i < filebook::kFileCommandCount ? run(static_cast<FileCommand>(i))
                                                                  : 2);
}

std::unique_ptr<QMenu> CpBookFileBox::buildMenu() {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kFileMenuId, QString());
    for (const FileMenuItem& item : kFileMenuItems) {
        const FileCommand command = item.command;
        const bool offered =
            filebook::applies(command, list_->count(), list_->currentIndex()) &&
            (command != FileCommand::newWindow || frameCommandEnabled(filebook::kFrameNewWindow));
        // The callback calls run, which does not record, and the step's code goes along as a
        // separate argument.
        addCommandItem(*menu, filebook::commandId(command), item.text, offered,
                       filebook::kFirstFileCode + static_cast<int32_t>(command),
                       [this, command] { return run(command); });
    }
    return menu;
}
