// Menu 536 of the layer book: its items in order with their enabling rules, the handler that
// runs a worker and records its step, and the recorder's replay of a step.
#include <QMenu>
#include <vector>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/tree/stroke/path_text.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "ui/books/book_page_host.h"
#include "ui/books/layer/ele_layer_view.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/books/layer/uzud_ele_layer.h"

namespace {

struct LayerMenuItem {
    // Serves as the item's control id and as the number that runCommand receives.
    uint32_t command;
    const char* text;
    const char* submenu;  // the item sits in this submenu, or nullptr
};

// The order here is the order on screen, and a submenu appears where its first item stands. Keep
// the items of one submenu free of items from another: buildMenu remembers just the last submenu,
// so returning to an earlier name would open a second one with the same title.
constexpr LayerMenuItem kLayerMenuItems[] = {
    {layermenu::kNewBackground, "新規背景ﾚｲﾔ", nullptr},
    {layermenu::kNewTransparent, "新規透明ﾚｲﾔ", nullptr},
    {layermenu::kNewText, "新規文字ﾚｲﾔ", nullptr},
    {layermenu::kNewFolder, "新規ｸﾞﾙｰﾌﾟﾌｫﾙﾀﾞ", nullptr},
    {34104, "階調の反転", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34105, "ﾄｰﾝｶｰﾌﾞ", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34106, "ｶﾗｰﾊﾞﾗﾝｽ", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34107, "明るさ・ｺﾝﾄﾗｽﾄ", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34108, "色相を変換", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34109, "単一色相に変換", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34110, "すべての色相を変換", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {34111, "ｸﾞﾚｰ化", "新規ｱｼﾞｬｽﾄﾒﾝﾄﾚｲﾔ"},
    {layermenu::kCut, "切り取り", nullptr},
    {layermenu::kCopy, "ｺﾋﾟｰ", nullptr},
    {layermenu::kPaste, "貼り付け", nullptr},
    {layermenu::kDelete, "削除", nullptr},
    {layermenu::kDeleteHidden, "非表示のﾚｲﾔを削除", nullptr},
    {layermenu::kDuplicate, "複製", nullptr},
    {layermenu::kJumpTop, "先頭", "ｼﾞｬﾝﾌﾟ"},
    {layermenu::kJumpUp, "上に", "ｼﾞｬﾝﾌﾟ"},
    {layermenu::kJumpDown, "下に", "ｼﾞｬﾝﾌﾟ"},
    {layermenu::kJumpBottom, "末尾", "ｼﾞｬﾝﾌﾟ"},
    {layermenu::kJumpOut, "上の階層へ", "ｼﾞｬﾝﾌﾟ"},
    {layermenu::kJumpIn, "下の階層へ", "ｼﾞｬﾝﾌﾟ"},
    {layermenu::kMoveTop, "先頭", "移動"},
    {layermenu::kMoveUp, "上に", "移動"},
    {layermenu::kMoveDown, "下に", "移動"},
    {layermenu::kMoveBottom, "末尾", "移動"},
    {layermenu::kMoveOut, "上の階層へ", "移動"},
    {layermenu::kGroup, "ｸﾞﾙｰﾌﾟﾌｫﾙﾀﾞにまとめる", nullptr},
    {layermenu::kUngroup, "ｸﾞﾙｰﾌﾟﾌｫﾙﾀﾞの解除", nullptr},
    {layermenu::kProperties, "詳細設定...", nullptr},
    {layermenu::kReference, "参照ﾚｲﾔの設定", nullptr},
    {layermenu::kMergeVisible, "ﾚｲﾔの結合", nullptr},
    {layermenu::kMergeDown, "下のﾚｲﾔと結合", nullptr},
    {layermenu::kMergeFolder, "ｸﾞﾙｰﾌﾟﾌｫﾙﾀﾞの統合", nullptr},
    {layermenu::kFlatten, "画像の統合", nullptr},
    {layermenu::kLoad, "読み込み", nullptr},
    {layermenu::kSave, "保存", nullptr},
};

// The active document's own command that "読み込み" and "保存" run.
uint32_t documentCommandOf(uint32_t command) {
    // Whatever is not kLoad gets the number for saving, so a caller has to make sure that the
    // command is one of the two.
    return command == layermenu::kLoad ? 33002 : 33003;
}

CZudDoc* layerMenuActiveDocument() {
    return docHost().activeDocument ? docHost().activeDocument() : nullptr;
}

// Whether the active document offers its command now (its update handler's answer).
bool documentCommandOffered(uint32_t id) {
    CZudDoc* doc = layerMenuActiveDocument();
    if (!doc) return false;
    CCmdUI ui(id);
    // Passing a CCmdUI asks the document about the command's state instead of running it. No
    // handler means that it is not offered.
    if (!doc->OnCmdMsg(id, &ui)) return false;
    // A handler that leaves the enabled state alone counts as offering the command; it takes an
    // explicit disable to refuse it.
    return !ui.enableChanged() || ui.enabled();
}

}  // namespace

UZudEleLayer::~UZudEleLayer() = default;

std::unique_ptr<QMenu> UZudEleLayer::buildMenu(bool contextMenu) {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kLayerMenuId, QString());
    ZudDocImageState* document = rows_->document();
    // Gathered once for the whole menu, so the items are judged by one and the same state.
    const layermenu::Facts facts = layermenu::factsOf(
        document ? document->image : nullptr, rows_->shownFolder(), rows_->currentIndex(),
        clip_ != nullptr, rows_->referenceLayer() != nullptr, layerMenuActiveDocument() != nullptr);
    QMenu* submenu = nullptr;
    const char* submenuName = nullptr;
    for (const LayerMenuItem& item : kLayerMenuItems) {
        QMenu* into = menu.get();
        if (item.submenu) {
            // Compares the text, not the pointers, since equal literals need not share an address.
            if (!submenuName || std::string_view(submenuName) != item.submenu) {
                submenu = menu->addMenu(QString::fromUtf8(item.submenu));
                submenuName = item.submenu;
            }
            into = submenu;
        }
        const char* text = item.text;
        // The wording for clearing appears when a reference layer is set, and not in the context
        // menu. The command behind both texts is the same, as toggleReferenceLayer decides by
        // itself.
        if (item.command == layermenu::kReference && !contextMenu && facts.reference)
            text = "参照ﾚｲﾔの解除";
        QAction* action = into->addAction(QString::fromUtf8(text));
        platform::setControlId(*action, item.command);
        // The tests after this one can switch the item off but not on again, so the menu rules
        // always have to agree first.
        bool on = layermenu::enabled(item.command, facts);
        // A text layer needs the path maker of the text tool; without it the item stays greyed.
        if (item.command == layermenu::kNewText)
            on = on && JQ::pathTextServices().newEmptyPath != nullptr;
        if (item.command == layermenu::kLoad || item.command == layermenu::kSave)
            on = on && documentCommandOffered(documentCommandOf(item.command));
        action->setEnabled(on);
        const uint32_t command = item.command;
        // The handler carries the command number by value and goes through runCommand, so a chosen
        // item is recorded as well as run.
        platform::onMenuCommand(*action, *this, [this, command] { runCommand(command); });
    }
    return menu;
}

void UZudEleLayer::popupMenu(QPoint global, bool contextMenu) {
    // The menu is built anew for each popup, so the greyed items and the reference wording match
    // the state at that moment.
    openMenu_ = platform::popupMenu(buildMenu(contextMenu), global);
}

int UZudEleLayer::runDocumentCommand(uint32_t command) {
    const layermenu::Facts facts =
        layermenu::factsOf(nullptr, rows_->shownFolder(), rows_->currentIndex(), false, false,
                           layerMenuActiveDocument() != nullptr);
    // The conditions are tested here again because a replayed step arrives without passing through
    // the menu and its greyed items.
    if (!layermenu::enabled(command, facts)) return 2;
    const uint32_t id = documentCommandOf(command);
    if (!documentCommandOffered(id)) return 2;
    // The document can't be null here, since documentCommandOffered answers false without one. The
    // null second argument makes this call run the command, where a CCmdUI would ask for its
    // state.
    layerMenuActiveDocument()->OnCmdMsg(id, nullptr);
    return 1;
}

namespace {

// The worker of a command; 2 for a command of no worker.
int runLayerWorker(UZudEleLayer& page, uint32_t command) {
    using namespace layermenu;
    // The distance from the first adjustment command is the kind number: 34106, the third of them,
    // gives 2, the colour balance. The menu items and the table of kinds must therefore keep the
    // same order.
    if (command >= kFirstAdjustment && command <= kLastAdjustment)
        return page.newAdjustmentLayer(static_cast<int32_t>(command - kFirstAdjustment));
    switch (command) {
        case kNewBackground:
            return page.newBackgroundLayer();
        case kNewTransparent:
            return page.newTransparentLayer();
        case kNewText:
            return page.newTextLayer();
        case kNewFolder:
            return page.newFolder();
        case kCut:
            return page.cutLayer();
        case kCopy:
            return page.copyLayer();
        case kPaste:
            return page.pasteLayer();
        case kDelete:
            return page.deleteLayer();
        case kDeleteHidden:
            return page.deleteHiddenLayers();
        case kDuplicate:
            return page.duplicateLayer();
        case kProperties:
            // From the menu the dialog is shown and starts without a stored record; replay calls
            // editProperties itself to pass one in.
            return page.editProperties(true, false, nullptr, 0);
        case kJumpTop:
        case kJumpUp:
        case kJumpDown:
        case kJumpBottom:
        case kJumpOut:
        case kJumpIn:
            return page.jump(command);
        case kMoveTop:
        case kMoveUp:
        case kMoveDown:
        case kMoveBottom:
            return page.moveWithinFolder(command);
        case kMoveOut:
        // A second number for the same move, not listed in the menu table.
        case kMoveOutKey:
            return page.moveOutOfFolder();
        case kGroup:
            return page.groupVisibleLayers();
        case kUngroup:
            return page.ungroup();
        case kReference:
            return page.toggleReferenceLayer();
        case kMergeVisible:
            return page.mergeVisibleLayers();
        case kMergeDown:
            return page.mergeDown();
        case kMergeFolder:
            return page.mergeFolder();
        case kFlatten:
            return page.flatten();
        case kLoad:
        case kSave:
            return page.runDocumentCommand(command);
        default:
            return 2;
    }
}

}  // namespace

// The path for a user's command: the worker runs first, and a step is recorded only if it answers
// 1. Replay calls runLayerWorker directly, so replayed steps are not recorded again from here.
int UZudEleLayer::runCommand(uint32_t command) {
    const int answer = runLayerWorker(*this, command);
    // Loading and saving record the document's own step; their codes only replay. The
    // properties command records its own step, with the dialog's record.
    if (answer == 1 && command != layermenu::kLoad && command != layermenu::kSave &&
        command != layermenu::kProperties)
        recordStep(layermenu::codeOf(command));
    return answer;
}

void UZudEleLayer::recordStep(int32_t code) {
    // Code 0 marks a command without a recorder step. A missing isRecording hook counts as not
    // recording.
    if (code == 0 || !docHost().isRecording || !docHost().isRecording()) return;
    if (auto* append = docHost().appendRecorderStep) append(code, nullptr, 0);
}

int UZudEleLayer::replay(int32_t code, bool showDialog, bool writeBack,
                         std::span<const uint8_t> block) {
    // An unknown code ends with 2 before any worker runs, and without the message shown below.
    const uint32_t command = layermenu::commandOfCode(code);
    if (command == 0) return 2;
    // The properties step carries the dialog's record. The block reaches this page read-only,
    // so a confirmed record cannot go back into it: the dialog works on a copy.
    std::vector<uint8_t> record(block.begin(), block.end());
    // An empty block is passed on as a null pointer with size 0, the same as when the menu opens
    // the dialog without a record.
    const int answer =
        command == layermenu::kProperties
            ? editProperties(showDialog, writeBack, record.empty() ? nullptr : record.data(),
                             static_cast<int32_t>(record.size()))
            : runLayerWorker(*this, command);
    // The message belongs to replay: a refusal from the menu passes silently, while here the user
    // learns why the run stops. The answer still goes back to the caller.
    if (answer == 2) showBookMessage(QString::fromUtf8("処理を続行できません。中断します。"));
    return answer;
}
