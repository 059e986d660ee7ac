#include "tests/tools/app_probe/dialog_runs.h"

#include <QAbstractButton>
#include <QTest>
#include <array>
#include <cstdio>

#include "app/env/dialog_data.h"
#include "app/native/zjx_io.h"
#include "ui/dialogs/new_doc/new_doc_size_dlg.h"
#include "ui/dialogs/save_page/save_zjx_option_dlg.h"

namespace app_probe {

namespace {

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
        return dialog_.ok == 1;
    }
    std::string result() override {
        std::vector<uint8_t> block(size_t(dialog_.paramSize()));
        dialog_.saveParams(block.data(), int32_t(block.size()));
        return "block " + hexOf(block);
    }

  private:
    DialogDataList store_;
    Dialog dialog_;
};

// The native save page in a plain frame on a 16-byte save record (the handler's by default).
class ZjxPageRun : public DialogRun {
  public:
    ZjxPageRun() {
        ZJXxIO io;
        io.defSaveInfo(kZjxSaveOptionSize, info(), 0);
        frame_.setWindowTitle(QStringLiteral("613"));
    }
    bool load(std::span<const uint8_t> bytes) override {
        if (bytes.size() != record_.size()) return false;
        std::copy(bytes.begin(), bytes.end(), record_.begin());
        return true;
    }
    void open() override {
        frame_.resize(340, 120);
        page_.create(&frame_, 0);
        page_.loadInfo(info(), nullptr, 0);
        frame_.show();
    }
    QWidget& window() override { return frame_; }
    bool ok() override {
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

struct DialogMaker {
    int id;
    std::unique_ptr<DialogRun> (*make)();
};

constexpr DialogMaker kDialogMakers[] = {
    {149,
     []() -> std::unique_ptr<DialogRun> {
         return std::make_unique<ZudDialogRun<CNewDocSizeDlg>>();
     }},
    {613, []() -> std::unique_ptr<DialogRun> { return std::make_unique<ZjxPageRun>(); }},
};

}  // namespace

std::unique_ptr<DialogRun> makeDialogRun(int id) {
    for (const DialogMaker& m : kDialogMakers)
        if (m.id == id) return m.make();
    return nullptr;
}

std::vector<int> dialogRunIds() {
    std::vector<int> ids;
    for (const DialogMaker& m : kDialogMakers) ids.push_back(m.id);
    return ids;
}

}  // namespace app_probe
