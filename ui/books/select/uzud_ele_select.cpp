/*
 * Shows a document's stored selections as flagged rows, with a menu to store, recall, delete, flag
 * and move between them. Menu items and replayed steps run through runCommand, which calls the
 * operation and records its code when it answers 1. The rows work on the document's own
 * selectGroup and the current row is written to its selectionBookEntry, so both stay with the
 * document when another is shown. The scroll bar and the rows drive each other, and filling_ keeps
 * that from going round in a circle.
 */
#include "ui/books/select/uzud_ele_select.h"

#include <QScrollBar>
#include <algorithm>

#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/pinsel/actions/aid_selection.h"
#include "engine/pinsel/actions/availability.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/node_duplicate.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "ui/books/book_page_host.h"
#include "ui/books/rowlist/flag_rows.h"
#include "ui/controls/menu_button.h"

namespace {

// The command is both the menu item's id and the value runCommand switches on.
struct SelectMenuItem {
    uint32_t command;
    const char* text;
    bool inJump;
};
// The order is bound to the recorder codes: replay takes entry code - 1300, so moving an entry
// would make recorded steps run another command. Code 1303 is entry 3, 先頭.
constexpr SelectMenuItem kSelectMenuItems[] = {
    {UZudEleSelect::kStoreCommand, "記録", false},
    {UZudEleSelect::kRecallCommand, "呼び出し", false},
    {UZudEleSelect::kDeleteCommand, "削除", false},
    {UZudEleSelect::kFirstCommand, "先頭", true},
    {UZudEleSelect::kUpCommand, "上に", true},
    {UZudEleSelect::kDownCommand, "下に", true},
    {UZudEleSelect::kLastCommand, "末尾", true},
    {UZudEleSelect::kFlagCommand, "保存する", false},
};
// What a stored selection's name adds to the current layer's.
constexpr char kSelectionNameSuffix[] = "の選択範囲";

JQ::Pinsel::Engine* selectBookEngine() {
    return docHost().engine ? docHost().engine() : nullptr;
}

}  // namespace

void CEleSelectView::setDocument(ZudDocImageState* document) {
    // Binding the same document again leaves the rows untouched instead of setting the group anew.
    if (document == document_) return;
    document_ = document;
    setGroup(document ? document->selectGroup : nullptr,
             document ? document->selectionBookEntry : -1);
}

UZudEleSelect::UZudEleSelect(QWidget* parent) : BookPage(parent, kTemplateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8("選択範囲ﾌﾞｯｸ"));
    menuButton_->setGeometry(7, 2, 78, 18);
    platform::setControlId(*menuButton_, kMenuButtonId);
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        // The menu opens at the button's lower left corner and shows the flag's tick; the
        // right-click menu below is built without it.
        popupMenu(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())), true);
        giveFocusBack();
    });
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
        // For an empty list count() - 1 is -1, so the inner max holds the upper bound at 0;
        // std::clamp needs bounds that do not cross.
        if (!filling_) rows_->setTopRow(std::clamp(v, 0, std::max(rows_->count() - 1, 0)));
    });
    rows_ = new CEleSelectView(this);
    rows_->scrollChanged = [this] { refreshScrollBar(); };
    rows_->flagChanged = [this] {
        if (ZudDocImageState* d = rows_->document()) d->setModifiedFlag();
    };
    // The document remembers the row, and CEleSelectView::setDocument hands it back to the list
    // when the document is bound again.
    rows_->currentChanged = [this](int32_t row) {
        if (ZudDocImageState* d = rows_->document()) d->selectionBookEntry = row;
    };
    rows_->contextMenu = [this](QPoint global) {
        popupMenu(global, false);
        giveFocusBack();
    };
    applyToolTips();
    refreshScrollBar();
}

void UZudEleSelect::setDocument(ZudDocImageState* document) {
    rows_->setDocument(document);
}

bool UZudEleSelect::refreshIdle(int32_t budget) {
    return rows_->refresh(budget);
}

void UZudEleSelect::layoutPage(QSize size) {
    // At a width of 200 the rows take 180 and the bar runs from 182 to 198. The bar's state is
    // worked out last because it depends on the rows' new height.
    rows_->setGeometry(0, 22, size.width() - 20, size.height() - 24);
    rows_->update();
    scrollBar_->setGeometry(size.width() - 18, 22, 16, size.height() - 24);
    refreshScrollBar();
}

void UZudEleSelect::refreshScrollBar() {
    const flagrows::ScrollState s =
        flagrows::scrollStateFor(rows_->count(), rows_->topRow(), rows_->height());
    // setRange and setValue can emit valueChanged, whose handler would scroll the list; the flag
    // holds it off until both are set.
    filling_ = true;
    scrollBar_->setEnabled(s.enabled);
    if (s.enabled) {
        scrollBar_->setRange(0, s.maximum);
        scrollBar_->setValue(s.position);
    }
    filling_ = false;
}

int UZudEleSelect::store() {
    ZudDocImageState* document = rows_->document();
    JQ::FBitmap* group = rows_->group();
    JQ::Pinsel::Engine* engine = selectBookEngine();
    if (!document || !group || !engine) return 2;
    // The unique_ptr owns the mask until release() gives it to the group, so an early return does
    // not leak it.
    std::unique_ptr<JQ::FBitmap> copy(engine->copySelectionMask());
    if (!copy) return 2;
    const JQ::FBitmap* layer = document->folder && document->currentLayer >= 0 &&
                                       document->currentLayer < document->folder->childCount()
                                   ? document->folder->child(document->currentLayer)
                                   : nullptr;
    copy->setName(
        JQ::String((std::string(layer ? layer->name.c_str() : "") + kSelectionNameSuffix).c_str()));
    group->appendChild(copy.release(), true);
    // The stored selections go into the document's file; storing leaves no undo step.
    document->setModifiedFlag();
    // The new row goes to the end and becomes current only if it is the first one: with no current
    // row, row 0 is selected. Otherwise the current row is selected again, unless a deletion's
    // relayout is still waiting for refresh.
    if (rows_->currentRow() < 0) {
        rows_->selectRow(0);
    } else if (!rows_->relayoutPending()) {
        rows_->selectRow(rows_->currentRow());
    }
    rows_->update();
    refreshScrollBar();
    return 1;
}

int UZudEleSelect::recall() {
    JQ::FBitmap* row = rows_->rowAt(rows_->currentRow());
    JQ::Pinsel::Engine* engine = selectBookEngine();
    // The menu enables this command on the row alone, so the engine's own condition is tested here
    // and can still give 2.
    if (!row || !engine || !JQ::Pinsel::canEditWithTarget(*engine)) return 2;
    JQ::FBitmap* copy = nullptr;
    try {
        // The action gets a duplicate, so the stored selection stays in the book and can be
        // recalled again.
        copy = JQ::duplicate(*row, true);
    } catch (const JQ::Err&) {
        return 2;
    }
    if (!copy) return 2;
    engine->runAid(
        std::make_unique<JQ::Pinsel::AidSelectionSwap>(rows_->document(), 0, false, copy).release(),
        0);
    return 1;
}

int UZudEleSelect::remove() {
    const int32_t row = rows_->currentRow();
    JQ::FBitmap* bitmap = rows_->rowAt(row);
    if (!bitmap) return 2;
    // This comes while the bitmap is still the group's child, as its icon has to be unregistered
    // from a living layer. It also moves the current row, which is why the index was read before.
    rows_->forgetRow(row);
    if (ZudDocImageState* d = rows_->document()) d->selectionBookEntry = rows_->currentRow();
    // The bitmap is deleted when gone leaves scope, after removeChild has taken it out of the
    // group.
    std::unique_ptr<JQ::FBitmap> gone(bitmap);
    rows_->group()->removeChild(row, true);
    if (ZudDocImageState* d = rows_->document()) d->setModifiedFlag();
    rows_->update();
    refreshScrollBar();
    return 1;
}

int UZudEleSelect::runCommand(uint32_t command) {
    const int32_t current = rows_->currentRow();
    // Both are read before the command changes anything. With 5 rows and current row 4, last is
    // false because 4 + 1 == 5, so 下に and 末尾 answer 2.
    const flagrows::JumpState j = flagrows::jumpStateFor(rows_->count(), current);
    int answer = 2;
    int32_t code = 0;
    switch (command) {
        case kStoreCommand:
            answer = store();
            code = 1300;
            break;
        case kRecallCommand:
            answer = recall();
            code = 1301;
            break;
        case kDeleteCommand:
            answer = remove();
            code = 1302;
            break;
        case kFirstCommand:
            // The comma expression runs selectRow and then yields 1 as the answer.
            answer = j.first ? (rows_->selectRow(0), 1) : 2;
            code = 1303;
            break;
        case kUpCommand:
            answer = j.first ? (rows_->selectRow(current - 1), 1) : 2;
            code = 1304;
            break;
        case kDownCommand:
            answer = j.last ? (rows_->selectRow(current + 1), 1) : 2;
            code = 1305;
            break;
        case kLastCommand:
            answer = j.last ? (rows_->selectRow(rows_->count() - 1), 1) : 2;
            code = 1306;
            break;
        case kFlagCommand:
            // The flag state only says that there are rows, so the current row is tested as well.
            answer = j.flag && current >= 0 ? (rows_->toggleFlag(current), 1) : 2;
            code = 1307;
            break;
        default:
            break;
    }
    if (answer == 1) recordStep(code);
    return answer;
}

void UZudEleSelect::recordStep(int32_t code) {
    // Code 0 is what an unknown command leaves. A null isRecording counts as not recording, and
    // replay depends on that.
    if (code == 0 || !docHost().isRecording || !docHost().isRecording()) return;
    if (auto* append = docHost().appendRecorderStep) append(code, nullptr, 0);
}

int UZudEleSelect::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                          std::span<const uint8_t> /*block*/) {
    if (code < 1300 || code > 1307) return 2;
    // With isRecording set to null, runCommand does the work without appending the replayed step
    // again; the pointer is put back before the message is shown.
    auto* const recording = docHost().isRecording;
    docHost().isRecording = nullptr;
    const int answer = runCommand(kSelectMenuItems[code - 1300].command);
    docHost().isRecording = recording;
    if (answer == 2) showBookMessage(QString::fromUtf8("処理を続行できません。中断します。"));
    return answer;
}

std::unique_ptr<QMenu> UZudEleSelect::buildMenu(bool withTick) {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kSelectMenuId, QString());
    const int32_t current = rows_->currentRow();
    const flagrows::JumpState j = flagrows::jumpStateFor(rows_->count(), current);
    // Recall and delete need an actual current row, while the flag item is enabled as soon as the
    // list has rows.
    const bool rowThere = rows_->rowAt(current) != nullptr;
    JQ::Pinsel::Engine* engine = selectBookEngine();
    QMenu* jump = nullptr;
    for (const SelectMenuItem& item : kSelectMenuItems) {
        QMenu* into = menu.get();
        if (item.inJump) {
            if (!jump) jump = menu->addMenu(QString::fromUtf8("ｼﾞｬﾝﾌﾟ"));
            into = jump;
        }
        QAction* action = into->addAction(QString::fromUtf8(item.text));
        platform::setControlId(*action, item.command);
        bool enabled = false;
        switch (item.command) {
            case kStoreCommand:
                enabled = engine && rows_->group() && JQ::Pinsel::canSelectionOpOrPath(*engine);
                break;
            case kRecallCommand:
            case kDeleteCommand:
                enabled = rowThere;
                break;
            case kFirstCommand:
            case kUpCommand:
                enabled = j.first;
                break;
            case kDownCommand:
            case kLastCommand:
                enabled = j.last;
                break;
            default:
                enabled = j.flag;
                if (withTick) {
                    action->setCheckable(true);
                    action->setChecked(rowThere && rows_->rowAt(current)->visible);
                }
                break;
        }
        action->setEnabled(enabled);
        const uint32_t command = item.command;
        // The state shown is that of the moment the menu was built; runCommand tests the
        // conditions again when the item is chosen.
        platform::onMenuCommand(*action, *this, [this, command] { runCommand(command); });
    }
    return menu;
}

void UZudEleSelect::popupMenu(QPoint global, bool withTick) {
    // The member keeps what popupMenu returns beyond this call, until the next menu replaces it.
    openMenu_ = platform::popupMenu(buildMenu(withTick), global);
}
