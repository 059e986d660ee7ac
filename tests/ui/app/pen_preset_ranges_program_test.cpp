// A pen preset file holding a value no pen page gives (a soft brush density of 2,147,483,647,
// which the stroke code would convert to int out of range) is a damaged file at start-up: it is
// kept aside, the user is told, and the factory presets are used; nothing of it is shown or
// written back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/app/damaged_env_notice.h"
#include "ui/app/zud_app.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/window/command_panel_wnd.h"

namespace {

namespace fs = std::filesystem;

// The preset file as the tiny writer lays it out: six lists one after another, each its top
// row, its current index, its element count and the tagged elements.
struct PresetFileBytes {
    std::string bytes;
    PresetFileBytes& i32(int32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char(uint32_t(v) >> (8 * i)));
        return *this;
    }
    PresetFileBytes& emptyList() { return i32(0).i32(-1).i32(0); }
};

class PenPresetRanges : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }
    fs::path env() const { return folder / "env"; }
    std::unique_ptr<CZudApp> app;
};

TEST_F(PenPresetRanges, ADensityBeyondItsRangeIsADamagedFile) {
    PresetFileBytes file;
    // The soft list: one preset, diameter 16, round, angle 0, step 25, the damaged density.
    file.i32(0).i32(0).i32(1).i32(JQ::brushKindSoft).i32(16).i32(100).i32(0).i32(25).i32(INT_MAX);
    for (int list = 1; list < 6; ++list) file.emptyList();
    appuitest::writeFile(env() / "PenBrush.dat", file.bytes);

    app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
    ASSERT_TRUE(app->InitInstance());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->commandPanel(), nullptr);

    // The soft presets the panel holds are the factory's, every density a page can show.
    JQ::ArrayBrushParaSoft& soft = frame->commandPanel()->model().penPresets().penSoft;
    for (int32_t i = 0; i < soft.count(); ++i) {
        EXPECT_GE(soft.at(i)->density(), 0) << i;
        EXPECT_LE(soft.at(i)->density(), 100) << i;
    }
    QMessageBox* notice = nullptr;
    ASSERT_TRUE(appuitest::pumpUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w);
                box && box->objectName() == QLatin1String(kDamagedEnvNoticeName) &&
                box->isVisible())
                notice = box;
        return notice != nullptr;
    })) << "the user is not told";
    EXPECT_NE(notice->text().toStdString().find("PenBrush.dat"), std::string::npos);
    EXPECT_EQ(appuitest::readFile(env() / "PenBrush.dat.damaged"), file.bytes)
        << "kept aside as it was";
    notice->close();
    app->ExitInstance();
    app.reset();
    EXPECT_EQ(appuitest::readFile(env() / "PenBrush.dat").find(file.bytes), std::string::npos)
        << "the damaged value is written back";
}

}  // namespace
