/*
 * Adapts dialogs of differing kinds to the one DialogRun interface, so a caller can load, open,
 * confirm and read them without knowing their types. A table pairs each template id with a
 * function that builds the matching run. Class templates cover the dialogs that share
 * loadParams(), saveParams() and the ok flag; separate classes cover those confirmed or read in
 * another way. The calls go load() if there is a block, open(), ok(), and result() once ok() has
 * returned true.
 */
#include "tests/tools/app_probe/dialog_runs.h"

#include <QAbstractButton>
#include <QTest>
#include <array>
#include <cstdio>

#include "app/env/dialog_data.h"
#include "app/native/zjx_io.h"
#include "app/prefs/zud_regist.h"
#include "platform/host/cp932_text.h"
#include "tools3d/text/tool3d_string_data.h"
#include "ui/dialogs/arrange/arrange_rot_dlg.h"
#include "ui/dialogs/arrange/arrange_zoon_dlg.h"
#include "ui/dialogs/arrange/edit_size_dlg.h"
#include "ui/dialogs/arrange/edit_size_dpi_dlg.h"
#include "ui/dialogs/edit/edit_paint_dlgs.h"
#include "ui/dialogs/folders/path_connect_dlg.h"
#include "ui/dialogs/folders/plugin_path_dlg.h"
#include "ui/dialogs/new_doc/new_doc_size_dlg.h"
#include "ui/dialogs/save_page/save_zjx_option_dlg.h"
#include "ui/dialogs/select/select_amount_dlgs.h"
#include "ui/dialogs/select/select_mat_dlg.h"
#include "ui/dialogs/select/select_new_mask_dlg.h"
#include "ui/dialogs/text/string_prop_dlg.h"
#include "ui/dialogs/view/show_glid_dlg.h"
#include "ui/dialogs/view/zoom_custom_dlg.h"
#include "ui/tools3d/tool3d_string_dlg.h"

namespace app_probe {

namespace {

// Two lower-case digits a byte with no separators, keeping the leading zero: 10 and 255 give
// "0aff".
std::string hexOf(std::span<const uint8_t> bytes) {
    std::string out;
    char two[3];
    for (uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

// A dialog on the dialog base: its block through loadParams and saveParams, OK its button 1.
template <class Dialog>
class ZudDialogRun : public DialogRun {
  public:
    ZudDialogRun() { dialog_.setDialogStore(&store_); }
    bool load(std::span<const uint8_t> bytes) override {
        return dialog_.loadParams(bytes.data(), int32_t(bytes.size()));
    }
    void open() override {
        dialog_.setUp(false, false);
        dialog_.show();
    }
    QWidget& window() override { return dialog_; }
    bool ok() override {
        auto* button = dialog_.template findChild<QAbstractButton*>(QStringLiteral("1"));
        if (!button) return false;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        // The click is handled before mouseClick() returns, so the flag already tells whether the
        // dialog took the values or stayed open.
        return dialog_.ok == 1;
    }
    std::string result() override {
        std::vector<uint8_t> block(size_t(dialog_.paramSize()));
        dialog_.saveParams(block.data(), int32_t(block.size()));
        return "block " + hexOf(block);
    }

  private:
    // The dialog holds a pointer to this store from the constructor on. Declared first, the store
    // is destroyed last and outlives the dialog.
    DialogDataList store_;
    Dialog dialog_;
};

// A dialog whose confirmed answer is one number: the zoom's percent, the display mask's choice.
template <class Dialog, int32_t (*Value)(const Dialog&)>
class ValueDialogRun : public ZudDialogRun<Dialog> {
  public:
    // window() returns the dialog itself, so the cast back to Dialog is valid; dialog_ cannot be
    // used here because it is private to the base. The this-> is needed because the base depends
    // on a template argument.
    std::string result() override {
        return "value " + std::to_string(Value(static_cast<const Dialog&>(this->window())));
    }
};

// Any fraction is cut off, not rounded: 66.7 would print as 66.
int32_t zoomPercentOf(const CZoomCustomDlg& d) {
    return int32_t(d.params.percent);
}

int32_t maskChoiceOf(const CSelectNewMask& d) {
    return d.params.choice;
}

// The path-connect question: OK is its default button, "直線".
class PathConnectRun : public DialogRun {
  public:
    bool load(std::span<const uint8_t> bytes) override { return bytes.empty(); }
    void open() override { dialog_.show(); }
    QWidget& window() override { return dialog_; }
    bool ok() override {
        // An earlier click= action may already have accepted and closed the question; then there
        // is nothing left to press and the run counts as confirmed.
        if (dialog_.result() == QDialog::Accepted && !dialog_.isVisible()) return true;
        auto* button = dialog_.findChild<QAbstractButton*>(QStringLiteral("2951"));
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        return dialog_.result() == QDialog::Accepted;
    }
    std::string result() override { return "value " + std::to_string(dialog_.choice); }

  private:
    CPathConnectDlg dialog_;
};

// The plug-in folders on the default preferences (both folders empty and off). It keeps no block;
// the browse buttons pick nothing here (no folder picker offscreen).
class PluginPathRun : public DialogRun {
  public:
    PluginPathRun() : dialog_(regist_) {
        dialog_.picker = [](QWidget*, const QString&, const QString&) { return QString(); };
    }
    bool load(std::span<const uint8_t> bytes) override { return bytes.empty(); }
    void open() override { dialog_.show(); }
    QWidget& window() override { return dialog_; }
    bool ok() override {
        auto* button = dialog_.findChild<QAbstractButton*>(QStringLiteral("1"));
        if (button) QTest::mouseClick(button, Qt::LeftButton);
        return dialog_.result() == QDialog::Accepted;
    }
    std::string result() override {
        return "folders " + std::to_string(regist_.pluginDirEnable1) + " " +
               std::to_string(regist_.pluginDirEnable2) + " " + regist_.pluginDirName1 + "|" +
               regist_.pluginDirName2;
    }

  private:
    // Must stay above dialog_, whose constructor takes it. result() reads the folders from here,
    // not from the dialog's controls.
    CZudRegist regist_;
    CPluginPath dialog_;
};

// Gives each run type a plain function whose address fits DialogMaker::make. Nothing is built
// until it is called, which matters because widgets need a live QApplication.
template <class Run>
std::unique_ptr<DialogRun> makeRun() {
    return std::make_unique<Run>();
}

// The native save page in a plain frame on a 16-byte save record (the handler's by default).
class ZjxPageRun : public DialogRun {
  public:
    ZjxPageRun() {
        ZJXxIO io;
        io.defSaveInfo(kZjxSaveOptionSize, info(), 0);
        frame_.setWindowTitle(QStringLiteral("613"));
    }
    bool load(std::span<const uint8_t> bytes) override {
        // Only the exact record size is taken; a shorter one would leave a mix of given bytes and
        // the defaults written by the constructor.
        if (bytes.size() != record_.size()) return false;
        std::copy(bytes.begin(), bytes.end(), record_.begin());
        return true;
    }
    void open() override {
        frame_.resize(340, 120);
        // The page is created in the frame before loadInfo() fills it. The record is ready by
        // then, from the constructor or from load().
        page_.create(&frame_, 0);
        page_.loadInfo(info(), nullptr, 0);
        frame_.show();
    }
    QWidget& window() override { return frame_; }
    bool ok() override {
        // No button is pressed: the page is told to store its values and the run is confirmed
        // every time. result() then prints record_, the memory that loadInfo() was given through
        // info().
        page_.storeInfo();
        return true;
    }
    std::string result() override { return "record " + hexOf(record_); }

  private:
    iIMGIO::DLGINFO* info() { return reinterpret_cast<iIMGIO::DLGINFO*>(record_.data()); }
    alignas(4) std::array<uint8_t, kZjxSaveOptionSize> record_{};
    QWidget frame_;
    CSaveZJXOptionDlg page_;
};

// The 3D text wizard on the program's current settings: OK goes through both pages ("次へ",
// which renders the first preview, then "完了"); it keeps no block and prints the settings as
// engine_probe text3d fields.
class StringWizardRun : public DialogRun {
  public:
    bool load(std::span<const uint8_t> bytes) override { return bytes.empty(); }
    void open() override { dialog_.show(); }
    QWidget& window() override { return dialog_; }
    bool ok() override {
        auto* next = dialog_.findChild<QAbstractButton*>(QStringLiteral("3685"));
        if (!next) return false;
        // One button serves both pages, and the page is read again before the second click. From
        // page 0 both clicks are sent; if the first is refused the page stays 0 and the second is
        // skipped; after an earlier click=3685 only the last is sent.
        if (dialog_.page() == 0) QTest::mouseClick(next, Qt::LeftButton);
        if (dialog_.page() == 1) QTest::mouseClick(next, Qt::LeftButton);
        return dialog_.result() == QDialog::Accepted;
    }
    std::string result() override {
        // These are the program's shared settings, not the dialog's fields, so they show the
        // user's choices only once ok() has confirmed them.
        const Tool3DStringData& s = currentStringSettings();
        char numbers[512];
        std::snprintf(numbers, sizeof numbers,
                      " italic=%d forwardBack=%d horizontalAngle=%d verticalAngle=%d thickness=%d"
                      " mappingType=%d lightPosition=%.15g lightDepth=%.15g lightStrength=%d"
                      " lightColor=%d,%d,%d tilePicture=%d textureSource=%d"
                      " textureColor=%d,%d,%d",
                      s.italic, s.forwardBack, s.horizontalAngle, s.verticalAngle, s.thickness,
                      s.mappingType, s.lightPosition, s.lightDepth, s.lightStrength,
                      s.lightColor.red, s.lightColor.green, s.lightColor.blue, s.tilePicture,
                      s.textureSource, s.textureColor[0], s.textureColor[1], s.textureColor[2]);
        return "settings text=" + JQ::utf8FromCp932(s.text) +
               " faceName=" + JQ::utf8FromCp932(s.faceName) + numbers;
    }

  private:
    Tool3DStringDlg dialog_;
};

struct DialogMaker {
    int id;
    std::unique_ptr<DialogRun> (*make)();
};

constexpr DialogMaker kDialogMakers[] = {
    {149, makeRun<ZudDialogRun<CNewDocSizeDlg>>},
    {150, makeRun<ZudDialogRun<StringPropDlg>>},
    {151, makeRun<ZudDialogRun<CArrangeRotDlg>>},
    {152, makeRun<ZudDialogRun<CArrangeZoonDlg>>},
    {153, makeRun<ZudDialogRun<CSelectShadeOff>>},
    {154, makeRun<ZudDialogRun<CSelectEdgeDlg>>},
    {155, makeRun<ZudDialogRun<CSelectExtendDlg>>},
    {156, makeRun<ZudDialogRun<CShowGlidDlg>>},
    {157, makeRun<ZudDialogRun<CEditSizeDpiDlg>>},
    {158, makeRun<ZudDialogRun<CEditSizeDlg>>},
    {166, makeRun<ZudDialogRun<CEditPaintDlg>>},
    {167, makeRun<ZudDialogRun<CEditDrawEdgeDlg>>},
    {168, makeRun<ZudDialogRun<CSelectMatDlg>>},
    {317, makeRun<StringWizardRun>},
    {613, makeRun<ZjxPageRun>},
    {620, makeRun<ZudDialogRun<CSelectExtendDlg2>>},
    {654, makeRun<ValueDialogRun<CZoomCustomDlg, zoomPercentOf>>},
    {657, makeRun<ValueDialogRun<CSelectNewMask, maskChoiceOf>>},
    {661, makeRun<PathConnectRun>},
    {669, makeRun<PluginPathRun>},
};

}  // namespace

// Builds a new dialog on each call and hands it to the caller. A QApplication must exist by then.
std::unique_ptr<DialogRun> makeDialogRun(int id) {
    for (const DialogMaker& m : kDialogMakers)
        if (m.id == id) return m.make();
    return nullptr;
}

// Lists the ids in table order without building a dialog.
std::vector<int> dialogRunIds() {
    std::vector<int> ids;
    for (const DialogMaker& m : kDialogMakers) ids.push_back(m.id);
    return ids;
}

}  // namespace app_probe
