/*
 * Runs the page that lists a layer's channels with its display mask. Menu commands and replayed
 * macro codes lead to the same workers, and a worker's answer of 1 lets the menu path record a
 * step. The row view holds the scroll position: refreshPage copies it to the scroll bar, and
 * onScrolled carries the user's moves back. The constructor also hooks the page into the shared
 * channel book, so that undo and redo of a mask reach its rows.
 */
#include "ui/books/channel/uzud_ele_channel.h"

#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>

#include "document/doc_host.h"
#include "document/zud_doc_image_state.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "ui/books/book_page_host.h"
#include "ui/books/channel/channel_rows.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/controls/menu_button.h"
#include "ui/frame/frame_book_shell.h"

namespace {

struct ChannelMenuItem {
    uint32_t command;
    const char* text;
    const char* submenu;  // the item sits in this submenu, or nullptr
};

// The order here is the order in the menu. Texts are UTF-8, and buildMenu turns them into QString.
constexpr ChannelMenuItem kChannelMenuItems[] = {
    {UZudEleChannel::kNewMaskCommand, "新規表示ﾏｽｸ", nullptr},
    {UZudEleChannel::kCutCommand, "切り取り", nullptr},
    {UZudEleChannel::kCopyCommand, "ｺﾋﾟｰ", nullptr},
    {UZudEleChannel::kPasteCommand, "貼り付け", nullptr},
    {UZudEleChannel::kDeleteCommand, "削除", nullptr},
    {UZudEleChannel::kUpCommand, "上に", "ｼﾞｬﾝﾌﾟ"},
    {UZudEleChannel::kDownCommand, "下に", "ｼﾞｬﾝﾌﾟ"},
    {UZudEleChannel::kShowCommand, "表示する", nullptr},
};

}  // namespace

UZudEleChannel::UZudEleChannel(QWidget* parent) : BookPage(parent, kTemplateId) {
    menuButton_ = new CMenuButton(this);
    menuButton_->setText(QString::fromUtf8("ﾁｬﾈﾙ･表示ﾏｽｸﾌﾞｯｸ"));
    menuButton_->setGeometry(7, 2, 109, 18);
    platform::setControlId(*menuButton_, kMenuButtonId);
    connect(menuButton_, &CMenuButton::clicked, this, [this] {
        // The menu opens at the button's lower left corner, since the point (0, height) is mapped
        // to the screen.
        popupMenu(menuButton_->mapToGlobal(QPoint(0, menuButton_->height())));
        giveFocusBack();
    });

    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setRange(0, 0);
    scrollBar_->setValue(0);
    scrollBar_->setSingleStep(1);
    scrollBar_->setPageStep(2);
    platform::setControlId(*scrollBar_, kScrollBarId, QString());
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int v) { onScrolled(v); });

    // refreshPage reads both the rows and the scroll bar, so both must exist before it is called
    // below.
    rows_ = new CEleChannelView(*this, this);
    applyToolTips();
    refreshPage();

    // Undo and redo of a display mask reach the rows of this page while it lives: the mask
    // row's thumbnail goes with the mask and the current row moves off it.
    QPointer<UZudEleChannel> live(this);
    // The two callbacks stay in the shared book after this page is gone. The QPointer then reads
    // null and they do nothing. A page built later replaces them with its own.
    FrameBookShell::ChannelBook& book = FrameBookShell::channelBook();
    book.maskLeaving = [live](JQ::FBitmap& layer) {
        if (!live || !layer.mask) return;
        CEleChannelView& rows = live->rows();
        const int32_t before = rows.currentRow();
        // The row handed over is the last of the layer's count, taken while layer.mask is still
        // set.
        rows.onMaskDetached(&layer, channelrows::channelCount(&layer) - 1);
        // The document's channel follows the row, so no later reselection looks for the mask.
        if (rows.shownLayer() == &layer && rows.currentRow() != before) rows.reapplyTarget();
    };
    book.maskBack = [live](JQ::FBitmap& layer) {
        if (live) live->rows().onMaskAttached(&layer);
    };
}

UZudEleChannel::~UZudEleChannel() = default;

void UZudEleChannel::setDocument(ZudDocImageState* document) {
    // Without a document the view gets a null layer and channel 0.
    rows_->setLayer(document, document ? document->currentLayer : 0);
}

bool UZudEleChannel::refreshIdle(int32_t budget) {
    return rows_->updateIcons(budget);
}

void UZudEleChannel::layoutPage(QSize size) {
    const int cx = size.width();
    const int cy = size.height();
    // The rows leave a strip of 20 pixels for the scroll bar. A page of 200 by 300 gives rows 180
    // wide and 276 high from y 22, and a bar at x 182 that ends 2 pixels before the edge.
    rows_->setGeometry(0, 22, cx - 20, cy - 24);
    rows_->update();
    scrollBar_->setGeometry(cx - 18, 22, 16, cy - 24);
    // This comes last because the scroll state is worked out from the new height of the rows.
    refreshPage();
}

void UZudEleChannel::refreshPage() {
    const channelrows::ScrollState s =
        channelrows::scrollStateFor(rows_->channelCount(), rows_->topRow(), rows_->height());
    // setRange and setValue emit valueChanged at once. The flag makes onScrolled ignore these
    // echoes, which would otherwise set the top row from a half-updated bar.
    filling_ = true;
    scrollBar_->setEnabled(s.enabled);
    if (s.enabled) {
        scrollBar_->setRange(0, s.maximum);
        scrollBar_->setValue(s.position);
    }
    filling_ = false;
}

void UZudEleChannel::onScrolled(int position) {
    if (filling_) return;
    // The inner max keeps the upper bound at 0 for an empty list. With -1 there the bounds would
    // be reversed, which std::clamp does not allow.
    rows_->setTopRow(std::clamp(position, 0, std::max(rows_->channelCount() - 1, 0)));
}

// --- menu 535 ---

std::unique_ptr<QMenu> UZudEleChannel::buildMenu() {
    auto menu = std::make_unique<QMenu>();
    platform::setControlId(*menu, kChannelMenuId, QString());
    const channelrows::MenuState state =
        channelrows::menuStateFor(rows_->shownLayer(), rows_->currentRow(), clip_ != nullptr);
    const auto enabled = [&state](uint32_t command) {
        switch (command) {
            case kNewMaskCommand:
                return state.newMask;
            case kCutCommand:
            // Deleting is possible under the same condition as cutting, so both share one flag.
            case kDeleteCommand:
                return state.cut;
            case kCopyCommand:
                return state.copy;
            case kPasteCommand:
                return state.paste;
            case kUpCommand:
                return state.up;
            case kDownCommand:
                return state.down;
            default:
                return state.show;
        }
    };
    QMenu* jumpMenu = nullptr;
    for (const ChannelMenuItem& item : kChannelMenuItems) {
        QMenu* into = menu.get();
        if (item.submenu) {
            // The submenu is made at the first item that names one, and later items join it. The
            // name is not compared again, so a second submenu name in the table would need its own
            // handling here.
            if (!jumpMenu) jumpMenu = menu->addMenu(QString::fromUtf8(item.submenu));
            into = jumpMenu;
        }
        QAction* action = into->addAction(QString::fromUtf8(item.text));
        platform::setControlId(*action, item.command);
        action->setEnabled(enabled(item.command));
        const uint32_t command = item.command;
        platform::onMenuCommand(*action, *this, [this, command] { runCommand(command); });
    }
    return menu;
}

void UZudEleChannel::popupMenu(QPoint global) {
    // The menu's ownership passes to the platform call. openMenu_ only watches it and turns null
    // when the menu is destroyed.
    openMenu_ = platform::popupMenu(buildMenu(), global);
}

int UZudEleChannel::runCommand(uint32_t command) {
    // An unknown command keeps answer 2 and code 0, so nothing is recorded for it.
    int answer = 2;
    int32_t code = 0;
    switch (command) {
        case kNewMaskCommand:
            answer = newDisplayMask();
            code = 1200;
            break;
        case kCutCommand:
            answer = cutMask();
            code = 1201;
            break;
        case kCopyCommand:
            answer = copyChannel();
            code = 1202;
            break;
        case kPasteCommand:
            answer = pasteMask();
            code = 1203;
            break;
        case kDeleteCommand:
            answer = deleteMask();
            code = 1204;
            break;
        case kUpCommand:
            answer = jump(-1);
            code = 1205;
            break;
        case kDownCommand:
            answer = jump(1);
            code = 1206;
            break;
        case kShowCommand:
            answer = toggleShown();
            code = 1207;
            break;
        default:
            break;
    }
    if (answer == 1) recordStep(code);
    return answer;
}

void UZudEleChannel::recordStep(int32_t code) {
    // Both host hooks are optional, so each is tested before it is called.
    if (code == 0 || !docHost().isRecording || !docHost().isRecording()) return;
    if (auto* append = docHost().appendRecorderStep) append(code, nullptr, 0);
}

// Calls the workers directly and not through runCommand, so a replayed step is not recorded a
// second time.
int UZudEleChannel::replay(int32_t code, bool /*showDialog*/, bool /*writeBack*/,
                           std::span<const uint8_t> /*block*/) {
    if (code < kFirstCode || code > kLastCode) return 2;
    int answer = 2;
    switch (code) {
        case 1200:
            answer = newDisplayMask();
            break;
        case 1201:
            answer = cutMask();
            break;
        case 1202:
            answer = copyChannel();
            break;
        case 1203:
            answer = pasteMask();
            break;
        case 1204:
            answer = deleteMask();
            break;
        case 1205:
            answer = jump(-1);
            break;
        case 1206:
            answer = jump(1);
            break;
        // The range check above leaves only 1207 for this branch.
        default:
            answer = toggleShown();
            break;
    }
    // Only "not applicable" raises the message. A cancelled worker answers 0 and returns silently,
    // and a code out of range has already returned.
    if (answer == 2) showBookMessage(QString::fromUtf8("処理を続行できません。中断します。"));
    return answer;
}
