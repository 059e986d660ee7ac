// Controls found from outside: with LUMICRAFT_REPORT_WIDGETS the running program keeps a file
// listing every visible control with an id and its place on the screen, and the items of an
// open menu; each control is named by its id and has its text as accessible name.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QToolBar>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/widget_report.h"
#include "ui/app/zud_app.h"

namespace {

using appuitest::pumpUntil;

// The file as read from outside: id to rectangles, separately for controls and menu items.
struct WidgetReport {
    std::multimap<int, QRect> controls;
    std::multimap<int, QRect> menuItems;
    bool wellFormed = true;
    bool read = false;

    QRect control(int id) const {
        auto found = controls.find(id);
        return found == controls.end() ? QRect() : found->second;
    }
    QRect menuItem(int id) const {
        auto found = menuItems.find(id);
        return found == menuItems.end() ? QRect() : found->second;
    }
};

WidgetReport readWidgetReport(const std::filesystem::path& path) {
    WidgetReport report;
    std::ifstream in(path);
    if (!in) return report;
    report.read = true;
    static const QRegularExpression line(
        QStringLiteral("^(MENU )?([1-9][0-9]*) (-?[0-9]+) (-?[0-9]+) ([0-9]+) ([0-9]+)$"));
    for (std::string text; std::getline(in, text);) {
        const QRegularExpressionMatch m = line.match(QString::fromStdString(text));
        if (!m.hasMatch()) {
            report.wellFormed = false;
            continue;
        }
        const QRect rect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(),
                         m.captured(6).toInt());
        (m.captured(1).isEmpty() ? report.controls : report.menuItems)
            .emplace(m.captured(2).toInt(), rect);
    }
    return report;
}

class WidgetReportTest : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        reportFolder = folder / "report";
        std::filesystem::create_directories(reportFolder);
        reportFile = reportFolder / "widgets.txt";
        ::setenv("LUMICRAFT_REPORT_WIDGETS", reportFile.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("LUMICRAFT_REPORT_WIDGETS");
        installWidgetReport();  // the switch is off again for the tests that follow
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    bool start(const std::vector<std::string>& arguments) {
        QStringList line{QStringLiteral("lumicraft"), QStringLiteral("-nosplash")};
        for (const std::string& a : arguments) line << QString::fromStdString(a);
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments(line);
        AppDialogs dialogs;
        dialogs.chooseFilesToOpen = [](QWidget*, const std::string&) {
            return std::vector<std::string>{};
        };
        dialogs.runAboutDialog = [] {};
        dialogs.selectTwainSource = [](QWidget*) {};
        app->setDialogs(dialogs);
        return app->InitInstance();
    }

    // A small picture written by Qt's own PNG writer.
    std::filesystem::path picture(const std::string& name) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(qRgb(30, 90, 200));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }

    bool reportHolds(const std::function<bool(const WidgetReport&)>& condition) {
        return pumpUntil([&] { return condition(readWidgetReport(reportFile)); });
    }

    // The frame's outer rectangle on the screen.
    QRect frameOnScreen() const {
        return app->m_pMainWnd->frameGeometry().united(
            QRect(app->m_pMainWnd->mapToGlobal(QPoint()), app->m_pMainWnd->size()));
    }

    std::unique_ptr<CZudApp> app;
    std::filesystem::path reportFolder, reportFile;
};

TEST_F(WidgetReportTest, ListsTheToolBarZoomBoxPanesAndTheOpenMenusItems) {
    ASSERT_TRUE(start({picture("a.png").string()}));
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    ASSERT_TRUE(reportHolds([](const WidgetReport& r) { return r.control(57600).isValid(); }));
    WidgetReport report = readWidgetReport(reportFile);
    EXPECT_TRUE(report.wellFormed);
    const QRect outer = frameOnScreen();

    // Every tool-bar button and the zoom box, once each, inside the frame, in the bar's order
    // along one row.
    const int toolBarOrder[] = {57600, 57601, 33007, 57603, 57607, 57609, 57635, 57634,
                                57637, 57643, 57644, 33206, 35040, 33302, 33301, 33303,
                                33304, 33305, 33306, 33308, 33309, 33310, 33311};
    int lastRight = outer.left() - 1;
    for (int id : toolBarOrder) {
        ASSERT_EQ(report.controls.count(id), 1u) << id;
        const QRect at = report.control(id);
        EXPECT_TRUE(outer.contains(at)) << id;
        EXPECT_GE(at.left(), lastRight) << id << " follows the one before";
        EXPECT_LE(std::abs(at.center().y() - report.control(57600).center().y()), 2) << id;
        EXPECT_GE(at.height(), 16) << id;
        EXPECT_LE(at.height(), 27) << id << ": the bar is 27 pixels high";
        lastRight = at.right();
    }
    EXPECT_EQ(report.control(35040).width(), 80);
    // The four readout panes on one row below the tool bar, none narrower than the last, whose
    // text "移動量 X:0000,Y:0000" sets the panes' width (the others widen to show their texts).
    for (int id = 380; id <= 383; ++id) {
        ASSERT_EQ(report.controls.count(id), 1u) << id;
        const QRect at = report.control(id);
        EXPECT_TRUE(outer.contains(at)) << id;
        EXPECT_GT(at.top(), report.control(57600).bottom()) << id;
        EXPECT_GE(at.width(), report.control(383).width()) << id;
        EXPECT_EQ(at.top(), report.control(380).top()) << id;
    }
    EXPECT_TRUE(report.menuItems.empty()) << "no menu is open";

    // The File menu open: its items one under another, inside the menu.
    QMenu* file = frame.menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    file->popup(outer.topLeft() + QPoint(40, 60));
    ASSERT_TRUE(reportHolds([](const WidgetReport& r) { return r.menuItem(57601).isValid(); }));
    report = readWidgetReport(reportFile);
    EXPECT_TRUE(report.wellFormed);
    const QRect menuOnScreen(file->mapToGlobal(QPoint()), file->size());
    const QRect newItem = report.menuItem(57600), openItem = report.menuItem(57601);
    EXPECT_TRUE(menuOnScreen.contains(newItem));
    EXPECT_TRUE(menuOnScreen.contains(openItem));
    EXPECT_EQ(openItem.left(), newItem.left());
    EXPECT_GT(openItem.top(), newItem.bottom());
    EXPECT_LT(openItem.top(), newItem.bottom() + newItem.height());
    EXPECT_EQ(report.menuItems.count(57665), 1u) << "the last item, the end command";
    EXPECT_TRUE(report.control(57600).isValid()) << "the controls stay listed";
    file->hide();
    EXPECT_TRUE(reportHolds([](const WidgetReport& r) { return r.menuItems.empty(); }));

    // Moved: every control moves with the window.
    const QRect before = readWidgetReport(reportFile).control(35040);
    frame.move(frame.pos() + QPoint(31, 17));
    EXPECT_TRUE(reportHolds(
        [&](const WidgetReport& r) { return r.control(35040) == before.translated(31, 17); }));

    // Hidden: the tool bar's controls leave the list, the panes stay.
    ASSERT_TRUE(frame.routeCommand(59392));
    EXPECT_TRUE(reportHolds([](const WidgetReport& r) {
        return r.controls.count(57600) == 0 && r.controls.count(35040) == 0 &&
               r.control(380).isValid();
    }));
    // The folder holds the named file and nothing else (no temporaries left behind).
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(reportFolder))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST_F(WidgetReportTest, EachNamedControlHasItsShownTextAsAccessibleName) {
    ASSERT_TRUE(start({picture("a.png").string()}));
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    // Tool-bar buttons show only pictures: their tips are their texts.
    struct Named {
        int id;
        const char* text;
    };
    for (const Named& n : {Named{57600, "新規作成"}, Named{57601, "開く"}, Named{33206, "100%"},
                           Named{33306, "ﾏｳｽで自由に回転"}, Named{33311, "自由な形に"}}) {
        auto* button = frame.findChild<QWidget*>(QString::number(n.id));
        ASSERT_NE(button, nullptr) << n.id;
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(n.text)) << n.id;
    }
    // Menu items: without the mnemonic mark and the accelerator column.
    for (const Named& n :
         {Named{57600, "新規作成(N)..."}, Named{57601, "開く(O)..."},
          Named{33007, "TWAIN読み込み...(E)"}, Named{57665, "Lumicraftの終了(X)"}}) {
        QAction* item = frame.findMenuAction(static_cast<uint32_t>(n.id));
        ASSERT_NE(item, nullptr) << n.id;
        EXPECT_EQ(item->objectName(), QString::number(n.id));
        EXPECT_EQ(item->property("accessibleName").toString(), QString::fromUtf8(n.text)) << n.id;
    }
    // A renamed item follows: the first recent file shows its path.
    QAction* recent = frame.findMenuAction(57616);
    ASSERT_NE(recent, nullptr);
    recent->setText(QStringLiteral("&1 /tmp/a&&b.png"));
    EXPECT_EQ(recent->property("accessibleName").toString(), QStringLiteral("1 /tmp/a&b.png"));
    // The readout panes read what they show, also after a new text.
    for (int id = 380; id <= 383; ++id) {
        auto* pane = frame.findChild<QLabel*>(QString::number(id));
        ASSERT_NE(pane, nullptr) << id;
        EXPECT_FALSE(pane->text().isEmpty());
        EXPECT_EQ(pane->accessibleName(), pane->text()) << id;
    }
    EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("383"))->accessibleName(),
              QStringLiteral("移動量 X:0000,Y:0000"));
}

TEST_F(WidgetReportTest, WithoutTheSwitchNothingIsWritten) {
    ::unsetenv("LUMICRAFT_REPORT_WIDGETS");
    ASSERT_TRUE(start({}));
    app->m_pMainWnd->move(app->m_pMainWnd->pos() + QPoint(5, 5));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(std::filesystem::is_empty(reportFolder));
}

// The program itself, started as scripts/run.sh starts it, keeps the list.
TEST_F(WidgetReportTest, TheProgramKeepsTheListFromItsStart) {
    const QString program =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../../app/lumicraft");
    if (!QFileInfo::exists(program)) GTEST_SKIP() << "build/app/lumicraft is not built";
    picture("a.png");
    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    running.setProcessEnvironment(env);  // the private folders and the switch, set by the fixture
    running.setWorkingDirectory(QString::fromStdString(files().string()));
    running.start(program, {QStringLiteral("-nosplash"), QStringLiteral("a.png")});
    ASSERT_TRUE(running.waitForStarted(10000));
    const bool listed = pumpUntil(
        [&] {
            const WidgetReport r = readWidgetReport(reportFile);
            return r.control(57600).isValid() && r.control(35040).isValid() &&
                   r.control(383).isValid();
        },
        30000);
    running.kill();
    running.waitForFinished(5000);
    EXPECT_TRUE(listed) << running.readAllStandardError().toStdString();
    EXPECT_TRUE(readWidgetReport(reportFile).wellFormed);
}

}  // namespace
