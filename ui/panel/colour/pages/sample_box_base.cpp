/*
 * Runs a page of tabbed sample grids over lists that it owns and keeps in a file. The constructor
 * builds a button, grid and scroll bar for each tab, fills the lists from the user's file or else
 * the factory file, and only then attaches them to the grids; the destructor writes them back. A
 * choice in a grid goes to onPageNotify or, without one, to sampleChosen. The menu ends in
 * runCommand, whose file commands work on the lists of all tabs at once. Position i means the same
 * tab in the tabs, lists, buttons, grids and bars.
 */
#include "ui/panel/colour/pages/sample_box_base.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "app/env/damaged_env_files.h"
#include "app/env/program_folder.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "platform/controls/system_colors.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/colour_button_pictures.h"
#include "ui/panel/colour/pages/sample_files.h"
#include "ui/panel/files/end_file_notices.h"
#include "ui/panel/files/list_file_notice.h"

namespace {

// One menu at a time over every sample grid.
bool sampleMenuOpen = false;

}  // namespace

SampleFiles sampleFilesNamed(const char* userName, const char* defaultsName) {
    return {envFolder() / userName, getProgramFolder() / defaultsName};
}

// Takes ownership of the lists. There must be at least one list per tab, in tab order, because
// lists_[i] is paired with tabs_[i] without a check.
SampleBoxBase::SampleBoxBase(int dialogId, std::vector<Tab> tabs, Words words, SampleFiles files,
                             std::vector<std::unique_ptr<SampleListModel>> lists, bool tone,
                             QWidget* parent)
    : QWidget(parent),
      dialogId_(dialogId),
      tabs_(std::move(tabs)),
      words_(std::move(words)),
      files_(std::move(files)),
      lists_(std::move(lists)),
      folder_(QString::fromStdString((envFolder() / "").string())),
      asker_(&dialogFileAsker()) {
    platform::setControlId(*this, dialogId_, QString());
    resize(238, 142);
    registerColourButtonPictures();
    for (size_t i = 0; i < tabs_.size(); ++i) {
        const Tab& tab = tabs_[i];
        // The tab button draws the picture of its own number.
        auto* button = new CcCmdButton(this, tab.buttonId);
        button->setGeometry(tab.buttonRect);
        button->setBitmap(tab.buttonId);
        const int index = static_cast<int>(i);
        connect(button, &CcCmdButton::clicked, this, [this, index] { pressTab(index); });
        buttons_.push_back(button);

        SampleGrid* grid = nullptr;
        if (tone)
            grid = new CcToneSampleList(this);
        else if (tab.kind == 1)
            grid = new CcColorSampleList(this);
        else
            grid = new CcColorSampleList(this, 6, 3);
        grid->setGeometry(tab.gridRect);
        platform::setControlId(*grid, tab.gridId, QString());
        // onPageNotify is tested at the time of the choice, so it can be assigned after
        // construction.
        grid->onChosen = [this] {
            if (onPageNotify)
                onPageNotify(dialogId_);
            else
                sampleChosen();
        };
        grid->onMenu = [this](QPoint at) { showMenu(at); };
        grids_.push_back(grid);

        auto* bar = new QScrollBar(Qt::Vertical, this);
        bar->setGeometry(tab.scrollBarRect);
        bar->setSingleStep(1);
        bar->setPageStep(2);
        platform::setControlId(*bar, tab.scrollBarId, QString());
        connect(bar, &QScrollBar::valueChanged, this,
                [grid](int value) { grid->setTopRow(value); });
        grid->setScrollBar(bar);
        bars_.push_back(bar);
    }
    // The models are attached after this, so the grids never see the lists half read or being
    // cleared.
    if (!readFile(files_.user)) {
        // A user file that is there but does not read is kept aside and named to the user;
        // the factory samples take its place.
        std::error_code ec;
        // Tells a damaged file from a missing one. A missing file leaves userFileWritable_ true,
        // so the destructor creates it from the factory samples. With the error code, a failing
        // check counts as missing instead of throwing.
        if (std::filesystem::is_regular_file(files_.user, ec))
            userFileWritable_ = setDamagedEnvFileAside(files_.user);
        // Drops whatever the failed read may have left, so it cannot mix with the factory samples.
        for (auto& list : lists_) list->clear();
        readFile(files_.defaults);
    }
    for (size_t i = 0; i < grids_.size(); ++i) grids_[i]->setModel(lists_[i].get());
    pressTab(0);
}

SampleBoxBase::~SampleBoxBase() {
    // A failed write keeps the previous file; the user learns of it once the windows are gone.
    if (userFileWritable_ && !writeFile(files_.user)) noteEndFileNotWritten(files_.user);
    // The grids outlive the lists by a moment while the children are destroyed.
    for (SampleGrid* grid : grids_) grid->setModel(nullptr);
}

std::vector<SampleListModel*> SampleBoxBase::listPointers() const {
    std::vector<SampleListModel*> out;
    for (const auto& list : lists_) out.push_back(list.get());
    return out;
}

// With two tabs of the same kind, the first one's list is returned.
SampleListModel* SampleBoxBase::listOfKind(int kind) {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].kind == kind) return lists_[i].get();
    return nullptr;
}

// An index out of range is ignored and the current tab stays, which keeps current_ valid for
// visibleGrid and runCommand.
void SampleBoxBase::pressTab(int index) {
    if (index < 0 || index >= tabCount()) return;
    current_ = index;
    for (int i = 0; i < tabCount(); ++i) {
        const bool shown = i == index;
        buttons_[static_cast<size_t>(i)]->setPressed(shown);
        grids_[static_cast<size_t>(i)]->setVisible(shown);
        bars_[static_cast<size_t>(i)]->setVisible(shown);
    }
    update();
}

bool SampleBoxBase::readFile(const std::filesystem::path& path) {
    const auto lists = listPointers();
    return readSampleFile(lists, path, SampleRead::replace);
}

bool SampleBoxBase::appendFile(const std::filesystem::path& path) {
    const auto lists = listPointers();
    return readSampleFile(lists, path, SampleRead::append);
}

// Unlike readFile and appendFile, which only return the result, this one also tells the user about
// a failure, so callers need not.
bool SampleBoxBase::takeFile(const std::filesystem::path& path, SampleRead how) {
    const auto lists = listPointers();
    if (takeSampleFile(lists, path, how)) return true;
    tellListFileFailure(listFileNotReadText(path));
    return false;
}

bool SampleBoxBase::writeFile(const std::filesystem::path& path) {
    const auto lists = listPointers();
    return writeSampleFile(lists, path);
}

void SampleBoxBase::refreshGrids() {
    for (SampleGrid* grid : grids_) {
        grid->updateScroll();
        grid->update();
    }
}

void SampleBoxBase::repaintLists() {
    for (SampleGrid* grid : grids_) grid->update();
}

// An empty result means the user cancelled; folder_ then stays as it was.
QString SampleBoxBase::askPath(bool save) {
    SampleFileQuestion question{save,
                                save ? words_.saveTitle : words_.openTitle,
                                words_.filterDescription,
                                words_.pattern,
                                words_.defaultExtension,
                                folder_};
    const QString path = asker_->ask(this, question);
    if (!path.isEmpty()) {
        // Joining with an empty name leaves a trailing separator, as in the constructor:
        // /a/b/c.dat gives /a/b/.
        folder_ = QString::fromStdString(
            (std::filesystem::path(path.toStdString()).parent_path() / "").string());
    }
    return path;
}

// Commands that break out of the switch may have changed the lists and need the grids' rows and
// scroll bars worked out again; those that return skip that.
void SampleBoxBase::runCommand(int command) {
    switch (command) {
        case cmdDelete:
            // Deletes through the visible grid, and only in the current tab's list, unlike the
            // file commands.
            visibleGrid().deleteAt(lists_[static_cast<size_t>(current_)]->selected());
            return;
        case cmdLoad: {
            const QString path = askPath(false);
            if (path.isEmpty()) return;
            // The result can be dropped: takeFile has already told a failure, and refreshing the
            // grids then does no harm.
            takeFile(path.toStdString(), SampleRead::append);
            break;
        }
        case cmdSave: {
            const QString path = askPath(true);
            // writeFile does not report by itself, so a failure is told here. A cancelled question
            // is no failure and stays silent.
            if (!path.isEmpty() && !writeFile(path.toStdString()))
                tellListFileFailure(listFileNotWrittenText(path.toStdString()));
            return;
        }
        case cmdReplace: {
            const QString path = askPath(false);
            if (path.isEmpty()) return;
            takeFile(path.toStdString(), SampleRead::replace);
            break;
        }
        case cmdReset:
            // Replaces the samples of all tabs, not just the visible one. The user's file itself
            // is written only when the box is destroyed.
            takeFile(files_.defaults, SampleRead::replace);
            break;
        default:
            return;
    }
    refreshGrids();
}

void SampleBoxBase::showMenu(QPoint globalPos) {
    // exec runs its own event loop, so another request can arrive while a menu is up. The flag is
    // shared by all boxes and drops that request.
    if (sampleMenuOpen) return;
    sampleMenuOpen = true;
    QMenu menu(this);
    // Points at a local object, so it must be cleared again before this method returns.
    menu_ = &menu;
    static constexpr struct {
        int id;
        const char* text;
    } kItems[] = {{cmdDelete, "削除"},
                  {cmdLoad, "読み込み"},
                  {cmdSave, "保存"},
                  {cmdReplace, "置き換え"},
                  {cmdReset, "初期値に戻す"}};
    for (const auto& item : kItems) {
        QAction* action = menu.addAction(QString::fromUtf8(item.text));
        platform::setControlId(*action, static_cast<uint32_t>(item.id));
        // Copied because the handler outlives the loop's reference; it captures the id by value.
        const int id = item.id;
        platform::onMenuCommand(*action, *this, [this, id] { runCommand(id); });
    }
    menu.exec(globalPos);
    menu_ = nullptr;
    sampleMenuOpen = false;
}

void SampleBoxBase::paintEvent(QPaintEvent*) {
    using namespace platform;
    QPainter painter(this);
    // With the default height of 107, the three bottom lines fall on rows 137, 138 and 139, inside
    // the box's 142 rows.
    const int h = edgeHeight();
    painter.fillRect(217, 29, 18, 1, sysColor(COLOR_BTNSHADOW));
    painter.fillRect(217, 30, 17, 1, sysColor(COLOR_BTNSHADOW));
    painter.fillRect(217, 31, 16, 1, sysColor(COLOR_3DDKSHADOW));
    painter.fillRect(233, 31, 1, h, sysColor(COLOR_3DLIGHT));
    painter.fillRect(234, 30, 1, h + 1, sysColor(COLOR_BTNHIGHLIGHT));
    painter.fillRect(235, 29, 1, h + 2, sysColor(COLOR_BTNHIGHLIGHT));
    painter.fillRect(217, 30 + h, 16, 1, sysColor(COLOR_3DLIGHT));
    painter.fillRect(217, 31 + h, 19, 1, sysColor(COLOR_BTNHIGHLIGHT));
    painter.fillRect(217, 32 + h, 19, 1, sysColor(COLOR_BTNHIGHLIGHT));
}

void SampleBoxBase::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    restoreMainFocus();
}

// Gathers the ids of every tab's button, grid and scroll bar, so that they answer with the box's
// topic.
uint32_t SampleBoxBase::helpHitTest(const QPoint& point) const {
    std::vector<int> own;
    for (const Tab& tab : tabs_) own.insert(own.end(), {tab.buttonId, tab.gridId, tab.scrollBarId});
    return colourHelpHitTest(*this, point, dialogId_, {}, own);
}
