#pragma once
// What the colour and tone texture pages share: the image files of a texture folder in a sorted
// list, the chosen image in a preview, a magnification of 1 to 200 percent, an add button, and a
// folder menu on the caption. The folder is remembered between runs as a 260-byte block of the
// dialog-data store under the page's dialog id.

#include <QLabel>
#include <QListWidget>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "platform/controls/control_notify.h"
#include "ui/controls/bars/edit_ctrl.h"
#include "ui/controls/spin_custom.h"
#include "ui/panel/buttons/cc_cmd_button.h"
#include "ui/panel/colour/box/colour_help.h"
#include "ui/panel/colour/pages/cc_texture_view.h"

class DialogDataList;

// How a texture page asks for a folder (the folder chooser); an empty answer means cancelled.
class TextureFolderAsker {
  public:
    virtual ~TextureFolderAsker() = default;
    // filters: "description|pattern|..." with "すべてのファイル形式" first.
    virtual QString askFolder(QWidget* parent, const QString& title, const QString& folder,
                              const QString& filters) = 0;
};
// The chooser the texture pages use: the program's start-up installs the folder picker
// (installTextureFolderPicker); with none "フォルダ変更" is greyed.
void setTextureFolderAsker(TextureFolderAsker* asker);
TextureFolderAsker* textureFolderAsker();

class TextureBoxBase : public QWidget, public platform::NotifyReceiver, public ColourHelpPage {
  public:
    static constexpr int kFolderBlockSize = 260;
    enum Command : int { cmdChangeFolder = 35172, cmdResetFolder = 35173 };

    struct Ids {
        int dialog, caption, preview, list, label, edit, spin, add;
        const char* folderTitle;
    };

    ~TextureBoxBase() override;

    const std::filesystem::path& folder() const { return folder_; }
    // Lists the folder's images; the remembered file selected when listed (else forgotten);
    // the caption names the folder. The number of files.
    int fillList();
    // The magnification as the edit holds it, clamped to 1..200; text that is no number reads
    // 100.
    int magnification() const;
    float textureScale() const { return static_cast<float>(magnification()) * 0.01f; }
    JQ::FBitmap* texture() const { return texture_.get(); }
    const QString& fileName() const { return fileName_; }

    QListWidget& fileList() { return *list_; }
    CcEditCtrl& magnificationEdit() { return *edit_; }
    FCustomSpin& magnificationSpin() { return *spin_; }
    CcTextureView& preview() { return *preview_; }
    QLabel& caption() { return *caption_; }
    CcCmdButton& addButton() { return *add_; }

    void runCommand(int command);
    // The magnification edit and spin answer with their label's topic.
    uint32_t helpHitTest(const QPoint& point) const override;
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

    // The page's notification (its dialog id) after a texture was chosen or the magnification
    // changed; the colour box then applies it. Without one the notification goes to the parent
    // when that takes notifications (the colour box's tabs), else the page writes the panel.
    std::function<void(int)> onPageNotify;

    // The folder picker's file types.
    static QString folderFilters();
    // The image types listed, in their order.
    static const std::array<const char*, 10>& imageTypes();

  protected:
    TextureBoxBase(const Ids& ids, bool tone, DialogDataList* store, QWidget* parent);
    virtual void applyToPanel() = 0;
    virtual void addSample() = 0;
    // Takes a full copy of an image as the page's texture (none: no texture) and shows it; the
    // file name and the list's selection are forgotten.
    void showImage(const JQ::FBitmap* image);

    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void notifyChange();
    void fileChosen();
    void magnificationTyped();
    void showFolderMenu();

    Ids ids_;
    DialogDataList* store_;
    QLabel* caption_;
    CcTextureView* preview_;
    QListWidget* list_;
    CcEditCtrl* edit_;
    FCustomSpin* spin_;
    CcCmdButton* add_;
    bool guard_ = false;
    std::filesystem::path folder_;
    std::unique_ptr<JQ::FBitmap> texture_;
    QString fileName_;
};

// The folder from a stored block: the bytes up to the first NUL; empty for a block of another
// size or with no NUL.
std::filesystem::path folderFromBlock(std::span<const uint8_t> block);
// The 260-byte block of a folder; empty when the path does not fit.
std::vector<uint8_t> folderBlock(const std::filesystem::path& folder);
