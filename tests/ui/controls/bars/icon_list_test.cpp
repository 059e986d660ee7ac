/*
 * Checks the icon list's selection, scrolling, hit testing, painting and mouse handling on a list
 * 200 pixels wide with cells of 34. The fixture installs the services and the resource images,
 * then ties the list to a recording parent and a scroll bar. Each test builds a sheet of
 * flat-coloured icons and hands it to setItems, which sets the selection, the first visible item
 * and the scroll range together. Painted results are compared with a picture composed from the
 * chip sheet's faces and the known icon colours.
 */
#include "ui/controls/bars/icon_list.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>
#include <vector>

#include "app/tree/tree_builders.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"
#include "engine/display/resource_images.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "platform/controls/control_notify.h"

namespace {

// A parent that records the bare notifications of its controls.
class IconListRecordingParent : public QWidget, public platform::NotifyReceiver {
  public:
    void onNotify(uint32_t id, const platform::NotifyHeader& hdr) override {
        EXPECT_EQ(hdr.kind, platform::NotifyKind::Bare);
        notes.push_back({id, hdr.code, hdr.window});
    }
    struct Note {
        uint32_t id;
        uint32_t code;
        QWidget* window;
    };
    std::vector<Note> notes;
};

// The test's own icon colours: every icon one flat colour.
QRgb iconColour(int n) {
    // The masks keep each channel in a byte, since the products run past 255 and the green
    // difference falls below 0. Icon 18 gives red 216, green 75 and blue 666 & 0xFF = 154. No two
    // icons of a two-row sheet share a colour, so a wrong icon shows up in a comparison.
    return qRgb((n * 12) & 0xFF, (255 - n * 10) & 0xFF, (n * 37) & 0xFF);
}

// An 8-bit RGB sheet of `rows` rows of 16 flat icons.
std::unique_ptr<JQ::FBitmap> iconSheet(int rows) {
    std::unique_ptr<JQ::FBitmap> sheet = createRgbLayer(16 * 32, rows * 32, false, false, 8);
    for (int n = 0; n < 16 * rows; ++n) {
        const QRgb c = iconColour(n);
        JQ::PixVec colour;
        // Multiplying by 257 repeats the byte in both halves of the 16-bit value: 216 becomes
        // 0xD8D8 and 255 becomes 0xFFFF. The high byte is then the 8-bit value again.
        colour.add(uint16_t(qRed(c) * 257));
        colour.add(uint16_t(qGreen(c) * 257));
        colour.add(uint16_t(qBlue(c) * 257));
        // Icons run left to right, 16 to a row, so number 18 starts at x = 32 * 2 = 64 and y = 32
        // * 1 = 32.
        for (int y = 0; y < 32; ++y)
            sheet->fillRowChecked({32 * (n % 16), 32 * (n / 16) + y}, 32, colour, false);
    }
    return sheet;
}

class IconListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JQ::installTreeServices();
        JQ::installStorageServices();
        JQ::installResourceImages();
        list.setGeometry(0, 0, 200, 34);
        list.setScrollBar(&bar);
    }
    void TearDown() override {
        JQ::clearResourceImages();
        JQ::setNativeImageReader(nullptr);
    }

    // The face of the chip sheet (column 0: the list's grey is none of the label colours).
    QRgb face(int x, int y, bool pressed) {
        // Loaded at the first pixel asked for and kept for the rest of the test, since this runs
        // for each face pixel. It relies on SetUp having installed the resource images.
        if (!faces) faces.reset(JQ::loadResourceImage(JQ::kBuiltInImageId, false, true, false));
        uint16_t r = 0, g = 0, b = 0;
        uint16_t* const rows[3] = {&r, &g, &b};
        // Reads a single pixel, one pointer for each colour channel. The pressed face lies 34 rows
        // below the normal one. The values are 16 bits wide, so the high byte is the colour on
        // screen.
        faces->getRowChecked({x, y + (pressed ? 34 : 0)}, 1, rows);
        return qRgb(r >> 8, g >> 8, b >> 8);
    }

    // What cell `cell` shows for `item` (-1: none, white), from the geometry: the face, the icon
    // at (1, 1) 32 wide, or pressed at (2, 2) 31 wide.
    void drawExpectedCell(QImage& image, int cell, int item, bool selected) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 34; ++x) {
                const int ix = 34 * cell + x;
                // The sixth cell covers x 170 to 203 while the image ends at 199, so its last four
                // columns are cut off.
                if (ix >= image.width()) continue;
                QRgb c = qRgb(255, 255, 255);
                if (item >= 0 && y < 34) {
                    const int from = selected ? 2 : 1;
                    // Both states end at pixel 32. Starting at 1 gives 32 pixels and starting at 2
                    // gives 31, so a pressed icon loses its last row and column instead of
                    // covering the face's edge.
                    const bool inIcon = x >= from && x < 33 && y >= from && y < 33;
                    c = inIcon ? iconColour(item) : face(x, y, selected);
                }
                image.setPixel(ix, y, c);
            }
    }

    IconListRecordingParent parent;
    // The list must come after its parent: members are destroyed in reverse order, so the list
    // goes first and the parent does not try to delete it.
    CcIconList list{&parent, 2879};
    QScrollBar bar{Qt::Horizontal};
    std::unique_ptr<JQ::FBitmap> faces;
};

TEST_F(IconListTest, SelectingScrollsTheItemIntoViewAndSetsTheScrollRange) {
    const std::unique_ptr<JQ::FBitmap> sheet = iconSheet(2);
    EXPECT_EQ(list.visibleCells(), 6) << "200 px: five whole cells and a partial sixth";
    struct Case {
        int count, selected, firstBefore;
        int wantFirst, wantSelected;
        bool wantBar;
        int wantMax;
        const char* why;
    } cases[] = {
        {20, 18, 0, 15, 18, true, 15, "the end of the list fills the cells"},
        {20, 3, 0, 0, 3, true, 15, "visible already"},
        {20, 4, 0, 0, 4, true, 15, "in the last whole cell: stays"},
        {20, 5, 0, 5, 5, true, 15, "in the partial last cell: scrolled to the front"},
        {20, 2, 10, 2, 2, true, 15, "before the first visible"},
        {20, -1, 10, 0, 2, true, 15, "negative: back to the start, the selection kept"},
        {5, 1, 0, 0, 1, false, 0, "five icons fit six cells: no scrolling"},
        {5, 4, 0, 0, 4, false, 0, "a first visible below 0 becomes 0"},
    };
    // All cases run on the same list, so their order matters: the row with selection -1 expects 2
    // because the row before it selected 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Set first, because setItems starts from the current first visible item and moves it only
        // if needed. With 20 items and five whole cells the furthest start is 20 - 5 = 15, which
        // is why selecting 18 gives 15 and not 18.
        list.setFirstVisible(c.firstBefore);
        ASSERT_TRUE(list.setItems(sheet.get(), c.count, c.selected));
        EXPECT_EQ(list.firstVisible(), c.wantFirst);
        EXPECT_EQ(list.selectedItem(), c.wantSelected);
        EXPECT_EQ(bar.isEnabled(), c.wantBar);
        if (c.wantBar) {
            EXPECT_EQ(bar.minimum(), 0);
            EXPECT_EQ(bar.maximum(), c.wantMax);
            EXPECT_EQ(bar.value(), c.wantFirst);
        }
    }
    // Without a sheet the count of 20 and the selection of 5 are both ignored.
    list.setItems(nullptr, 20, 5);
    EXPECT_EQ(list.selectedItem(), -1) << "no sheet, no selection";
    EXPECT_EQ(list.itemCount(), 0);
    EXPECT_FALSE(bar.isEnabled());
}

TEST_F(IconListTest, CellsItemsAndPointsAnswerOnlyInsideTheList) {
    const std::unique_ptr<JQ::FBitmap> sheet = iconSheet(2);
    list.setItems(sheet.get(), 20, 18);  // first visible 15: items 15..19 and an empty cell
    struct CellCase {
        int cell, wantItem;
        QRect wantRect;
    } cells[] = {
        {0, 15, QRect(0, 0, 34, 34)},
        {4, 19, QRect(136, 0, 34, 34)},
        {5, -1, QRect(170, 0, 34, 34)},
        {6, -1, QRect()},
        {-1, -1, QRect()},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(list.itemAtCell(c.cell), c.wantItem);
        // Starts with a rectangle no cell has, so a call that fails must be seen to clear it:
        // cells 6 and -1 expect false and a null rectangle. Cell 5 has a place but no item.
        QRect r(1, 2, 3, 4);
        EXPECT_EQ(list.cellRect(c.cell, r), !c.wantRect.isNull());
        EXPECT_EQ(r, c.wantRect);
    }
    struct ItemCase {
        int item, wantCell;
    } items[] = {{15, 0}, {19, 4}, {14, -1}, {20, -1}, {-1, -1}};
    for (const ItemCase& c : items) EXPECT_EQ(list.cellOfItem(c.item), c.wantCell) << c.item;
    struct PointCase {
        // The pairs sit on the borders: x 33 is the last column of cell 0 and 34 the first of cell
        // 1, while 169 ends cell 4. The points at 180 and 199 hit the empty cell, and those at -1
        // and 250 miss the list.
        int x, y, wantItem;
    } points[] = {{0, 0, 15},    {33, 33, 15},  {34, 0, 16}, {169, 10, 19},
                  {180, 10, -1}, {199, 33, -1}, {-1, 5, -1}, {250, 5, -1}};
    for (const PointCase& c : points)
        EXPECT_EQ(list.itemAtPoint(c.x, c.y), c.wantItem) << c.x << "," << c.y;
}

TEST_F(IconListTest, PaintsEachIconOnAChipFaceAndTheSelectionPressed) {
    const std::unique_ptr<JQ::FBitmap> sheet = iconSheet(2);
    list.setItems(sheet.get(), 20, 18);
    const QImage shown = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(200, 34));
    QImage want(200, 34, QImage::Format_RGB32);
    for (int cell = 0; cell < 6; ++cell) {
        // Cell 3 holds the selected item 18 and is drawn pressed. The list ends at item 19 in cell
        // 4, so cell 5 is white.
        const int item = cell < 5 ? 15 + cell : -1;
        drawExpectedCell(want, cell, item, item == 18);
    }
    EXPECT_EQ(shown, want);
}

TEST_F(IconListTest, IconsBelowTheSheetsLastRowShowAsEmptyCells) {
    // One row of 16 icons, but 20 claimed: items 16..19 have no picture in the sheet.
    const std::unique_ptr<JQ::FBitmap> sheet = iconSheet(1);
    list.setItems(sheet.get(), 20, 14);  // first visible 14: items 14..19
    const QImage shown = list.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage want(200, 34, QImage::Format_RGB32);
    for (int cell = 0; cell < 6; ++cell) {
        const int item = 14 + cell;
        // The selected item 14 is pressed in cell 0 and item 15 follows it. Cells 2 to 5 would
        // hold items 16 to 19 and must be plain white, without even a chip face.
        drawExpectedCell(want, cell, item < 16 ? item : -1, item == 14);
    }
    EXPECT_EQ(shown, want);
}

TEST_F(IconListTest, AnEmptyListPaintsNothing) {
    list.setItems(nullptr, 0, -1);
    QImage before(200, 34, QImage::Format_RGB32);
    // A colour the list has no use for, so even a fill with white would make the two images
    // differ.
    before.fill(qRgb(1, 2, 3));
    QImage after = before;
    list.render(&after, QPoint(), QRegion(), QWidget::RenderFlags());  // without the background
    EXPECT_EQ(after, before);
}

// Sends the press and the release at the same point, so the tests hold whichever of the two the
// list acts on.
void iconListClick(QWidget& w, int x, int y, Qt::MouseButton button) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
        QMouseEvent event(type, QPointF(x, y), w.mapToGlobal(QPointF(x, y)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
}

TEST_F(IconListTest, ALeftClickOnAnItemSelectsItAndTellsTheParent) {
    const std::unique_ptr<JQ::FBitmap> sheet = iconSheet(2);
    list.setItems(sheet.get(), 20, 18);
    iconListClick(list, 40, 10, Qt::LeftButton);  // cell 1: item 16
    EXPECT_EQ(list.selectedItem(), 16);
    ASSERT_EQ(parent.notes.size(), 1u);
    EXPECT_EQ(parent.notes[0].id, 2879u);
    EXPECT_EQ(parent.notes[0].code, 0u);
    EXPECT_EQ(parent.notes[0].window, &list);

    iconListClick(list, 180, 10, Qt::LeftButton);  // the empty cell
    // This point lies on item 15, so the button alone is the reason that nothing is selected.
    iconListClick(list, 10, 10, Qt::RightButton);
    EXPECT_EQ(list.selectedItem(), 16);
    EXPECT_EQ(parent.notes.size(), 1u) << "nothing under the pointer, or not the left button";
}

}  // namespace
