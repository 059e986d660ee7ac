// The 3D text wizard offscreen: its controls by id, pages, the font check, the preview and its
// render loop, the dials, the picture controls, Defaults, loaded settings and the final layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tree/multi/fbitmap_rgb.h"
#include "tests/ui/view/view_test_support.h"
#include "tools3d/text/tool3d_string_data.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/spin_custom.h"
#include "ui/tools3d/text_font_families.h"
#include "ui/tools3d/tool3d_string_dlg.h"

namespace {

// "ＭＳ ゴシック" as stored (CP932).
const std::string kStringGothic = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";

// Each test drives a real dialog whose controls write to the settings object behind
// currentStringSettings(). That object and the copy from the last render outlive the dialog, so
// tests can prepare settings before building one and read them after it closes. SetUp puts both
// back to defaults.
class StringWizard : public ::testing::Test {
  protected:
    void SetUp() override {
        viewtest::app();
        // Without these two resets a test would start with whatever the previous test typed, and
        // the checks on default values would depend on test order.
        currentStringSettings() = Tool3DStringData();
        lastRenderedStringSettings() = Tool3DStringData();
    }
    template <class T = QWidget>
    static T* byId(QWidget& dlg, int id) {
        // A control's object name is its decimal id. The result is null both when no child has
        // that id and when the child is not a T, so most tests dereference it only for ids they
        // know exist with that type.
        return dlg.findChild<T*>(QString::number(id));
    }
    static QLineEdit* field(QWidget& dlg, int id) { return byId<QLineEdit>(dlg, id); }
    // Answers the next message box with its default button; its text is kept.
    static void answerMessage(QString* text) {
        // Arm this before the step that opens the box: a modal box blocks its caller, and the zero
        // timer then fires from the box's own event loop. If no message box is up at that moment,
        // nothing is closed and the text stays as it was. The string must outlive the timer.
        QTimer::singleShot(0, [text] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->accept();
            }
        });
    }
    // The event goes straight to the widget given, with no hit testing, so points are in that
    // widget's coordinates. `buttons` is the state after the event: the held button for a press or
    // move, none for a release.
    static void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
        // Qt reports a move with no causing button, so the button argument is left button for
        // presses and releases only.
        QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    }
};

TEST_F(StringWizard, ControlsCarryTheirIdsRangesAndLimits) {
    Tool3DStringDlg dlg;
    EXPECT_EQ(dlg.objectName(), QStringLiteral("317"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("3D文字"));
    struct Row {
        int edit, pair, lo, hi, limit;
        bool slider;
    };
    // `limit` is the length of the longest value in the range, sign included: -359 needs 4
    // characters, -45 and 100 need 3, 20 and 89 need 2.
    const Row rows[] = {{3698, 3699, 1, 100, 3, true},     {3701, 3702, -45, 45, 3, true},
                        {3704, 3705, -45, 45, 3, true},    {3707, 3708, 1, 100, 3, true},
                        {3710, 3711, 1, 20, 2, true},      {3730, 3731, 1, 100, 3, true},
                        {3724, 3725, -359, 359, 4, false}, {3727, 3728, 0, 89, 2, false}};
    // The first six fields are paired with a slider and the last two, the light's position and
    // depth, with a spin control, so the pair is looked up by the type the row names.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.edit);
        ASSERT_NE(field(dlg, r.edit), nullptr);
        EXPECT_EQ(field(dlg, r.edit)->maxLength(), r.limit);
        if (r.slider) {
            auto* s = byId<FCustomSimpleSlider>(dlg, r.pair);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->minimum, r.lo);
            EXPECT_EQ(s->maximum, r.hi);
            EXPECT_EQ(s->lineStep, 1);
            EXPECT_EQ(s->pageStep, 10);
            EXPECT_EQ(s->ticks, 0);
        } else {
            auto* s = byId<FCustomSpin>(dlg, r.pair);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->minimum, r.lo);
            EXPECT_EQ(s->maximum, r.hi);
        }
    }
    const struct {
        int id;
        const char* text;
    } captions[] = {{3690, "斜体"},
                    {3692, "画像ﾌｧｲﾙから選択"},
                    {3693, "ｶﾗｰﾂｰﾙから選択"},
                    {3715, "絵で敷き詰める"},
                    {3716, "ﾄﾞｷｭﾒﾝﾄｻｲｽﾞを表示"},
                    {3682, "初期設定"},
                    {3683, "ﾌｧｲﾙ"},
                    {3684, "< 戻る(&B)"},
                    {3685, "次へ(&N) >"},
                    {2, "ｷｬﾝｾﾙ"},
                    {3697, "前進後退"},
                    {3706, "文字の厚み"},
                    {3723, "位置"},
                    {3726, "奥行"},
                    {3729, "光の強さ"}};
    // The captions are read through accessibleName(), which every QWidget has, so one loop covers
    // labels, buttons and check boxes alike.
    for (const auto& c : captions) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(byId(dlg, c.id), nullptr);
        EXPECT_EQ(byId(dlg, c.id)->accessibleName(), QString::fromUtf8(c.text));
    }
    for (int id : {3687, 3689, 3695, 3696, 3713, 3714, 3733})
        EXPECT_NE(byId(dlg, id), nullptr) << id;
    // Page 2 lies on page 1's area: the preview where the text field's page begins.
    EXPECT_LT(byId(dlg, 3696)->y(), 40);
}

TEST_F(StringWizard, TheFontListHoldsTheJapaneseDefaultAndNoVerticalNames) {
    const QStringList faces = textFontFamilies();
    EXPECT_TRUE(faces.contains(QStringLiteral("ＭＳ ゴシック")));
    // A leading @ marks the vertical-writing variant of a font on Windows.
    for (const QString& f : faces) EXPECT_FALSE(f.startsWith(u'@')) << f.toStdString();
    Tool3DStringDlg dlg;
    EXPECT_EQ(byId<QComboBox>(dlg, 3689)->currentText(), QStringLiteral("ＭＳ ゴシック"));
    // The untouched default face has to pass this check, since Next stays on page 1 when the font
    // name is refused.
    EXPECT_TRUE(dlg.fontNameValid());
}

TEST_F(StringWizard, NextRendersTheFirstPreviewWithTheTextCentred) {
    // The same settings as a previous render: opening spoils the copy, so Next still renders.
    lastRenderedStringSettings().copy(currentStringSettings());
    Tool3DStringDlg dlg;
    // isVisible() is true only when the window itself is shown, so the page checks below need this
    // call.
    dlg.show();
    EXPECT_EQ(dlg.page(), 0);
    EXPECT_FALSE(byId(dlg, 3684)->isEnabled());
    EXPECT_FALSE(byId(dlg, 3696)->isVisible());
    auto* next = byId<QPushButton>(dlg, 3685);
    // The first render finishes inside click(), so the page, the settings copy and the renderer
    // can all be checked on the next lines without waiting.
    next->click();
    ASSERT_EQ(dlg.page(), 1);
    EXPECT_EQ(next->text(), QStringLiteral("完了"));
    EXPECT_TRUE(byId(dlg, 3684)->isEnabled());
    EXPECT_TRUE(byId(dlg, 3696)->isVisible());
    EXPECT_FALSE(byId(dlg, 3687)->isVisible());
    EXPECT_FALSE(byId(dlg, 3713)->isVisible());
    // Equality shows that the render ran to its end: opening the dialog spoiled the copy, and a
    // stopped render would leave it spoiled.
    EXPECT_TRUE(currentStringSettings().sameForRender(lastRenderedStringSettings()));
    // forwardBack 50 on a 384 preview: m = trunc(384 x 0.4 + 384 x 0.2) = 230, target 575.
    EXPECT_EQ(dlg.renderer().targetWidth, 575);
    // The letters (red under the default light) are centred in the preview frame of the grab.
    const QImage grab = dlg.grab().toImage();
    // The picture starts two pixels in from the frame's top left corner. Only that corner is used;
    // the scan itself covers a fixed 384 x 384 pixels.
    const QRect inside = byId(dlg, 3696)->geometry().adjusted(2, 2, 0, 0);
    // The start values are inverted on purpose: if no pixel is red enough, right stays at -1,
    // below left, and the assertion after the loop fails instead of comparing meaningless margins.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 384; ++x)
            if (qRed(grab.pixel(inside.left() + x, inside.top() + y)) > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left);
    // Compares the empty margin on both sides: letters spanning columns 40 to 343 give 40 and 383
    // - 343 = 40. Up to 3 pixels of difference are accepted.
    EXPECT_NEAR(left, 383 - right, 3);
    EXPECT_NEAR(top, 383 - bottom, 3);
    // The same button now finishes the wizard, so a second click accepts the dialog.
    next->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// Page 2 moved onto page 1's area: every control shown, its group titles included, lies
// inside the window, and the titles do not sit on the rows below them.
// Return from the text field goes on to page 2, and there Return finishes with the settings as
// the user left them: "初期設定" is never pressed.
TEST_F(StringWizard, ReturnGoesOnAndThenFinishesKeepingTheSettings) {
    Tool3DStringDlg dlg;
    dlg.show();
    field(dlg, 3687)->setText(QStringLiteral("AB"));
    field(dlg, 3687)->setFocus();
    // The key goes to whichever widget has the focus, as it would for a user, so the test also
    // covers where the focus lands after the page change.
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    ASSERT_EQ(dlg.page(), 1);
    field(dlg, 3707)->setText(QStringLiteral("7"));
    ASSERT_NE(dlg.focusWidget(), nullptr);
    EXPECT_EQ(dlg.focusWidget(), byId(dlg, 3685)) << "the focus left on a hidden control";
    QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(currentStringSettings().thickness, 7);
}

TEST_F(StringWizard, PageTwoLiesInsideTheWindow) {
    Tool3DStringDlg dlg;
    dlg.show();
    byId<QPushButton>(dlg, 3685)->click();
    ASSERT_EQ(dlg.page(), 1);
    // Only direct children are compared, because geometry() is relative to the parent: a deeper
    // widget's rectangle would not be in the window's coordinates.
    for (QWidget* child : dlg.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible()) continue;
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_TRUE(dlg.rect().contains(child->geometry())) << child->geometry().y();
    }
    // QRect::bottom() is the last row inside the rectangle, so a title and the row under it may
    // share one pixel row at most.
    EXPECT_LE(byId(dlg, 3717)->geometry().bottom(), byId(dlg, 3697)->geometry().top());
    EXPECT_LE(byId(dlg, 3718)->geometry().bottom(), byId(dlg, 3723)->geometry().top());
}

TEST_F(StringWizard, AtFullSizeThePreviewShowsTheCentreOfALargerTarget) {
    // Set before the dialog is built, which takes its starting values from the shared settings.
    currentStringSettings().forwardBack = 100;
    Tool3DStringDlg dlg;
    byId<QPushButton>(dlg, 3685)->click();
    // The target is 960 - 384 = 576 pixels wider than the preview, which leaves 288 outside on
    // each side when centred.
    EXPECT_EQ(dlg.renderer().targetWidth, 960);  // trunc(2.5 x 384)
    EXPECT_EQ(dlg.renderer().targetHeight, 960);
}

TEST_F(StringWizard, TypedNumbersAreReadAsTheFieldReadsThemAndClamped) {
    Tool3DStringDlg dlg;
    byId<QPushButton>(dlg, 3685)->click();
    // Each typed string fits its field's maxLength. This matters because QLineEdit cuts longer
    // text in setText() too, and a cut number would test another value.
    const struct {
        int edit, pair;
        const char* typed;
        int want;
        int32_t Tool3DStringData::*setting;
    } cases[] = {
        {3707, 3708, "-5", 1, &Tool3DStringData::thickness},    // signed, clamped
        {3698, 3699, "-5", 1, &Tool3DStringData::forwardBack},  // unsigned: unreadable, 0
        {3701, 3702, "-99", -45, &Tool3DStringData::horizontalAngle},
        {3710, 3711, "30", 20, &Tool3DStringData::mappingType},
        {3730, 3731, "x", 1, &Tool3DStringData::lightStrength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field(dlg, c.edit)->setText(QString::fromUtf8(c.typed));
        // Both "-5" rows end at 1 by different routes: the signed field reads -5 and the unsigned
        // one 0, and each is then raised to the range's low end.
        EXPECT_EQ(currentStringSettings().*c.setting, c.want);
        // The paired slider has to follow the typed text, and it shows the clamped value, not the
        // typed one.
        EXPECT_EQ(byId<FCustomSimpleSlider>(dlg, c.pair)->value[0], c.want);
    }
    // Kept out of the table because lightPosition is not an int32_t member and its partner is a
    // spin control. -400 is raised to the low end, -359.
    field(dlg, 3724)->setText(QStringLiteral("-400"));
    EXPECT_EQ(currentStringSettings().lightPosition, -359.0);
    EXPECT_EQ(byId<FCustomSpin>(dlg, 3725)->value, -359);
}

TEST_F(StringWizard, DialsFollowTheMouse) {
    Tool3DStringDlg dlg;
    dlg.show();
    byId<QPushButton>(dlg, 3685)->click();
    // The position dial: a square of 4/5 of its placeholder's smaller side, centred on it.
    const QRect area = byId(dlg, 3713)->geometry();
    const int s = std::min(area.width(), area.height()) * 4 / 5;
    // Repeats the dial's integer rounding so that the offsets below lie exactly on its axes. With
    // s = 80 the dial starts 40 left of the area's centre and its own centre is 39 further on, one
    // pixel left of the area's centre.
    const QPoint centre(area.center().x() - s / 2 + (s - 1) / 2,
                        area.center().y() - s / 2 + (s - 1) / 2);
    // The angle is 0 straight up and grows clockwise: right is 90 and left is -90. Straight down
    // reads as -180, not 180.
    const struct {
        QPoint offset;
        const char* want;
    } positions[] = {{{20, 0}, "90"}, {{0, 20}, "-180"}, {{-20, 0}, "-90"}, {{0, -20}, "0"}};
    for (const auto& p : positions) {
        SCOPED_TRACE(p.want);
        // Every drag starts near the centre, so the angle checked comes from the later points and
        // not from the press.
        send(dlg, QEvent::MouseButtonPress, centre + QPoint(1, 1), Qt::LeftButton);
        send(dlg, QEvent::MouseMove, centre + p.offset, Qt::LeftButton);
        send(dlg, QEvent::MouseButtonRelease, centre + p.offset, Qt::NoButton);
        EXPECT_EQ(field(dlg, 3724)->text(), QString::fromUtf8(p.want));
    }
    EXPECT_EQ(currentStringSettings().lightPosition, 0.0);
    // The depth dial: straight above the centre of its base line.
    const int depthLeft = area.center().x() - s / 2;
    const int depthTop = byId(dlg, 3714)->geometry().top();
    // The middle of the columns depthLeft to depthLeft + s - 1, two rows below the top. With
    // depthLeft 10 and s 80 this is (20 + 79) / 2 = 49.
    const QPoint above((2 * depthLeft + s - 1) / 2, depthTop + 2);
    send(dlg, QEvent::MouseButtonPress, above, Qt::LeftButton);
    send(dlg, QEvent::MouseMove, above, Qt::LeftButton);
    // During the drag the field shows the raw angle, while the stored value is already held to the
    // range's top of 89. The release writes the stored value back into the field.
    EXPECT_EQ(field(dlg, 3727)->text(), QStringLiteral("90"));
    EXPECT_EQ(currentStringSettings().lightDepth, 89.0);
    send(dlg, QEvent::MouseButtonRelease, above, Qt::NoButton);
    EXPECT_EQ(field(dlg, 3727)->text(), QStringLiteral("89"));
}

TEST_F(StringWizard, ThePlainColourDisablesTheMappingControls) {
    Tool3DStringDlg dlg;
    byId<QPushButton>(dlg, 3685)->click();
    for (int id : {3709, 3710, 3711, 3715}) EXPECT_FALSE(byId(dlg, id)->isEnabled()) << id;
    // A readable picture file unlocks them.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(picture.save(path));
    // Starts from the current settings so that only the picture differs; the valid font name keeps
    // the font message from opening and blocking the test.
    Tool3DStringData loaded = currentStringSettings();
    loaded.textureSource = 0;
    loaded.texturePath = path.toStdString();
    dlg.applyLoadedSettings(loaded);
    // The width comes from the 8 x 4 file itself, so the file has to exist until this call has
    // read it; QTemporaryDir deletes its folder when it goes out of scope.
    EXPECT_EQ(currentStringSettings().textureWidth, 8);
    for (int id : {3709, 3710, 3711, 3715}) EXPECT_TRUE(byId(dlg, id)->isEnabled()) << id;
}

TEST_F(StringWizard, AnEmptyTextOrAnUnknownFontKeepsThePage) {
    Tool3DStringDlg dlg;
    auto* next = byId<QPushButton>(dlg, 3685);
    field(dlg, 3687)->setText(QString());
    EXPECT_TRUE(currentStringSettings().text.empty());
    // Next follows the text at once, so an empty text never gets as far as the check made on the
    // click.
    EXPECT_FALSE(next->isEnabled());
    field(dlg, 3687)->setText(QStringLiteral("ABC"));
    EXPECT_TRUE(next->isEnabled());
    byId<QComboBox>(dlg, 3689)->setEditText(QStringLiteral("No Such Face"));
    // An unlisted name is stored as typed. It is refused only when the user tries to leave the
    // page.
    EXPECT_EQ(currentStringSettings().faceName, "No Such Face");
    QString message;
    answerMessage(&message);
    next->click();
    EXPECT_EQ(message, QStringLiteral("ﾌｫﾝﾄ名が正しくありません。\nﾌｫﾝﾄ名を選び直してください。"));
    EXPECT_EQ(dlg.page(), 0);
    // Letter case aside, a listed name passes.
    byId<QComboBox>(dlg, 3689)->setEditText(QStringLiteral("dejavu sans"));
    // This step needs textFontFamilies() to list DejaVu Sans on the machine that runs the test.
    next->click();
    EXPECT_EQ(dlg.page(), 1);
}

TEST_F(StringWizard, TheTextKeepsEightyBytesOfWholeCharacters) {
    Tool3DStringDlg dlg;
    // 39 double-byte characters (78 bytes) then two more: the second would pass 80 bytes.
    field(dlg, 3687)->setText(QString(41, QChar(0x3042)));
    // size() counts stored bytes: 41 characters would take 82, so 40 remain. The shortened text is
    // also written back to the field, so the user sees what was kept.
    EXPECT_EQ(currentStringSettings().text.size(), 80u);
    EXPECT_EQ(field(dlg, 3687)->text(), QString(40, QChar(0x3042)));
}

TEST_F(StringWizard, DefaultsKeepTheTextAndThePicture) {
    Tool3DStringDlg dlg;
    field(dlg, 3687)->setText(QStringLiteral("ABC"));
    // A reference to the shared settings, so the checks after the click read what the defaults
    // button wrote.
    Tool3DStringData& s = currentStringSettings();
    s.textureColor[1] = 0x1234;
    s.italic = 1;
    s.thickness = 80;
    s.lightColor = JQ::FColor16(1, 2, 3, 0xFFFF);
    s.showDocumentSize = 1;
    byId<QPushButton>(dlg, 3682)->click();
    // The text and the picture's colour survive the button, while the font, the style, the
    // thickness, the light and the document size option go back to their defaults.
    EXPECT_EQ(s.text, "ABC");
    EXPECT_EQ(s.textureColor[1], 0x1234);
    EXPECT_EQ(s.faceName, kStringGothic);
    EXPECT_EQ(s.italic, 0);
    EXPECT_EQ(s.thickness, 50);
    EXPECT_EQ(s.lightColor.red, 0xFFFF);
    EXPECT_EQ(s.showDocumentSize, 0);
    EXPECT_EQ(field(dlg, 3707)->text(), QStringLiteral("50"));
    EXPECT_FALSE(byId<QCheckBox>(dlg, 3690)->isChecked());
}

TEST_F(StringWizard, LoadedSettingsAreClampedByTheFieldsAndAnUnknownFontIsReported) {
    Tool3DStringDlg dlg;
    // Starts on page 2 so that the return to page 1 after the font message can be seen.
    byId<QPushButton>(dlg, 3685)->click();
    Tool3DStringData loaded;
    loaded.lightPosition = 500;
    loaded.thickness = 7;
    loaded.faceName = "No Such Face";
    QString message;
    answerMessage(&message);
    dlg.applyLoadedSettings(loaded);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(dlg.page(), 0) << "the font check goes back to page 1";
    // 500 is outside the field's range of -359 to 359. The clamping happens when the loaded value
    // passes through its field.
    EXPECT_EQ(currentStringSettings().lightPosition, 359.0);
    EXPECT_EQ(field(dlg, 3707)->text(), QStringLiteral("7"));
    // An unreadable picture file: its message, the drawing colour in its place.
    loaded.faceName = kStringGothic;
    loaded.textureSource = 0;
    loaded.texturePath = "/nonexistent/gone.png";
    // The first colour is the drawing colour that replaces the missing picture; its blue part,
    // 0x3300, is looked for in textureColor[2] below.
    dlg.setContext(JQ::FColor16(0x1100, 0x2200, 0x3300, 0xFFFF), {}, nullptr, 0, 0);
    answerMessage(&message);
    dlg.applyLoadedSettings(loaded);
    // The message names only the file, without its folder.
    EXPECT_EQ(message, QStringLiteral("ﾃｸｽﾁｬﾌｧｲﾙ'gone.png'が読めません。\n再設定してください。"));
    EXPECT_EQ(currentStringSettings().textureSource, 1);
    EXPECT_EQ(currentStringSettings().textureColor[2], 0x3300);
}

TEST_F(StringWizard, KeysWaitForTheRenderAndAChangeStopsIt) {
    Tool3DStringDlg dlg;
    dlg.show();
    // The key events and focus changes below depend on the dialog being the active window.
    QApplication::setActiveWindow(&dlg);
    QLineEdit* thickness = field(dlg, 3707);
    QString duringRender;
    bool sawRender = false;
    // Runs from the first event pump inside the render.
    QTimer::singleShot(0, [&] {
        // busy() proves that this code runs inside the render. If the render never pumped events,
        // sawRender would stay false and the assertion after the click would stop the test.
        sawRender = dlg.busy();
        thickness->setFocus();
        thickness->selectAll();
        // With the old text selected, the key replaces 50 by 8 once it is delivered. Until the
        // render ends the field must still show 50.
        QTest::keyClick(thickness, Qt::Key_8);
        duringRender = thickness->text();
        // A setting changed by a mouse-driven control while the render runs: it stops, and
        // the picture it samples stays alive.
        currentStringSettings().texturePixels.reset();
        // Set from code, so it is not held back like a key. It changes a setting at once, and that
        // is what stops the running render.
        field(dlg, 3730)->setText(QStringLiteral("77"));
    });
    byId<QPushButton>(dlg, 3685)->click();
    ASSERT_TRUE(sawRender);
    EXPECT_EQ(duringRender, QStringLiteral("50")) << "the key is held during the render";
    // -1 lies outside the field's range of 1 to 100, so the copy can match no real settings and
    // the next render cannot be skipped.
    EXPECT_EQ(lastRenderedStringSettings().forwardBack, -1) << "a stopped render spoils the copy";
    // The held key arrives after the render; the timer renders the newest settings.
    QTRY_VERIFY_WITH_TIMEOUT(
        currentStringSettings().sameForRender(lastRenderedStringSettings()) && !dlg.busy(), 5000);
    // Both changes made during the render must survive: the held key gives 8, and the field set
    // from code keeps its 77.
    EXPECT_EQ(thickness->text(), QStringLiteral("8"));
    EXPECT_EQ(currentStringSettings().thickness, 8);
    EXPECT_EQ(currentStringSettings().lightStrength, 77);
}

TEST_F(StringWizard, AWindowOpenedDuringTheRenderGetsItsKeys) {
    Tool3DStringDlg dlg;
    dlg.show();
    QString typed;
    // From the render's event pump: a modal window (as the file button's) takes typing.
    QTimer::singleShot(0, [&] {
        // The parent is the busy dialog, so this checks that the hold on keys does not reach a
        // modal window opened above it.
        QDialog nested(&dlg);
        auto* name = new QLineEdit(&nested);
        // This inner timer fires in the nested window's own event loop. Its accept() ends exec();
        // without it the render underneath would never resume.
        QTimer::singleShot(0, [&] {
            QTest::keyClicks(name, QStringLiteral("AB"));
            typed = name->text();
            nested.accept();
        });
        nested.exec();
    });
    byId<QPushButton>(dlg, 3685)->click();
    EXPECT_EQ(typed, QStringLiteral("AB"));
}

TEST_F(StringWizard, CancelKeepsTheSettings) {
    Tool3DStringDlg dlg;
    byId<QPushButton>(dlg, 3685)->click();
    // Edits go straight to the shared settings, so neither Back nor Cancel has anything to undo
    // and 12 is still there at the end.
    field(dlg, 3707)->setText(QStringLiteral("12"));
    byId<QPushButton>(dlg, 3684)->click();
    EXPECT_EQ(dlg.page(), 0);
    byId<QPushButton>(dlg, 2)->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(currentStringSettings().thickness, 12);
}

TEST_F(StringWizard, FinishRendersAtTheDocumentsScaleAsTheProbeDoes) {
    Tool3DStringDlg dlg;
    dlg.setContext(JQ::FColor16(0, 0, 0, 0xFFFF), {}, nullptr, 1000, 500);
    const auto layer = dlg.renderBitmap();
    ASSERT_NE(layer, nullptr);
    // forwardBack is 50, so m = 1000 x 0.4 + 1000 x 0.2 = 600, taken from the document's larger
    // side, and the target is 2.5 x 600.
    EXPECT_EQ(dlg.renderer().targetWidth, 1500);  // m = 600
    // engine_probe text3d with the same settings gives the same layer, place and pixels.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("layer.pam"));
    QProcess probe;
    // The document size given here must match setContext() above. The settings are left at their
    // defaults, because none are passed to the probe.
    probe.start(QStringLiteral(LUMICRAFT_ENGINE_PROBE),
                {QStringLiteral("text3d"), out, QStringLiteral("final=1000,500")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    const QString printed = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("layer %1 %2 %3 %4")
                                     .arg(layer->offset.x)
                                     .arg(layer->offset.y)
                                     .arg(layer->width)
                                     .arg(layer->height)))
        << printed.toStdString();
    // The probe's PAM: a text header ending at ENDHDR, then r, g, b, a bytes.
    std::ifstream in(out.toStdString(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t body = bytes.find("ENDHDR\n");
    ASSERT_NE(body, std::string::npos);
    const size_t w = static_cast<size_t>(layer->width), h = static_cast<size_t>(layer->height);
    // 7 is the length of "ENDHDR\n", and each pixel takes 4 bytes. Checking the exact size first
    // keeps the indexing below inside the buffer.
    ASSERT_EQ(bytes.size() - body - 7, w * h * 4);
    std::vector<uint16_t> ch[4];
    // Each buffer holds one row and is reused for every y.
    for (auto& c : ch) c.resize(w);
    size_t differ = 0;
    for (size_t y = 0; y < h; ++y) {
        // The colour planes are read together, but the opacity lives in a plane of its own and
        // needs a second getRow().
        uint16_t* rows[3] = {ch[0].data(), ch[1].data(), ch[2].data()};
        layer->getRow({0, static_cast<int32_t>(y)}, static_cast<int32_t>(w), rows);
        uint16_t* a[1] = {ch[3].data()};
        layer->opequePlane->getRow({0, static_cast<int32_t>(y)}, static_cast<int32_t>(w), a);
        // The layer holds 16-bit values and the file 8-bit ones, so only high bytes are compared:
        // 0xA0FF matches 0xA0. The cast to uint8_t matters where char is signed, since bytes from
        // 0x80 up would otherwise be negative.
        for (size_t x = 0; x < w; ++x)
            for (size_t c = 0; c < 4; ++c)
                if (static_cast<uint8_t>(bytes[body + 7 + (y * w + x) * 4 + c]) != (ch[c][x] >> 8))
                    ++differ;
    }
    // Differences are counted and checked once, so a mismatch gives one failure with its extent
    // and not one for each byte.
    EXPECT_EQ(differ, 0u);
    // Without a document there is nothing to place.
    dlg.setContext(JQ::FColor16(0, 0, 0, 0xFFFF), {}, nullptr, 0, 0);
    EXPECT_EQ(dlg.renderBitmap(), nullptr);
    // Spaces only draw nothing.
    currentStringSettings().text = "   ";
    // A real document size is set again so that the null result can come only from the blank text.
    dlg.setContext(JQ::FColor16(0, 0, 0, 0xFFFF), {}, nullptr, 100, 100);
    EXPECT_EQ(dlg.renderBitmap(), nullptr);
}

}  // namespace
