// Confirmed ICC settings: built over the default tables they install and write userCMM.ycm
// (readable again, nothing left beside it) and set the display; damaged defaults and missing
// profiles never leave a half-written file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>

#include "engine/color/matching/color_match_tables.h"
#include "engine/display/display_settings.h"
#include "ui/app/zud_app.h"
#include "ui/colour/icc/icc_dlg.h"
#include "ui/colour/icc/icc_settings_apply.h"
#include "ui/colour/icc/icc_settings_command.h"
#include "ui/dialogs/dialog_item.h"

TEST(IccSettingsApply, BuildsOverTheDefaultsWritesAndSetsTheDisplay) {
    QTemporaryDir env;
    const std::filesystem::path folder = env.path().toStdString();
    std::filesystem::copy_file(std::filesystem::path(LUMICRAFT_TEST_ENV_DIR) / "defaultCMM.ycm",
                               folder / "defaultCMM.ycm");
    IccSettingsBlock block;
    block.monitorMode = 1;
    block.gamma = 1.8f;
    ASSERT_TRUE(applyIccSettings(block, folder));
    EXPECT_EQ(JQ::displayColorMode(), 1);
    EXPECT_FLOAT_EQ(JQ::displayGamma(), 1.8f);
    EXPECT_TRUE(std::filesystem::exists(folder / "userCMM.ycm"));
    EXPECT_FALSE(std::filesystem::exists(folder / "userCMM.ycm.new"));
    JQ::ColorMatchTables again;
    EXPECT_TRUE(again.read((folder / "userCMM.ycm").string().c_str()));

    // Cancel's restore: the stored block's display.
    IccSettingsBlock stored;
    restoreIccDisplay(stored);
    EXPECT_EQ(JQ::displayColorMode(), 0);
}

TEST(IccSettingsApply, MissingOrDamagedDefaultsAndProfilesNeverLeaveAHalfFile) {
    QTemporaryDir env;
    const std::filesystem::path folder = env.path().toStdString();
    {
        std::FILE* damaged = std::fopen((folder / "defaultCMM.ycm").string().c_str(), "wb");
        ASSERT_NE(damaged, nullptr);
        std::fputs("not tables", damaged);
        std::fclose(damaged);
    }
    IccSettingsBlock block;
    block.paths[IccSettingsBlock::cmyk] = (folder / "missing.icc").string();
    const bool applied = applyIccSettings(block, folder);
    // Built: the file is there whole; refused: nothing is.
    EXPECT_EQ(std::filesystem::exists(folder / "userCMM.ycm"), applied);
    EXPECT_FALSE(std::filesystem::exists(folder / "userCMM.ycm.new"));
    JQ::setDisplayColorMode(0);
}

// The command: a preview left on and then Cancel puts the display back as the kept block has it.
TEST(IccSettingsApply, CommandCancelRestoresTheDisplay) {
    QTemporaryDir icc;
    qputenv("LUMICRAFT_ICC_DIR", icc.path().toUtf8());
    JQ::setDisplayColorMode(0);
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CIccDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dynamic_cast<QCheckBox*>(dialogItem(*dialog, CIccDlg::idGammaPreview))->setChecked(true);
        EXPECT_EQ(JQ::displayColorMode(), 1);
        dialog->reject();
    });
    EXPECT_FALSE(runIccSettings(nullptr));
    EXPECT_EQ(JQ::displayColorMode(), 0);
    qunsetenv("LUMICRAFT_ICC_DIR");
}

// Scanner and printer matching follow their modes' "ICC"; a mode out of range is none.
TEST(IccSettingsApply, MatchFlagsFollowTheModes) {
    struct Row {
        int32_t scannerMode, printerMode;
        uint8_t scanner, printer;
    };
    for (const Row& r : {Row{0, 0, 0, 0}, Row{1, 0, 1, 0}, Row{0, 1, 0, 1}, Row{1, 1, 1, 1},
                         Row{2, -1, 0, 0}, Row{7, 1, 0, 1}}) {
        IccSettingsBlock block;
        block.scannerMode = r.scannerMode;
        block.printerMode = r.printerMode;
        const IccMatchFlags flags = iccMatchFlags(block);
        EXPECT_EQ(flags.scanner, r.scanner) << r.scannerMode;
        EXPECT_EQ(flags.printer, r.printer) << r.printerMode;
    }
}

// The command's OK sets the application's flags, even without profiles to build from.
TEST(IccSettingsApply, CommandOkSetsTheApplicationsMatchFlags) {
    QTemporaryDir icc, env;
    qputenv("LUMICRAFT_ICC_DIR", icc.path().toUtf8());
    qputenv("LUMICRAFT_ENV", env.path().toUtf8());
    CZudApp app;
    app.colorMatchScanner = 0;
    app.colorMatchPrinter = 1;
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CIccDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dynamic_cast<QComboBox*>(dialogItem(*dialog, CIccDlg::idScannerMode))->setCurrentIndex(1);
        dynamic_cast<QComboBox*>(dialogItem(*dialog, CIccDlg::idPrinterMode))->setCurrentIndex(0);
        dialog->accept();
    });
    EXPECT_TRUE(runIccSettings(nullptr));
    EXPECT_EQ(app.colorMatchScanner, 1);
    EXPECT_EQ(app.colorMatchPrinter, 0);
    JQ::setDisplayColorMode(0);
    qunsetenv("LUMICRAFT_ENV");
    qunsetenv("LUMICRAFT_ICC_DIR");
}
