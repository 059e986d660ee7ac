/*
 * Lets the user pick a texture image from a folder and a magnification for it, and announces each
 * change. The folder fills the list, a selected name is loaded into texture_, the preview shows
 * it, and notifyChange passes the news on. The magnification is read from the edit's text, with
 * the spin kept in step; guard_ stops the two from answering each other. The folder is fetched
 * from the dialog data on construction and stored under the same dialog id on destruction.
 */
#include "ui/panel/colour/pages/texture_box_base.h"

#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/env/dialog_data.h"
#include "app/env/program_folder.h"
#include "app/load/shell_paths.h"
#include "document/bmp_file_load_io.h"
#include "platform/controls/control_id.h"
#include "platform/controls/menu_commands.h"
#include "tools/params/color_tone_block.h"
#include "ui/app/zud_app.h"
#include "ui/frame/restore_main_focus.h"
#include "ui/panel/colour/box/colour_button_pictures.h"
#include "ui/panel/files/file_name_order.h"

namespace {

// Shared by the boxes and not owned: whoever sets it must keep it alive until it is replaced or
// cleared.
TextureFolderAsker* currentFolderAsker = nullptr;

std::filesystem::path defaultTextureFolder() {
    return getProgramFolder() / "Texture";
}

}  // namespace

void setTextureFolderAsker(TextureFolderAsker* asker) {
    currentFolderAsker = asker;
}
TextureFolderAsker* textureFolderAsker() {
    return currentFolderAsker;
}

// An empty path means the block holds no usable folder: the wrong size, no terminating NUL or no
// text. The constructor then stays with the default folder.
std::filesystem::path folderFromBlock(std::span<const uint8_t> block) {
    if (block.size() != TextureBoxBase::kFolderBlockSize) return {};
    const auto end = std::find(block.begin(), block.end(), uint8_t{0});
    if (end == block.end() || end == block.begin()) return {};
    return std::filesystem::path(std::string(block.begin(), end));
}

std::vector<uint8_t> folderBlock(const std::filesystem::path& folder) {
    const std::string text = folder.string();
    // The block keeps a terminating NUL: a longer path would be cut, so it is not stored.
    if (text.empty() || text.size() >= TextureBoxBase::kFolderBlockSize) return {};
    // Filled with zeros, so the NUL that folderFromBlock looks for already follows the copied
    // text.
    std::vector<uint8_t> block(TextureBoxBase::kFolderBlockSize, 0);
    std::memcpy(block.data(), text.data(), text.size());
    return block;
}

// folderFilters repeats these extensions in its patterns, so a new type must be added in both
// places.
const std::array<const char*, 10>& TextureBoxBase::imageTypes() {
    static const std::array<const char*, 10> kTypes = {"zjx", "bmp", "gif", "jpg", "pcd",
                                                       "pcx", "png", "psd", "tga", "tif"};
    return kTypes;
}

QString TextureBoxBase::folderFilters() {
    static constexpr struct {
        const char* description;
        const char* pattern;
    } kTypes[] = {{"ZJX Corvane Image Format", "*.zjx"},
                  {"BMP ﾏｲｸﾛｿﾌﾄ ｳｨﾝﾄﾞｳｽﾞﾋﾞｯﾄﾏｯﾌﾟ", "*.bmp"},
                  {"GIF ｸﾞﾗﾌｨｯｸｽ ｲﾝﾀｰﾁｪﾝｼﾞ ﾌｫｰﾏｯﾄ", "*.gif"},
                  {"JPG ｸﾞﾗﾌｨｯｸｽ ｲﾝﾀｰﾁｪﾝｼﾞ ﾌｫｰﾏｯﾄ", "*.jpg"},
                  {"PCD ｺﾀﾞｯｸﾌｫﾄCD", "*.pcd"},
                  {"PCX Zsoft PCﾍﾟｲﾝﾄﾌﾞﾗｼ", "*.pcx"},
                  {"PNG ﾎﾟｰﾀﾌﾞﾙﾈｯﾄﾜｰｸ ｸﾞﾗﾌｨｯｸｽ", "*.png"},
                  {"PSD Adobe Photoshop ｲﾒｰｼﾞﾌｧｲﾙ ﾌｫｰﾏｯﾄ", "*.psd"},
                  {"TGA Truevision ｲﾒｰｼﾞﾌｧｲﾙ ﾌｫｰﾏｯﾄ", "*.tga"},
                  {"TIFF ﾀｸﾞｲﾒｰｼﾞﾌｧｲﾙﾌｫｰﾏｯﾄ", "*.tif"}};
    QString out = QString::fromUtf8(
        "すべてのファイル形式|*.zjx;*.bmp;*.gif;*.jpg;*.pcd;*.pcx;*.png;"
        "*.psd;*.tga;*.tif|");
    // Appends description and pattern, each closed by a bar. Padding to 37 characters lines up the
    // patterns in a fixed-width font; a longer description is left whole.
    for (const auto& type : kTypes)
        out +=
            QString::fromUtf8(type.description).leftJustified(37, ' ') + "|" + type.pattern + "|";
    return out;
}

TextureBoxBase::TextureBoxBase(const Ids& ids, bool tone, DialogDataList* store, QWidget* parent)
    : QWidget(parent), ids_(ids), store_(store), folder_(defaultTextureFolder()) {
    // A store given by the caller comes first, then the application's. With neither, the box works
    // but does not remember its folder.
    if (!store_) {
        if (CZudApp* app = zudApp()) store_ = &app->dialogData();
    }
    if (store_) {
        const std::filesystem::path remembered =
            folderFromBlock(store_->findDialogData(ids_.dialog));
        if (!remembered.empty()) folder_ = remembered;
    }
    platform::setControlId(*this, ids_.dialog, QString());
    resize(240, 144);

    caption_ = new QLabel(this);
    caption_->setGeometry(2, 2, 236, 19);
    caption_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    platform::setControlId(*caption_, ids_.caption, QString());
    preview_ = new CcTextureView(tone, this);
    preview_->setGeometry(3, 24, 116, 116);
    platform::setControlId(*preview_, ids_.preview, QString());
    list_ = new QListWidget(this);
    list_->setGeometry(124, 24, 113, 93);
    // Kept in order by fillList: the view's own sorting follows the locale and the case.
    platform::setControlId(*list_, ids_.list, QString());
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { fileChosen(); });
    auto* label = new QLabel(QString::fromUtf8("倍率"), this);
    label->setGeometry(124, 124, 26, 12);
    platform::setControlId(*label, ids_.label);
    edit_ = new CcEditCtrl(this);
    edit_->setGeometry(152, 120, 27, 20);
    platform::setControlId(*edit_, ids_.edit, QString());
    spin_ = new FCustomSpin(this, static_cast<uint32_t>(ids_.spin));
    spin_->setGeometry(180, 119, 16, 21);
    platform::setControlId(*spin_, ids_.spin, QString());
    spin_->minimum = 1;
    spin_->maximum = 200;
    spin_->value = 100;
    guard_ = true;
    edit_->setText("100");
    guard_ = false;
    connect(edit_, &QLineEdit::textChanged, this, [this] { magnificationTyped(); });
    registerColourButtonPictures();
    add_ = new CcCmdButton(this, ids_.add);
    add_->setGeometry(216, 120, 22, 21);
    add_->setBitmap(colour_bitmaps::kAddSample);
    add_->setLatching(false);
    // The button does nothing until an image has been loaded or shown.
    connect(add_, &CcCmdButton::clicked, this, [this] {
        if (texture_) addSample();
    });
    // Needs the list and the caption, so it comes after both are built.
    fillList();
}

// The store is used here once more, so it must outlive the box. A folder that does not fit the
// block leaves the earlier entry in place.
TextureBoxBase::~TextureBoxBase() {
    if (!store_) return;
    const std::vector<uint8_t> block = folderBlock(folder_);
    if (!block.empty()) store_->setDialogData(ids_.dialog, block);
}

int TextureBoxBase::fillList() {
    // Clearing and reselecting would otherwise run fileChosen, which would load the image again
    // and announce a change nobody made.
    const QSignalBlocker quiet(list_);
    list_->clear();
    int count = 0;
    QStringList files;
    for (const char* type : imageTypes()) {
        std::vector<std::string> names;
        count += listFilesByExtension(folder_, type, names);
        for (const std::string& name : names) files << QString::fromStdString(name);
    }
    sortFileNames(files);
    list_->addItems(files);
    if (!fileName_.isEmpty()) {
        QListWidgetItem* match = nullptr;
        // Finds the first name in sorted order that begins with the remembered one, ignoring case,
        // so "wood.bmp" is found again as "WOOD.BMP".
        for (int i = 0; i < list_->count() && !match; ++i)
            if (list_->item(i)->text().startsWith(fileName_, Qt::CaseInsensitive))
                match = list_->item(i);
        // A name missing from the new folder is forgotten, but texture_ stays, so the preview
        // keeps its image.
        if (match)
            list_->setCurrentItem(match);
        else
            fileName_.clear();
    }
    std::filesystem::path shown = folder_;
    // A path ending in a separator has no file name: "Texture/" is first cut to "Texture", whose
    // last part can be shown.
    if (!shown.has_filename()) shown = shown.parent_path();
    caption_->setText(QString::fromStdString(shown.filename().string()));
    return count;
}

int TextureBoxBase::magnification() const {
    bool ok = false;
    const double typed = edit_->text().trimmed().toDouble(&ok);
    // Saturating, and within the spin's range: a typed 100000 would scale the texture a
    // thousandfold.
    if (!ok || !std::isfinite(typed)) return 100;
    // Clamped before the cast, as converting a double outside int's range is undefined. 150.9
    // gives 150, 0.4 gives 1 and 100000 gives 200.
    return static_cast<int>(std::clamp(std::trunc(typed), 1.0, 200.0));
}

void TextureBoxBase::notifyChange() {
    // One receiver gets the change: the page's own callback if set, else a parent that takes
    // notifications, else the panel directly.
    if (onPageNotify) {
        onPageNotify(ids_.dialog);
        return;
    }
    // Inside the colour box the box applies the page, so its swatches show the new texture.
    if (dynamic_cast<platform::NotifyReceiver*>(parentWidget())) {
        platform::NotifyHeader header;
        header.window = this;
        header.controlId = static_cast<uint32_t>(ids_.dialog);
        platform::sendNotifyToParent(this, header);
        return;
    }
    applyToPanel();
}

void TextureBoxBase::fileChosen() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    // Only the preview is emptied; texture_ and fileName_ keep the last image that loaded.
    if (chosen.isEmpty()) {
        preview_->setBitmap(nullptr);
        notifyChange();
        return;
    }
    const QString name = chosen.front()->text();
    std::unique_ptr<JQ::FBitmap> loaded = loadImageAsRgb((folder_ / name.toStdString()).string());
    // A file that does not load changes nothing: the earlier texture and its preview stay, and no
    // change is announced.
    if (!loaded) return;
    fileName_ = name;
    texture_ = std::move(loaded);
    // The assignment above destroyed the old image, so the view must be given the new one at once.
    preview_->setBitmap(texture_.get());
    notifyChange();
}

// Shows an image that does not come from the list, so the file name is forgotten and the selection
// dropped. The signals are blocked because fileChosen would answer an empty selection by blanking
// the preview and announcing a change; showing an image this way announces none.
void TextureBoxBase::showImage(const JQ::FBitmap* image) {
    texture_ = JQ::copyTextureImage(image);
    fileName_.clear();
    const QSignalBlocker quiet(list_);
    list_->clearSelection();
    list_->setCurrentItem(nullptr);
    preview_->setBitmap(texture_.get());
}

void TextureBoxBase::magnificationTyped() {
    // onNotify sets the text under the guard, and that signal must not come back as typing.
    if (guard_) return;
    guard_ = true;
    // The spin takes the limited value while the text stays as typed: 500 remains in the field and
    // the spin gets 200.
    spin_->value = magnification();
    spin_->update();
    notifyChange();
    guard_ = false;
}

void TextureBoxBase::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (static_cast<int>(id) != ids_.spin || hdr.kind != platform::NotifyKind::Spin || guard_)
        return;
    guard_ = true;
    // The text follows each spin notification, but only a step or the release announces a change;
    // other codes just refresh the number.
    edit_->setText(QString::number(spin_->value));
    if (hdr.code == FCustomSpin::kSteppedUp || hdr.code == FCustomSpin::kReleased ||
        hdr.code == FCustomSpin::kSteppedDown)
        notifyChange();
    guard_ = false;
}

void TextureBoxBase::runCommand(int command) {
    if (command == cmdChangeFolder) {
        if (!currentFolderAsker) return;
        const QString chosen = currentFolderAsker->askFolder(
            this, QString::fromUtf8(ids_.folderTitle), QString::fromStdString(folder_.string()),
            folderFilters());
        if (chosen.isEmpty()) return;
        // The chooser answers a path with a file name: its folder is the texture folder.
        folder_ = std::filesystem::path(chosen.toStdString()).parent_path();
        // Only the list and caption follow the new folder; the current texture stays until another
        // file is chosen.
        fillList();
    } else if (command == cmdResetFolder) {
        folder_ = defaultTextureFolder();
        fillList();
    }
}

void TextureBoxBase::showFolderMenu() {
    QMenu menu(this);
    QAction* change = menu.addAction(QString::fromUtf8("フォルダ変更"));
    platform::setControlId(*change, cmdChangeFolder);
    // runCommand makes the same test, since it can also be called without this menu.
    change->setEnabled(currentFolderAsker != nullptr);
    QAction* reset = menu.addAction(QString::fromUtf8("初期値に戻す"));
    platform::setControlId(*reset, cmdResetFolder);
    platform::onMenuCommand(*change, *this, [this] { runCommand(cmdChangeFolder); });
    platform::onMenuCommand(*reset, *this, [this] { runCommand(cmdResetFolder); });
    // exec returns only when the menu has closed, so the menu can live on the stack. It opens one
    // pixel below the caption.
    menu.exec(caption_->mapToGlobal(QPoint(0, caption_->height() + 1)));
}

void TextureBoxBase::mouseReleaseEvent(QMouseEvent* event) {
    // A plain QLabel does not accept mouse events, so a release over the caption reaches the box,
    // in the box's coordinates.
    if (event->button() == Qt::RightButton &&
        caption_->geometry().contains(event->position().toPoint()))
        showFolderMenu();
    QWidget::mouseReleaseEvent(event);
    // Runs after each release that arrives here, and after the menu has closed if one was shown.
    restoreMainFocus();
}

uint32_t TextureBoxBase::helpHitTest(const QPoint& point) const {
    const colour_help::Alias aliases[] = {{ids_.edit, ids_.edit, ids_.label},
                                          {ids_.spin, ids_.spin, ids_.label}};
    return colourHelpHitTest(*this, point, ids_.dialog, aliases);
}
