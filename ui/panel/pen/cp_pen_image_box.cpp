/*
 * Lets the user pick an image hose file from a folder, look through its frames and switch single
 * frames off. A chosen file is loaded into frames_, the page's own tree, which feeds the preview
 * and holds each frame's visible flag. The brush gets a separate copy, made anew after a toggle,
 * and the tool is reinstalled after each change. List and scroll bar signals are blocked while
 * code fills those controls, because their handlers would change the brush or the preview. The
 * folder is read from the dialog store at construction and written back at destruction.
 */
#include "ui/panel/pen/cp_pen_image_box.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <vector>

#include "app/env/bitmap_tree_files.h"
#include "app/env/dialog_data.h"
#include "app/load/shell_paths.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "tools/params/brush/brush_values.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/controls/slider_custom_simple2.h"
#include "ui/dialogs/folders/dir_select_dlg.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/art/panel_font.h"
#include "ui/panel/boxes/cp_pen_box.h"
#include "ui/panel/colour/pages/texture_box_base.h"
#include "ui/panel/files/file_name_order.h"
#include "ui/panel/pen/cc_image_view.h"
#include "ui/panel/pen/image_hose_frames.h"
#include "ui/panel/pen/pen_page_host.h"
#include "ui/panel/pen/pen_panel_font.h"

namespace {

// The folder picker of the image hose: the texture pages' image types, no file name needed.
QString pickImageHoseFolder(QWidget* owner, const QString& start) {
    CDirSelectDlg dialog(QStringLiteral("　"), TextureBoxBase::folderFilters(), owner);
    dialog.setWindowTitle(QString::fromUtf8("ｲﾒｰｼﾞﾎｰｽﾌｫﾙﾀﾞの選択"));
    if (!start.isEmpty()) dialog.setDirectory(start);
    // An empty result stands for a cancelled dialog; runFolderCommand then keeps the current
    // folder.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.folder();
}

}  // namespace

CpPenImageBox::CpPenImageBox(QWidget* parent, std::string defaultFolder, DialogDataList* store)
    : QWidget(parent),
      folderPicker(pickImageHoseFolder),
      store_(store),
      defaultFolder_(std::move(defaultFolder)),
      folder_(defaultFolder_) {
    // A store passed by the caller wins over the program's. If there is neither, the page starts
    // in the default folder and the destructor saves nothing.
    if (!store_) {
        if (CZudApp* app = zudApp()) store_ = &app->dialogData();
    }
    if (store_) {
        if (std::optional<std::string> remembered =
                imageHoseRememberedFolder(store_->findDialogData(kDialogId)))
            folder_ = std::move(*remembered);
    }
    platform::setControlId(*this, kDialogId, QString());
    resize(CpPenBox::kBoxWidth, CpPenBox::kBoxHeight);
    const QFont font = panelFont();
    toggle_ = new QPushButton(this);
    toggle_->setCheckable(true);
    platform::setControlId(*toggle_, kToggleId, QString::fromUtf8("ﾌﾚｰﾑを使わない"));
    toggle_->setGeometry(2, 114, 16, 16);
    preview_ = new CcImageView(this, kPreviewId);
    preview_->setGeometry(2, 26, 87, 86);
    frameBar_ = new QScrollBar(Qt::Horizontal, this);
    platform::setControlId(*frameBar_, kFrameBarId, QString());
    frameBar_->setGeometry(18, 114, 69, 16);
    frameBar_->setRange(0, 0);
    frameBar_->setPageStep(2);
    title_ = new QLabel(QStringLiteral("image"), this);
    platform::setControlId(*title_, kTitleId);
    title_->setGeometry(2, 2, 235, 20);
    list_ = new QListWidget(this);
    platform::setControlId(*list_, kFileListId, QString());
    list_->setGeometry(92, 26, 145, 86);
    for (QWidget* w : std::initializer_list<QWidget*>{toggle_, preview_, frameBar_, title_, list_})
        w->setFont(font);
    auto* stepLabel = new QLabel(QString::fromUtf8("ｽﾃｯﾌﾟ"), this);
    platform::setControlId(*stepLabel, 2771);
    stepValue_ = new QLabel(QStringLiteral("100"), this);
    platform::setControlId(*stepValue_, kStepValueId);
    auto* percent = new QLabel(QStringLiteral("%"), this);
    platform::setControlId(*percent, 2773);
    stepSlider_ = new FCustomSimpleSlider2(this, kStepSliderId);
    platform::setControlId(*stepSlider_, kStepSliderId, QString::fromUtf8("ｽﾃｯﾌﾟ"));
    // The step row sits below the preview, beside the frame controls.
    stepLabel->setGeometry(92, 116, 30, 12);
    stepSlider_->setGeometry(122, 118, 80, 11);
    stepValue_->setGeometry(204, 116, 22, 12);
    percent->setGeometry(227, 116, 10, 12);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { onFileChosen(row); });
    connect(frameBar_, &QScrollBar::valueChanged, this, [this](int p) { onFrameScrolled(p); });
    connect(toggle_, &QPushButton::clicked, this, [this] { onToggle(); });
    // Comes last because it writes to both the list and the title, which must exist by then.
    fillImageList();
}

CpPenImageBox::~CpPenImageBox() {
    if (!store_) return;
    // A folder too long for the block is not stored: the store keeps what it had.
    if (const auto block = imageHoseFolderBlock(folder_)) store_->setDialogData(kDialogId, *block);
}

void CpPenImageBox::runFolderCommand(int command) {
    if (command == cmdChangeFolder) {
        if (!folderPicker) return;
        const QString chosen = folderPicker(this, QString::fromStdString(folder_));
        if (chosen.isEmpty()) return;
        std::string folder = CDirSelectDlg::folderOf(chosen).toStdString();
        if (folder.empty()) return;
        setFolder(std::move(folder));
    } else if (command == cmdResetFolder) {
        // Resetting changes only the folder in use; defaultFolder_ stays as the constructor
        // received it.
        setFolder(defaultFolder_);
    }
}

void CpPenImageBox::showFolderMenu() {
    QMenu menu(this);
    platform::setControlId(menu, 658, QString());
    QAction* change = menu.addAction(QString::fromUtf8("フォルダ変更"));
    platform::setControlId(*change, cmdChangeFolder);
    change->setEnabled(static_cast<bool>(folderPicker));
    QAction* reset = menu.addAction(QString::fromUtf8("初期値に戻す"));
    platform::setControlId(*reset, cmdResetFolder);
    platform::onMenuCommand(*change, *this, [this] { runFolderCommand(cmdChangeFolder); });
    platform::onMenuCommand(*reset, *this, [this] { runFolderCommand(cmdResetFolder); });
    // exec returns only when the menu has closed, so the menu can live on the stack. It opens one
    // pixel below the title: with a height of 20, at y 21 in the title's coordinates.
    menu.exec(title_->mapToGlobal(QPoint(0, title_->height() + 1)));
}

void CpPenImageBox::reinstall() {
    if (host_) host_->reinstallTool();
}

// The folder must end in a path separator, because onFileChosen appends the file name to it
// directly.
void CpPenImageBox::setFolder(std::string folder) {
    folder_ = std::move(folder);
    fillImageList();
}

void CpPenImageBox::fillImageList() {
    // Without the block, clearing and selecting rows would run onFileChosen and replace the
    // brush's image. Changing the folder alone leaves the brush as it is.
    const QSignalBlocker block(list_);
    list_->clear();
    std::vector<std::string> files;
    listFilesByExtension(folder_, "zjx", files);
    QStringList names;
    // Drops the four characters of the extension: "leaf.zjx" is listed as "leaf", the same form
    // chosen_ holds.
    for (const std::string& file : files)
        names << QString::fromStdString(file.substr(0, file.size() - 4));
    // The same order as the texture pages', whatever the locale.
    sortFileNames(names);
    list_->addItems(names);
    list_->setCurrentRow(-1);
    // The earlier choice is found again by name after the refill; a name that is not in the new
    // folder is forgotten.
    if (!chosen_.empty()) {
        const auto found = list_->findItems(QString::fromStdString(chosen_), Qt::MatchExactly);
        if (found.isEmpty())
            chosen_.clear();
        else
            list_->setCurrentItem(found.first());
    }
    title_->setText(QString::fromStdString(imageHoseTitle(folder_)));
}

void CpPenImageBox::showFrames() {
    const int count = frames_ ? frames_->childCount() : 0;
    preview_->setFrame(count ? frames_->child(0) : nullptr);
    const QSignalBlocker block(frameBar_);
    // Five frames give the range 0 to 4. The max keeps an empty tree at 0 to 0 instead of ending
    // at -1.
    frameBar_->setRange(0, std::max(count - 1, 0));
    frameBar_->setValue(0);
}

void CpPenImageBox::attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase*) {
    brush_ = brush;
    // The preview still points into the old tree after this line. showFrames must replace that
    // pointer before control returns to the event loop, where a paint would read it.
    frames_.reset();
    if (JQ::FBitmap* image = brush_ ? brush_->image() : nullptr) {
        // The page works on its own copy, because setBrushImage later replaces the brush's image
        // while the frames stay on show.
        auto copy = std::make_unique<JQ::FBitmapRoot>(image->width, image->height);
        collectFrames(copy.get(), image);
        frames_ = std::move(copy);
    }
    showFrames();
    {
        // Unblocked, the change to row -1 would reach onFileChosen, whose negative row branch
        // takes the image away from the brush just attached.
        const QSignalBlocker block(list_);
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    chosen_.clear();
    updating_ = true;
    stepSlider_->minimum = 1;
    stepSlider_->maximum = 100;
    // Without a brush the slider rests at its minimum, 1.
    stepSlider_->value[0] = brush_ ? brush_->step() : 1;
    stepSlider_->update();
    stepValue_->setText(QString::number(stepSlider_->value[0]));
    updating_ = false;
}

std::unique_ptr<JQ::FBitmap> CpPenImageBox::visibleFramesCopy() const {
    if (!frames_) return nullptr;
    auto root = std::make_unique<JQ::FBitmapRoot>(frames_->width, frames_->height);
    collectFrames(root.get(), frames_.get());
    // With no frame collected the result is null, not an empty root, so onToggle then leaves the
    // brush without an image.
    if (root->childCount() == 0) return nullptr;
    return root;
}

void CpPenImageBox::setBrushImage(std::unique_ptr<JQ::FBitmap> image) {
    // Without a brush the image passed in is simply freed with the parameter.
    if (!brush_) return;
    // The engine's hose may show the old image until the tool is rebuilt.
    std::unique_ptr<JQ::FBitmap> old = brush_->setImage(std::move(image));
    reinstall();
}

void CpPenImageBox::onFileChosen(int row) {
    if (row < 0) {
        preview_->setFrame(nullptr);
        setBrushImage(nullptr);
        return;
    }
    chosen_ = list_->item(row)->text().toStdString();
    std::unique_ptr<JQ::FBitmap> tree = loadBitmapTreeFile(folder_ + chosen_ + ".zjx");
    if (!tree) return;
    auto root = std::make_unique<JQ::FBitmapRoot>(tree->width, tree->height);
    collectFrames(root.get(), tree.get());
    // Frees the loaded tree before the second copy is built, so that three trees are not held at
    // once.
    tree.reset();
    if (root->childCount() == 0) return;
    // Two trees are needed: setImage takes ownership of this one, while frames_ keeps the other
    // for scrolling and toggling.
    auto brushCopy = std::make_unique<JQ::FBitmapRoot>(root->width, root->height);
    collectFrames(brushCopy.get(), root.get());
    frames_ = std::move(root);
    // Must directly follow the assignment, which freed the tree the preview was pointing into.
    showFrames();
    setBrushImage(std::move(brushCopy));
}

void CpPenImageBox::onFrameScrolled(int position) {
    if (!frames_ || position < 0 || position >= frames_->childCount()) return;
    JQ::FBitmap* frame = frames_->child(position);
    preview_->setFrame(frame);
    // A pressed button means the frame is left out, hence the negation.
    toggle_->setChecked(!frame->visible);
}

void CpPenImageBox::onToggle() {
    const int i = frameBar_->value();
    if (!frames_ || i < 0 || i >= frames_->childCount()) {
        // The click has already flipped the checkable button, so with no frame to act on it is
        // released again.
        toggle_->setChecked(false);
        return;
    }
    JQ::FBitmap* frame = frames_->child(i);
    frame->setVisible(!frame->visible);
    // The button follows the frame's flag, not its own flipped state, so the two cannot drift
    // apart.
    toggle_->setChecked(!frame->visible);
    setBrushImage(visibleFramesCopy());
}

void CpPenImageBox::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (id != kStepSliderId || hdr.kind != platform::NotifyKind::Slider || updating_) return;
    const int32_t v = platform::notifyRecord<platform::SliderNotify>(hdr).value[0];
    if (hdr.code != FCustomSimpleSlider::kValueChanged && hdr.code != FCustomSimpleSlider::kEnd)
        return;
    stepSlider_->update();
    // Drag steps change only the number shown; the brush gets the step, and the tool is
    // reinstalled, at the end message.
    if (hdr.code == FCustomSimpleSlider::kEnd && brush_) {
        brush_->setStep(v);
        reinstall();
    }
    updating_ = true;
    stepValue_->setText(QString::number(v));
    updating_ = false;
}

void CpPenImageBox::mouseReleaseEvent(QMouseEvent* event) {
    // The title's geometry and the event position are both in the page's coordinates. The menu
    // runs to its end here, so the focus goes back to the document after it has closed.
    if (event->button() == Qt::RightButton &&
        title_->geometry().contains(event->position().toPoint()))
        showFolderMenu();
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) restoreMainFocus();
}
