// The kaleidoscope 2 dialog: the pane shows the picture's negative with the source square in
// true colours, the mouse centres the square (kept inside), a new size keeps the remembered
// centre, the square type idles the dividing lines, and blocks keep the square inside.
#include <gtest/gtest.h>

#include <cmath>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "tests/ui/filter_dialogs/param_block_cases.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/kaleidoscope2_dialog.h"

using namespace filterdialogtest;

namespace {

// Opens the dialog over a record of type, line count, left, top and size after the leading 3890,
// the last three in percent of the picture. The preview is on and its first entry dropped, so the
// log starts empty.
struct Kaleidoscope2Rig {
    std::vector<int32_t> record;
    RecordingCommand command{366, 6};
    std::unique_ptr<FilterKaleidoscope2Dlg> dialog;
    explicit Kaleidoscope2Rig(std::vector<int32_t> start = {3890, 0, 16, 50, 50, 25})
        : record(std::move(start)) {
        const auto d = FilterKaleidoscope2Dlg::dialogTable().record.defaults;
        std::ranges::copy(d, FilterKaleidoscope2Dlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterKaleidoscope2Dlg>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        command.take();
    }
    QRect pictureOnControl() const {
        // The picture's rectangle is relative to the pane's control, while mouse events use the
        // dialog's coordinates, so it has to be moved before a click is aimed at it.
        const PicturePane& pane = dialog->pane();
        return pane.picture.translated(pane.control.topLeft());
    }
    void clickAt(QPoint at) {
        sliderMouse(*dialog, QEvent::MouseButtonPress, at);
        sliderMouse(*dialog, QEvent::MouseButtonRelease, at);
    }
};

TEST(FilterKaleidoscope2Dialog, WithoutAPictureThePaneIsAnEmptySquareOneShortOfTheSide) {
    Kaleidoscope2Rig rig;
    const PicturePane& pane = rig.dialog->pane();
    EXPECT_EQ(pane.picture, QRect(0, 0, pane.side() - 1, pane.side() - 1));
    // White with the source square inverted to black; the face colour on the last row.
    const QImage shot =
        rig.dialog->grab(pane.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    const int d = pane.side() - 1;
    // Corner and size are cut to whole pixels separately. With d = 100 the square starts at 50
    // and, being 25 wide, ends at pixel 74.
    const QRect square(d * 50 / 100, d * 50 / 100, 25 * d / 100, 25 * d / 100);
    EXPECT_EQ(rig.dialog->sourceSquare(), square);
    EXPECT_EQ(shot.pixel(square.topLeft()), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(square.bottomRight()), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(square.left() - 1, square.top()), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(square.right() + 1, square.bottom()), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(3, d), platform::sysColor(platform::COLOR_BTNFACE).rgb());
}

TEST(FilterKaleidoscope2Dialog, ThePictureShowsNegativeOutsideTheSquareAndTrueInside) {
    Kaleidoscope2Rig rig({3890, 0, 16, 10, 20, 40});
    const PicturePane& pane = rig.dialog->pane();
    const QRect p = pane.picture;
    // Four colour bands across the picture, so a shifted square would show.
    const QRgb bands[] = {qRgb(200, 100, 50), qRgb(10, 220, 130), qRgb(90, 30, 250),
                          qRgb(255, 255, 0)};
    // Made exactly as large as the picture's rectangle, so that it needs no scaling and can be
    // compared pixel by pixel.
    QImage picture(p.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, bands[x * 4 / picture.width()]);
    rig.dialog->setThumbnail(picture);
    const QImage got =
        rig.dialog->grab(pane.drawing).toImage().convertToFormat(QImage::Format_RGB32);
    // The square from the record: left 10, top 20, size 40 percent of the rectangle.
    const QRect square(p.left() + p.width() * 10 / 100, p.top() + p.height() * 20 / 100,
                       40 * p.width() / 100, 40 * p.height() / 100);
    // The expected image covers the whole side, so the face colour around the picture is checked
    // along with it.
    QImage want(pane.side(), pane.side(), QImage::Format_RGB32);
    want.fill(platform::sysColor(platform::COLOR_BTNFACE));
    for (int y = p.top(); y <= p.bottom(); ++y)
        for (int x = p.left(); x <= p.right(); ++x) {
            const QRgb c = picture.pixel(x - p.left(), y - p.top());
            // For the first band, (200, 100, 50) turns into (55, 155, 205).
            const QRgb negative = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
            want.setPixel(x, y, square.contains(x, y) ? c : negative);
        }
    EXPECT_EQ(got, want);
}

TEST(FilterKaleidoscope2Dialog, TheMouseCentresTheSquareKeptInsideThePicture) {
    struct Case {
        // A function of the rectangle, because the picture's place is known only once each case
        // has opened its dialog.
        QPoint (*at)(const QRect& picture);
        int32_t left, top;
        const char* why;
    };
    const Case cases[] = {
        {[](const QRect& p) { return p.topLeft(); }, 0, 0, "the corner: kept inside"},
        {[](const QRect& p) { return p.bottomRight() + QPoint(1, 1); }, 75, 75,
         "the far corner: 100 - size"},
    };
    for (const Case& k : cases) {
        Kaleidoscope2Rig rig;
        // A square centred on a corner would stick out of the picture, so its own corner is pushed
        // back to 0 or to 100 - 25 = 75.
        rig.clickAt(k.at(rig.pictureOnControl()));
        EXPECT_EQ(rig.record[3], k.left) << k.why;
        EXPECT_EQ(rig.record[4], k.top) << k.why;
        // Press and release together give one preview, already holding the corrected corner.
        EXPECT_EQ(rig.command.take(),
                  (std::vector<std::string>{"preview 0 16 " + std::to_string(k.left) + " " +
                                            std::to_string(k.top) + " 25"}))
            << k.why;
    }
    // The middle: (x - width x 25 / 200 - left) x 100 / width.
    Kaleidoscope2Rig rig;
    const QRect p = rig.pictureOnControl();
    const QPoint middle = p.topLeft() + QPoint(p.width() / 2, p.height() / 2);
    rig.clickAt(middle);
    // The integer steps must be taken in this order to match. For a width of 100, half the square
    // is cut to 12 pixels, so the result is 50 - 12 = 38 percent.
    EXPECT_EQ(rig.record[3], (p.width() / 2 - p.width() * 25 / 200) * 100 / p.width());
    EXPECT_EQ(rig.record[4], (p.height() / 2 - p.height() * 25 / 200) * 100 / p.height());
}

TEST(FilterKaleidoscope2Dialog, ANewSizeKeepsTheRememberedCentre) {
    Kaleidoscope2Rig rig({3890, 0, 16, 30, 40, 20});
    // Centre (40, 50): size 50 puts the corner at (15, 25), size 100 forces it to (0, 0).
    typeOver(editOf(*rig.dialog, 3890), "50");
    EXPECT_EQ(rig.record[3], 15);
    EXPECT_EQ(rig.record[4], 25);
    typeOver(editOf(*rig.dialog, 3890), "100");
    EXPECT_EQ(rig.record[5], 100);
    EXPECT_EQ(rig.record[3], 0);
    EXPECT_EQ(rig.record[4], 0);
    // Back to 20 about the same centre: (30, 40) again, not the corner it was pushed to.
    typeOver(editOf(*rig.dialog, 3890), "20");
    // Had the centre been taken again from the square of size 100, it would be (50, 50) and the
    // corner would come out as (40, 40).
    EXPECT_EQ(rig.record[3], 30);
    EXPECT_EQ(rig.record[4], 40);
    // Reset brings the defaults' square as it stands.
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3890, 0, 16, 50, 50, 25}));
}

TEST(FilterKaleidoscope2Dialog, TheSquareTypeIdlesTheDividingLines) {
    Kaleidoscope2Rig rig;
    const auto linesEnabled = [&](bool want) {
        // The three controls for the dividing lines must change state together.
        for (int id : {3894, 3895, 3896})
            EXPECT_EQ(dialogItem(*rig.dialog, id)->isEnabled(), want) << id;
    };
    linesEnabled(true);
    pickListEntry(*rig.dialog, 3892, 1);
    EXPECT_EQ(rig.record[1], 1);
    linesEnabled(false);
    // The line count of 16 stays in the record and in the preview while its controls are idle, so
    // going back to type 0 finds it again.
    EXPECT_EQ(rig.command.take(), (std::vector<std::string>{"preview 1 16 50 50 25"}));
    pickListEntry(*rig.dialog, 3892, 0);
    linesEnabled(true);
}

TEST(FilterKaleidoscope2Dialog, TheThumbnailComesFromTheCommandsTarget) {
    using Command = DialogFilterCommand<CFilterKaleidoscope2, FilterKaleidoscope2Dlg>;
    // The services are installed before the bitmap root is created below.
    JQ::installTreeServices();
    JQ::installStorageServices();
    Command::installDefaults();
    Command command;
    JQ::FBitmapRoot root(200, 100);
    UZudPinsel pinsel;
    pinsel.documentRoot = &root;
    // The target is set before the dialog is built, as the dialog gets its picture from the
    // command it is given.
    command.setTarget(&pinsel);
    FilterKaleidoscope2Dlg dialog(command, Command::currentRecord());
    dialog.show();
    const PicturePane& pane = dialog.pane();
    // The root is 200 by 100, so the picture fills the pane's width and half its height, unlike
    // the near-square used when there is no picture.
    EXPECT_EQ(pane.picture.width(), pane.side());
    EXPECT_EQ(pane.picture.height(), pane.side() / 2);
    dialog.reject();
}

TEST(FilterKaleidoscope2Dialog, BlocksKeepTheSquareInside) {
    using Command = DialogFilterCommand<CFilterKaleidoscope2, FilterKaleidoscope2Dlg>;
    // The limit for left and top moves with the size: 75 is the last good value at size 25, and at
    // size 100 only 0 fits, so a top of 1 is refused. The last block is one field short of the
    // six, 20 bytes instead of 24.
    const ParamBlockCase cases[] = {
        {paramBlockOf({3890, 1, 90, 75, 0, 25}), true, "left at 100 - size"},
        {paramBlockOf({3890, 0, 16, 76, 0, 25}), false, "left beyond 100 - size"},
        {paramBlockOf({3890, 0, 16, 0, 1, 100}), false, "top beyond 100 - size"},
        {paramBlockOf({3890, 2, 16, 0, 0, 25}), false, "type 2"},
        {paramBlockOf({3890, 0, 0, 0, 0, 25}), false, "no lines"},
        {paramBlockOf({3890, 0, 16, 0, 0, 0}), false, "size 0"},
        {paramBlockOf({3890, 0, 16, 0, 0}), false, "20 bytes"},
    };
    expectBlocksTaken<Command>(cases);
}

}  // namespace
