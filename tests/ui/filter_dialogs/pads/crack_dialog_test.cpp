// The crack dialog: points hovered, dragged and dragged out of the pane, the add button's random
// places and its limit of five, reset, the pane's markers, and the variable blocks' checks.
#include <gtest/gtest.h>

#include "filters/common/runtime_random.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/pads/crack_dialog.h"
#include "ui/filter_dialogs/pads/crack_dialog_command.h"

using namespace filterdialogtest;

namespace {

using Log = std::vector<std::string>;
using Point = FilterCrackDlg::Point;

// Opens the crack dialog over two stores: the fixed fields, and the points in a CrackRecord. The
// preview log shows the fields alone, so tests read moved, added or removed points from
// crack.points.
struct CrackRig {
    std::vector<int32_t> fields{3860, 50, 0};
    CrackRecord crack;
    RecordingCommand command{364, 3};
    std::unique_ptr<FilterCrackDlg> dialog;
    explicit CrackRig(std::vector<Point> points = {{50, 50}}) {
        std::ranges::copy(FilterCrackDlg::dialogTable().record.defaults,
                          FilterCrackDlg::lastPreviewed().begin());
        // The last previewed points are kept apart from the last previewed fields and are shared
        // by the class too, so both need setting back before the dialog is built.
        FilterCrackDlg::lastPreviewedPoints() = {{50, 50}};
        crack.points = std::move(points);
        dialog = std::make_unique<FilterCrackDlg>(command, fields, crack);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        command.take();
    }
    void mouse(QEvent::Type type, QPoint at) { sliderMouse(*dialog, type, at); }
    // Hovers over the point's marker, then drags it to `to`.
    void drag(size_t index, QPoint to) {
        const QPoint from = dialog->markerCentre(crack.points[index]);
        QMouseEvent hover(QEvent::MouseMove, QPointF(from), dialog->mapToGlobal(QPointF(from)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // The hover has to come before the press, because a press drags the point that hovering
        // made hot; with none hot it drags nothing.
        QApplication::sendEvent(dialog.get(), &hover);
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    // The pane pixel of a percent position, as the markers are placed.
    QPoint at(int x, int y) const {
        // Both axes use the width, as the pane is square. Percentages past 100 give pixels outside
        // it: in a pane 101 pixels wide, y = 130 lands 130 below the top, 30 past the last row.
        const QRect pane = dialog->paneRect();
        return {pane.left() + (pane.width() - 1) * x / 100,
                pane.top() + (pane.width() - 1) * y / 100};
    }
};

TEST(FilterCrackDialog, DraggingTheOnlyPointOutBringsItBackToTheMiddle) {
    CrackRig rig;
    EXPECT_EQ(rig.dialog->windowTitle(), "ヒビ");
    // A pointer 30 and 60 pixels into the pane: (mouse - corner) x 100 / (side - 1).
    const QRect pane = rig.dialog->paneRect();
    rig.drag(0, pane.topLeft() + QPoint(30, 60));
    const int span = pane.width() - 1;
    // The division drops the fraction. With a span of 150 the point would be (20, 40).
    EXPECT_EQ(rig.crack.points, (std::vector<Point>{{3000 / span, 6000 / span}}));
    EXPECT_EQ(rig.command.take(), (Log{"preview 50 0"}));
    // Ten pixels left of the pane. A point dragged out is normally removed, but the last one goes
    // back to (50, 50), so the list never becomes empty this way.
    rig.drag(0, rig.dialog->paneRect().topLeft() - QPoint(10, 0));
    EXPECT_EQ(rig.crack.points, (std::vector<Point>{{50, 50}}));
    EXPECT_EQ(rig.command.take(), (Log{"preview 50 0"}));
}

TEST(FilterCrackDialog, FivePointsDisableTheAddButton) {
    CrackRig rig({{10, 10}, {20, 20}, {30, 30}, {40, 40}});
    QAbstractButton& add = buttonOf(*rig.dialog, 3864);
    EXPECT_TRUE(add.isEnabled());
    // Seeded just before the click, so that the add button takes the first two draws after the
    // seed.
    seedRuntimeRandom(1234);
    // The runtime's generator, written out here: y from the first draw, x from the second.
    uint32_t state = 1234;
    // Each draw is bits 16 to 30 of the new state. From 1234 the draws are 4068 and 213, and their
    // remainders by 101 are 28 and 11, so the new point is (11, 28).
    const auto draw = [&state] {
        state = state * 214013u + 2531011u;
        return int32_t((state >> 16) & 0x7fff);
    };
    // The declarators are evaluated from left to right, which keeps y on the first draw. Swapping
    // them would swap the expected coordinates.
    const int32_t y = draw() % 101, x = draw() % 101;
    click(add);
    ASSERT_EQ(rig.crack.points.size(), 5u);
    EXPECT_EQ(rig.crack.points.back(), (Point{x, y}));
    EXPECT_EQ(rig.command.take().size(), 1u);
    EXPECT_FALSE(add.isEnabled());
    // Dragging one out (below the pane) enables it again; the others move up.
    rig.drag(1, rig.at(20, 130));
    EXPECT_EQ(rig.crack.points.size(), 4u);
    EXPECT_EQ(rig.crack.points[1], (Point{30, 30}));
    EXPECT_TRUE(add.isEnabled());
}

TEST(FilterCrackDialog, HoverMarksAPointAndResetKeepsOneAtTheMiddle) {
    CrackRig rig({{25, 25}, {75, 75}});
    const QPoint c = rig.dialog->markerCentre({75, 75});
    const auto hover = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), rig.dialog->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(rig.dialog.get(), &move);
    };
    // A marker is hit up to 4 pixels away on each axis, corner included; 5 pixels is a miss and
    // hotPoint() gives -1.
    hover(c + QPoint(4, -4));
    EXPECT_EQ(rig.dialog->hotPoint(), 1);
    hover(c + QPoint(5, 0));
    EXPECT_EQ(rig.dialog->hotPoint(), -1);
    // A press with no point under the mouse drags nothing.
    rig.mouse(QEvent::MouseButtonPress, c + QPoint(5, 0));
    rig.mouse(QEvent::MouseButtonRelease, rig.at(10, 90));
    EXPECT_EQ(rig.crack.points[1], (Point{75, 75}));
    typeOver(editOf(*rig.dialog, 3860), "80");
    rig.command.take();
    // Reset replaces both stores, the typed 80 and the two points, yet sends one preview.
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.crack.points, (std::vector<Point>{{50, 50}}));
    EXPECT_EQ(rig.fields, (std::vector<int32_t>{3860, 50, 0}));
    EXPECT_EQ(rig.command.take(), (Log{"preview 50 0"}));
}

// Markers: a plus of arm a and reach 4a, black outline, white inside, on the white pane; the hot
// point at size 2.
TEST(FilterCrackDialog, PaneDrawsPlusMarkers) {
    CrackRig rig({{50, 50}, {20, 30}});
    const QPoint hot = rig.dialog->markerCentre({20, 30});
    QMouseEvent move(QEvent::MouseMove, QPointF(hot), rig.dialog->mapToGlobal(QPointF(hot)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Hovering makes the second point hot, so one picture shows both marker sizes: a = 1 at (50,
    // 50) and a = 2 at (20, 30).
    QApplication::sendEvent(rig.dialog.get(), &move);
    const QImage shot = rig.dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QPoint m = rig.dialog->markerCentre({50, 50});
    const auto px = [&](QPoint p) { return shot.pixel(p); };
    EXPECT_EQ(px(m), white);
    EXPECT_EQ(px(m + QPoint(4, 0)), black);  // the arm's end
    EXPECT_EQ(px(m + QPoint(0, -4)), black);
    EXPECT_EQ(px(m + QPoint(3, 1)), black);  // the arm's side
    EXPECT_EQ(px(m + QPoint(3, 3)), white);  // between the arms: the pane
    EXPECT_EQ(px(m + QPoint(5, 0)), white);
    EXPECT_EQ(px(hot + QPoint(8, 0)), black);  // size 2 reaches 8
    EXPECT_EQ(px(hot + QPoint(7, 0)), white);
    // With a = 2 the arm's side lies 2 pixels off the axis, where the plain marker has it at 1.
    EXPECT_EQ(px(hot + QPoint(6, 2)), black);
    EXPECT_EQ(px(rig.dialog->paneRect().topLeft() + QPoint(1, 1)), white);
}

// Packs each value as four bytes, lowest first; -1 becomes four FF bytes. These blocks have no
// leading number: they begin with degree and transparent, then x and y for each point.
std::vector<uint8_t> crackBlock(std::initializer_list<int32_t> values) {
    std::vector<uint8_t> out;
    for (int32_t v : values)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(uint32_t(v) >> shift));
    return out;
}

TEST(FilterCrackDialog, BlocksAreCheckedBeforeTheyLoad) {
    CrackDialogCommand command;
    struct Case {
        std::vector<uint8_t> block;
        bool takes;
        const char* why;
    };
    // Sixteen points with both coordinates within 0 to 100 make 8 + 16 x 8 = 136 bytes.
    std::vector<int32_t> sixteen{50, 0};
    for (int i = 0; i < 16; ++i) sixteen.insert(sixteen.end(), {i, 100 - i});
    std::vector<uint8_t> sixteenBlock, seventeenBlock;
    for (int32_t v : sixteen) {
        const auto b = crackBlock({v});
        sixteenBlock.insert(sixteenBlock.end(), b.begin(), b.end());
    }
    seventeenBlock = sixteenBlock;
    // The extra point is valid in itself, so only the count of seventeen can get the block
    // refused.
    const auto extra = crackBlock({1, 1});
    seventeenBlock.insert(seventeenBlock.end(), extra.begin(), extra.end());
    // Blocks may hold up to sixteen points, more than the five at which the add button stops. The
    // 20-byte block fails on its length: 12 bytes are left after the two fields, which is one and
    // a half points.
    const Case cases[] = {
        {crackBlock({50, 0}), false, "8 bytes: no point"},
        {crackBlock({50, 1, 0, 100, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), true, "six points"},
        {sixteenBlock, true, "sixteen points"},
        {seventeenBlock, false, "seventeen points"},
        {crackBlock({0, 0, 50, 50}), false, "degree 0"},
        {crackBlock({101, 0, 50, 50}), false, "degree 101"},
        {crackBlock({50, 2, 50, 50}), false, "transparent 2"},
        {crackBlock({50, 0, 101, 50}), false, "x beyond 100"},
        {crackBlock({50, 0, 50, -1}), false, "y below 0"},
        {std::vector<uint8_t>(20, 1), false, "not 8 + 8n bytes"},
    };
    // The static record outlives the test, so it is emptied here and again at the end to keep the
    // sixteen points away from other tests.
    CFilterCrack::staticRecord() = CrackRecord{};
    for (const Case& k : cases) {
        EXPECT_EQ(command.loadParams(k.block), k.takes) << k.why;
        if (!k.takes) continue;
        EXPECT_EQ(command.paramSize(), int32_t(k.block.size())) << k.why;
    }
    // The sixteen-point block was the last one taken. The refused blocks after it must have left
    // the record as it was.
    EXPECT_EQ(CFilterCrack::staticRecord().points.size(), 16u);
    std::vector<uint8_t> out(16);
    // Saving needs 136 bytes here, so a buffer of 16 is refused.
    EXPECT_FALSE(command.saveParams(out.data(), int32_t(out.size())));
    CFilterCrack::staticRecord() = CrackRecord{};
}

}  // namespace
