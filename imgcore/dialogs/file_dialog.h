#pragma once
// The library's open and save dialogs: a non-native QFileDialog embedded in a dialog made from
// "IDD_0_OPENFILE" or "IDD_0_SAVEFILE", with up to four panels per file type (preview, file
// facts, options, document facts). The file dialog's own signals stand for its notifications:
// filterSelected for a type change, currentChanged for a selection, directoryEntered for a
// folder, and its accept for the final check (a refusal keeps the dialog open). The dialog's
// own work runs as posted messages WM_USER+100..105.
class QWidget;
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/format_table.h"
#include "imgcore/core/imgcore_api.h"
#include "imgcore/dialogs/file_notify.h"
#include "imgcore/dialogs/w32_dialog.h"

// Flags of the request record, as the runs set them.
enum : uint32_t {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_NOVALIDATE = 0x100,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_NOREADONLYRETURN = 0x8000,
    OFN_EXPLORER = 0x80000,
};

// Validation messages and the errors a run reports.
enum : int {
    FNERR_INVALIDFILENAME = 12290,
    FNERR_BUFFERTOOSMALL = 12291,
    MSG_NO_EXTENSION = 0x8000,
    MSG_WRONG_EXTENSION = 0x8001,
};

// Control ids of the file dialog's standard parts and the templates' placeholders.
enum : int {
    IDC_FILE_OK = 1,
    IDC_FILE_CANCEL = 2,
    IDC_FILE_NAME = 1152,
    IDC_FILE_TYPE = 1136,
    IDC_FILE_STANDARD = 1119,
};

// What a run hands the dialog (the OPENFILENAME of the system's dialogs).
struct OpenFileName {
    HWND owner = nullptr;
    std::string filter = std::string("すべてのﾌｧｲﾙ\0*.*\0", 23);  // double-NUL pairs
    int filterIndex = 1;
    char* file = nullptr;  // the chosen names: one path, or folder then names, double-NUL
    int maxFile = 0;
    std::string title = "ﾌｧｲﾙ";
    std::string initialDir;
    std::string defExt;
    uint32_t flags = OFN_EXPLORER;
};

// The request of the dialog calls.
class ImageLIB::FileDlg {
  public:
    int32_t maxFiles = 1;                   // above 1 allows several names
    const char* title = nullptr;            // null: the dialog's own
    const char* folder = nullptr;           // null: the remembered folder
    const char* fileName = nullptr;         // null or empty: none
    const SaveImageDesc* image = nullptr;   // the image to be saved, or null
    const iIMGIO::DLGINFO* info = nullptr;  // its resolution goes to every format's record
};

class EmbeddedFileDialog;

class IMGCORE_API W32FileDialog : public W32Dialog {
  public:
    explicit W32FileDialog(const char* templateName);
    ~W32FileDialog() override;

    // The chosen names, or null when cancelled.
    char* runOpen();
    char* runSave();

    OpenFileName ofn;
    int extendedError = 0;  // FNERR_* of a failed run

  protected:
    // The notifications of the embedded file dialog.
    virtual void onInitDone() {}
    virtual void onTypeChange() {}
    virtual void onSelChange() {}
    virtual void onFolderChange() {}
    // Non-zero refuses the names and keeps the dialog open.
    virtual int onFileOk() { return 0; }

    // The file-name field's text and the current folder (CDM_GETSPEC, CDM_GETFOLDERPATH).
    std::string nameFieldText() const;
    std::string folderPath() const;
    void setControlText(int id, const std::string& text);
    QWidget* standardControl(int id) const;
    // The index of the type the filter list shows (-1 without a dialog).
    int shownType() const;

    // Room for `bytes` of chosen names in ofn.file, which may move there; false when the buffer
    // cannot grow. The dialog's own buffer grows; a caller's only where a subclass knows it.
    virtual bool makeRoomForNames(size_t bytes);

    EmbeddedFileDialog* fileDialog_ = nullptr;
    char ownFile_[260] = {};

  private:
    friend class EmbeddedFileDialog;
    char* run(bool save);
    // Writes the accepted names into the file buffer; false when they do not fit.
    bool fillNames();
    // A single name that is a folder's: the dialog goes into it (true) instead of accepting.
    bool enterNamedFolder();
    // With OFN_OVERWRITEPROMPT and an existing chosen file: the user's answer to replacing it.
    bool confirmOverwrite();
    bool accepted_ = false;
    std::vector<char> largerOwnFile_;  // the own buffer once names outgrew ownFile_
};

class IMGCORE_API JQFileDialog : public W32FileDialog {
  public:
    using NOTIFY_t = FileNotify;

    // The table of the call and the working copy of the remembered options.
    JQFileDialog(const FormatTable& table, ImageLIB::DLGOPT* opt, const char* templateName);
    ~JQFileDialog() override;

    // Driving the dialog from code (tests and the probe), as a user would.
    void chooseFolder(const std::string& folder);
    void chooseType(int index);
    void typeName(const std::string& text);
    void selectName(const std::string& name);
    // Clicks OK (which may be refused) or Cancel.
    void clickOk();
    void clickCancel();
    // A control of the panel in slot (0..3) or of the dialog, or null.
    QWidget* panelControl(int slot, int id) const;
    HWND panelWindow(int slot) const { return slots_[slot].window; }
    bool okEnabled() const;
    std::string fileNameText() const { return nameFieldText(); }
    int currentType() const { return type_; }
    // The type the type list shows.
    int listedType() const { return shownType(); }
    // The table's type of an extension (the last type when none claims it).
    int typeOfExtension(const std::string& ext) const { return typeOfPath("x." + ext); }
    // Lets posted messages and repaints run, as between a user's actions.
    static void settle();
    int selectionCount() const { return count_; }
    HWND dialogWindow() const { return window(); }

    // Called (queued) once each dialog is up; tests and the probe drive it from there.
    static void setDriver(std::function<void(JQFileDialog&)> driver);

  protected:
    void onInitDone() override;
    void onTypeChange() override;
    void onSelChange() override;
    void onFolderChange() override;
    int onFileOk() override;
    LRESULT onUserMessage(uint32_t m, WPARAM w, LPARAM l) override;
    void onDestroy() override;

    // Lays the standard controls out around the template's panel slots (file_dialog_layout.cpp).
    virtual int layout();
    virtual void typeChanged(const std::string& path, int type);
    virtual void selectionChanged(const std::string& path, int count);
    virtual void folderChanged(const std::string& folder);
    virtual int fileOk(int count);
    virtual void onStart(int type);
    virtual int onFinish(int type);
    virtual int onMakePanels(int type) = 0;
    virtual void onFolderNotify(int type, const std::string& folder);
    virtual void onFileNotify(int type, const std::string& path);
    int showMessage(int code);
    bool makeRoomForNames(size_t bytes) override;
    // A chosen path the system cannot take (too long, or a name past its limit; for a save its
    // temporary too) is named in "ファイル名が長すぎます。": true when one was.
    bool refusedTooLong(const std::string& name, bool save);

    void notifyPanels(uint32_t word, const FileNotify* rec);
    void makePanels(iIMGIO::DLGUI* offered[4], iIMGIO::DLGINFO* info, int type, int userParam);
    FileNotify recordOf(int type) const;
    int typeOfPath(const std::string& path) const;
    // Makes the type list show a type the name's extension chose.
    void showType(int type);
    // Widens the column below "Look in" so the list area starts right of the preview panel.
    void keepPreviewBesideList(QWidget* panel);
    const char* firstExtension(int type) const;
    int parseCurrentSpecs(std::string* first);
    void postOwn(uint32_t m, WPARAM w, const std::string& text);
    void prepareRun(const ImageLIB::FileDlg& req, bool open);
    // The run with file names shared by the open and save dialogs: the result options or null.
    ImageLIB::DLGOPT* runWithFiles(ImageLIB::FileDlg& req, ImageLIB::FileBuf& files, bool save);

    struct Slot {
        iIMGIO::DLGUI* current = nullptr;
        iIMGIO::DLGUI* fallback = nullptr;  // the default handler's
        HWND window = nullptr;
        POINT position;
    };

    const FormatTable& table_;
    ImageLIB::DLGOPT* opt_;
    char* folderDest_ = nullptr;
    char* extDest_ = nullptr;
    POINT* posDest_ = nullptr;
    std::string curFolder_, curPath_, defExt_;
    iIMGIO::DLGINFO dlgInfo_{10, 0};
    SaveImageDesc image_;
    const void* imageDesc_ = nullptr;
    Slot slots_[4];
    HWND owner_ = nullptr;
    ImageLIB::FileBuf* files_ = nullptr;  // the caller's buffer during runWithFiles
    int count_ = 0, maximum_ = 1, type_ = 0, lastType_ = 0;
    bool open_ = true;
    bool writePosition_ = false;
    // Texts of the posted folder and file messages, in posting order.
    std::deque<std::string> folderQueue_, pathQueue_;
};

class JQOpenFileDialog : public JQFileDialog {
  public:
    JQOpenFileDialog(const FormatTable& table, ImageLIB::DLGOPT* opt);
    // The result options, or null when nothing was chosen.
    ImageLIB::DLGOPT* run(HWND owner, ImageLIB::FileDlg& req, ImageLIB::FileBuf& files);

  protected:
    int fileOk(int count) override;
    int onMakePanels(int type) override;
    void onFileNotify(int type, const std::string& path) override;
};

class IMGCORE_API JQSaveFileDialog : public JQFileDialog {
  public:
    JQSaveFileDialog(const FormatTable& table, ImageLIB::DLGOPT* opt);
    ImageLIB::DLGOPT* run(HWND owner, ImageLIB::FileDlg& req, ImageLIB::FileBuf& files);

  protected:
    void typeChanged(const std::string& path, int type) override;
    int fileOk(int count) override;
    int onMakePanels(int type) override;
};

// The folder-and-options forms: no file name, the type and its options only.
template <class Dialog>
class JQSetupFileDialog : public Dialog {
  public:
    using Dialog::Dialog;
    bool run(HWND owner, ImageLIB::FileDlg& req);

  protected:
    void onSelChange() override;
    int fileOk(int) override;
    int onFinish(int type) override;
    void onStart(int type) override;
    int layout() override;
};

using JQSetupOpenFileDialog = JQSetupFileDialog<JQOpenFileDialog>;
using JQSetupSaveFileDialog = JQSetupFileDialog<JQSaveFileDialog>;

// The file dialogs of a kind (0 open, 1 save) on a private copy of the options, kept only on
// OK: the GUI part's entries behind ImageLIB::openDlg and saveDlg.
ImageLIB::DLGOPT* runFileDialog(int kind, HWND owner, ImageLIB::FileDlg& req,
                                ImageLIB::FileBuf& files, ImageLIB::FileIO& io, bool builtins,
                                ImageLIB::DLGOPT* opt);
bool runSetupDialog(int kind, HWND owner, ImageLIB::FileDlg& req, ImageLIB::FileIO& io,
                    bool builtins, ImageLIB::DLGOPT* opt);
