// The lighting dialog: lamp arithmetic against numbers worked out by hand, change detection by
// kind, the built-in sets, adding, moving and deleting lamps with the mouse on the real square,
// refused blocks and presets, and OK's single apply.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <cmath>
#include <vector>

#include "tests/ui/filter_dialogs/opened_dialog.h"
#include "ui/filter_dialogs/dialogs/lighting_dialog.h"
#include "ui/filter_dialogs/dialogs/lighting_dialog_command.h"
#include "ui/filter_dialogs/dialogs/lighting_lamps.h"
#include "ui/filter_dialogs/dialogs/lighting_square.h"

using namespace filterdialogtest;

namespace {

// Keeps every record the dialog applies (an empty list for a takeback).
class LightingRecorder : public CFilterDialog {
  public:
    LightingRecorder() : CFilterDialog(FilterLightingDlg::kTemplate) {}
    std::vector<std::optional<LightingParams>> log;
    // The pointer is read as LightingParams without a check, so this recorder fits the lighting
    // dialog alone. The record is copied into the log, so an entry keeps the values of its moment
    // when the dialog goes on editing.
    void apply(const void* record) override {
        if (!record)
            log.emplace_back();
        else
            log.emplace_back(*static_cast<const LightingParams*>(record));
    }
    // Takebacks are left out here, while log.size() counts them too; tests that need to rule out a
    // takeback check both.
    size_t previews() const {
        return static_cast<size_t>(
            std::count_if(log.begin(), log.end(), [](const auto& r) { return r.has_value(); }));
    }
};

// These three are static and outlive each dialog. Without putting them back, a test would start
// with the lamps, the comparison copy and the set of the test before it.
void lightingProgramStart() {
    FilterLightingDlg::record() = LightingParams::defaults();
    FilterLightingDlg::lastPreviewed() = LightingParams::defaults();
    FilterLightingDlg::styleIndex() = 0;
}

struct LightingRig {
    LightingRecorder command;
    FilterLightingDlg dialog{command};
    explicit LightingRig(bool programStart = true) {
        // The command and the dialog are members and so are built before this body runs: the
        // static state is reset after the dialog's construction, but before it gets its work area
        // and is shown. Passing false keeps the state left by an earlier dialog.
        if (programStart) lightingProgramStart();
        dialog.setWorkArea(400, 300, QImage());
        dialog.show();
    }
    QWidget& square() { return *dialogItem(dialog, FilterLightingDlg::kSquareId); }
    // A point of the inner square in the control's pixels.
    QPoint at(QPoint inSquare) {
        return inSquare + QPoint(FilterLightingDlg::kSquareInset, FilterLightingDlg::kSquareInset);
    }
    // Index 0 is the template, so real lamps start at 1. The point is worked out from the current
    // record, so it must be asked for again after a lamp has moved.
    QPoint lampPoint(int i) {
        const LightingSource& l = FilterLightingDlg::record().lamps[static_cast<size_t>(i)];
        const auto p = dialog.geometry().toSquare(l.x, l.y);
        return at({p[0], p[1]});
    }
    // Builds the event with the button state Qt would report: a press holds its button, a release
    // holds none, and a move names no button but holds the left one between press and release. The
    // button argument therefore has no effect on a move. sendEvent returns only after the event
    // was handled, so checks can follow directly.
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button)
                                      : type == QEvent::MouseMove && pressed_
                                          ? Qt::MouseButtons(Qt::LeftButton)
                                          : Qt::NoButton;
        if (type == QEvent::MouseButtonPress) pressed_ = true;
        if (type == QEvent::MouseButtonRelease) pressed_ = false;
        QMouseEvent e(type, QPointF(p), square().mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
        QApplication::sendEvent(&square(), &e);
    }
    void hover(QPoint p) { mouse(QEvent::MouseMove, p); }
    void clickAt(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, mods);
        mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, mods);
    }
    bool pressed_ = false;
};

// Sets only the kind, the position and the aim; the other fields keep what LightingSource starts
// with. The derived fields, such as tilt and posX, are filled in by deriveLamp.
LightingSource lightingLamp(int32_t kind, int32_t x, int32_t y, int32_t z, int32_t tx, int32_t ty) {
    LightingSource s;
    s.kind = kind;
    s.x = x;
    s.y = y;
    s.z = z;
    s.targetX = tx;
    s.targetY = ty;
    return s;
}

}  // namespace

TEST(LightingLamps, DerivedFieldsMatchHandWorkedNumbers) {
    // A 400 x 300 work area in a 196-pixel square: thumbnail 98 x 73 (98 x 300 / 400 = 73.5),
    // S = 98, D = trunc(sqrt(98² + 73²)) = 122, k = 400 / 98.
    const LightingGeometry g = lightingGeometry(196, 400, 300);
    EXPECT_EQ(g.thumbW, 98);
    EXPECT_EQ(g.thumbH, 73);
    EXPECT_EQ(g.D(), 122);
    // Positions are thousandths of S, cut to whole pixels: 98 x 750 / 1000 = 73.5 gives 73, 63.7
    // gives 63, and the height 29.4 gives 29. The cut comes before the scaling by k, so posX is
    // 297; scaling 73.5 itself would give 300.
    LightingSource s = lightingLamp(kLightingSpot, 750, 650, 300, 0, -126);
    deriveLamp(s, g);
    // P = (98 + 73, 98 - 63) = (171, 35), T = (98, 98 + 12) = (98, 110): dx = -73, dy = -75,
    // height 29; tilt = atan2(104.66, 29), azimuth = atan2(-73, -75) + 360.
    EXPECT_NEAR(s.tilt, 74.5118, 1e-3);
    // atan2 gives about -135.775 degrees here, and adding 360 turns that into 224.225.
    EXPECT_NEAR(s.azimuth, 224.2250, 1e-3);
    // 73 x 4.0816 = 297.96, 63 x 4.0816 = 257.1, 29 x 4.0816 = 118.4, trunc(122 x 30 / 100) = 36
    // and 36 x 4.0816 = 146.9.
    EXPECT_EQ(s.posX, 297);
    EXPECT_EQ(s.posY, 257);
    EXPECT_EQ(s.posZ, 118);
    EXPECT_EQ(s.widthPixels, 146);
}

TEST(LightingLamps, ThumbnailIsAtLeastOnePixelEachWay) {
    // 98 x 1 / 5000 is cut to 0, so the height has to be raised to 1; for the tall area below the
    // same happens to the width.
    const LightingGeometry thin = lightingGeometry(196, 5000, 1);
    EXPECT_EQ(thin.thumbW, 98);
    EXPECT_EQ(thin.thumbH, 1);
    const LightingGeometry tall = lightingGeometry(196, 1, 5000);
    EXPECT_EQ(tall.thumbW, 1);
    // k follows the width, here 1 / 1. The longer side would give 5000 / 98, about 51.
    EXPECT_FLOAT_EQ(tall.k, 1.0f);
}

// The border between the last sector and the first lies at 338: 337.9 + 22 = 359.9 is still sector
// 7, while 338 + 22 = 360 gives 8, which mod 8 is sector 0 and frame 1. A slightly negative angle
// also falls into sector 0, and NaN, which has no sector, must give the same frame.
TEST(LightingLamps, IconFrameOfAim) {
    struct Case {
        float azimuth;
        int frame;
    };
    // sector = trunc((a + 22) / 45) mod 8 into [1, 6, 2, 4, 0, 5, 3, 7].
    for (const Case c : {Case{180, 0}, Case{0, 1}, Case{45, 6}, Case{90, 2}, Case{135, 4},
                         Case{225, 5}, Case{270, 3}, Case{315, 7}, Case{337.9f, 7}, Case{338.0f, 1},
                         Case{359.99f, 1}, Case{-5.0f, 1}, Case{NAN, 1}})
        EXPECT_EQ(lightingIconFrame(c.azimuth), c.frame) << c.azimuth;
}

TEST(LightingLamps, ChangesCountByKind) {
    struct Case {
        int32_t kind;
        void (*edit)(LightingSource&);
        bool differs;
    };
    // Width and wing angle count for different kinds: a spot ignores the width, a parallel lamp
    // ignores the wing angle. A lamp's number and its derived posX do not count, so renumbering or
    // deriving again is no change in itself.
    const Case cases[] = {
        {kLightingSpot, [](LightingSource& s) { s.width = 90; }, false},
        {kLightingSpot, [](LightingSource& s) { s.wingAngle = 10; }, true},
        {kLightingParallel, [](LightingSource& s) { s.wingAngle = 10; }, false},
        {kLightingParallel, [](LightingSource& s) { s.width = 90; }, true},
        {kLightingPoint, [](LightingSource& s) { s.width = 90; }, false},
        {kLightingPoint, [](LightingSource& s) { s.targetX = 5; }, true},
        {kLightingPoint, [](LightingSource& s) { s.colour[2] = 7; }, true},
        {kLightingSpot, [](LightingSource& s) { s.number = 9; }, false},
        {kLightingSpot, [](LightingSource& s) { s.posX = 9; }, false},
    };
    for (const Case& c : cases) {
        LightingParams a = LightingParams::defaults();
        LightingSource lamp = lightingLamp(c.kind, 10, 20, 300, 0, 0);
        // The defaults hold only the template, so this lamp lands at index 1, which is the one
        // edited below.
        a.lamps.push_back(lamp);
        LightingParams b = a;
        c.edit(b.lamps[1]);
        EXPECT_EQ(lightingRecordsDiffer(b, a), c.differs) << c.kind;
    }
}

TEST(LightingDialog, FreshProgramHasNoLampAndTheKindListSetsTheTemplate) {
    LightingRig rig;
    EXPECT_FALSE(dialogItem(rig.dialog, 3435)->isEnabled());
    EXPECT_FALSE(dialogItem(rig.dialog, 3450)->isEnabled());
    ASSERT_TRUE(dialogItem(rig.dialog, FilterLightingDlg::kKindId)->isEnabled());
    EXPECT_EQ(comboOf(rig.dialog, FilterLightingDlg::kStyleId).currentText(),
              QStringLiteral("ｽﾎﾟｯﾄﾗｲﾄ1灯"));
    pickListEntry(rig.dialog, FilterLightingDlg::kKindId, 1);
    // With no lamp selected, the kind chosen in the list goes into the template at the front, from
    // which the next added lamp takes it.
    EXPECT_EQ(FilterLightingDlg::record().lamps.front().kind, kLightingParallel);

    // A click on an empty place adds lamp 1 of that kind there and selects it.
    const int half = rig.dialog.geometry().S() / 2;
    // The expected units come from the square's real size, with the same whole-number division:
    // for S = 98, half is 49 and the result 500.
    const int32_t units = half * 1000 / rig.dialog.geometry().S();
    // Pixels count downwards but lamp units upwards, so half is subtracted from the centre to get
    // a positive y.
    const QPoint p = rig.at({rig.dialog.geometry().c() + half, rig.dialog.geometry().c() - half});
    rig.clickAt(p);
    const LightingParams& r = FilterLightingDlg::record();
    ASSERT_EQ(r.lamps.size(), 2u);
    EXPECT_EQ(r.lamps[1].number, 1);
    EXPECT_EQ(r.lamps[1].kind, kLightingParallel);
    EXPECT_EQ(r.lamps[1].x, units);
    EXPECT_EQ(r.lamps[1].y, units);
    EXPECT_EQ(rig.dialog.selected(), 1);
    EXPECT_TRUE(dialogItem(rig.dialog, 3435)->isEnabled());
    EXPECT_EQ(editOf(rig.dialog, 3435).text(), QString::number(units));
    // The label of this group depends on the kind; a parallel lamp shows the light's width here,
    // where a spot shows the wing angle.
    EXPECT_EQ(qobject_cast<QLabel*>(dialogItem(rig.dialog, 3445))->text(),
              QStringLiteral("光源の幅"));
}

TEST(LightingDialog, PointLightSetSelectsTheLastLampAndDisablesTheAngle) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 8);
    const LightingParams& r = FilterLightingDlg::record();
    // Three lamps and the template at index 0.
    ASSERT_EQ(r.lamps.size(), 4u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(r.lamps[static_cast<size_t>(i)].number, i);
        EXPECT_EQ(r.lamps[static_cast<size_t>(i)].kind, kLightingPoint);
    }
    EXPECT_EQ(r.lamps[3].y, 200);
    EXPECT_EQ(rig.dialog.selected(), 3);
    EXPECT_EQ(FilterLightingDlg::styleIndex(), 8);
    for (int id : {3443, 3444, 3445}) EXPECT_FALSE(dialogItem(rig.dialog, id)->isEnabled()) << id;
    // The label, range and limit stay as they were.
    EXPECT_EQ(qobject_cast<QLabel*>(dialogItem(rig.dialog, 3445))->text(),
              QStringLiteral("羽の角度"));
    // A point light has no angle of its own, so the disabled group keeps the limits it had before:
    // 89 for the slider and two characters for the field.
    EXPECT_EQ(sliderOf(rig.dialog, 3444).maximum, 89);
    EXPECT_EQ(editOf(rig.dialog, 3443).maxLength(), 2);
    EXPECT_EQ(editOf(rig.dialog, 3441).text(), QStringLiteral("120"));
    // A built-in set brings its own ambient light as well as its lamps.
    EXPECT_EQ(r.ambient.y, 500);
    EXPECT_EQ(r.ambient.intensity, 30);
}

TEST(LightingDialog, SetChosenTwicePreviewsOnce) {
    LightingRig rig;
    click(buttonOf(rig.dialog, FilterLightingDlg::kPreviewId));
    rig.command.log.clear();
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 2);
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 2);
    EXPECT_EQ(rig.command.previews(), 1u);
    // The log holds one entry in all, so the second choice caused neither a preview nor a
    // takeback.
    ASSERT_EQ(rig.command.log.size(), 1u);
    EXPECT_EQ(rig.command.log[0]->lamps.size(), 4u);
}

TEST(LightingDialog, EditsGoToTheSelectedLampAndPreview) {
    LightingRig rig;
    // After a program start the list already names set 0, but there is no lamp yet; the lamp
    // edited below exists only once the entry has been picked.
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 0);
    click(buttonOf(rig.dialog, FilterLightingDlg::kPreviewId));
    rig.command.log.clear();
    typeOver(editOf(rig.dialog, 3441), QStringLiteral("700"));
    const LightingSource& lamp = FilterLightingDlg::record().lamps[1];
    EXPECT_EQ(lamp.z, 700);
    EXPECT_EQ(sliderOf(rig.dialog, 3442).value[0], 700);
    // A larger height makes a steeper beam.
    LightingSource before = lightingLamp(kLightingSpot, 750, 650, 300, 0, -126);
    deriveLamp(before, rig.dialog.geometry());
    EXPECT_LT(lamp.tilt, before.tilt);
    ASSERT_FALSE(rig.command.log.empty());
    EXPECT_EQ(rig.command.log.back()->lamps[1].z, 700);
    // Typing past the range clamps; the ambient has its own range.
    typeOver(editOf(rig.dialog, 3452), QStringLiteral("250"));
    EXPECT_EQ(FilterLightingDlg::record().ambient.intensity, 100);
}

TEST(LightingDialog, DraggingMovesLampAndShiftTakesTheAim) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 0);
    const QPoint p = rig.lampPoint(1);
    // The move without a button makes the lamp the hovered one, so the press that follows takes
    // hold of it. A press on an empty place would add a lamp, which the size check further down
    // rules out.
    rig.hover(p);
    ASSERT_EQ(rig.dialog.hovered(), 1);
    rig.mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::ShiftModifier);
    rig.mouse(QEvent::MouseMove, p + QPoint(-10, 0), Qt::LeftButton, Qt::ShiftModifier);
    rig.mouse(QEvent::MouseButtonRelease, p + QPoint(-10, 0), Qt::LeftButton, Qt::ShiftModifier);
    const LightingSource& lamp = FilterLightingDlg::record().lamps[1];
    // The mouse points are in the control's pixels, so the 2 takes off the inset that at() added
    // before the point is turned into lamp units.
    const auto want = rig.dialog.geometry().toLampUnits(p.x() - 10 - 2, p.y() - 2);
    EXPECT_EQ(lamp.x, want[0]);
    EXPECT_EQ(lamp.targetX, want[0] - 750);
    // With Shift the aim moves by as many units as the lamp. The y shift can differ from 0
    // although the mouse moved only sideways, because the lamp lands on a whole pixel: for S = 98,
    // 650 is 63 pixels, and 63 pixels come back as about 642.
    EXPECT_EQ(lamp.targetY, -126 + (want[1] - 650));
    EXPECT_EQ(FilterLightingDlg::record().lamps.size(), 2u);

    // Far outside the square, the coordinates stop at 1000.
    const QPoint q = rig.lampPoint(1);
    rig.hover(q);
    rig.mouse(QEvent::MouseButtonPress, q);
    // Right and up are both positive in lamp units, so each coordinate runs into its upper limit.
    rig.mouse(QEvent::MouseMove, q + QPoint(5000, -5000));
    rig.mouse(QEvent::MouseButtonRelease, q + QPoint(5000, -5000));
    EXPECT_EQ(lamp.x, 1000);
    EXPECT_EQ(lamp.y, 1000);
}

TEST(LightingDialog, DeletingLampTwoOfThree) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 8);
    rig.hover(rig.lampPoint(2));
    ASSERT_EQ(rig.dialog.hovered(), 2);
    rig.dialog.deleteHovered();
    const LightingParams& r = FilterLightingDlg::record();
    ASSERT_EQ(r.lamps.size(), 3u);
    // The lamps after the deleted one move up and are renumbered, so a lamp's number stays equal
    // to its index.
    EXPECT_EQ(r.lamps[1].number, 1);
    EXPECT_EQ(r.lamps[2].number, 2);
    EXPECT_EQ(r.lamps[2].y, 200);  // the former lamp 3
    // Choosing the set had selected lamp 3. The selection follows that lamp to its new index 2,
    // while the hovered index drops to 0, which stands for no lamp.
    EXPECT_EQ(rig.dialog.selected(), 2);
    EXPECT_EQ(rig.dialog.hovered(), 0);
}

TEST(LightingDialog, DeletingATargetAimsAtTheCentreAndShowsIt) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 0);
    const LightingSource& lamp = FilterLightingDlg::record().lamps[1];
    const auto t = rig.dialog.geometry().toSquare(lamp.targetX, lamp.targetY);
    // The aim of the selected lamp has a place of its own on the square, and hovering it is
    // reported by targetHovered().
    rig.hover(rig.at({t[0], t[1]}));
    ASSERT_TRUE(rig.dialog.targetHovered());
    // The field still shows the lamp's own y of 650 while the aim is merely hovered; after the
    // deletion it shows the aim's y of 0.
    EXPECT_EQ(editOf(rig.dialog, 3438).text(), QStringLiteral("650"));
    click(buttonOf(rig.dialog, FilterLightingDlg::kPreviewId));
    rig.command.log.clear();
    rig.dialog.deleteHovered();
    EXPECT_EQ(lamp.targetX, 0);
    EXPECT_EQ(lamp.targetY, 0);
    EXPECT_EQ(editOf(rig.dialog, 3438).text(), QStringLiteral("0"));
    // The new aim previews at once.
    ASSERT_EQ(rig.command.previews(), 1u);
    EXPECT_EQ(rig.command.log.back()->lamps[1].targetY, 0);
}

TEST(LightingDialog, OkAppliesTheRecordOnceWithoutPreview) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 4);
    // The preview button is not clicked in this test, so the single entry expected below must come
    // from OK.
    rig.command.log.clear();
    click(buttonOf(rig.dialog, 1));
    ASSERT_EQ(rig.command.log.size(), 1u);
    ASSERT_TRUE(rig.command.log[0]);
    // The set's two lamps and the template, which is applied along with them.
    EXPECT_EQ(rig.command.log[0]->lamps.size(), 3u);
    EXPECT_EQ(rig.command.ok, 1);
}

TEST(LightingDialog, ResetKeepsOnlyTheTemplateAndTheSet) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 5);
    click(buttonOf(rig.dialog, FilterLightingDlg::kResetId));
    // What is left is the template at index 0. A selection of 0 therefore means no lamp, and the
    // lamp fields are disabled as at a program start.
    EXPECT_EQ(FilterLightingDlg::record().lamps.size(), 1u);
    EXPECT_EQ(FilterLightingDlg::styleIndex(), 5);
    EXPECT_EQ(rig.dialog.selected(), 0);
    EXPECT_FALSE(dialogItem(rig.dialog, 3435)->isEnabled());
}

namespace {

std::vector<uint8_t> lightingBlock(const LightingParams& r) {
    std::vector<uint8_t> bytes(static_cast<size_t>(r.size()));
    r.save(bytes);
    return bytes;
}

}  // namespace

TEST(LightingDialogCommand, BlocksKeepTheTemplateAndTheRanges) {
    // No dialog is opened here: the command loads into the dialog's static record, so that record
    // needs a known start of its own.
    lightingProgramStart();
    LightingParams two = LightingParams::defaults();
    two.lamps.push_back(lightingLamp(kLightingSpot, 10, 20, 300, 0, 0));
    two.lamps.push_back(lightingLamp(kLightingPoint, -10, 20, 100, 0, 0));
    LightingDialogCommand command;
    const std::vector<uint8_t> good = lightingBlock(two);
    // A block is 76 bytes plus 72 for each entry in the lamp list, the template included: two
    // lamps and the template make 76 + 216 = 292.
    ASSERT_EQ(good.size(), 76u + 72u * 3u);
    ASSERT_TRUE(command.loadParams(good.data(), static_cast<int32_t>(good.size())));
    EXPECT_EQ(FilterLightingDlg::record().lamps.size(), 3u);

    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    LightingParams far = two;
    far.lamps[2].x = 1001;
    LightingParams strong = two;
    strong.ambient.intensity = 101;
    LightingParams kind = two;
    kind.lamps[1].kind = 3;
    // The first two blocks have a wrong size: 100 - 76 = 24 is no multiple of 72, and 76 bytes
    // leave room for no entry, not even the template. The others have the right size and a single
    // value out of range.
    const std::vector<Case> cases{
        {"100 bytes", std::vector<uint8_t>(100)},
        {"no template (76 bytes)", std::vector<uint8_t>(good.end() - 76, good.end())},
        {"x past 1000", lightingBlock(far)},
        {"ambient past 100", lightingBlock(strong)},
        {"kind 3", lightingBlock(kind)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(command.loadParams(c.bytes.data(), static_cast<int32_t>(c.bytes.size())))
            << c.why;
        // A refused block must leave the loaded record whole. Lamp 2 still has its x of -10, so
        // the 1001 was not written before the check failed.
        EXPECT_EQ(FilterLightingDlg::record().lamps.size(), 3u) << c.why;
        EXPECT_EQ(FilterLightingDlg::record().lamps[2].x, -10) << c.why;
    }
}

namespace {

// Packs each set's numbers as long parameters, in order. The default description is the one the
// lighting dialog accepts; another can be passed to imitate a file of a different filter.
ParamFileData lightingPreset(const std::vector<LightingPresetSet>& sets,
                             const char* description = FilterLightingDlg::kPresetDescription) {
    ParamFileData file;
    file.description = description;
    for (const LightingPresetSet& values : sets) {
        CParamSet& set = file.sets.addSet();
        for (int32_t v : values) set.add(std::make_unique<CLongParam>(v));
    }
    // The count is taken after the loop, once all sets have been added.
    file.setCount = file.sets.count();
    return file;
}

}  // namespace

TEST(LightingDialog, PresetsRoundTripAndRefuseWhatTheControlsCannotHold) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 1);
    const std::vector<LightingPresetSet> sets = lightingPresetSets(FilterLightingDlg::record());
    ASSERT_EQ(sets.size(), 4u);  // template, two lamps, ambient
    // This is a copy, not a reference to the static record, because the reset that follows empties
    // that record down to its template. The file then has to bring back the lamps by itself.
    const LightingParams before = FilterLightingDlg::record();
    click(buttonOf(rig.dialog, FilterLightingDlg::kResetId));
    // The two answers are separate: the return value says whether the file was applied, and
    // refused whether its values were turned down. A file with another description gives false for
    // both.
    bool refused = false;
    ASSERT_TRUE(rig.dialog.applyPresetFile(lightingPreset(sets), refused));
    const LightingParams& r = FilterLightingDlg::record();
    ASSERT_EQ(r.lamps.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(lightingLampsEqual(r.lamps[i], before.lamps[i]));
    // posX is a derived field and has to match too, so a loaded lamp is ready for use without a
    // further edit.
    EXPECT_EQ(r.lamps[2].posX, before.lamps[2].posX);
    EXPECT_EQ(rig.dialog.selected(), 2);
    EXPECT_FALSE(rig.dialog.previewOn());

    // The fractal's description is ignored without refusal.
    EXPECT_FALSE(rig.dialog.applyPresetFile(
        lightingPreset(sets, "\xC2\xB0\xD9 \xCC\xD7\xB8\xC0\xD9 ver 1.0"), refused));
    EXPECT_FALSE(refused);

    std::vector<LightingPresetSet> wide = sets;
    // Set 0 is the template, so set 1 is the first lamp, and its value 3 is the height.
    wide[1][3] = 5;  // z below 10
    std::vector<LightingPresetSet> colour = sets;
    // 70000 does not fit a 16-bit colour component, whose highest value is 65535.
    colour[2][10] = 70000;
    ParamFileData shortSet = lightingPreset(sets);
    shortSet.sets.at(1) = CParamSet();
    for (int v = 0; v < 11; ++v) shortSet.sets.at(1).add(std::make_unique<CLongParam>(1));
    for (const ParamFileData& bad :
         {lightingPreset(wide), lightingPreset(colour), lightingPreset({sets[0]}), shortSet}) {
        EXPECT_FALSE(rig.dialog.applyPresetFile(bad, refused));
        EXPECT_TRUE(refused);
        // After a refusal the lamps of the good file are still there, with their old height in
        // place of the 5.
        EXPECT_EQ(FilterLightingDlg::record().lamps.size(), 3u);
        EXPECT_EQ(FilterLightingDlg::record().lamps[1].z, before.lamps[1].z);
    }
}

TEST(LightingSquare, SelectedSpotlightShowsItsIconMarkerAndBeam) {
    LightingRig rig;
    pickListEntry(rig.dialog, FilterLightingDlg::kStyleId, 0);
    const QImage& square = rig.dialog.square();
    const LightingGeometry& g = rig.dialog.geometry();
    ASSERT_EQ(square.width(), g.side);
    const LightingSource& lamp = FilterLightingDlg::record().lamps[1];
    // The icon covers the lamp's point; the marker's centre has the lamp's colour (white) inside
    // a black outline 6 pixels up.
    const auto p = g.toSquare(lamp.x, lamp.y);
    const auto t = g.toSquare(lamp.targetX, lamp.targetY);
    // QImage::pixel gives alpha, red, green and blue from the high byte down, so these two values
    // are opaque white and opaque black.
    EXPECT_EQ(square.pixel(t[0], t[1]), 0xFFFFFFFFu);
    EXPECT_EQ(square.pixel(t[0], t[1] - 6), 0xFF000000u);
    EXPECT_EQ(
        QImage(lightingIcon(kLightingSpot, lightingIconFrame(lamp.azimuth), false, lamp.colour))
            .size(),
        QSize(22, 22));
    // Counts black pixels in a 22 by 22 box around the lamp's point, the size of the icon. The
    // contains test is needed because the box of a lamp near the edge can reach outside the image,
    // where pixel() has no valid result.
    int outline = 0;
    for (int y = p[1] - 11; y < p[1] + 11; ++y)
        for (int x = p[0] - 11; x < p[0] + 11; ++x)
            if (square.rect().contains(x, y) && square.pixel(x, y) == 0xFF000000u) ++outline;
    EXPECT_GT(outline, 10);
    // The beam's outline: its segments start on the picture, inside the square.
    const auto beam = lightingBeamSegments(lamp, g);
    ASSERT_FALSE(beam.empty());
    // Only the start of each segment is held to the square. The far end may run up to 15000 pixels
    // past either side, as a beam can leave the picture.
    for (const auto& [a, b] : beam) {
        EXPECT_GE(a.x(), 0);
        EXPECT_LE(a.x(), g.side);
        EXPECT_GE(b.x(), -15000);
        EXPECT_LE(b.x(), g.side + 15000);
    }
}
