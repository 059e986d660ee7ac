// The custom-tool dialogs: the icon sheet (stock cells, the colour spots, user icons and their
// file), the add dialog's OK rule and result, the organise dialog's apply and delete, and the
// add and update commands over the command panel.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "app/env/bitmap_tree_files.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/resource_images.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tools/custom/custom_tool_chip_command.h"
#include "tools/params/color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "ui/controls/bars/chip_image.h"
#include "ui/controls/bars/icon_list.h"
#include "ui/custom_tools/custom_edit_dialog.h"
#include "ui/custom_tools/custom_icon_sheet.h"
#include "ui/custom_tools/custom_stat_dialog.h"
#include "ui/custom_tools/custom_tool_commands.h"
#include "ui/custom_tools/custom_tool_frame.h"
#include "ui/custom_tools/custom_tool_shelf.h"
#include "ui/panel/program/program_panel.h"

namespace {

namespace fs = std::filesystem;

// Colours are kept as 8-bit values, the form in which pixelOf reads them back, so they can be
// compared without a tolerance.
constexpr QRgb kStockRed = qRgb(200, 0, 0), kUserGreen = qRgb(0, 160, 0);
// The sheet is 512 wide with cells of 32, so cell 3 lies in the first row at x 96 to 127.
constexpr int kStockCell = 3;  // the fixture's one painted stock icon

uint16_t wide(int v) {
    // Multiplying by 257 repeats the byte in both halves: 200 becomes 0xC8C8 and 255 becomes
    // 0xFFFF. Shifting right by 8 gives the byte back unchanged, which pixelOf relies on.
    return uint16_t(v * 257);
}

// Fills the rectangle row by row with the three channels in the order red, green, blue. QRect's
// bottom is the last row inside it, hence the <= in the loop.
void paintRect(JQ::FBitmap& layer, QRect r, QRgb c) {
    JQ::PixVec colour;
    colour.add(wide(qRed(c)));
    colour.add(wide(qGreen(c)));
    colour.add(wide(qBlue(c)));
    for (int y = r.top(); y <= r.bottom(); ++y)
        layer.fillRowChecked({r.left(), y}, r.width(), colour, false);
}

std::unique_ptr<JQ::FBitmap> flatImage(int w, int h, QRgb c) {
    std::unique_ptr<JQ::FBitmap> image = createRgbLayer(w, h, false, false, 8);
    paintRect(*image, {0, 0, w, h}, c);
    return image;
}

QRgb pixelOf(JQ::FBitmap& layer, int x, int y) {
    // Each plane holds one channel in 16 bits; the high byte undoes wide().
    return qRgb(layer.plane(0)->getPixel({x, y}) >> 8, layer.plane(1)->getPixel({x, y}) >> 8,
                layer.plane(2)->getPixel({x, y}) >> 8);
}

// A stock image as the program ships it, written here: cell 3 red in layer 0, a 6 x 6 spot at
// (24, 24) of that cell covered in layer 2.
void writeStockImage(const fs::path& file) {
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(512, 512);
    std::unique_ptr<JQ::FBitmap> pictures = createRgbLayer(512, 512, false, false, 8);
    std::unique_ptr<JQ::FBitmap> empty = createRgbLayer(512, 512, true, false, 8);
    std::unique_ptr<JQ::FBitmap> spots = createRgbLayer(512, 512, true, false, 8);
    // White everywhere else makes the red cell the only one that can give kStockRed, so a wrong
    // cell number shows at once.
    paintRect(*pictures, {0, 0, 512, 512}, qRgb(255, 255, 255));
    paintRect(*pictures, {kStockCell * 32, 0, 32, 32}, kStockRed);
    for (int y = 24; y < 30; ++y)
        for (int x = 24; x < 30; ++x)
            spots->opequePlane->setPixel({kStockCell * 32 + x, y}, 0xFFFF, false);
    // The layers are found by their place, so the order counts: pictures 0, the empty one 1 and
    // the spots 2. The empty layer is there to keep the spots at 2. Each release hands the layer
    // over to the tree.
    JQ::FBitmap* data = dataGroupOf(*root);
    data->appendChild(pictures.release(), false);
    data->appendChild(empty.release(), false);
    data->appendChild(spots.release(), false);
    ASSERT_EQ(saveBitmapTreeFile(file, *root), 1);
}

JQ::ColorSpec rgb16(int r, int g, int b) {
    JQ::ColorSpec c;
    c.setRGB(wide(r), wide(g), wide(b));
    return c;
}

// Gives each test its own directory with a stock image, the sources a dialog reads its icons from,
// and a shelf with its owner window. The shelf is declared after the owner and so is destroyed
// before it.
class CustomToolDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The services come first, because writing the stock image below already builds and saves
        // a tree.
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installArchiveServices();
        JQ::installResourceImages();
        // The directory carries the name of the test, so tests running at the same time do not
        // touch each other's icon files. Anything left by an earlier run that broke off is removed
        // first, or a stale user icon file would change the item counts.
        dir = fs::temp_directory_path() /
              ("lumicraft_custom_dialogs_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeStockImage(dir / "CustomIcon.dat");
        sources.stockFile = dir / "CustomIcon.dat";
        sources.userFile = dir / "UserIcon.dat";
        sources.drawingColour = rgb16(0, 0, 255);
        // The selection is read when the dialog asks for it and not now, so a test can set it
        // while a dialog is open. Without one the result is null.
        sources.selectionImage = [this] {
            return selection ? flatImage(selection->width(), selection->height(), kUserGreen)
                             : nullptr;
        };
        owner.setGeometry(0, 0, 200, 100);
        owner.show();
    }
    void TearDown() override {
        JQ::clearResourceImages();
        // Widgets given to deleteLater are destroyed only when such events are delivered. No event
        // loop runs between tests, so they are sent here by hand while the fixture still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fs::remove_all(dir);
    }

    // Finds a control by its number, which the dialogs give it as its object name in decimal. It
    // uses EXPECT because ASSERT cannot be used in a function that returns a value.
    template <class T>
    static T* control(QWidget& dialog, int id) {
        T* found = dialog.findChild<T*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    static void setBox(QWidget& dialog, int id, bool on) {
        QCheckBox* box = control<QCheckBox>(dialog, id);
        // Clicks instead of setting the state, so that the dialog reacts as it does to a user. A
        // click on a disabled box does nothing, so callers must first bring the dialog into a
        // state where the box is enabled.
        if (box->isChecked() != on) box->click();
    }
    static void clickStripItem(QWidget& dialog, int stripId, int item) {
        CcIconList* strip = control<CcIconList>(dialog, stripId);
        // Scrolling the item to the front puts it under the fixed point (10, 10), whatever its
        // number. The check after the click catches a strip that did not scroll that far.
        strip->setFirstVisible(item);
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(strip->selectedItem(), item);
    }

    // Puts a tool straight on the shelf, past the dialogs. The reference stays good when the list
    // grows, because the list holds pointers, but it ends when the tool is deleted. The icon gets
    // no name, so it does not count as a stock icon, and no settings are recorded in the tool.
    CCustomToolChipCommand& addTool(int32_t toolId, bool withIcon) {
        auto tool = std::make_unique<CCustomToolChipCommand>();
        tool->setToolId(toolId);
        tool->name = "t" + std::to_string(toolId);
        CCustomToolChipCommand& held = *tool;
        shelf.tools().push_back(std::move(tool));
        if (withIcon) {
            held.icon = flatImage(32, 32, kUserGreen);
            EXPECT_NE(shelf.makePanel(&held), nullptr);
        }
        return held;
    }

    fs::path dir;
    CustomIconSources sources;
    // Empty means that nothing is selected; a size makes the source deliver a green picture of
    // that size.
    std::optional<QSize> selection;
    QWidget owner;
    CustomToolShelf shelf{&owner};
};

// A button's icon covers its face inside the frame: the frame shows the label colour, so the
// eight labels differ on the panel (label 0, the grey, keeps a dark frame).
TEST_F(CustomToolDialogsTest, TheChipFrameShowsTheLabelColour) {
    const uint16_t labels[8][3] = {{0xE600, 0xE600, 0xE600}, {0xE800, 0x6800, 0x6800},
                                   {0xE800, 0x9A00, 0x6800}, {0xE800, 0xDC00, 0x6800},
                                   {0x6800, 0xC500, 0x6800}, {0x7500, 0xDB00, 0xDB00},
                                   {0x6800, 0x7200, 0xE800}, {0xBA00, 0x6800, 0xE800}};
    for (int i = 1; i < 8; ++i) {
        JQ::ColorSpec colour;
        colour.redValue = labels[i][0];
        colour.greenValue = labels[i][1];
        colour.blueValue = labels[i][2];
        // The frame has to keep its colour in both states, so a pressed button can still be told
        // by its label.
        for (bool pressed : {false, true}) {
            std::unique_ptr<JQ::FBitmap> chip = makeChipImage(colour, pressed);
            ASSERT_NE(chip, nullptr);
            for (int c = 0; c < 3; ++c)
                for (IntPoint at : {IntPoint{0, 17}, IntPoint{33, 5}, IntPoint{12, 0}}) {
                    // Only the high byte is compared, so 0xE800 is expected as 0xE8.
                    const uint32_t got = chip->plane(c)->getPixel(at) >> 8;
                    EXPECT_EQ(got, uint32_t(labels[i][c] >> 8))
                        << "label " << i << " channel " << c << " at " << at.x << "," << at.y;
                }
        }
    }
}

TEST_F(CustomToolDialogsTest, StockIconsTakeTheSpotColourOnlyWhileTheSpotsShow) {
    CustomIconSheet sheet(sources.stockFile, sources.userFile);
    sheet.setSpotColour(rgb16(0, 0, 255));
    const struct {
        bool spots;
        QRgb inSpot;
    } cases[] = {{true, qRgb(0, 0, 255)}, {false, kStockRed}};
    for (const auto& c : cases) {
        // The setting shows in the icons after the next rebuild, so both are called in each pass.
        // The second pass also shows that the spot colour of the first does not stay in the cell.
        sheet.showSpots(c.spots);
        ASSERT_TRUE(sheet.rebuild());
        std::unique_ptr<JQ::FBitmap> icon = sheet.makeIcon(kStockCell);
        ASSERT_NE(icon, nullptr);
        // (26, 26) lies inside the spot, which covers 24 to 29 both ways, and (5, 5) outside it.
        EXPECT_EQ(pixelOf(*icon, 26, 26), c.inSpot) << c.spots;
        EXPECT_EQ(pixelOf(*icon, 5, 5), kStockRed) << "outside the spot";
        EXPECT_STREQ(icon->name.c_str(), "3") << "stock icons are named by their number";
    }
    EXPECT_EQ(sheet.itemCount(), 45);
    // The items count from 0, so 44 is the last one and 45 the first that does not exist.
    EXPECT_EQ(sheet.makeIcon(45), nullptr) << "past the items";
}

TEST_F(CustomToolDialogsTest, MissingStockFileLeavesBlankCellsAndStillBuilds) {
    CustomIconSheet sheet(dir / "none.dat", dir / "none-user.dat");
    // Neither file exists, yet the rebuild succeeds and the count stays 45, so the numbers of the
    // cells do not depend on the file.
    ASSERT_TRUE(sheet.rebuild());
    EXPECT_EQ(sheet.itemCount(), 45);
    std::unique_ptr<JQ::FBitmap> icon = sheet.makeIcon(kStockCell);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(pixelOf(*icon, 5, 5), kStockRed);
}

TEST_F(CustomToolDialogsTest, UserIconsFollowTheStockAndTheToolIconAndPersist) {
    {
        CustomIconSheet sheet(sources.stockFile, sources.userFile);
        ASSERT_TRUE(sheet.rebuild());
        // Larger than a cell: its top-left 32 x 32 is taken.
        std::unique_ptr<JQ::FBitmap> big = flatImage(40, 40, kUserGreen);
        // The rows from 32 down are red. Had the picture been shrunk from 40 to 32, its lowest row
        // would come from them, so a green pixel at (31, 31) shows that it was cut.
        paintRect(*big, {0, 32, 40, 8}, kStockRed);
        ASSERT_TRUE(sheet.addUserIcon(*big));
        EXPECT_EQ(sheet.itemCount(), 46);
        std::unique_ptr<JQ::FBitmap> icon = sheet.makeIcon(45);
        EXPECT_EQ(pixelOf(*icon, 0, 0), kUserGreen);
        EXPECT_EQ(pixelOf(*icon, 31, 31), kUserGreen);
        EXPECT_STREQ(icon->name.c_str(), "") << "user icons have no stock number";
        ASSERT_TRUE(sheet.saveUserIcons());
    }
    // A second sheet on the same files has only what was saved to go by, so the green icon it
    // shows was read back from the file.
    CustomIconSheet again(sources.stockFile, sources.userFile);
    std::unique_ptr<JQ::FBitmap> toolIcon = flatImage(32, 32, qRgb(10, 20, 30));
    again.setToolIcon(toolIcon.get());
    ASSERT_TRUE(again.rebuild());
    // The tool's icon takes 45, directly after the stock icons, and moves the user icon to 46: 45
    // + 1 + 1 items. The position of a user icon therefore depends on whether a tool icon is set.
    EXPECT_EQ(again.itemCount(), 47);
    EXPECT_EQ(pixelOf(*again.makeIcon(45), 4, 4), qRgb(10, 20, 30)) << "the tool's own icon";
    EXPECT_EQ(pixelOf(*again.makeIcon(46), 4, 4), kUserGreen) << "the user icon moved on";
    const struct {
        int32_t index;
        // Only a user icon can be deleted: 0 and 44 are stock icons, 45 is the tool's own and 47
        // is past the end. The one that succeeds comes last, because it changes the count the
        // others are judged by.
        bool deleted;
    } deletes[] = {{0, false}, {44, false}, {45, false}, {47, false}, {46, true}};
    for (const auto& d : deletes) EXPECT_EQ(again.deleteUserIcon(d.index), d.deleted) << d.index;
    EXPECT_EQ(again.itemCount(), 46);
}

TEST_F(CustomToolDialogsTest, UserIconFileWithForeignSizesKeepsOnlyCells) {
    std::unique_ptr<JQ::FBitmapRoot> root = createRootTree(32, 32);
    // The picture of the wrong size is put first, so the good one must take number 45 and leave no
    // gap for the one passed over.
    dataGroupOf(*root)->appendChild(flatImage(64, 64, kStockRed).release(), false);
    dataGroupOf(*root)->appendChild(flatImage(32, 32, kUserGreen).release(), false);
    ASSERT_EQ(saveBitmapTreeFile(sources.userFile, *root), 1);
    CustomIconSheet sheet(sources.stockFile, sources.userFile);
    ASSERT_TRUE(sheet.rebuild());
    EXPECT_EQ(sheet.userIconCount(), 1);
    EXPECT_EQ(pixelOf(*sheet.makeIcon(45), 1, 1), kUserGreen);
}

TEST_F(CustomToolDialogsTest, LargerIconFilesAreResampledToACell) {
    std::unique_ptr<JQ::FBitmap> image = flatImage(64, 48, kStockRed);
    // Left half red, right half green. The width is divided by 2 and the height by 1.5, so the
    // proportions are not kept; x 4 comes from about 8 and x 28 from about 56, each well inside
    // its half.
    paintRect(*image, {32, 0, 32, 48}, kUserGreen);
    std::unique_ptr<JQ::FBitmap> icon = CustomIconSheet::fitIcon(std::move(image));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 32);
    EXPECT_EQ(icon->height, 32);
    EXPECT_EQ(pixelOf(*icon, 4, 16), kStockRed);
    EXPECT_EQ(pixelOf(*icon, 28, 16), kUserGreen);
    std::unique_ptr<JQ::FBitmap> small = CustomIconSheet::fitIcon(flatImage(16, 16, kUserGreen));
    EXPECT_EQ(small->width, 16) << "smaller icons stay as they are";
}

// OK needs a name and either the colours (2877) or the drawing settings (2874) with at least one
// of detail (2875) and brush (2876). In the fifth row detail and brush are checked but drawing is
// not, so they do not count. In the sixth the colours alone are enough.
TEST_F(CustomToolDialogsTest, AddDialogOkNeedsANameAndSomethingToRecord) {
    const struct {
        bool drawing, detail, brush, colour;
        const char* name;
        bool ok;
    } cases[] = {
        {true, true, true, true, "a", true},    {true, false, false, false, "a", false},
        {true, true, false, false, "a", true},  {true, false, true, false, "a", true},
        {false, true, true, false, "a", false}, {false, false, false, true, "a", true},
        {true, true, true, true, "", false},
    };
    CCustomStat dialog(sources);
    dialog.show();
    for (const auto& c : cases) {
        // Drawing is switched on first, since the detail box is disabled without it and a click
        // would be lost. Its value for the row is set only after the two boxes below it.
        setBox(dialog, 2874, true);
        setBox(dialog, 2875, c.detail);
        setBox(dialog, 2876, c.brush);
        setBox(dialog, 2874, c.drawing);
        setBox(dialog, 2877, c.colour);
        control<QLineEdit>(dialog, 2873)->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(control<QPushButton>(dialog, CZudDialog::kIdOk)->isEnabled(), c.ok)
            << c.drawing << c.detail << c.brush << c.colour << " '" << c.name << "'";
        EXPECT_EQ(control<QCheckBox>(dialog, 2875)->isEnabled(), c.drawing);
    }
}

TEST_F(CustomToolDialogsTest, AddDialogDefaultsGiveStockIconZeroInTheDefaultGrey) {
    CCustomStat dialog(sources);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("ｶｽﾀﾑﾂｰﾙに追加"));
    EXPECT_EQ(control<QLineEdit>(dialog, 2873)->text(), QString::fromUtf8("ｶｽﾀﾑﾂｰﾙ"));
    EXPECT_TRUE(control<QCheckBox>(dialog, 2878)->isChecked());
    control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(dialog.resultIcon, nullptr);
    EXPECT_STREQ(dialog.resultIcon->name.c_str(), "0");
    JQ::ColorSpec label = dialog.labelColour();
    // The label colour nobody chose is a grey of its own, 0xD900 in the channels read here.
    EXPECT_EQ(label.red(), 0xD900);
    EXPECT_EQ(label.blue(), 0xD900);
}

TEST_F(CustomToolDialogsTest, AddDialogWithoutAButtonGivesNoIcon) {
    CCustomStat dialog(sources);
    dialog.show();
    // Box 2878 says whether the tool gets a button. Without one the strip is emptied and disabled,
    // but OK still works and the missing icon is passed on as null.
    control<QCheckBox>(dialog, 2878)->click();
    EXPECT_FALSE(control<CcIconList>(dialog, 2879)->isEnabled());
    EXPECT_EQ(control<CcIconList>(dialog, 2879)->itemCount(), 0);
    control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
    EXPECT_EQ(dialog.resultIcon, nullptr);
}

TEST_F(CustomToolDialogsTest, SelectionIconsJoinTheStripAndAreWrittenWhenTheDialogGoes) {
    {
        CCustomStat dialog(sources);
        dialog.show();
        control<QPushButton>(dialog, 2881)->click();
        EXPECT_EQ(control<CcIconList>(dialog, 2879)->itemCount(), 45) << "no selection: nothing";
        // The same button now finds a selection, and the new icon is number 45, the first after
        // the stock icons.
        selection = QSize(20, 20);
        control<QPushButton>(dialog, 2881)->click();
        EXPECT_EQ(control<CcIconList>(dialog, 2879)->itemCount(), 46);
        clickStripItem(dialog, 2879, 45);
        setBox(dialog, 2877, false);
        control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
        ASSERT_NE(dialog.resultIcon, nullptr);
        EXPECT_EQ(pixelOf(*dialog.resultIcon, 2, 2), kUserGreen);
        // OK alone does not write the file; it appears when the dialog is destroyed. The inner
        // block is there to end the dialog's life before the checks that follow.
        EXPECT_FALSE(fs::exists(sources.userFile)) << "written only when the dialog goes";
    }
    ASSERT_TRUE(fs::exists(sources.userFile));
    CustomIconSheet sheet(sources.stockFile, sources.userFile);
    EXPECT_EQ(sheet.userIconCount(), 1);
}

// Both strips scroll by one cell for an arrow and by two for a click beside the thumb, the
// strip following the bar.
TEST_F(CustomToolDialogsTest, StripScrollBarsStepOneCellAndPageTwo) {
    addTool(2603, true);
    CCustomStat add(sources);
    add.show();
    CCustomEdit organise(shelf, sources);
    organise.show();
    const struct {
        QWidget& dialog;
        int bar, strip;
    } strips[] = {{add, 2880, 2879}, {organise, 2896, 2895}};
    for (const auto& s : strips) {
        SCOPED_TRACE(s.bar);
        auto* bar = control<QScrollBar>(s.dialog, s.bar);
        CcIconList* strip = control<CcIconList>(s.dialog, s.strip);
        ASSERT_TRUE(bar->isEnabled());
        // From 0 the steps lead to 2, 3 and back to 1. None of them meets an end of the range, so
        // each shows its full length.
        bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(bar->value(), 2);
        EXPECT_EQ(strip->firstVisible(), 2);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(strip->firstVisible(), 3);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(strip->firstVisible(), 1);
    }
}

// In the organise dialog 2899 is the tool list, 2892 the name, 2893 the box for having a button,
// 2894 the label colour and 2895 the icon strip; 4 applies and 5 deletes. Apply writes to the tool
// on the shelf directly, so the references taken here show the changes while the dialog is still
// open.
TEST_F(CustomToolDialogsTest, OrganiseApplyGivesAndTakesButtons) {
    CCustomToolChipCommand& plain = addTool(2600, false);
    CCustomToolChipCommand& buttoned = addTool(2603, true);
    ASSERT_EQ(shelf.panels().size(), 1u);
    CCustomEdit dialog(shelf, sources);
    dialog.show();
    ASSERT_EQ(control<QListWidget>(dialog, 2899)->count(), 2);
    EXPECT_FALSE(control<QCheckBox>(dialog, 2893)->isChecked()) << "the first tool has no icon";

    // The first tool gets stock icon 3 in label colour 2 and a panel of its own.
    control<QCheckBox>(dialog, 2893)->click();
    clickStripItem(dialog, 2895, kStockCell);
    control<QComboBox>(dialog, 2894)->setCurrentIndex(2);
    control<QLineEdit>(dialog, 2892)->setText(QStringLiteral("renamed"));
    control<QPushButton>(dialog, 4)->click();
    EXPECT_EQ(plain.name, "renamed");
    ASSERT_NE(plain.icon, nullptr);
    EXPECT_STREQ(plain.icon->name.c_str(), "3");
    EXPECT_EQ(plain.labelColor.red(), JQ::kButtonFaceColours[2][0]);
    // Getting an icon also creates a panel, so the shelf goes from one panel to two. The list line
    // takes the new name at once.
    EXPECT_NE(shelf.panelListing(plain), nullptr);
    EXPECT_EQ(shelf.panels().size(), 2u);
    EXPECT_EQ(control<QListWidget>(dialog, 2899)->item(0)->text(), QStringLiteral("renamed"));

    // The second tool loses its button: its panel goes, the tool stays.
    control<QListWidget>(dialog, 2899)->setCurrentRow(1);
    EXPECT_TRUE(control<QCheckBox>(dialog, 2893)->isChecked());
    control<QCheckBox>(dialog, 2893)->click();
    control<QPushButton>(dialog, 4)->click();
    // The icon, the panel number and the panel itself go together. A tool without an icon must not
    // keep the number of a panel that no longer exists.
    EXPECT_EQ(buttoned.icon, nullptr);
    EXPECT_EQ(buttoned.panelId, CCustomToolChipCommand::kNoPanel);
    EXPECT_EQ(shelf.panels().size(), 1u);
    EXPECT_EQ(shelf.tools().size(), 2u);
}

TEST_F(CustomToolDialogsTest, OrganiseApplyWithoutAPanelLeavesTheToolWithoutIcon) {
    CCustomToolChipCommand& plain = addTool(2600, false);
    // With a limit of 0 no panel can be made. Apply then gives up the chosen icon too, so that a
    // tool has both an icon and a panel or neither.
    shelf.panelLimit = 0;
    CCustomEdit dialog(shelf, sources);
    dialog.show();
    control<QCheckBox>(dialog, 2893)->click();
    clickStripItem(dialog, 2895, 1);
    control<QPushButton>(dialog, 4)->click();
    EXPECT_EQ(plain.icon, nullptr);
    EXPECT_EQ(plain.panelId, CCustomToolChipCommand::kNoPanel);
}

TEST_F(CustomToolDialogsTest, OrganiseDeleteSelectsTheNextThenThePreviousTool) {
    addTool(1, true);
    addTool(2, false);
    addTool(3, true);
    CCustomEdit dialog(shelf, sources);
    dialog.show();
    QListWidget* list = control<QListWidget>(dialog, 2899);
    QPushButton* remove = control<QPushButton>(dialog, 5);
    // The middle tool is deleted first, so tool 3 moves up to row 1 and the selected row keeps its
    // number. After the next deletion row 1 no longer exists, and the selection falls back to row
    // 0.
    list->setCurrentRow(1);
    remove->click();
    EXPECT_EQ(list->currentRow(), 1) << "the next line";
    EXPECT_EQ(dialog.selectedRow(), 1);
    EXPECT_EQ(shelf.tools()[1]->toolId(), 3);
    remove->click();
    EXPECT_EQ(list->currentRow(), 0) << "the last went: the previous line";
    remove->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(shelf.tools().empty());
    // Panels may be waiting in deleteLater, so the pending deletions are carried out before the
    // shelf is asked for its panels.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shelf.panels().empty());
    remove->click();  // an empty list: nothing
    control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(CustomToolDialogsTest, AddCommandRecordsTheBrushToolWithItsButton) {
    JQ::CCommandPanel& panel = getCommandPanel();
    // The command records the settings of the tool selected in the command panel, so one must be
    // selected before it runs.
    panel.selectTool(2600);
    ASSERT_NE(panel.currentRecord(), nullptr);
    QString proposed;
    CustomToolCommandContext context{shelf, panel, sources, nullptr, {}, {}};
    // Takes the place of the modal run: the lambda gets the finished dialog, works its controls
    // and returns the result the command acts on. Without it the test would wait for a user.
    context.runStat = [&](CCustomStat& dialog) {
        dialog.show();
        proposed = control<QLineEdit>(dialog, 2873)->text();
        EXPECT_TRUE(control<QCheckBox>(dialog, 2877)->isChecked()) << "the brush keeps colours";
        clickStripItem(dialog, 2879, kStockCell);
        control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
        return dialog.result();
    };
    ASSERT_TRUE(addCustomTool(context));
    EXPECT_EQ(proposed, QString::fromUtf8("ﾍﾟﾝﾂｰﾙ：ﾌﾞﾗｼ"));
    ASSERT_EQ(shelf.tools().size(), 1u);
    CCustomToolChipCommand& tool = *shelf.tools()[0];
    EXPECT_EQ(tool.toolId(), 2600);
    EXPECT_FALSE(tool.toolBlock().empty());
    EXPECT_NE(tool.colorBlock, nullptr);
    EXPECT_NE(tool.toneBlock, nullptr);
    ASSERT_NE(tool.icon, nullptr);
    // The colours box was left checked, so the spots show and take the drawing colour of the
    // sources, blue. The pixel lies inside the spot of cell 3.
    EXPECT_EQ(pixelOf(*tool.icon, 26, 26), qRgb(0, 0, 255)) << "the drawing colour's spot";
    EXPECT_NE(shelf.panelListing(tool), nullptr);

    // Update without a button: the tool keeps its place in the list but leaves its panel.
    context.runStat = [&](CCustomStat& dialog) {
        dialog.show();
        // The icon was recorded under the name 3, and that name leads back to its cell. It is
        // therefore not added to the strip a second time as the tool's own icon.
        EXPECT_EQ(control<CcIconList>(dialog, 2879)->selectedItem(), kStockCell)
            << "a stock icon is found again by its name";
        control<QCheckBox>(dialog, 2878)->click();
        control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
        return dialog.result();
    };
    ASSERT_TRUE(updateCustomTool(context, 0));
    // The reference taken after adding is still good, because an update changes the tool in place
    // and does not replace it.
    EXPECT_EQ(tool.icon, nullptr);
    EXPECT_EQ(tool.panelId, CCustomToolChipCommand::kNoPanel);
    EXPECT_FALSE(updateCustomTool(context, 1)) << "past the list";

    // Cancelled: nothing is added.
    context.runStat = [](CCustomStat&) { return int(CZudDialog::kIdCancel); };
    EXPECT_FALSE(addCustomTool(context));
    EXPECT_EQ(shelf.tools().size(), 1u);
}

TEST_F(CustomToolDialogsTest, UpdateOffersAnUnnamedIconAsCellFortyFive) {
    // The icon made by addTool has no name and so matches no stock cell. It is offered as an extra
    // item after the 45 stock icons and starts out selected.
    CCustomToolChipCommand& tool = addTool(2600, true);
    JQ::CCommandPanel& panel = getCommandPanel();
    panel.selectTool(2600);
    CustomToolCommandContext context{shelf, panel, sources, nullptr, {}, {}};
    context.runStat = [&](CCustomStat& dialog) {
        dialog.show();
        EXPECT_EQ(control<CcIconList>(dialog, 2879)->itemCount(), 46);
        EXPECT_EQ(control<CcIconList>(dialog, 2879)->selectedItem(), 45);
        EXPECT_FALSE(control<QCheckBox>(dialog, 2875)->isChecked()) << "no tool block held";
        // Detail is checked before the colours are switched off, so that there is still something
        // to record and OK can be pressed.
        setBox(dialog, 2875, true);
        setBox(dialog, 2877, false);
        control<QPushButton>(dialog, CZudDialog::kIdOk)->click();
        return dialog.result();
    };
    CCustomToolFrame* before = shelf.panelListing(tool);
    ASSERT_TRUE(updateCustomTool(context, 0));
    ASSERT_NE(tool.icon, nullptr);
    EXPECT_EQ(pixelOf(*tool.icon, 3, 3), kUserGreen) << "the same picture again";
    // The same pointer as before means the panel was kept and not made anew, so an update that
    // keeps the button leaves the panel where it is.
    EXPECT_EQ(shelf.panelListing(tool), before) << "the panel stays";
    EXPECT_EQ(tool.colorBlock, nullptr) << "the colour box was unchecked";
    EXPECT_FALSE(tool.toolBlock().empty()) << "the detail settings were recorded";
}

}  // namespace
