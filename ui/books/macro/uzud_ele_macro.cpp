/*
 * Builds the recorder book page from a title button, a row list and a scroll bar, and passes work
 * between them. Menu choices come in through runCommand and played steps through replay; both hand
 * ordinary commands to the row list. The tool-state commands instead use two callbacks that the
 * page's owner sets, and without them they are greyed or refused. The scroll bar and the list
 * follow each other, with a flag that stops the echo. The list's folder is read from the dialog
 * data on construction and written back on destruction.
 */
#include "ui/books/macro/uzud_ele_macro.h"

#include <QScrollBar>
#include <algorithm>

#include "app/env/dialog_data.h"
#include "app/env/program_folder.h"
#include "app/text/cp932_convert.h"
#include "document/doc_host.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "recorder/macro_command_table.h"
#include "ui/books/macro/ele_macro_key_dlg.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/macro_messages.h"
#include "ui/controls/menu_button.h"

namespace {

struct MacroMenuItem {
    uint32_t command;  // 0: separator
    const char* text;
};
// The table's order is the menu's order. The texts go through fromUtf8, so they have to stay UTF-8
// in the source.
constexpr MacroMenuItem kMacroMenuItems[] = {
    {kMacroNewRecorder, "新規ﾚｺｰﾀﾞ"},
    {0, nullptr},
    {kMacroCut, "切り取り"},
    {kMacroCopy, "ｺﾋﾟｰ"},
    {kMacroPaste, "貼り付け"},
    {kMacroDelete, "削除"},
    {0, nullptr},
    {kMacroDuplicate, "複製"},
    {0, nullptr},
    {kMacroRecordColorTool, "ｶﾗｰﾂｰﾙの内容を記録"},
    {kMacroRecordBrushOption, "ﾌﾞﾗｼｵﾌﾟｼｮﾝの内容を記録"},
    {kMacroRecordToolDetails, "描画ﾂｰﾙ詳細設定の内容を記録"},
    {0, nullptr},
    {kMacroLoad, "読み込み"},
    {kMacroSave, "保存"},
    {kMacroReplace, "置き換え"},
    {0, nullptr},
    {kMacroDefaults, "初期値に戻す"},
};

// The size counts the closing NUL, so the folder itself may take at most 259 bytes.
constexpr size_t kMacroFolderBytes = 260;

// Null when the host offers no dialog data; the folder is then neither read nor stored.
DialogDataList* macroDialogData() {
    return docHost().dialogData ? docHost().dialogData() : nullptr;
}

// The remembered folder kept under the page's template id: 260 bytes of CP932 text ending in a
// NUL. A block of another size, or one without its NUL, is not used.
QString macroStoredFolder() {
    const DialogDataList* store = macroDialogData();
    const std::span<const uint8_t> block =
        store ? store->findDialogData(UZudEleMacro::kTemplateId) : std::span<const uint8_t>{};
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    // The last test also refuses an empty text, where the NUL is the first byte.
    if (block.size() == kMacroFolderBytes && end != block.end() && end != block.begin()) {
        const std::string cp932(block.begin(), end);
        if (std::optional<std::string> utf8 = utf8FromCp932Text(cp932))
            return QString::fromStdString(*utf8);
    }
    // The fallback for a missing or refused block and for text that does not convert.
    return QString::fromStdString(envFolder().string() + "/");
}

// A folder that does not fit or has no CP932 form is not stored, and the block kept earlier stays
// as it is.
void macroStoreFolder(const QString& folder) {
    DialogDataList* store = macroDialogData();
    const std::optional<std::string> cp932 = cp932FromUtf8(folder.toStdString());
    // Refusing 260 bytes and more leaves at least one zero of the filled block behind the text:
    // 259 bytes still fit, with a single NUL. The size is counted after conversion, when a
    // character may take two bytes.
    if (!store || !cp932 || cp932->size() >= kMacroFolderBytes) return;
    std::vector<uint8_t> block(kMacroFolderBytes, 0);
    std::copy(cp932->begin(), cp932->end(), block.begin());
    store->setDialogData(UZudEleMacro::kTemplateId, block);
}

}  // namespace

UZudEleMacro::UZudEleMacro(QWidget* parent) : BookPage(parent, kTemplateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8("ﾚｺｰﾀﾞﾌﾞｯｸ"));
    menuButton_->setGeometry(7, 2, 60, 18);
    platform::setControlId(*menuButton_, kMenuButtonId);
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        popupMenu(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())), true);
        giveFocusBack();
    });
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
        // Only a move by the user goes on to the list; refreshScrollBar raises the flag while it
        // sets the bar itself.
        if (!filling_) rows_->setTopRow(value);
    });
    rows_ = new CEleMacroView(this);
    rows_->scrollChanged = [this] { refreshScrollBar(); };
    rows_->contextMenu = [this](QPoint global) { popupMenu(global, false); };
    rows_->runKeyDialog = [this](CMacro& recorder, const MacroUsedKeys& used) {
        return CEleMacroKeyDlg::assign(this, recorder, used);
    };
    rows_->runMessageDialog = [this](CMacroCmd& step) {
        return CMacroGetMessage::edit(this, step);
    };
    // The list holds the working copy of the folder, and the destructor stores whatever it is by
    // then.
    rows_->folder = macroStoredFolder();
    applyToolTips();
    refreshScrollBar();
}

// The child widgets are deleted later, by the QWidget destructor, so the list can still be read
// here.
UZudEleMacro::~UZudEleMacro() {
    macroStoreFolder(rows_->folder);
}

// For a page of 200 by 300 the list gets 180 by 276 from y 22, and the bar stands at x 182, 16
// wide, leaving 2 at the right edge. The lower limit of 1 keeps the sizes positive on a tiny page.
void UZudEleMacro::layoutPage(QSize size) {
    rows_->setGeometry(0, 22, std::max(size.width() - 20, 1), std::max(size.height() - 24, 1));
    scrollBar_->setGeometry(size.width() - 18, 22, 16, std::max(size.height() - 24, 1));
    refreshScrollBar();
}

// The flag must cover setRange too: a shrinking range can clamp the bar's value and signal it,
// which would scroll the list before setValue puts in the real top row.
void UZudEleMacro::refreshScrollBar() {
    filling_ = true;
    // Each row may become the top one, so ten rows give 0 to 9; an empty list gives 0 to 0.
    scrollBar_->setRange(0, std::max(rows_->list().rowCount() - 1, 0));
    scrollBar_->setValue(rows_->topRow());
    filling_ = false;
}

// The menu is made anew each time it opens, so its enabled items match the list's state at that
// moment.
std::unique_ptr<QMenu> UZudEleMacro::buildMenu(bool titleMenu) {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kMenuId, QString());
    const MacroBookList& list = rows_->list();
    for (const MacroMenuItem& item : kMacroMenuItems) {
        if (!item.command) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        platform::setControlId(*action, item.command);
        bool enabled = list.menuEnabled(item.command, titleMenu);
        // The tool state can be recorded only where the command panel gives it.
        if (item.command >= kMacroRecordColorTool && item.command <= kMacroRecordToolDetails)
            enabled = enabled && toolStateBlock;
        action->setEnabled(enabled);
        const uint32_t command = item.command;
        platform::onMenuCommand(*action, *this, [this, command] { runCommand(command); });
    }
    return menu;
}

// The guarded pointer lets openMenu answer null once the menu has been deleted.
void UZudEleMacro::popupMenu(QPoint global, bool titleMenu) {
    openMenu_ = platform::popupMenu(buildMenu(titleMenu), global);
}

int UZudEleMacro::runCommand(uint32_t command) {
    if (command >= kMacroRecordColorTool && command <= kMacroRecordToolDetails) {
        // Tool state is recorded only into a running recording; otherwise, or when the panel gives
        // no block, the answer is 0 and nothing is appended.
        if (!rows_->list().recording() || !toolStateBlock) return 0;
        std::optional<std::vector<uint8_t>> block = toolStateBlock(command);
        if (!block) return 0;
        // The command's offset carries over to the code, so the second of the three commands
        // becomes 1511, the code replay later hands to restoreToolState.
        const int32_t code = kColorToolCode + int32_t(command - kMacroRecordColorTool);
        auto step = std::make_unique<CMacroCmd>(code, false, true, false);
        step->command()->setParam(block->data(), int32_t(block->size()));
        return rows_->appendCommand(std::move(step));
    }
    return rows_->runCommand(command);
}

// Codes 1500 to 1509 map by offset onto the commands from kMacroNewRecorder on, so 1503 runs the
// one three past it. They answer 1 whatever the command itself returned. The dialog and write-back
// flags are not used.
int UZudEleMacro::replay(int32_t code, bool, bool, std::span<uint8_t> block) {
    if (code >= kFirstBookCode && code <= kLastCommandCode) {
        rows_->runCommand(kMacroNewRecorder + uint32_t(code - kFirstBookCode));
        return 1;
    }
    // Without the callback a tool-state step is answered like an unknown code, with 2.
    if (code >= kColorToolCode && code <= kToolDetailsCode)
        return restoreToolState ? restoreToolState(code, block) : 2;
    return 2;
}
