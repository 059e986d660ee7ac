// The kaleidoscope dialog: the divisions narrow the wedge about its middle, the thumbnail and
// the dial turn it (one preview at the release), the marked wedge shows true colours only
// inside it, and blocks need a finite angle.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "platform/controls/system_colors.h"
#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/filter_dialogs/base/dialog_filter_command.h"
#include "ui/filter_dialogs/pads/kaleidoscope_dialog.h"
#include "ui/filter_dialogs/pads/pointer_angle.h"

using namespace filterdialogtest;

namespace {

// Drives the kaleidoscope dialog through its edits, buttons and mouse events, then checks the
// record it writes, the command's log of previews and the painted pixels. A record is four 32-bit
// integers: 3600, the divisions, the wedge's start angle as the bits of a float, and the reflect
// flag. Bits are compared as integers here, so expected angles pass through the bit cast in both
// directions. The last two tests go through the real command instead of the recording one, whose
// current record is static and is therefore set to the defaults before use.
int32_t bitsOf(float v) {
    return std::bit_cast<int32_t>(v);
}

// Opens a dialog on its own record with the preview switched on and the log emptied, so a test
// sees just the previews it causes itself. The dialog is declared last and so is destroyed before
// the record and the command it was built on.
struct KaleidoscopeRig {
    std::vector<int32_t> record;
    RecordingCommand command{303, 4};
    std::unique_ptr<FilterKaleidoscopeDlg> dialog;
    explicit KaleidoscopeRig(std::vector<int32_t> start = {3600, 4, 0, 0})
        : record(std::move(start)) {
        const auto d = FilterKaleidoscopeDlg::dialogTable().record.defaults;
        // The last previewed values are static and outlive a dialog; putting the defaults there
        // keeps one test's values from reaching the next.
        std::ranges::copy(d, FilterKaleidoscopeDlg::lastPreviewed().begin());
        dialog = std::make_unique<FilterKaleidoscopeDlg>(command, record);
        dialog->show();
        click(buttonOf(*dialog, 3009));
        // Switching the preview on may log an entry of its own; taking the log here discards it.
        command.take();
    }
    float angle() const { return std::bit_cast<float>(record[2]); }
    // Press and release at one point, which is enough to turn the wedge because the angle follows
    // the pointer from the press on.
    void press(QPoint at) {
        sliderMouse(*dialog, QEvent::MouseButtonPress, at);
        sliderMouse(*dialog, QEvent::MouseButtonRelease, at);
    }
};

TEST(FilterKaleidoscopeDialog, MoreDivisionsNarrowTheWedgeAboutItsMiddle) {
    KaleidoscopeRig rig;
    typeOver(editOf(*rig.dialog, 3603), "5");
    EXPECT_EQ(rig.record[1], 5);
    // Going from 4 to 5 divisions halves the wedge from 22.5 to 11.25 degrees. Its middle stays at
    // 11.25, so the start moves from 0 to 11.25 - 11.25 / 2 = 5.625. These values are exact in
    // binary, so plain equality holds.
    EXPECT_EQ(rig.angle(), 5.625f);
    EXPECT_EQ(rig.command.take(),
              (std::vector<std::string>{"preview 5 " + std::to_string(bitsOf(5.625f)) + " 0"}));
    // Reset brings the defaults whole, the angle included.
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(rig.record, (std::vector<int32_t>{3600, 4, 0, 0}));
}

TEST(FilterKaleidoscopeDialog, PictureAndDialTurnTheWedgeAndPreviewAtTheRelease) {
    KaleidoscopeRig rig;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    rig.dialog->setThumbnail(picture);
    const QRect thumb = rig.dialog->thumbnailRect();
    const QPoint above(padCentre(thumb).x(), thumb.top() + 2);
    sliderMouse(*rig.dialog, QEvent::MouseButtonPress, above);
    // The pointer gives the wedge's middle, not its start: straight up is 0, less half of 22.5 is
    // -11.25. The angle stays negative and is not brought into 0 to 360.
    EXPECT_EQ(rig.angle(), -11.25f);
    EXPECT_TRUE(rig.command.take().empty());
    sliderMouse(*rig.dialog, QEvent::MouseButtonRelease, above);
    EXPECT_EQ(rig.command.take().size(), 1u);

    const QPoint right = padCentre(rig.dialog->dialRect()) + QPoint(15, 0);
    // This press is up and to the right, at 45 degrees, and the move goes on to 90. The middle
    // follows the pointer itself: 90 - 11.25 = 78.75, where a turn counted from the press would
    // give 33.75.
    sliderMouse(*rig.dialog, QEvent::MouseButtonPress, right - QPoint(0, 15));
    sliderMouse(*rig.dialog, QEvent::MouseMove, right);
    EXPECT_EQ(rig.angle(), 78.75f);
    EXPECT_TRUE(rig.command.take().empty());
    sliderMouse(*rig.dialog, QEvent::MouseButtonRelease, right);
    EXPECT_EQ(rig.command.take(),
              (std::vector<std::string>{"preview 4 " + std::to_string(bitsOf(78.75f)) + " 0"}));
}

// The wedge rule written out: a pixel's whole degrees from the centre, 0 up and clockwise.
bool insideWedge(int x, int y, int w, int h, float from, float width) {
    // Offsets from the centre in whole pixels, with y flipped so that up is positive.
    int dx = x - w / 2, dy = h / 2 - y;
    // The shorter half is stretched to the longer one, so angles are measured as if the picture
    // were square. At 48 by 24, a dy of 6 becomes 24 * 6 / 12 = 12. Both sides must be at least 2,
    // as a side of 1 halves to 0 and would be a divisor.
    if (h / 2 < w / 2)
        dy = w / 2 * dy / (h / 2);
    else
        dx = h / 2 * dx / (w / 2);
    // The arguments are swapped from the usual atan2(y, x), which puts 0 straight up and makes the
    // angle grow clockwise.
    double deg = std::atan2(double(dx), double(dy)) * 180.0 / 3.1415927;
    if (deg < 0) deg += 360.0;
    const int whole = int(deg);
    // fmod keeps the sign of its input, so a negative start needs one more turn: -11.25 becomes
    // 348.75.
    float start = std::fmod(from, 360.0f);
    if (start < 0) start += 360.0f;
    // Distance clockwise from the start, carried across 0. With start 348.75 and width 22.5,
    // degree 349 gives 0.25 and degree 11 gives 22.25, both inside; 12 gives 23.25 and 348 gives
    // 359.25, both outside.
    const float rel = whole >= start ? float(whole) - start : float(whole) + 360.0f - start;
    return rel < width;
}

TEST(FilterKaleidoscopeDialog, MarkedWedgeKeepsTrueColoursOnlyInside) {
    KaleidoscopeRig rig({3600, 4, bitsOf(-11.25f), 0});
    // The inverse is 255 less each channel: 200, 100, 50 turns into 55, 155, 205.
    const QRgb colour = qRgb(200, 100, 50), inverse = qRgb(55, 155, 205);
    QImage picture(48, 48, QImage::Format_RGB32);
    picture.fill(colour);
    rig.dialog->setThumbnail(picture);
    const QRect thumb = rig.dialog->thumbnailRect();
    // The comparison below is pixel by pixel, so it means something only if the picture is shown
    // unscaled; the test stops here otherwise.
    ASSERT_EQ(thumb.size(), QSize(48, 48));
    const QImage got = rig.dialog->grab(thumb).toImage().convertToFormat(QImage::Format_RGB32);
    QImage want(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            want.setPixel(x, y, insideWedge(x, y, 48, 48, -11.25f, 22.5f) ? colour : inverse);
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.pixel(24, 2), colour);    // straight up: inside
    EXPECT_EQ(got.pixel(45, 24), inverse);  // right: outside
    // A block's angle far outside a turn marks the same wedge as its remainder: -1000 is 80.
    const QImage far = markKaleidoscopeWedge(picture, -1000.0f, 22.5f);
    EXPECT_EQ(far.pixel(45, 23), colour);  // about 87 degrees
    // Straight up is 0 degrees, which lies 280 clockwise from the start at 80 and so outside a
    // width of 22.5.
    EXPECT_EQ(far.pixel(24, 2), inverse);
}

TEST(FilterKaleidoscopeDialog, ThinAndMissingPicturesStillTurnTheWedge) {
    KaleidoscopeRig rig;
    rig.dialog->setThumbnail(QImage(1, 5000, QImage::Format_RGB32));
    const QRect thumb = rig.dialog->thumbnailRect();
    EXPECT_GE(thumb.width(), 1);
    EXPECT_GE(thumb.height(), 1);
    // A side of one pixel has a half of 0 in whole numbers, so the angle must come out finite even
    // where the picture gives no width to measure by.
    rig.press(QPoint(thumb.left(), thumb.top() + 1));
    EXPECT_TRUE(std::isfinite(rig.angle()));
    // No picture: the square shows the face colour and turns as a square picture would.
    rig.dialog->setThumbnail(QImage());
    const QRect square = rig.dialog->pictureRect();
    rig.press(QPoint(padCentre(square).x(), square.top() + 1));
    // The same -11.25 as with a square picture. The press before this one leaves no trace, since
    // the angle comes from the pointer and not from the previous angle.
    EXPECT_EQ(rig.angle(), -11.25f);
    const QImage shot = rig.dialog->grab(square).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixel(3, 3), platform::sysColor(platform::COLOR_BTNFACE).rgb());
}

TEST(FilterKaleidoscopeDialog, ThumbnailComesFromTheCommandsTargetFittedToTheSquare) {
    using Command = DialogFilterCommand<CFilterKaleidoscope, FilterKaleidoscopeDlg>;
    struct Case {
        int32_t w, h;
    };
    JQ::installTreeServices();
    JQ::installStorageServices();
    // One wide picture and one so thin that its short side, scaled by the same factor as its long
    // one, would fall below a pixel; it must still be 1.
    for (const Case& k : {Case{1000, 400}, Case{1, 5000}}) {
        // The current record is shared by all commands of this type, so each round starts again
        // from the defaults.
        Command::installDefaults();
        Command command;
        JQ::FBitmapRoot root(k.w, k.h);
        UZudPinsel pinsel;
        pinsel.documentRoot = &root;
        command.setTarget(&pinsel);
        FilterKaleidoscopeDlg dialog(command, Command::currentRecord());
        dialog.show();
        const QRect square = dialog.pictureRect(), thumb = dialog.thumbnailRect();
        EXPECT_TRUE(square.contains(thumb)) << k.w;
        EXPECT_GE(thumb.width(), 1) << k.w;
        EXPECT_GE(thumb.height(), 1) << k.w;
        // The longer side fills the square; the thumbnail sits in its middle.
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), square.width()) << k.w;
        // Halving an odd remainder of pixels can put the middle one pixel off.
        EXPECT_LE(std::abs(padCentre(thumb).x() - padCentre(square).x()), 1) << k.w;
        dialog.reject();
    }
}

TEST(FilterKaleidoscopeDialog, BlocksNeedAFiniteAngle) {
    using Command = DialogFilterCommand<CFilterKaleidoscope, FilterKaleidoscopeDlg>;
    // Lays the four fields out as 16 bytes, the lowest byte of each field first.
    const auto blockOf = [](int32_t divisions, float angle, int32_t reflect) {
        std::vector<uint8_t> out;
        for (int32_t f : {3600, divisions, bitsOf(angle), reflect})
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(uint8_t(uint32_t(f) >> shift));
        return out;
    };
    Command::installDefaults();
    Command command;
    // Each refused block has one bad field: NaN, infinity, 11 divisions, then a reflect of 2. The
    // accepted one shows that 10 and 1 are still within range.
    EXPECT_FALSE(command.loadParams(blockOf(4, NAN, 0)));
    EXPECT_FALSE(command.loadParams(blockOf(4, INFINITY, 0)));
    EXPECT_FALSE(command.loadParams(blockOf(11, 0, 0)));
    EXPECT_FALSE(command.loadParams(blockOf(4, 0, 2)));
    EXPECT_TRUE(command.loadParams(blockOf(10, -1000.0f, 1)));
    // The angle is kept as it came, not reduced to 80, although both would mark the same wedge.
    EXPECT_EQ(Command::currentRecord()[2], bitsOf(-1000.0f));
}

}  // namespace
