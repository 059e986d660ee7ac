/*
 * Checks that the EPS open panel swaps its resolution field for a reason text when a file is
 * refused. The first test sends notifications straight to the panel and covers the flag
 * combinations that show, hide or keep the text. The second runs the real open dialog over two
 * unusable files, to show that the handler's own reason travels through the dialog into the panel.
 * Both read the panel through one small snapshot of its state.
 */
#include "imgcore/dialogs/eps_open_panel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <fstream>
#include <string>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/format_table.h"
#include "imgcore/dialogs/file_dialog.h"
#include "qt_app.h"

using namespace EPS_FILE::EPSDLG;

namespace {

// Holds copies, so a state taken while the dialog is open can still be compared after it has
// closed.
struct EpsPanelShows {
    bool refusal, resolution;
    std::string text;
};

// isHidden reports the widget's own hidden state, so it works although the test's parent window is
// never shown. A missing control counts as not shown.
EpsPanelShows epsPanelState(const loadDlg& panel) {
    auto* label = qobject_cast<QLabel*>(panel.panelWidget(IDC_REFUSAL));
    QWidget* field = panel.panelWidget(IDC_RESOLUTION);
    return {label && !label->isHidden(), field && !field->isHidden(),
            label ? label->text().toStdString() : std::string()};
}

}  // namespace

TEST(EpsOpenPanel, ARefusedHeaderShowsItsReasonInPlaceOfTheResolution) {
    struct Case {
        const char* what;
        uint32_t word;
        const char* errorText;
        bool withRecord;
        EpsPanelShows want;
    };
    const char* lab = "Labカラーイメージには対応していません";
    // A refusal is a file notification with file facts but no image facts. Without file facts an
    // error text is ignored, and a refusal without a text falls back to kReadFailedText.
    const Case cases[] = {
        {"refused with a reason", NOTIFY_FILE | NOTIFY_FILE_FACTS, lab, true, {true, false, lab}},
        {"refused without one",
         NOTIFY_FILE | NOTIFY_FILE_FACTS,
         nullptr,
         true,
         {true, false, kReadFailedText}},
        {"read",
         NOTIFY_FILE | NOTIFY_FILE_FACTS | NOTIFY_IMAGE_FACTS,
         nullptr,
         true,
         {false, true, ""}},
        {"no file facts (not found)", NOTIFY_FILE, lab, true, {false, true, ""}},
        // Not a file's notification, or no record: what was shown stays.
        {"a folder", NOTIFY_FOLDER | NOTIFY_FILE_FACTS, lab, true, {true, false, lab}},
        {"no record", NOTIFY_FILE | NOTIFY_FILE_FACTS, nullptr, false, {true, false, lab}},
    };
    QWidget parent;
    loadDlg& panel = loadPanel();
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    iIMGIO::DLGINFO record{10, 0x4100};
    panel.loadInfo(&record, nullptr, 0);
    EXPECT_FALSE(epsPanelState(panel).refusal) << "hidden until a file is refused";
    // Each case starts from a refusal shown with the Lab text.
    for (const Case& c : cases) {
        // Starting from a visible refusal lets the "read" row prove that the text goes away, and
        // the last two rows prove that it stays.
        FileNotify first;
        first.errorText = lab;
        uint32_t refused = NOTIFY_FILE | NOTIFY_FILE_FACTS;
        panel.userMessage(WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&refused),
                          reinterpret_cast<LPARAM>(&first));
        FileNotify rec;
        rec.errorText = c.errorText;
        uint32_t word = c.word;
        panel.userMessage(WM_FILE_NOTIFY, reinterpret_cast<WPARAM>(&word),
                          c.withRecord ? reinterpret_cast<LPARAM>(&rec) : 0);
        const EpsPanelShows got = epsPanelState(panel);
        EXPECT_EQ(got.refusal, c.want.refusal) << c.what;
        EXPECT_EQ(got.resolution, c.want.resolution) << c.what;
        // The text matters only while the label is shown; what a hidden label still holds is not
        // compared.
        if (c.want.refusal) {
            EXPECT_EQ(got.text, c.want.text) << c.what;
        }
    }
    // The last row left the refusal on show, so this proves that storeInfo hides it.
    panel.storeInfo();
    EXPECT_FALSE(epsPanelState(panel).refusal);
    panel.destroy();
}

TEST(EpsOpenPanel, TheOpenDialogCarriesTheHandlersReason) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("imgcore_eps_panel_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A Lab image: the header parses, and the handler refuses it with its own text.
    std::ofstream(dir / "lab.eps") << "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"
                                      "%ImageData: 10 10 8 2 0 1 2 \"beginimage\"\nbeginimage\n";
    // The temporary stream closes at the end of the statement, so the empty file exists before the
    // dialog looks for it.
    std::ofstream(dir / "empty.eps");  // no bytes at all
    EpsPanelShows lab, empty;
    // The driver runs inside openDlg and refers to locals of this test, so it is set before that
    // call and cleared afterwards.
    JQFileDialog::setDriver([&](JQFileDialog& d) {
        d.chooseFolder(dir.string());
        d.selectName("lab.eps");
        // The selection has to be processed before the panel is read, otherwise the snapshot could
        // show the earlier state.
        JQFileDialog::settle();
        lab = epsPanelState(loadPanel());
        EXPECT_FALSE(d.okEnabled());
        d.selectName("empty.eps");
        JQFileDialog::settle();
        empty = epsPanelState(loadPanel());
        saveGrab(widgetOf(d.dialogWindow()), "eps_open_refused");
        // Cancelling ends the dialog, which is why openDlg is expected to return null.
        d.clickCancel();
    });
    ImageLIB lib;
    ImageLIB::FileIO io;
    ImageLIB::initFileDLGOPT(io, true);
    ImageLIB::FileDlg req;
    ImageLIB::FileBuf files;
    EXPECT_EQ(lib.openDlg(nullptr, req, files, io, true, nullptr), nullptr);
    JQFileDialog::setDriver(nullptr);
    fs::remove_all(dir);
    EXPECT_TRUE(lab.refusal);
    EXPECT_FALSE(lab.resolution);
    EXPECT_EQ(lab.text, "Labカラーイメージには対応していません");
    EXPECT_EQ(empty.text, "ファイルサイズが０バイトです");
}
