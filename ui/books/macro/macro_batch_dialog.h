#pragma once
// The batch processing dialog (template 170): which images, which recorder, how the results are
// saved. It edits copies of the application's two batch option sets and writes them back only on
// OK, so a cancelled dialog leaves the types and folders as they were.

#include <QStringList>
#include <functional>

#include "imgcore/core/dlgopt.h"
#include "recorder/macro_batch_settings.h"
#include "ui/dialogs/zud_dialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CMacroBatchDialog : public CZudDialog {
  public:
    static constexpr int kTemplateId = 170;
    enum ControlId : int {
        kSourceList = 1865,
        kSourceFolderButton = 1866,
        kIgnoreOpenBox = 1867,
        kRecorderList = 1868,
        kSaveList = 1869,
        kOutputFolderButton = 1870,
        kIgnoreSaveBox = 1871,
        kInputTypeList = 1872,
        kOutputFormatList = 1873,
        kSourceFolderText = 1883,
        kOutputFolderText = 1884,
    };

    CMacroBatchDialog(ImageLIB::FileDLGOPT& openOptions, ImageLIB::FileDLGOPT& saveOptions,
                      QWidget* parent = nullptr);

    MacroBatchSettings settings;
    // The recorder book's names in list order (UTF-8), read when the dialog opens.
    QStringList recorderNames;
    // The library's folder-and-type dialogs on the given options; true on OK. Tests put fakes
    // here; by default they run ImageLIB::openDlg and saveDlg with the native handler added.
    std::function<bool(QWidget*, ImageLIB::DLGOPT* options)> chooseSourceFolder;
    std::function<bool(QWidget*, ImageLIB::DLGOPT* options)> chooseOutputFolder;

    bool loadParams(const uint8_t* block, int32_t size) override;
    int32_t paramSize() override { return MacroBatchSettings::kBlockSize; }
    bool saveParams(uint8_t* block, int32_t size) override;

    QComboBox& control(ControlId id) const;
    QWidget& widget(ControlId id) const;
    // The edited copies (written back to the application's sets on OK).
    ImageLIB::FileDLGOPT& openCopy() { return openCopy_; }
    ImageLIB::FileDLGOPT& saveCopy() { return saveCopy_; }

    // Output format e: the save options' current type becomes e - 4 above the native forms,
    // else type 0 with e as the native record's save form.
    static void applyOutputFormat(ImageLIB::DLGOPT& saveOptions, int32_t format);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    void enableSourceParts();
    void enableSaveParts();
    void pickSourceFolder();
    void pickOutputFolder();

    ImageLIB::FileDLGOPT& openOptions_;
    ImageLIB::FileDLGOPT& saveOptions_;
    ImageLIB::FileDLGOPT openCopy_;
    ImageLIB::FileDLGOPT saveCopy_;
    QComboBox* source_ = nullptr;
    QPushButton* sourceButton_ = nullptr;
    QLineEdit* sourceText_ = nullptr;
    QComboBox* inputType_ = nullptr;
    QCheckBox* ignoreOpen_ = nullptr;
    QComboBox* recorder_ = nullptr;
    QComboBox* save_ = nullptr;
    QPushButton* outputButton_ = nullptr;
    QLineEdit* outputText_ = nullptr;
    QComboBox* outputFormat_ = nullptr;
    QCheckBox* ignoreSave_ = nullptr;
    bool filling_ = false;
};
