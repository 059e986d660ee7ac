// The texture pages in the running program: "フォルダ変更" opens the folder picker and the page
// then lists that folder in alphabetical order whatever the case; a texture chosen on the colour
// page is what a fill paints, repeated at the chosen magnification; a tone texture limits a
// solid fill to where the tone is light. Expected pixels come from the pictures written here,
// looked up by the remainder of each position.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "document/zud_doc.h"
#include "engine/tree/render/render_tile.h"
#include "platform/docview/mdi_child_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tools/params/data_color_para_base.h"
#include "ui/app/zud_app.h"
#include "ui/frame/zud_main_frame.h"
#include "ui/panel/boxes/cp_color_box.h"
#include "ui/panel/colour/box/color_box_state.h"
#include "ui/panel/colour/frames/tone_frame.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_texture_boxes.h"
#include "ui/panel/colour/pages/sample_grid.h"
#include "ui/panel/window/command_panel_wnd.h"
#include "ui/view/zud_view.h"

namespace {

using Rgb = std::array<int, 3>;

constexpr int kColourTexturePage = 4, kToneTexturePage = 2;

Rgb texturePixel(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return {colour.r.getPix(x & 63, y & 63), colour.g.getPix(x & 63, y & 63),
            colour.b.getPix(x & 63, y & 63)};
}

// A picture written by Qt from rows of 8-bit RGB colours.
void writePicture(const std::filesystem::path& path, const std::vector<std::vector<Rgb>>& rows) {
    QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                 QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Rgb& c = rows[size_t(y)][size_t(x)];
            image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
        }
    ASSERT_TRUE(image.save(QString::fromStdString(path.string())));
}

class TextureProgramPaintTest : public appuitest::PrivateFoldersTest {
  protected:
    void TearDown() override {
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        PrivateFoldersTest::TearDown();
    }

    // Starts the program on a white 8-bit PNG of 100 x 70.
    void start() {
        const std::filesystem::path png = files() / "white.png";
        QImage white(100, 70, QImage::Format_RGB32);
        white.fill(Qt::white);
        ASSERT_TRUE(white.save(QString::fromStdString(png.string())));
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(png.string())});
        ASSERT_TRUE(app->InitInstance());
        auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        main = frame;
        panel = frame->commandPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        CMDIChildWnd* child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        view = dynamic_cast<CZudView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(appuitest::pumpUntil([&] { return !view->activationPending(); }));
        colourBox = dynamic_cast<CpColorBox*>(panel->box(3));
        ASSERT_NE(colourBox, nullptr);
    }

    // The texture page of the colour mode or the tone mode, shown as its tab shows it.
    TextureBoxBase* showTexturePage(bool tone) {
        if (tone) colourBox->chooseMode(kColorModeTone);
        colourBox->tabChosen(tone ? kToneTexturePage : kColourTexturePage);
        auto* page = dynamic_cast<TextureBoxBase*>(
            colourBox->page(tone ? kColorPageCount + kToneTexturePage : kColourTexturePage));
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(page && page->isVisible());
        return page;
    }

    // A right click on the page's caption, "フォルダ変更" from its menu, and the folder picker
    // moved to the folder and confirmed (or cancelled). What the picker showed is kept; false when
    // it never came.
    bool changeFolder(TextureBoxBase& page, const std::filesystem::path& to, bool confirm = true) {
        bool menuOffered = false, answered = false;
        QTimer driver;
        driver.setInterval(5);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions())
                    if (a->text() == QString::fromUtf8("フォルダ変更") && a->isEnabled()) {
                        menuOffered = true;
                        a->trigger();
                    }
                menu->close();
                return;
            }
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!picker || answered) return;
            answered = true;
            pickerTitle = picker->windowTitle();
            pickerStart = picker->directory().absolutePath();
            pickerFilters = picker->nameFilters();
            picker->setDirectory(QString::fromStdString(to.string()));
            auto* buttons = picker->findChild<QDialogButtonBox*>();
            QPushButton* ok = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
            if (confirm && ok && ok->isEnabled())
                ok->click();
            else
                picker->reject();
        });
        driver.start();
        QLabel& caption = page.caption();
        QTest::mouseClick(&caption, Qt::RightButton, {}, caption.rect().center());
        appuitest::pumpUntil([&] { return answered && !QApplication::activeModalWidget(); }, 3000);
        driver.stop();
        return menuOffered && answered;
    }

    static std::vector<std::string> listed(TextureBoxBase& page) {
        std::vector<std::string> names;
        for (int i = 0; i < page.fileList().count(); ++i)
            names.push_back(page.fileList().item(i)->text().toStdString());
        return names;
    }

    // A click on the list's entry, as a user picks a texture.
    static void pick(TextureBoxBase& page, const char* name) {
        const auto items = page.fileList().findItems(QString::fromUtf8(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        QListWidget& list = page.fileList();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(items.front()).center());
        ASSERT_EQ(page.fileName(), QString::fromUtf8(name));
    }

    // Select all, then Edit > Fill with its dialog confirmed as it opens.
    void fillAll() {
        ASSERT_TRUE(main->routeCommand(kSelectAll));
        bool confirmed = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("1"));
            ASSERT_NE(ok, nullptr);
            confirmed = true;
            ok->click();
        });
        ASSERT_TRUE(main->routeCommand(kFill));
        ASSERT_TRUE(confirmed);
    }

    JQ::FBitmap& root() { return *dynamic_cast<CZudDoc&>(*view->GetDocument()).state.root; }

    std::unique_ptr<CZudApp> app;
    CMDIFrameWnd* main = nullptr;
    CCommandPanelWnd* panel = nullptr;
    CZudView* view = nullptr;
    CpColorBox* colourBox = nullptr;
    QString pickerTitle, pickerStart;
    QStringList pickerFilters;
};

TEST_F(TextureProgramPaintTest, FolderChangeOpensThePickerAndListsTheFolderIgnoringCase) {
    const std::filesystem::path tex = files() / "tex";
    std::filesystem::create_directories(tex);
    for (const char* name : {"zeta.bmp", "Beta.png", "alpha.BMP", "Gamma.jpg", "beta2.bmp"})
        writePicture(tex / name, {{{1, 2, 3}}});
    appuitest::writeFile(tex / "notes.txt");
    start();
    const struct {
        bool tone;
        const char* title;
    } pages[] = {{false, "ﾃｸｽﾁｬﾌｫﾙﾀﾞの選択"}, {true, "ﾄｰﾝﾌｫﾙﾀﾞの選択"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.title);
        TextureBoxBase* page = showTexturePage(p.tone);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(changeFolder(*page, tex)) << "the menu offers the picker and it opens";
        EXPECT_EQ(pickerTitle, QString::fromUtf8(p.title));
        ASSERT_FALSE(pickerFilters.isEmpty());
        EXPECT_TRUE(pickerFilters.front().startsWith(QString::fromUtf8("すべてのファイル形式")));
        EXPECT_EQ(page->folder(), tex);
        EXPECT_EQ(page->caption().text(), QStringLiteral("tex"));
        EXPECT_EQ(listed(*page), (std::vector<std::string>{"alpha.BMP", "Beta.png", "beta2.bmp",
                                                           "Gamma.jpg", "zeta.bmp"}));
        // Asked again, the picker starts in the page's folder; cancelled, nothing changes.
        std::filesystem::create_directories(files() / "other");
        ASSERT_TRUE(changeFolder(*page, files() / "other", false));
        EXPECT_EQ(QDir(pickerStart), QDir(QString::fromStdString(tex.string())));
        EXPECT_EQ(page->folder(), tex);
    }
}

// The texture at a magnification: its picture pixel (x / scale, y / scale) repeated over the
// whole picture from the document's corner.
void expectTextureFill(JQ::FBitmap& root, const std::vector<std::vector<Rgb>>& picture, int scale) {
    const auto h = static_cast<int32_t>(picture.size()),
               w = static_cast<int32_t>(picture[0].size());
    int bad = 0;
    for (int32_t y = 0; y < 70 && bad < 5; ++y)
        for (int32_t x = 0; x < 100 && bad < 5; ++x) {
            const Rgb& c = picture[size_t((y / scale) % h)][size_t((x / scale) % w)];
            const Rgb want{c[0] * 257, c[1] * 257, c[2] * 257};
            const Rgb got = texturePixel(root, x, y);
            if (got != want) {
                ++bad;
                ADD_FAILURE() << "at " << x << "," << y << ": " << got[0] << " " << got[1] << " "
                              << got[2] << ", want " << want[0] << " " << want[1] << " " << want[2]
                              << " (" << scale << "00 %)";
            }
        }
}

// A 3 x 2 picture chosen on the texture page: at 100 % each document pixel shows the picture's
// pixel at the remainders of its position. Kept as samples at 200 % and at 100 %, the first one
// clicked paints each picture pixel over 2 x 2 document pixels.
TEST_F(TextureProgramPaintTest, TheTextureOfTheColourPageOrOfASampleIsWhatAFillPaints) {
    const std::vector<std::vector<Rgb>> picture = {{{255, 0, 0}, {0, 200, 40}, {10, 20, 250}},
                                                   {{90, 90, 0}, {255, 255, 255}, {0, 0, 0}}};
    const std::filesystem::path tex = files() / "tex";
    std::filesystem::create_directories(tex);
    writePicture(tex / "pat.bmp", picture);
    start();
    TextureBoxBase* page = showTexturePage(false);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(changeFolder(*page, tex));
    const auto typeMagnification = [&](const char* percent) {
        QLineEdit& edit = page->magnificationEdit();
        edit.setFocus();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(percent));
        ASSERT_EQ(edit.text(), QString::fromLatin1(percent));
    };
    typeMagnification("200");
    pick(*page, "pat.bmp");
    ASSERT_EQ(panel->model().colour().block().kind, JQ::colorKindTexture);
    // The colour box's record swatch shows the picture.
    const QImage swatch = colourBox->control(CpColorBox::kRecordSwatch)->grab().toImage();
    const auto shows = [&](const Rgb& c) {
        for (int y = 0; y < swatch.height(); ++y)
            for (int x = 0; x < swatch.width(); ++x)
                if (swatch.pixel(x, y) == qRgb(c[0], c[1], c[2])) return true;
        return false;
    };
    EXPECT_TRUE(shows(picture[0][0]));
    EXPECT_TRUE(shows(picture[0][1]));
    auto* samples = dynamic_cast<CpColorSampleBox*>(colourBox->page(0));
    ASSERT_NE(samples, nullptr);
    const int32_t sample = samples->list(2).count();
    page->addButton().click();
    typeMagnification("100");
    page->addButton().click();  // the sample kept last is the one chosen
    ASSERT_EQ(samples->list(2).count(), sample + 2);

    fillAll();
    expectTextureFill(root(), picture, 1);

    colourBox->tabChosen(0);
    ASSERT_TRUE(samples->isVisible());
    samples->pressTab(2);
    SampleGrid& grid = samples->visibleGrid();
    // The 100 % sample first: a click on the sample already chosen does nothing.
    for (int32_t chosen : {sample + 1, sample}) {
        QRect cell;
        ASSERT_TRUE(grid.cellRect(chosen, cell));
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    ASSERT_EQ(panel->model().colour().block().kind, JQ::colorKindTexture);
    fillAll();
    expectTextureFill(root(), picture, 2);
}

// A solid red fill under a tone texture of white, black and mid grey: red where the tone is
// white, the picture's white where it is black, half-way where it is grey.
TEST_F(TextureProgramPaintTest, ASolidFillUnderAToneTexturePaintsWhereTheToneIsLight) {
    const std::vector<std::vector<Rgb>> tone = {{{255, 255, 255}, {0, 0, 0}},
                                                {{128, 128, 128}, {255, 255, 255}}};
    const std::filesystem::path tex = files() / "tex";
    std::filesystem::create_directories(tex);
    writePicture(tex / "tone.bmp", tone);
    start();
    TextureBoxBase* page = showTexturePage(true);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(changeFolder(*page, tex));
    pick(*page, "tone.bmp");
    auto* toneFrame = dynamic_cast<CcToneFrame*>(colourBox->control(CcToneFrame::kControlId));
    ASSERT_NE(toneFrame, nullptr);
    if (!toneFrame->toneOn()) QTest::mouseClick(toneFrame, Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(toneFrame->toneOn());
    ASSERT_NE(panel->model().tone().toneSource(), nullptr);
    JQ::ColorSpec red;
    red.setRGB(0xFFFF, 0, 0);
    panel->model().colour().setColor1(red);
    panel->model().rebuildTool();
    ASSERT_EQ(panel->model().colour().block().kind, JQ::colorKindSolid);

    fillAll();
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const int level = tone[size_t(y % 2)][size_t(x % 2)][0] * 257;
            const Rgb got = texturePixel(root(), x, y);
            SCOPED_TRACE(testing::Message() << x << "," << y);
            ASSERT_EQ(got[0], 0xFFFF);
            // White mixed toward red by the tone's level, to the 8-bit document's precision.
            const double other = 0xFFFF * (1.0 - level / 65535.0);
            ASSERT_NEAR(got[1], other, 258);
            ASSERT_NEAR(got[2], other, 258);
            if (level == 0) {
                ASSERT_EQ(got[1], 0xFFFF);
            }
            if (level == 0xFFFF) {
                ASSERT_EQ(got[1], 0);
            }
        }
}

}  // namespace
