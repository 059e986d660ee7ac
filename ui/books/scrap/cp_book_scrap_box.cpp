/*
 * Records the engine's selected pixels as scraps in the list and pastes scraps back, with a menu
 * for these, for deletion, for the keep mark and for jumps. Menu items and replayed steps both end
 * in run, which answers 1 or 2; runCommand adds the recorder step. The document pointer is only
 * borrowed, and recording or recalling needs an engine whose root is that document's. The scraps
 * belong to the list, so changing the document leaves them as they are.
 */
#include "ui/books/scrap/cp_book_scrap_box.h"

#include <QMenu>
#include <string>

#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "engine/pinsel/actions/aid_edit.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/multi/node_duplicate.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/controls/control_id.h"
#include "ui/books/rowlist/book_row_rules.h"
#include "ui/books/scrap/cc_book_scrap_list.h"

using scrapbook::ScrapCommand;

namespace {

struct ScrapMenuItem {
    ScrapCommand command;
    const char* text;
    bool inJump;
};
// The order here is for display only: each entry names its command, so ids and recorder codes come
// from the enum and not from the place in this table.
constexpr ScrapMenuItem kScrapMenuItems[] = {
    {ScrapCommand::record, "記録", false},
    {ScrapCommand::recall, "呼び出し", false},
    {ScrapCommand::recallInSelection, "選択範囲内に呼び出し", false},
    {ScrapCommand::remove, "削除", false},
    {ScrapCommand::first, "先頭", true},
    {ScrapCommand::up, "上に", true},
    {ScrapCommand::down, "下に", true},
    {ScrapCommand::last, "末尾", true},
    {ScrapCommand::keep, "保存する", false},
};

// The painting engine when it works on the document, else null.
JQ::Pinsel::Engine* scrapEngineOn(ZudDocImageState* document) {
    // The engine may be at work on another document, hence the comparison of roots. A non-null
    // answer also proves the document pointer non-null, which callers rely on when they
    // dereference document_.
    JQ::Pinsel::Engine* engine = docHost().engine ? docHost().engine() : nullptr;
    if (!engine || !document || !document->root || engine->root() != document->root.get())
        return nullptr;
    return engine;
}

// The name of the document's current layer, or empty.
std::string currentLayerName(const ZudDocImageState& document) {
    const JQ::FBitmap* folder = document.folder;
    const int32_t index = document.currentLayer;
    if (!folder || index < 0 || index >= folder->childCount()) return {};
    return folder->child(index)->name.c_str();
}

}  // namespace

CpBookScrapBox::CpBookScrapBox(QWidget* parent)
    : BookListPage(parent, {.templateId = kTemplateId,
                            .menuButtonId = kMenuButtonId,
                            .scrollBarId = kScrollBarId,
                            .buttonText = "ｽｸﾗｯﾌﾟﾌﾞｯｸ",
                            .buttonWidth = 67}) {
    list_ = new CcBookScrapList(this);
    attachList(list_);
    applyToolTips();
}

CpBookScrapBox::~CpBookScrapBox() = default;

void CpBookScrapBox::setDocument(ZudDocImageState* document) {
    document_ = document;
}

bool CpBookScrapBox::refreshIdle(int32_t /*budget*/) {
    return list_->refreshThumbnails();
}

scrapbook::ScrapBookState CpBookScrapBox::state() const {
    JQ::Pinsel::Engine* engine = scrapEngineOn(document_);
    // This call with true is a probe: its result is compared with null and not kept. recordScrap
    // probes the same way before it takes the pixels.
    const bool canRecord =
        engine && engine->takeSelectionContent(document_, true, false, false) != nullptr;
    return {canRecord, list_->count(), list_->currentIndex()};
}

int CpBookScrapBox::recordScrap() {
    JQ::Pinsel::Engine* engine = scrapEngineOn(document_);
    if (!engine || !engine->takeSelectionContent(document_, true, false, false)) return 2;
    JQ::FBitmap* layer = nullptr;
    try {
        layer = engine->takeSelectionContent(document_, false, false, false);
    } catch (const JQ::Err&) {
        layer = nullptr;
    }
    // A copy that throws or comes back null adds no scrap but still answers 1; 2 is kept for a
    // command that does not apply.
    if (!layer) return 1;
    // Named before the list takes it. A current layer "A" gives "Aの選択範囲"; without a valid current
    // layer only the suffix is left.
    layer->setName(JQ::String((currentLayerName(*document_) + "の選択範囲").c_str()));
    list_->addScrap(layer);
    return 1;
}

int CpBookScrapBox::recall(bool intoSelection) {
    JQ::FBitmap* scrap = list_->currentScrap();
    if (!scrap) return 2;
    // Without a document there is nowhere to paste.
    JQ::Pinsel::Engine* engine = scrapEngineOn(document_);
    if (!engine) return 2;
    std::unique_ptr<JQ::FBitmap> copy;
    try {
        // The scrap may come from a document of another kind, so the copy is made to suit the
        // bound one: 3 for color mode 1 and 2 for the others, 16 bits when the document has 16 and
        // otherwise 8.
        copy.reset(JQ::duplicateAs(*scrap, nullptr, document_->info.colorMode == 1 ? 3 : 2,
                                   document_->info.bitsPerChannel == 16 ? 16 : 8, true, true, true,
                                   false));
    } catch (const JQ::Err&) {
        copy.reset();
    }
    if (!copy) return 1;
    // The paste takes its own copy of the bitmap, so ours goes when the action has run.
    void* window = docHost().mainWindow ? docHost().mainWindow() : nullptr;
    engine->runAid(new JQ::Pinsel::AidEditPaste(document_, TmpPoint{}, false, intoSelection,
                                                copy.get(), window),
                   0);
    return 1;
}

int CpBookScrapBox::recallScrap() {
    return recall(false);
}

int CpBookScrapBox::recallScrapInSelection() {
    return recall(true);
}

int CpBookScrapBox::deleteScrap() {
    JQ::FBitmap* scrap = list_->currentScrap();
    if (!scrap) return 2;
    // The true deletes the layer, so scrap must not be used after this call.
    list_->removeScrap(scrap, true);
    return 1;
}

int CpBookScrapBox::toggleKeep() {
    const JQ::FBitmap* scrap = list_->currentScrap();
    if (!scrap) return 2;
    list_->setScrapShown(list_->currentIndex(), !scrap->visible);
    return 1;
}

int CpBookScrapBox::run(ScrapCommand command) {
    switch (command) {
        case ScrapCommand::record:
            return recordScrap();
        case ScrapCommand::recall:
            return recallScrap();
        case ScrapCommand::recallInSelection:
            return recallScrapInSelection();
        case ScrapCommand::remove:
            return deleteScrap();
        case ScrapCommand::keep:
            return toggleKeep();
        default:
            break;
    }
    // Only the four jumps get this far, and applies does not read canRecord for them, so false
    // will do.
    const scrapbook::ScrapBookState s{false, list_->count(), list_->currentIndex()};
    if (!scrapbook::applies(command, s)) return 2;
    // The cast needs Jump's values to run from 0 in the same order as first, up, down and last
    // here: down is 6 - 4 = 2.
    const auto jump = static_cast<bookrows::Jump>(static_cast<int32_t>(command) -
                                                  static_cast<int32_t>(ScrapCommand::first));
    list_->selectScrap(bookrows::jumpTarget(jump, s.count, s.current));
    return 1;
}

int CpBookScrapBox::runCommand(ScrapCommand command) {
    const int answer = run(command);
    // An answer of 2 leaves no step. The keep command, index 8, is recorded as 2208.
    if (answer == 1) recordStep(scrapbook::kFirstScrapCode + static_cast<int32_t>(command));
    return answer;
}

int CpBookScrapBox::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                           std::span<const uint8_t> /*block*/) {
    // This calls run rather than runCommand, which would record the step again. Codes 2200 to 2208
    // give commands 0 to 8; others run nothing and count as 2.
    const int32_t i = code - scrapbook::kFirstScrapCode;
    return answerReplay(
        i >= 0 && i < scrapbook::kScrapCommandCount ? run(static_cast<ScrapCommand>(i)) : 2);
}

std::unique_ptr<QMenu> CpBookScrapBox::buildMenu() {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kScrapMenuId, QString());
    const scrapbook::ScrapBookState s = state();
    QMenu* jump = nullptr;
    for (const ScrapMenuItem& item : kScrapMenuItems) {
        QMenu* into = menu.get();
        if (item.inJump) {
            // The submenu is made at the first jump item, so it stands right after 削除.
            if (!jump) jump = menu->addMenu(QString::fromUtf8("ｼﾞｬﾝﾌﾟ"));
            into = jump;
        }
        const ScrapCommand command = item.command;
        // The callback holds this page's pointer and run looks up the current scrap when the item
        // is chosen, so the menu must not outlive the page.
        QAction* action = addCommandItem(*into, scrapbook::commandId(command), item.text,
                                         scrapbook::applies(command, s),
                                         scrapbook::kFirstScrapCode + static_cast<int32_t>(command),
                                         [this, command] { return run(command); });
        if (command == ScrapCommand::keep) {
            const JQ::FBitmap* scrap = list_->currentScrap();
            action->setCheckable(true);
            action->setChecked(scrap && scrap->visible);
        }
    }
    return menu;
}
