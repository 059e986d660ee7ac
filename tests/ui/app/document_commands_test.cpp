// Document commands through the main window's routing, as a menu click reaches them: saving
// (with the library's save dialog standing in), a filter on the current layer, and the greying
// of commands that would do nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTimer>
#include <string>
#include <vector>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace {

constexpr uint32_t kRecentFirst = 57616;
constexpr uint32_t kGaussianBlur = 33413, kScroll = 33455, kToneCurve = 33406;

std::vector<std::string>& stopMessages() {
    static std::vector<std::string> messages;
    return messages;
}

class DocumentCommandsTest : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        registerFilterCommandMakers();
        stopMessages().clear();
    }
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // A picture with edges, written by Qt's own PNG writer.
    std::filesystem::path picture(const std::string& name) {
        QImage image(48, 32, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y,
                               ((x / 8 + y / 8) % 2) ? qRgb(250, 250, 250) : qRgb(20, 30, 200));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    CZudDoc* start(const std::vector<std::filesystem::path>& documents) {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash")};
        for (const auto& d : documents) line << QString::fromStdString(d.string());
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments(line);
        if (!app->InitInstance()) return nullptr;
        // Messages are kept, not shown: nobody would answer them here.
        docHost().showStop = [](const std::string& text, const std::string&) {
            stopMessages().push_back(text);
        };
        return dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }

    std::unique_ptr<CZudApp> app;
};

TEST_F(DocumentCommandsTest, SaveAsWritesTheChosenFileAndKeepsTheCaption) {
    CZudDoc* doc = start({picture("a.png")});
    ASSERT_NE(doc, nullptr);
    // The view builds its caption once it is shown and active.
    appuitest::pumpUntil([doc] { return doc->GetTitle().find(" (") != std::string::npos; });
    const std::string caption = doc->GetTitle();
    ASSERT_NE(caption.find("a.png ("), std::string::npos) << caption;
    const std::filesystem::path chosen = files() / "b.png";
    int asked = 0;
    CDocument::setSaveAsPrompt([&](CDocument&) {
        ++asked;
        return chosen.string();
    });
    ASSERT_TRUE(app->m_pMainWnd->queryCommand(kFileSaveAs).enabled());
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSaveAs));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(doc->GetPathName(), chosen.string());
    QImage written(QString::fromStdString(chosen.string()));
    EXPECT_EQ(written.size(), QSize(48, 32));
    // The caption keeps its layer, zoom and mode part under the new name.
    EXPECT_EQ(doc->GetTitle(), "b.png" + caption.substr(std::string("a.png").size()));
    // A plain save of a change keeps it too.
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
    EXPECT_EQ(doc->GetTitle(), "b.png" + caption.substr(std::string("a.png").size()));
    EXPECT_TRUE(stopMessages().empty());
}

TEST_F(DocumentCommandsTest, SavingToAFormatTheLibraryCannotWriteSaysSoAndGoesOnAsSaveAs) {
    CZudDoc* doc = start({picture("a.png")});
    ASSERT_NE(doc, nullptr);
    // The library reads PSD but writes none.
    doc->SetPathName((files() / "a.psd").string());
    std::vector<std::string> prompted;
    CDocument::setSaveAsPrompt([&](CDocument& d) {
        prompted.push_back(d.GetPathName());
        return std::string();  // cancelled
    });
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(kFileSave));
    EXPECT_EQ(stopMessages(), std::vector<std::string>{kNoWritableFormatText});
    EXPECT_EQ(prompted, std::vector<std::string>{(files() / "a.psd").string()});
    EXPECT_FALSE(std::filesystem::exists(files() / "a.psd"));
    EXPECT_EQ(doc->GetPathName(), (files() / "a.psd").string()) << "cancelled: nothing changes";
}

TEST_F(DocumentCommandsTest, AFilterFromTheMenuChangesTheCurrentLayerInOneUndoStep) {
    CZudDoc* doc = start({picture("a.png")});
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(app->m_pMainWnd->queryCommand(kGaussianBlur).enabled());
    // The menu item opens the filter's dialog: confirmed with its OK button as it shows.
    bool confirmed = false;
    QTimer okPresser;
    okPresser.setInterval(5);
    QObject::connect(&okPresser, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        auto* ok = dialog ? dialog->findChild<QAbstractButton*>(QStringLiteral("1")) : nullptr;
        if (!ok || confirmed) return;
        confirmed = true;
        ok->click();
    });
    okPresser.start();
    EXPECT_TRUE(app->m_pMainWnd->routeCommand(kGaussianBlur));
    okPresser.stop();
    EXPECT_TRUE(confirmed);
    ASSERT_TRUE(appuitest::pumpUntil([doc] { return doc->busy == 0; }, 20000));
    EXPECT_EQ(doc->state.undo.undoCount(), 1);
    EXPECT_TRUE(doc->IsModified());
    const std::filesystem::path after = files() / "after.png";
    doc->saveTo(after);
    const QImage before(QString::fromStdString((files() / "a.png").string()));
    const QImage blurred(QString::fromStdString(after.string()));
    ASSERT_EQ(blurred.size(), before.size());
    // The checkerboard's edges are blurred: a pixel beside an edge takes colour from across it.
    EXPECT_NE(blurred.pixel(7, 3) & 0xFFFFFF, before.pixel(7, 3) & 0xFFFFFF);
}

TEST_F(DocumentCommandsTest, CommandsThatWouldDoNothingAreGreyed) {
    const std::filesystem::path a = picture("a.png"), b = picture("b.png");
    ASSERT_NE(start({a, b}), nullptr);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    struct Case {
        uint32_t id;
        bool enabled;
        const char* why;
    };
    // The recent files list the last opened first: b (in front), then a.
    const Case cases[] = {
        {kRecentFirst, false, "the front document's own entry"},
        {kRecentFirst + 1, true, "another document's entry brings it forward"},
        {kScroll, true, "opens its dialog"},
        {kToneCurve, true, "applies its state, or opens its window when one is registered"},
        {kGaussianBlur, true, "opens its dialog"},
        {57649, false, "no minimised window to arrange"},
        {33216, true, "shows and hides the command panel made with the frame"},
    };
    for (const Case& c : cases) EXPECT_EQ(frame.queryCommand(c.id).enabled(), c.enabled) << c.why;
    EXPECT_FALSE(filterRunsFromMenu(1)) << "an id outside the Filter menu";
}

}  // namespace
