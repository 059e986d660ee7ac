// The rotate, scale, canvas and resolution dialogs driven offscreen. Expected numbers worked out
// by hand: 640 px at 72 dpi is 640 x 25.4 / 72 = 225.78 mm; 10 % of 70 in single precision is
// 70 x 0.099999994 = 6.99... (6) without the added 0.0001 and 7.0007 (7) with it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "tests/ui/dialogs/form/dialog_driver.h"
#include "ui/dialogs/arrange/arrange_rot_dlg.h"
#include "ui/dialogs/arrange/arrange_zoon_dlg.h"
#include "ui/dialogs/arrange/edit_size_dlg.h"
#include "ui/dialogs/arrange/edit_size_dpi_dlg.h"
#include "ui/dialogs/arrange/size_link_rules.h"

namespace {

// Drives the scale, canvas, resolution and rotate dialogs through DialogDriver: a test passes in a
// params struct, types or clicks by control id, reads the fields that follow, then calls ok() and
// reads the result from dialog.params. In the scale dialog the two stages differ: while typing,
// the linked axis shows its raw product, and OK brings it into 1 to 15000. This helper builds the
// scale dialog's input, with the aspect link on unless the caller turns it off.
CArrangeZoonDlgParams scaleOf(int32_t w, int32_t h, int32_t keep = 1) {
    CArrangeZoonDlgParams p;
    p.width = w;
    p.height = h;
    p.keepAspect = keep;
    return p;
}

TEST(ScaleDialog, HalfWithKeepAspectGives320By240) {
    DialogDriver<CArrangeZoonDlg> d(scaleOf(640, 480));
    // Just one of the four fields is typed; the others follow through the link: 640 x 50 / 100 =
    // 320 and 480 x 50 / 100 = 240.
    d.type(CArrangeZoonDlg::kWidthPercent, "50");
    EXPECT_EQ(d.text(CArrangeZoonDlg::kWidth), "320");
    EXPECT_EQ(d.text(CArrangeZoonDlg::kHeight), "240");
    EXPECT_EQ(d.text(CArrangeZoonDlg::kHeightPercent), "50.00");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.dialog.params.width, 320);
    EXPECT_EQ(d.dialog.params.height, 240);
}

TEST(ScaleDialog, ZeroPercentHoldsTheTypedAxisAndOkRaisesTheLinkedOne) {
    DialogDriver<CArrangeZoonDlg> d(scaleOf(640, 480));
    d.type(CArrangeZoonDlg::kWidthPercent, "0");
    // 640 x 0 / 100 = 0 is held to 1 at once on the typed axis, while the linked height shows its
    // raw 0 until OK.
    EXPECT_EQ(d.text(CArrangeZoonDlg::kWidth), "1");
    EXPECT_EQ(d.text(CArrangeZoonDlg::kHeight), "0");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.dialog.params.width, 1);
    EXPECT_EQ(d.dialog.params.height, 1);
}

TEST(ScaleDialog, OkHoldsALinkedAxisBeyond15000) {
    DialogDriver<CArrangeZoonDlg> d(scaleOf(20, 15000));
    // 40 is twice 20, so the linked height becomes 2 x 15000 = 30000 and stays on show until OK
    // cuts it to 15000.
    d.type(CArrangeZoonDlg::kWidth, "40");
    EXPECT_EQ(d.text(CArrangeZoonDlg::kHeight), "30000") << "the linked axis is not held";
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.dialog.params.height, 15000);
}

TEST(SizeDialogs, TenPercentOfSeventy) {
    // The scale dialog is the one that truncates without the small addition, so it gives 6 where
    // the canvas and resolution dialogs below give 7 for the same entry.
    DialogDriver<CArrangeZoonDlg> scale(scaleOf(70, 70, 0));
    scale.type(CArrangeZoonDlg::kWidthPercent, "10");
    EXPECT_EQ(scale.text(CArrangeZoonDlg::kWidth), "6");
    EditSizeParams canvas;
    canvas.width = canvas.height = 70;
    DialogDriver<CEditSizeDlg> c(canvas);
    c.type(CEditSizeDlg::kWidthPercent, "10");
    EXPECT_EQ(c.text(CEditSizeDlg::kWidth), "7");
    EditSizeDpiParams image;
    image.width = image.height = 70;
    image.keepAspect = 0;
    DialogDriver<CEditSizeDpiDlg> r(image);
    r.type(CEditSizeDpiDlg::kWidthPercent, "10");
    EXPECT_EQ(r.text(CEditSizeDpiDlg::kWidth), "7");
}

TEST(SizeDialogs, MillimetresAndBack) {
    DialogDriver<CEditSizeDlg> d;  // 640 x 480 at 72 dpi
    d.choose(CEditSizeDlg::kUnit, 1);
    EXPECT_EQ(d.text(CEditSizeDlg::kWidth), "225.78");
    // The label with the old size changes its unit together with the edit.
    EXPECT_EQ(d.item<QLabel>(CEditSizeDlg::kOldWidth)->text(), "225.78");
    // 225.78 fills the six characters exactly.
    EXPECT_EQ(d.item<QLineEdit>(CEditSizeDlg::kWidth)->maxLength(), 6);
    // A real key event moves the unit list from index 1 back to 0. The width must return to 640
    // without losing a pixel to the two-decimal text.
    QTest::keyClick(d.item<QComboBox>(CEditSizeDlg::kUnit), Qt::Key_Up);
    EXPECT_EQ(d.text(CEditSizeDlg::kWidth), "640");
}

TEST(SizeDialogs, TenthOfAMillimetreEndsAsOnePixel) {
    EditSizeParams p;
    p.widthUnit = p.heightUnit = 1;
    DialogDriver<CEditSizeDlg> d(p);
    // 0.1 mm at 72 dpi is 0.1 x 72 / 25.4 = 0.28 px, which would truncate to 0, so the result is
    // held at 1. The height keeps its 480 because it was not typed.
    d.type(CEditSizeDlg::kWidth, "0.1");
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.dialog.params.width, 1);
    EXPECT_EQ(d.dialog.params.height, 480);
}

TEST(SizeDialogs, CanvasAnchorAndEstimates) {
    EditSizeParams p;
    p.anchor = 4;
    DialogDriver<CEditSizeDlg> d(p);
    // Button 1510 stands for anchor 4 and button 1514 for anchor 8: in both cases the id is 1506
    // plus the anchor.
    EXPECT_TRUE(d.item<QAbstractButton>(1510)->isChecked());
    EXPECT_EQ(d.item<QLabel>(CEditSizeDlg::kEstimateNow)->text(), "約900Kﾊﾞｲﾄ");  // 640*480*3/1024
    d.type(CEditSizeDlg::kWidth, "10");
    EXPECT_EQ(d.item<QLabel>(CEditSizeDlg::kEstimateAfter)->text(), "約14Kﾊﾞｲﾄ");  // 10*480*3/1024
    d.click(1514);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.dialog.params.anchor, 8);
    // 15000 x 30000 x 3 = 1350000000 bytes, and divided by 1024 that is 1318359.4, cut to the
    // whole number.
    EXPECT_EQ(sizeLinkKilobytes(15000, 30000), int64_t(1318359));
}

TEST(ResolutionDialog, ResolutionHeldAndFixedSizeDisables) {
    struct Case {
        const char* typed;
        int32_t want;
    } const cases[] = {{"3000", 2880}, {"0", 1}, {"150", 150}};
    // Each row gets a new dialog, so no earlier entry carries over. The limits are 1 and 2880, and
    // 150 passes unchanged.
    for (const Case& c : cases) {
        DialogDriver<CEditSizeDpiDlg> d;
        d.type(CEditSizeDpiDlg::kResolution, c.typed);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d.dialog.params.resolution, c.want) << c.typed;
    }
    DialogDriver<CEditSizeDpiDlg> d;
    d.click(CEditSizeDpiDlg::kFixedFileSize);
    for (int id : {CEditSizeDpiDlg::kWidth, CEditSizeDpiDlg::kHeightPercent, CEditSizeDpiDlg::kUnit,
                   CEditSizeDpiDlg::kKeepAspect, CEditSizeDpiDlg::kWidthLabel})
        EXPECT_FALSE(d.item(id)->isEnabled()) << id;
    // A second click on the same box lifts the lock again.
    d.click(CEditSizeDpiDlg::kFixedFileSize);
    EXPECT_TRUE(d.item(CEditSizeDpiDlg::kWidth)->isEnabled());
}

TEST(ResolutionDialog, MillimetresStayWithoutFixedSize) {
    EditSizeDpiParams p;
    p.widthUnit = p.heightUnit = 1;
    DialogDriver<CEditSizeDpiDlg> d(p);
    // The size stays fixed in millimetres, so doubling the resolution from 72 to 144 doubles the
    // 640 pixels.
    d.type(CEditSizeDpiDlg::kResolution, "144");
    ASSERT_TRUE(d.ok());
    // 225.78 mm at 144 dpi: (144 x 225.78 + 0.5) x 0.03937008 = 1280.0 (trunc 1280).
    EXPECT_EQ(d.dialog.params.width, 1280);
}

TEST(RotateDialog, RangeAndDirection) {
    DialogDriver<CArrangeRotDlg> d;
    d.type(CArrangeRotDlg::kAngle, "360");
    // The refused OK leaves the same dialog usable, and the next entry is typed into it.
    EXPECT_FALSE(d.ok());
    ASSERT_EQ(d.messages.size(), 1u);
    EXPECT_TRUE(d.messages[0].contains(QStringLiteral("までの数字を入力してください。")));
    d.type(CArrangeRotDlg::kAngle, "-12.5");
    d.click(CArrangeRotDlg::kCounterClockwise);
    ASSERT_TRUE(d.ok());
    // The sign stays in the angle and the direction is stored apart from it; the two are not
    // folded into one signed number.
    EXPECT_FLOAT_EQ(d.dialog.params.angle, -12.5f);
    EXPECT_EQ(d.dialog.params.direction, 1);
}

TEST(SizeDialogs, ControlsCarryTheirIdsAndMnemonics) {
    DialogDriver<CEditSizeDpiDlg> d;
    auto* label = d.item<QLabel>(CEditSizeDpiDlg::kWidthLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("横(&W)："));
    // QLabel acts on the & mnemonic only when it has a buddy, so the text and the link are checked
    // together.
    EXPECT_EQ(label->buddy(), d.item(CEditSizeDpiDlg::kWidth));
    EXPECT_EQ(d.item(CEditSizeDpiDlg::kFixedFileSize)->accessibleName(),
              QStringLiteral("ﾌｧｲﾙｻｲｽﾞを固定"));
}

}  // namespace
