/*
 * Runs the undo-book page: thumbnail rows, a scroll bar and a command menu on top of the snapshot
 * shelf. The rows show the children of thumbnails_, where child i belongs to shelf entry i, so
 * adding or deleting must change both. The shelf is filled at the first show or the first record,
 * and closeShelf carries names and keep flags from the rows back to the entries before the files
 * are settled. Menu choices and replayed steps meet in runCommand, where 1 means done and 2 means
 * not done.
 */
#include "ui/books/undo/uzud_ele_undo.h"

#include <QApplication>
#include <QScrollBar>

#include "app/text/cp932_convert.h"
#include "app/tree/tree_builders.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "document/zud_doc_image_state.h"
#include "engine/bitmap/node/compose_mode.h"
#include "engine/tree/ops/transfer.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "platform/host/cp932_text.h"
#include "ui/books/book_page_host.h"
#include "ui/books/rowlist/flag_rows.h"
#include "ui/books/undo/undo_book_recall.h"
#include "ui/controls/menu_button.h"
#include "ui/controls/text/cp932_field.h"
#include "ui/panel/files/list_file_notice.h"

namespace {

// Serves both as the size of the root that holds the thumbnails and as the size given to the
// resize.
constexpr int32_t kThumbnailSide = 128;

struct UndoMenuItem {
    uint32_t command;
    const char* text;
    bool inJump;
};
// The order is fixed by replay, which takes the entry at code minus 1400: 1405 gives index 5, the
// down command. It has to match the codes in runCommand, and it is also the order of the menu.
constexpr UndoMenuItem kUndoMenuItems[] = {
    {UZudEleUndo::kRecordCommand, "記録", false}, {UZudEleUndo::kRecallCommand, "呼び出し", false},
    {UZudEleUndo::kDeleteCommand, "削除", false}, {UZudEleUndo::kFirstCommand, "先頭", true},
    {UZudEleUndo::kUpCommand, "上に", true},      {UZudEleUndo::kDownCommand, "下に", true},
    {UZudEleUndo::kLastCommand, "末尾", true},    {UZudEleUndo::kKeepCommand, "保存する", false},
};

}  // namespace

UZudEleUndo::UZudEleUndo(QWidget* parent) : BookPage(parent, kTemplateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8("ｱﾝﾄﾞｩﾌﾞｯｸ"));
    menuButton_->setGeometry(7, 2, 78, 18);
    platform::setControlId(*menuButton_, kMenuButtonId);
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        // The menu hangs from the button's lower left corner. This call asks for the keep tick;
        // the context menu of the rows does not.
        popupMenu(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())), true);
        giveFocusBack();
    });
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) {
        // Changes made by refreshScrollBar are ignored through filling_, so the bar and the list
        // do not drive each other in a circle. The inner max keeps the upper bound at 0 for an
        // empty list, as clamp needs a bound not below the lower one.
        if (!filling_) rows_->setTopRow(std::clamp(v, 0, std::max(rows_->count() - 1, 0)));
    });
    rows_ = new CEleUndoView(this);
    // Snapshot names are stored as CP932.
    guardCp932Field(*rows_->renameEdit());
    rows_->scrollChanged = [this] { refreshScrollBar(); };
    rows_->contextMenu = [this](QPoint global) {
        popupMenu(global, false);
        giveFocusBack();
    };
    // Only the path is set here; the folder is first searched in fillOnce.
    folder = undobook::folder();
    openAsNewDocument = openSnapshotAsNewDocument;
    applyToolTips();
    refreshScrollBar();
}

UZudEleUndo::~UZudEleUndo() {
    closeShelf();
}

void UZudEleUndo::closeShelf() {
    // thumbnails_ doubles as the mark of a filled shelf, so a page that never filled it leaves the
    // files alone.
    if (!thumbnails_) return;
    // The order matters: the name is committed while the rows still have their group and before
    // the loop reads the names, and the group is detached before thumbnails_ is destroyed.
    rows_->commitName();
    rows_->setGroup(nullptr, -1);
    for (int32_t i = 0; i < shelf_.count() && i < thumbnails_->childCount(); ++i) {
        const JQ::FBitmap& thumb = *thumbnails_->child(i);
        UndoBookShelf::Entry& entry = shelf_.at(i);
        entry.keep = thumb.visible != 0;
        // Only a renamed entry is written: a stored name that shows as nothing keeps its bytes.
        if (thumb.name.c_str() != JQ::utf8FromCp932(entry.header.displayName()))
            if (std::optional<std::string> name = cp932FromUtf8(thumb.name.c_str()))
                entry.header.setDisplayName(*name);
    }
    shelf_.close();
    // A later show or record now fills the shelf anew from the folder.
    thumbnails_.reset();
}

void UZudEleUndo::setDocument(ZudDocImageState* document) {
    document_ = document;
}

bool UZudEleUndo::refreshIdle(int32_t budget) {
    return rows_->refresh(budget);
}

// Reading the snapshots waits until the page is shown; later shows only bring the scroll bar up to
// date.
void UZudEleUndo::showEvent(QShowEvent* event) {
    BookPage::showEvent(event);
    fillOnce();
}

void UZudEleUndo::layoutPage(QSize size) {
    // The list starts below the button, which ends at 20, and leaves 20 pixels at the right. On a
    // page 200 wide the list covers 0 to 180 and the bar 182 to 198.
    rows_->setGeometry(0, 22, size.width() - 20, size.height() - 24);
    rows_->update();
    scrollBar_->setGeometry(size.width() - 18, 22, 16, size.height() - 24);
    refreshScrollBar();
}

void UZudEleUndo::refreshScrollBar() {
    const flagrows::ScrollState s =
        flagrows::scrollStateFor(rows_->count(), rows_->topRow(), rows_->height());
    // Both setters can emit valueChanged, and without the flag the handler would move the list in
    // the middle of the update. The range goes first so that the new position is not clamped to
    // the old maximum.
    filling_ = true;
    scrollBar_->setEnabled(s.enabled);
    if (s.enabled) {
        scrollBar_->setRange(0, s.maximum);
        scrollBar_->setValue(s.position);
    }
    filling_ = false;
}

std::unique_ptr<JQ::FBitmap> UZudEleUndo::thumbnailOf(JQ::FBitmap& image, const std::string& name) {
    // The image may be a whole group, so it is first composed onto a single RGB layer of its own
    // size, and that layer is what gets scaled.
    std::unique_ptr<JQ::FBitmap> layer =
        createRgbLayer(image.width, image.height, false, false, 16);
    if (!layer) return nullptr;
    JQ::composeFrom(*layer, JQ::kBlendNormal, image, false);
    std::unique_ptr<JQ::FBitmap> thumb;
    // The resize service may be unset; the result is then null, which the callers treat like a
    // snapshot that cannot be used.
    if (auto* resize = JQ::FBitmap::services().createResized)
        thumb.reset(resize(*layer, kThumbnailSide, kThumbnailSide, false, 0, nullptr));
    if (!thumb) return nullptr;
    // The thumbnail carries the row's name in UTF-8, and closeShelf compares it with the header to
    // find renamed entries.
    thumb->setName(JQ::String(name.c_str()));
    return thumb;
}

void UZudEleUndo::fillOnce() {
    if (thumbnails_) {
        refreshScrollBar();
        return;
    }
    // This can take a while, as each listed file is read twice: by fill for its header and size,
    // then by recall for its pixels.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Made even when the folder holds no snapshots, so an empty book also counts as filled and is
    // not searched again.
    thumbnails_ = createRoot(kThumbnailSide, kThumbnailSide);
    shelf_.fill(folder);
    // Entries whose thumbnail cannot be made are left out, so rows and entries stay in step.
    for (int32_t i = 0; i < shelf_.count();) {
        std::unique_ptr<JQ::FBitmap> image = shelf_.recall(i);
        std::unique_ptr<JQ::FBitmap> thumb =
            image ? thumbnailOf(*image, JQ::utf8FromCp932(shelf_.at(i).header.displayName()))
                  : nullptr;
        if (!thumb) {
            // The next entry moves into place i, so i stays. With A, B, C and no thumbnail for B,
            // C is handled at index 1 and becomes child 1. The file of B is left on disk.
            shelf_.forget(i);
            continue;
        }
        thumbnails_->appendChild(thumb.release(), false);
        ++i;
    }
    rows_->setGroup(thumbnails_.get(), shelf_.count() > 0 ? 0 : -1);
    QApplication::restoreOverrideCursor();
    refreshScrollBar();
}

// --- the workers ---

int UZudEleUndo::record() {
    // The picture is the document's "Data" tree: the whole root also holds the selection and
    // quick-mask groups, which are the document's working state, not its image.
    if (!document_ || !document_->image) return 2;
    // If a record comes before the first show, thumbnails_ is still null and the append below
    // would have no root. Filling first also puts the new row after the existing ones.
    fillOnce();
    // Named as the document goes by, without the readouts its views add to the title.
    const std::string title = document_->document ? document_->document->baseName() : "";
    // A character CP932 cannot hold shows as "?" in the book, as it is kept.
    const std::string name = cp932FromUtf8Marked(title);
    std::filesystem::path file;
    if (!shelf_.record(folder, *document_->image, name, &file)) {
        showBookMessage(listFileNotWrittenText(file));
        return 2;
    }
    // The thumbnail comes from the file just written and not from the open document, so the row
    // shows what a recall would load. A snapshot that does not read back is removed again with its
    // file, which keeps rows and entries equal in number.
    std::unique_ptr<JQ::FBitmap> image = shelf_.recall(shelf_.count() - 1);
    std::unique_ptr<JQ::FBitmap> thumb =
        image ? thumbnailOf(*image, JQ::utf8FromCp932(name)) : nullptr;
    if (!thumb) {
        shelf_.remove(shelf_.count() - 1);
        return 2;
    }
    thumbnails_->appendChild(thumb.release(), true);
    // A current row stays as it is; only a list without one moves to its first row.
    if (rows_->currentRow() < 0) rows_->selectRow(0);
    rows_->update();
    refreshScrollBar();
    return 1;
}

int UZudEleUndo::recall() {
    const int32_t row = rows_->currentRow();
    if (!openAsNewDocument || row < 0 || row >= shelf_.count()) return 2;
    std::unique_ptr<JQ::FBitmap> image = shelf_.recall(row);
    // The file may have gone or changed since the shelf was filled, so a listed row can still fail
    // to load.
    if (!image) {
        showBookMessage(listFileNotReadText(shelf_.at(row).file));
        return 2;
    }
    return openAsNewDocument(std::move(image)) ? 1 : 2;
}

int UZudEleUndo::remove() {
    const int32_t row = rows_->currentRow();
    if (!thumbnails_ || row < 0 || row >= shelf_.count()) return 2;
    rows_->forgetRow(row);
    // The pointer is taken before the child is unlinked, and the thumbnail is freed only on
    // return, after the shelf has dropped the same index and the view has been updated.
    std::unique_ptr<JQ::FBitmap> thumb(thumbnails_->child(row));
    thumbnails_->removeChild(row, true);
    shelf_.remove(row);
    rows_->update();
    refreshScrollBar();
    return 1;
}

int UZudEleUndo::jumpTo(int32_t row) {
    // runCommand passes current - 1 and current + 1 as they are, so a step past either end is
    // turned down here.
    if (rows_->count() == 0 || row < 0 || row >= rows_->count()) return 2;
    rows_->selectRow(row);
    return 1;
}

int UZudEleUndo::toggleKeep() {
    if (rows_->count() == 0 || rows_->currentRow() < 0) return 2;
    rows_->toggleFlag(rows_->currentRow());
    return 1;
}

int UZudEleUndo::runCommand(uint32_t command) {
    const int32_t current = rows_->currentRow();
    // j.first gates both moves towards the start and j.last both towards the end, as in buildMenu,
    // so a command is refused in the same state that greys its menu item.
    const flagrows::JumpState j = flagrows::jumpStateFor(rows_->count(), current);
    int answer = 2;
    int32_t code = 0;
    switch (command) {
        case kRecordCommand:
            answer = record();
            code = 1400;
            break;
        case kRecallCommand:
            answer = recall();
            code = 1401;
            break;
        case kDeleteCommand:
            answer = remove();
            code = 1402;
            break;
        case kFirstCommand:
            answer = j.first ? jumpTo(0) : 2;
            code = 1403;
            break;
        case kUpCommand:
            answer = j.first ? jumpTo(current - 1) : 2;
            code = 1404;
            break;
        case kDownCommand:
            answer = j.last ? jumpTo(current + 1) : 2;
            code = 1405;
            break;
        case kLastCommand:
            answer = j.last ? jumpTo(rows_->count() - 1) : 2;
            code = 1406;
            break;
        case kKeepCommand:
            answer = toggleKeep();
            code = 1407;
            break;
        default:
            break;
    }
    // An unknown command arrives with its initial answer of 2 and leaves no step.
    if (answer == 1) recordStep(code);
    return answer;
}

void UZudEleUndo::recordStep(int32_t code) {
    // A null isRecording counts as not recording, which is what replay relies on. The step carries
    // no data, since the code alone names the command.
    if (code == 0 || !docHost().isRecording || !docHost().isRecording()) return;
    if (auto* append = docHost().appendRecorderStep) append(code, nullptr, 0);
}

int UZudEleUndo::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                        std::span<const uint8_t> /*block*/) {
    // These bounds keep the table index between 0 and 7.
    if (code < 1400 || code > 1407) return 2;
    const uint32_t command = kUndoMenuItems[code - 1400].command;
    // The step replays without being recorded again.
    auto* const recording = docHost().isRecording;
    docHost().isRecording = nullptr;
    const int answer = runCommand(command);
    // The host is shared with other code, so the saved pointer must go back once the command has
    // run.
    docHost().isRecording = recording;
    if (answer == 2) showBookMessage(QString::fromUtf8("処理を続行できません。中断します。"));
    return answer;
}

std::unique_ptr<QMenu> UZudEleUndo::buildMenu(bool withTick) {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kUndoMenuId, QString());
    const int32_t current = rows_->currentRow();
    // The menu is built for each popup, so its enabled items and tick reflect the rows at that
    // moment.
    const flagrows::JumpState j = flagrows::jumpStateFor(rows_->count(), current);
    const bool rowsThere = rows_->count() > 0;
    QMenu* jump = nullptr;
    for (const UndoMenuItem& item : kUndoMenuItems) {
        QMenu* into = menu.get();
        if (item.inJump) {
            // Made at the first jump item, the submenu lands between the delete and keep items.
            if (!jump) jump = menu->addMenu(QString::fromUtf8("ｼﾞｬﾝﾌﾟ"));
            into = jump;
        }
        QAction* action = into->addAction(QString::fromUtf8(item.text));
        platform::setControlId(*action, item.command);
        // Deleting and the keep flag need no more than a row in the list.
        bool enabled = rowsThere;
        switch (item.command) {
            case kRecordCommand:
                // Recording is the one command that also works on an empty list; it needs a
                // document instead.
                enabled = document_ != nullptr;
                break;
            case kRecallCommand:
                enabled = rowsThere && static_cast<bool>(openAsNewDocument);
                break;
            case kFirstCommand:
            case kUpCommand:
                enabled = j.first;
                break;
            case kDownCommand:
            case kLastCommand:
                enabled = j.last;
                break;
            case kKeepCommand:
                if (withTick) {
                    const JQ::FBitmap* row = rows_->rowAt(current);
                    action->setCheckable(true);
                    // There may be no current row, in which case the item shows unticked.
                    action->setChecked(row && row->visible);
                }
                break;
            default:
                break;
        }
        action->setEnabled(enabled);
        const uint32_t command = item.command;
        // The command id is captured by value, because the handler runs after this loop has ended.
        platform::onMenuCommand(*action, *this, [this, command] { runCommand(command); });
    }
    return menu;
}

void UZudEleUndo::popupMenu(QPoint global, bool withTick) {
    openMenu_ = platform::popupMenu(buildMenu(withTick), global);
}
