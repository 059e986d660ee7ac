// The program's scanner commands, ﾌｧｲﾙ > TWAIN設定 (33006) and TWAIN読み込み (33007), run through
// the main window's command routing again and again in one process, on SANE's test backend
// (the project's SANE configuration) with our source manager; a user answers the dialogs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "document/zud_doc.h"
#include "imgcore/twain/sane_scripted_user.h"
#include "imgcore/twain/twain_config.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace {

constexpr uint32_t kSetup = 33006, kAcquire = 33007;

class ScannerCommandsTest : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        // Our manager module is built beside the image library.
        const std::string modules =
            (QCoreApplication::applicationDirPath() + QStringLiteral("/../../imgcore/core"))
                .toStdString();
        manager = modules + "/twain_32.so";
        if (!std::filesystem::exists(manager))
            GTEST_SKIP() << "the SANE source manager is not built";
        ::setenv("IMGCORE_TWAIN_DIR", modules.c_str(), 1);
        ::setenv("SANE_CONFIG_DIR", SANE_TEST_CONFIG, 1);
        ::setenv("IMGCORE_TWAIN_SANE", "mode=Color,test-picture=Color pattern", 1);
        for (const char* name :
             {"IMGCORE_TWAIN_AUTO", "IMGCORE_TWAIN_SELECT", "IMGCORE_TWAIN_DEVICE"})
            ::unsetenv(name);
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        ASSERT_TRUE(app->InitInstance());
    }
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        for (const char* name : {"SANE_CONFIG_DIR", "IMGCORE_TWAIN_SANE"}) ::unsetenv(name);
        PrivateFoldersTest::TearDown();
    }

    // Whether the manager module is loaded now (the program frees it after each command).
    bool managerLoaded() const {
        void* module = ::dlopen(manager.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (module) ::dlclose(module);
        return module != nullptr;
    }

    std::unique_ptr<CZudApp> app;
    std::string manager;
};

TEST_F(ScannerCommandsTest, SetupAndAcquisitionRunAgainAndAgainInAnyOrder) {
    ASSERT_EQ(app->twainInstalled, 1);
    CMDIFrameWnd* main = app->m_pMainWnd;
    ASSERT_NE(main, nullptr);
    ScriptedScanUser user(main);
    // test.conf: 80 x 100 mm at 50 dots per inch.
    const int width = int(80 / 25.4 * 50), height = int(100 / 25.4 * 50);
    using Act = ScanAct;
    struct Step {
        uint32_t command;
        std::deque<Act> acts;
        size_t images;
        const char* why;
    };
    const Step steps[] = {
        {kSetup, {Act::Esc}, 0, "TWAIN設定 left with Esc"},
        {kAcquire, {Act::Scan, Act::Close}, 1, "then TWAIN読み込み"},
        {kSetup, {Act::Pick}, 0, "TWAIN設定, test:0 chosen"},
        {kSetup, {Act::Esc}, 0, "TWAIN設定 twice in a row"},
        {kAcquire, {Act::Esc}, 0, "the source window left with Esc"},
        {kAcquire, {Act::Scan, Act::Scan, Act::Close}, 2, "TWAIN読み込み twice in a row"},
        {kSetup, {Act::Pick}, 0, "TWAIN設定 after TWAIN読み込み"},
        {kAcquire, {Act::Scan, Act::Close}, 1, "TWAIN読み込み after TWAIN設定"},
    };
    const auto& documents = app->docTemplate()->documents();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        const size_t before = documents.size();
        user.expect(step.acts);
        EXPECT_TRUE(main->queryCommand(step.command).enabled());
        EXPECT_TRUE(main->routeCommand(step.command));
        EXPECT_FALSE(user.gaveUp());
        EXPECT_TRUE(user.messages().isEmpty()) << user.messages().join('\n').toStdString();
        EXPECT_EQ(user.left(), 0u);
        EXPECT_TRUE(main->isEnabled());
        // One new, modified document per scanned image.
        ASSERT_EQ(documents.size(), before + step.images);
        for (size_t i = before; i < documents.size(); ++i) {
            const auto* doc = dynamic_cast<const CZudDoc*>(documents[i].get());
            ASSERT_NE(doc, nullptr);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_EQ(doc->state.info.width, width);
            EXPECT_EQ(doc->state.info.height, height);
        }
        if (step.acts.front() == Act::Pick) {
            EXPECT_EQ(twainProfileString("Twain", "Default Device"), "test:0");
        }
        // SANE, once started, lives on in the manager until the program ends.
        EXPECT_TRUE(managerLoaded());
    }
}

TEST_F(ScannerCommandsTest, TheScannedDocumentIsTheActiveOneForEveryCommand) {
    ASSERT_EQ(app->twainInstalled, 1);
    CMDIFrameWnd* main = app->m_pMainWnd;
    ASSERT_NE(main, nullptr);
    // An unchanged picture is open before the scan.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    const std::filesystem::path path = files() / "rgb8.png";
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
    CDocument* picture = app->OpenDocumentFile(path.c_str());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(main->GetActiveDocument(), picture);
    ASSERT_FALSE(picture->IsModified());

    const auto& documents = app->docTemplate()->documents();
    struct Scan {
        std::deque<ScanAct> acts;
        size_t images;
        const char* why;
    };
    const Scan scans[] = {
        {{ScanAct::Scan, ScanAct::Close}, 1, "one image"},
        {{ScanAct::Scan, ScanAct::Scan, ScanAct::Close}, 2, "two images: the last one is active"},
    };
    for (const Scan& scan : scans) {
        SCOPED_TRACE(scan.why);
        const size_t before = documents.size();
        {
            ScriptedScanUser user(main);
            user.expect(scan.acts);
            ASSERT_TRUE(main->routeCommand(kAcquire));
            ASSERT_EQ(user.left(), 0u);
        }
        ASSERT_EQ(documents.size(), before + scan.images);
        CDocument* scanned = documents.back().get();
        // The window, the view and the document that commands reach are the scanned ones.
        EXPECT_EQ(main->GetActiveDocument(), scanned);
        ASSERT_NE(main->GetActiveView(), nullptr);
        EXPECT_EQ(main->GetActiveView()->GetDocument(), scanned);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), main->MDIGetActive());
        // Only the scanned images are changed documents.
        EXPECT_FALSE(picture->IsModified());
        for (size_t i = before; i < documents.size(); ++i) EXPECT_TRUE(documents[i]->IsModified());

        // 閉じる asks about the scanned document only; answered いいえ it closes that one.
        QStringList questions;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            questions << box->text();
            box->button(QMessageBox::No)->click();
        });
        answer.start(5);
        // The document's name, without the layer and mode the title adds in parentheses.
        const std::string title = scanned->GetTitle().substr(0, scanned->GetTitle().find(" ("));
        ASSERT_TRUE(main->routeCommand(kFileClose));
        answer.stop();
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions.front().contains(QString::fromStdString(title)))
            << questions.front().toStdString();
        EXPECT_FALSE(questions.front().contains(QStringLiteral("rgb8.png")));
        ASSERT_EQ(documents.size(), before + scan.images - 1);
        ASSERT_TRUE(std::any_of(documents.begin(), documents.end(), [&](const auto& doc) {
            return doc.get() == picture;
        })) << "the picture was closed";
        // Close the rest of this scan's images so the next round starts from the picture.
        while (documents.size() > before) {
            CDocument* extra = documents.back().get();
            if (extra == picture) break;
            extra->SetModifiedFlag(false);
            extra->OnCloseDocument();
        }
        EXPECT_FALSE(picture->IsModified());
    }
}

}  // namespace
