#pragma once
// The image hose page: the native image files of a folder; choosing one takes its visible image
// layers as the hose's frames (the page and the brush each hold their own copies). Frames can be
// left out one by one; the step slider sets the spacing. A file that does not read, or has no
// visible image layer, leaves the page and the brush as they were. The folder lasts from one run
// to the next in the dialog-data store under the page's id.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "platform/controls/control_notify.h"

class CcImageView;
class DialogDataList;
class FCustomSimpleSlider2;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class PenPageHost;

namespace JQ {
class ArrayBrushParaBase;
class DataBrushParaBase;
class FBitmap;
}  // namespace JQ

class CpPenImageBox : public QWidget, public platform::NotifyReceiver {
  public:
    static constexpr int kDialogId = 846;
    static constexpr int kToggleId = 2388, kPreviewId = 2387, kFrameBarId = 2390;
    static constexpr int kTitleId = 2391, kFileListId = 2392;
    static constexpr int kStepSliderId = 2770, kStepValueId = 2772;

    enum FolderCommand : int { cmdChangeFolder = 35172, cmdResetFolder = 35173 };

    // defaultFolder: the folder listed (with a trailing separator) unless the store remembers
    // another one. No store: the application's, when there is one.
    CpPenImageBox(QWidget* parent, std::string defaultFolder, DialogDataList* store = nullptr);
    ~CpPenImageBox() override;
    int helpContext() const { return 0x20000 + kDialogId; }
    void setHost(PenPageHost* host) { host_ = host; }

    void attachBrush(JQ::DataBrushParaBase* brush, JQ::ArrayBrushParaBase* list);
    void fillImageList();
    // Takes the folder and lists it; the frames and the brush stay.
    void setFolder(std::string folder);
    const std::string& folder() const { return folder_; }
    // The title menu's commands: pick a folder, or go back to the default one.
    void runFolderCommand(int command);
    // Asks for the folder (owner, start folder); an empty answer is a cancel.
    std::function<QString(QWidget*, const QString&)> folderPicker;

    JQ::FBitmap* frames() const { return frames_.get(); }
    QListWidget* fileList() const { return list_; }
    QLabel* title() const { return title_; }
    QPushButton* toggleButton() const { return toggle_; }
    QScrollBar* frameBar() const { return frameBar_; }
    CcImageView* preview() const { return preview_; }

    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void showFolderMenu();
    void onFileChosen(int row);
    void onFrameScrolled(int position);
    void onToggle();
    void showFrames();
    // A new root of the frames' size with copies of the visible frames; null when none is.
    std::unique_ptr<JQ::FBitmap> visibleFramesCopy() const;
    void setBrushImage(std::unique_ptr<JQ::FBitmap> image);
    void reinstall();

    QPushButton* toggle_ = nullptr;
    CcImageView* preview_ = nullptr;
    QScrollBar* frameBar_ = nullptr;
    QLabel* title_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* stepValue_ = nullptr;
    FCustomSimpleSlider2* stepSlider_ = nullptr;
    JQ::DataBrushParaBase* brush_ = nullptr;
    DialogDataList* store_ = nullptr;
    std::string defaultFolder_;
    std::string folder_;
    std::unique_ptr<JQ::FBitmap> frames_;
    std::string chosen_;
    PenPageHost* host_ = nullptr;
    bool updating_ = false;
};
