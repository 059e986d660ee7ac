// The tone-curve window over a command that keeps what it would run: the controls, typed levels
// previewed 400 ms later on the manual clock as the ramp computed here, the preview switched
// off and Cancel, the gamma edit and thumb, the model combo, and files through the asking hook.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/filter/tone/filter_tone_curve.h"
#include "platform/controls/control_clock.h"
#include "platform/controls/control_id.h"
#include "ui/controls/gamma_curve_wnd.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/tone_curve/tone_curve_dlg.h"

namespace {

// Stands in for the command behind the window and runs nothing. Each filter the window hands over
// is kept in order, so a test can count the runs and read the tables of the last one. The window
// works on this object's state directly, which is why tests set command.state before a click and
// read it back afterwards.
class ToneCurveProbe : public UZudToneCurveDlg {
  public:
    // A null entry is kept like any other: it is how the window asks for the unfiltered picture
    // back, so it counts as a run.
    std::vector<std::unique_ptr<JQ::Pinsel::Filter>> started;
    void startPreview(std::unique_ptr<JQ::Pinsel::Filter> filter) override {
        started.push_back(std::move(filter));
    }
    int32_t targetColorModel() override { return 2; }
    // Leaves the histograms member as the test filled it. A body that computed them would
    // overwrite the bins set up for the automatic levels.
    void getHistograms(int32_t) override {}
};

// The expected table entry for input i: flat at ob up to ib, flat at ow from iw on, and a straight
// line between. The factor 257 spreads 0..255 over 0..65535 exactly (255 * 257 = 65535). When iw
// is not above ib, one of the two early returns takes every i, so the division never meets a zero
// span.
int tcRamp(int ib, int iw, int ob, int ow, int i) {
    if (i < ib) return ob * 257;
    if (i >= iw) return ow * 257;
    // Multiplies everything out before the one division, so there is a single truncation. For (30,
    // 220, 5, 250) at i = 125: 257 * (5 * 190 + 245 * 95) / 190 = 32767.5, giving 32767. Rounding
    // in another place would miss the window's tables by one.
    return static_cast<int>(257L * (ob * (iw - ib) + (ow - ob) * (i - ib)) / (iw - ib));
}

// Shows a fresh window for each test over a probe command, with message boxes turned into entries
// of messages. Time moves only when a test advances the manual clock, so the delays are checked to
// the millisecond without waiting.
class ToneCurveDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        messages.clear();
        // The answerer is in place before the window exists, so a message raised while it opens is
        // recorded too.
        setDialogAnswerer(
            {.message = [this](QWidget*, const QString& text) { messages.push_back(text); },
             .ask = nullptr});
        dialog = std::make_unique<ToneCurveDlg>(command);
        dialog->show();
    }
    void TearDown() override {
        // The window goes first, while the command and both hooks it may use still exist. The
        // hooks are cleared after it because they capture this fixture and locals of the test, and
        // would otherwise reach into the next test.
        dialog.reset();
        setDialogAnswerer({});
        setToneCurveFileAsker({});
    }
    template <class W>
    W* item(int id) {
        // A missing control and one of another class both give null here, and the failure names
        // the id.
        auto* w = dynamic_cast<W*>(dialogItem(*dialog, id));
        EXPECT_NE(w, nullptr) << id;
        return w;
    }
    void type(int id, const QString& text) {
        QLineEdit* edit = item<QLineEdit>(id);
        // With the old text selected, the first key replaces it; otherwise "30" typed into a field
        // showing "0" would be added to it. Real key events are sent so that the field reacts as
        // it does to a user.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Null when nothing ran, when the last run was a restore, or when the filter is of another
    // class. The pointer is borrowed from the probe's list and ends with its entry.
    const JQ::Pinsel::FilterToneCurve* lastFilter() {
        if (command.started.empty()) return nullptr;
        return dynamic_cast<const JQ::Pinsel::FilterToneCurve*>(command.started.back().get());
    }

    platform::ManualControlClock clock;
    ToneCurveProbe command;
    std::unique_ptr<ToneCurveDlg> dialog;
    std::vector<QString> messages;
};

TEST_F(ToneCurveDlgTest, OpensWithEveryControlInLevelsMode) {
    for (int id : {1570, 1571, 1572, 1573, 1574, 1575, 1576, 1577, 1578, 1579, 1580, 1581, 1582,
                   1583, 1584, 1585, 1586, 1587, 1588, 1589, 1590, 1591, 2948, 1,    2})
        EXPECT_NE(dialogItem(*dialog, id), nullptr) << id;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ﾄｰﾝｶｰﾌﾞ/ﾚﾍﾞﾙ補正"));
    EXPECT_TRUE(item<QRadioButton>(1585)->isChecked());
    EXPECT_EQ(item<QLineEdit>(1576)->text(), "1.00");
    EXPECT_EQ(item<QLineEdit>(1575)->text(), "0");
    EXPECT_EQ(item<QLineEdit>(1577)->text(), "255");
    // This button belongs to the curve modes: it is enabled once 1586 is clicked.
    EXPECT_FALSE(item<QPushButton>(1572)->isEnabled());
    EXPECT_EQ(item<QComboBox>(1587)->count(), 4) << "RGB and its three channels";
    EXPECT_EQ(command.state.colorModel, 2) << "the target's model";
    EXPECT_FALSE(dialog->previewPending()) << "preview off: nothing scheduled";
}

// Each caption's mnemonic leads to its field, so Qt underlines the key instead of showing "&".
TEST_F(ToneCurveDlgTest, CaptionsLeadToTheirFields) {
    // Each caption is matched by its full text, ampersand included, since that character makes the
    // mnemonic and the buddy is the field the key jumps to.
    const struct {
        const char* caption;
        int field;
    } cases[] = {{"色ﾓｰﾄﾞ(&M):", 2948},
                 {"ﾁｬﾝﾈﾙ(&C):", 1587},
                 {"ｶﾞﾝﾏ値(&G):", 1576},
                 {"入力ﾚﾍﾞﾙ(&I):", 1575},
                 {"出力ﾚﾍﾞﾙ(&O):", 1578}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        QLabel* found = nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->text() == QString::fromUtf8(c.caption)) found = label;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->buddy(), dialogItem(*dialog, c.field));
        // The whole caption fits beside its field.
        EXPECT_LE(found->fontMetrics().horizontalAdvance(platform::shownTextOf(found->text())),
                  found->width());
    }
}

TEST_F(ToneCurveDlgTest, TypedLevelsPreviewTheExactRampAfter400Ms) {
    // Switching the preview on may itself schedule a run. Letting its 400 ms pass first keeps that
    // run out of the count taken below.
    item<QCheckBox>(1588)->setChecked(true);
    clock.advance(400);
    // With levels that change nothing, either no run or a filter without records is accepted,
    // hence the relative count in before.
    EXPECT_TRUE(command.started.empty() || lastFilter()->curves.records.empty());
    const size_t before = command.started.size();

    // The clock stands still while the four fields are typed, so they must end in one run, timed
    // from the last of them. The order is input black, input white, output black, output white.
    type(1575, "30");
    type(1577, "220");
    type(1578, "5");
    type(1581, "250");
    clock.advance(399);
    EXPECT_EQ(command.started.size(), before) << "not before 400 ms after the last change";
    clock.advance(1);
    ASSERT_EQ(command.started.size(), before + 1);
    const auto* filter = lastFilter();
    ASSERT_NE(filter, nullptr);
    // Only the curve that was changed gets a record; the untouched channels add none.
    ASSERT_EQ(filter->curves.records.size(), 1u);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(filter->curves.records[0].curve[i], tcRamp(30, 220, 5, 250, i)) << i;
    EXPECT_TRUE(dialog->previewApplied());

    // The same tables again run nothing.
    type(1581, "250");
    // The full delay passes, yet the count stays: the tables are compared with those already
    // applied, not merely the fact that a key was pressed.
    clock.advance(400);
    EXPECT_EQ(command.started.size(), before + 1);
}

TEST_F(ToneCurveDlgTest, PreviewOffRestoresAfterTheDelayAndCancelAtOnce) {
    item<QCheckBox>(1588)->setChecked(true);
    // A white level of 128 makes the curve differ from the identity, so there is something applied
    // that can be taken back.
    type(1577, "128");
    clock.advance(400);
    ASSERT_TRUE(dialog->previewApplied());
    const size_t applied = command.started.size();

    // Switching off goes through the same delay as an edit: nothing at 399 ms, then a null filter
    // at 400.
    item<QCheckBox>(1588)->setChecked(false);
    clock.advance(399);
    EXPECT_EQ(command.started.size(), applied);
    clock.advance(1);
    ASSERT_EQ(command.started.size(), applied + 1);
    EXPECT_EQ(command.started.back(), nullptr);
    EXPECT_FALSE(dialog->previewApplied());

    // The preview is applied again so that Cancel has something to restore. The clock is not
    // advanced after the click, so the restoring run must come from the click itself.
    item<QCheckBox>(1588)->setChecked(true);
    clock.advance(400);
    ASSERT_TRUE(dialog->previewApplied());
    const size_t again = command.started.size();
    item<QPushButton>(2)->click();
    ASSERT_EQ(command.started.size(), again + 1) << "Cancel restores at once";
    EXPECT_EQ(command.started.back(), nullptr);
}

TEST_F(ToneCurveDlgTest, OkAppliesChangedCurvesOnce) {
    // The preview box is left off, so the single run counted below can only come from OK. Entry
    // 100 is halfway up the ramp: 257 * 255 * 100 / 200 = 32767.5, cut to 32767.
    type(1577, "200");
    item<QPushButton>(1)->click();
    ASSERT_EQ(command.started.size(), 1u);
    const auto* filter = lastFilter();
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->curves.records.size(), 1u);
    EXPECT_EQ(filter->curves.records[0].curve[100], tcRamp(0, 200, 0, 255, 100));
    EXPECT_EQ(command.state.levels[0].inputWhite, 200);
}

// Esc closes the window from whichever control holds the focus (the sliders and the curve
// window included), taking nothing; Return from them presses OK.
TEST_F(ToneCurveDlgTest, EscapeCancelsAndReturnConfirmsFromEveryControl) {
    // Collected anew on each call, because every round builds a new window and the old pointers
    // die with it. The first entry is the control that has the focus on opening; the rest follow
    // in the order of the window's children, so an index means the same control each time.
    const auto targets = [this] {
        std::vector<QWidget*> out;
        if (QWidget* focus = dialog->focusWidget()) out.push_back(focus);
        for (QWidget* w : dialog->findChildren<QWidget*>())
            if (dynamic_cast<FCustomSimpleSlider*>(w) || dynamic_cast<GammaCurveWnd*>(w))
                out.push_back(w);
        return out;
    };
    const size_t count = targets().size();
    ASSERT_GE(count, 3u) << "the two sliders and the curve window";
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(std::to_string(key) + " target " + std::to_string(i));
            command.started.clear();
            dialog = std::make_unique<ToneCurveDlg>(command);
            dialog->show();
            QWidget* target = targets()[i];
            ASSERT_NE(target, nullptr);
            target->setFocus();
            // The edit gives Escape a change to drop and Return a change to take. The focus is
            // then put back on the target, so that the key meets the state it would have in use.
            type(1577, "200");
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key));
            EXPECT_FALSE(dialog->isVisible());
            if (key == Qt::Key_Escape) {
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
                EXPECT_FALSE(dialog->previewApplied());
            } else {
                EXPECT_EQ(dialog->result(), QDialog::Accepted);
                EXPECT_EQ(command.state.levels[0].inputWhite, 200);
            }
        }
    }
}

TEST_F(ToneCurveDlgTest, GammaEditKeepsItsRange) {
    // Gamma is held in hundredths, so "2.5" becomes 250 and is shown with two decimals. Out of
    // range, the nearest bound takes its place with one message: 0.05 gives 0.10, and 12 gives
    // 9.99. The cases run on one window, so the last also shows that a good value after a refused
    // one is quiet.
    const struct {
        const char* typed;
        const char* shown;
        int gamma;
        bool message;
    } cases[] = {{"2.5", "2.50", 250, false},
                 {"0.05", "0.10", 10, true},
                 {"12", "9.99", 999, true},
                 {"1.00", "1.00", 100, false}};
    for (const auto& c : cases) {
        messages.clear();
        QLineEdit* edit = item<QLineEdit>(1576);
        edit->setFocus();
        type(1576, QString::fromLatin1(c.typed));
        // Return makes the field take its text; the rewritten text, the stored gamma and the
        // message are checked right after it.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(command.state.levels[0].gamma, c.gamma) << c.typed;
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages[0], QStringLiteral("0.10 と 9.99 の間の数値でなければなりま\nせん。"
                                                  "最も近い数値で置き換えます。"));
        }
    }
}

TEST_F(ToneCurveDlgTest, GammaThumbSnapsAndCoincidingThumbsKeepTheGamma) {
    auto* slider = item<FCustomSimpleSlider>(1589);
    command.state.levels[0].gamma = 250;
    // Values 0, 1 and 2 are the black, gamma and white thumbs, and kThumbMoved0 + n reports thumb
    // n. Setting a value alone tells the window nothing, so each move needs its notification.
    slider->value[0] = 0;
    slider->value[2] = 200;
    slider->sendNotify(FCustomSimpleSlider::kThumbMoved0 + 2);
    EXPECT_EQ(command.state.levels[0].inputWhite, 200);
    EXPECT_EQ(command.state.levels[0].gamma, 250) << "moving white keeps the gamma";
    // Between black 0 and white 200 the middle is 100 and the half span 100, so 102 lies 2 / 100 =
    // 0.02 off the middle. Without the snap the stored gamma would not be exactly 100.
    slider->value[1] = 102;  // x = 0.02: 10^0.02 = 1.047, snapped
    slider->sendNotify(FCustomSimpleSlider::kThumbMoved0 + 1);
    EXPECT_EQ(command.state.levels[0].gamma, 100);
    EXPECT_EQ(item<QLineEdit>(1576)->text(), "1.00");

    command.state.levels[0].gamma = 250;
    // With all three thumbs on 90 there is no span to measure the gamma thumb against, so its
    // position says nothing and the 250 already held must stay.
    slider->value[0] = 90;
    slider->value[1] = 90;
    slider->value[2] = 90;
    slider->sendNotify(FCustomSimpleSlider::kThumbMoved0);
    // Set again so that the second notification starts from 90 whatever the first did to the
    // thumb.
    slider->value[1] = 90;
    slider->sendNotify(FCustomSimpleSlider::kThumbMoved0 + 1);
    EXPECT_EQ(command.state.levels[0].gamma, 250);
    EXPECT_EQ(command.state.levels[0].inputBlack, 90);
    EXPECT_EQ(command.state.levels[0].inputWhite, 90);
}

TEST_F(ToneCurveDlgTest, ModelComboRefillsTheCurves) {
    QComboBox* models = item<QComboBox>(2948);
    ASSERT_EQ(models->count(), 3);
    const int cmyk = models->findData(3);
    ASSERT_GE(cmyk, 0);
    models->setCurrentIndex(cmyk);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    emit models->activated(cmyk);
    EXPECT_EQ(command.state.colorModel, 3);
    // Curve indexes run on across the models: RGB's four curves come first, the single curve of
    // model 1 is at 4, and CMYK's five start at 5. Changing the model moves to the first curve of
    // its group.
    EXPECT_EQ(command.state.curveIndex, 5);
    EXPECT_EQ(item<QComboBox>(1587)->count(), 5);
    emit models->activated(models->findData(1));
    EXPECT_EQ(item<QComboBox>(1587)->count(), 1);
    EXPECT_EQ(command.state.curveIndex, 4);
}

TEST_F(ToneCurveDlgTest, FilesAreSavedBesideRenamedAndLoadedBack) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Given without an extension, so the exact directory listing after the save shows both the
    // added .YTC and that no second file remains.
    const QString name = folder.filePath("curve");
    setToneCurveFileAsker([&](QWidget*, bool) { return name; });
    type(1575, "17");
    item<QPushButton>(1571)->click();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"curve.YTC"})
        << "the default extension, and no file left beside";
    QFile saved(name + ".YTC");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    ASSERT_GE(bytes.size(), 2);
    // The file starts with its version, 2, low byte first. Changing this byte to 3 below is enough
    // to have the file refused.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);

    // Moves black away from the saved 17, so that finding 17 afterwards proves it came from the
    // file.
    type(1575, "90");
    setToneCurveFileAsker([&](QWidget*, bool) { return name + ".YTC"; });
    item<QPushButton>(1570)->click();
    EXPECT_EQ(command.state.levels[0].inputBlack, 17);
    EXPECT_EQ(item<QLineEdit>(1575)->text(), "17");

    // Another version: the message, and the curves stay.
    QFile other(folder.filePath("other.YTC"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    QByteArray wrong = bytes;
    wrong[0] = 3;
    other.write(wrong);
    other.close();
    // 40 is neither the saved 17 nor the earlier 90, so a refused load that still changed the
    // levels would show.
    type(1575, "40");
    messages.clear();
    EXPECT_FALSE(dialog->loadFile(other.fileName()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("ﾌｧｲﾙのﾊﾞｰｼﾞｮﾝが違います。\n読み込みを中止します。"));
    EXPECT_EQ(command.state.levels[0].inputBlack, 40);
}

// A curve file that cannot be written is told, not dropped in silence.
TEST_F(ToneCurveDlgTest, ASaveThatFailsIsTold) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder "missing" does not exist, so the file cannot be created there. The save must not
    // create the folder either, as the empty listing checks.
    setToneCurveFileAsker([&](QWidget*, bool) { return folder.filePath("missing/curve.YTC"); });
    item<QPushButton>(1571)->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("ﾌｧｲﾙの保存に失敗しました"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ToneCurveDlgTest, AutomaticLevelsAndReset) {
    // 2000 pixels, 10 in bins 0..9 (tail limit 10), the rest in 50..248; peak 10: only empty bins
    // qualify, so black is 49 and white 249.
    auto& h = command.histograms[0];
    h.fill(0);
    for (int i = 0; i < 10; ++i) h[i] = 1;
    for (int i = 50; i < 249; ++i) h[i] = 10;
    item<QPushButton>(1573)->click();
    // The fields are gamma, input black, input white, output black and output white; the gamma of
    // 100 means 1.00.
    EXPECT_EQ(command.state.levels[0], (ToneCurveLevels{100, 49, 249, 0, 255}));
    EXPECT_EQ(item<QLineEdit>(1575)->text(), "49");

    // Curve 6 lies outside the RGB group on show, so the reset has to reach the curves of every
    // model, not just the visible ones.
    command.state.levels[6].gamma = 300;
    item<QRadioButton>(1586)->click();
    item<QPushButton>(1574)->click();
    EXPECT_EQ(command.state.levels[0], ToneCurveLevels{});
    EXPECT_EQ(command.state.levels[6], ToneCurveLevels{});
    EXPECT_EQ(command.state.editMode, 0) << "the edit mode is kept";
}

// A command that opens on curves it holds (a recorded step, a loaded file) and is confirmed with
// nothing touched applies them as held: 8-bit entries written as value x 257, none moved by the
// 131-pixel plot they were shown on, in every edit mode.
TEST(ToneCurveDlgUntouched, OkAppliesTheHeldCurvesExactly) {
    // Two shapes that a redraw from a small plot would disturb: a square root, where entry 64 is
    // 128, and a steep line that is 0 up to entry 66, 1 at 67 and 255 from 152 on.
    ToneCurveTable root{}, steep{};
    for (int i = 0; i < 256; ++i) {
        root[size_t(i)] = int(std::lround(std::sqrt(i / 255.0) * 255));
        steep[size_t(i)] = std::clamp(3 * i - 200, 0, 255);
    }
    for (int32_t mode : {toneEditPoints, toneEditFreehand, toneEditLevels}) {
        SCOPED_TRACE(mode);
        ToneCurveProbe command;
        command.state.colorModel = toneModelRGB;
        command.state.editMode = mode;
        // Index 2 is green: index 0 is the joint RGB curve, so tables[1] and tables[2] are
        // channels 0 and 1 in the filter's records.
        command.state.curveIndex = 2;
        command.state.tables[1] = root;
        command.state.tables[2] = steep;
        command.state.pointCount[2] = 3;
        // Fractions that a trip through whole pixels would lose. Both are exact in binary, so the
        // floats can be compared with plain equality afterwards.
        command.state.points[2][1] = {100.5f, 37.25f};
        command.state.points[2][2] = {255.0f, 255.0f};
        // Levels mode replaces every curve at gamma 1.00 by its ramp: red is kept off 1.00.
        command.state.levels[1].gamma = 120;
        // The levels follow the steep table: 67 is its last step before leaving the floor upwards,
        // and 152 the first entry at 255. The gamma of 1.50 keeps this curve off the 1.00 case
        // too.
        if (mode == toneEditLevels) command.state.levels[2] = {150, 67, 152, 0, 255};
        {
            // The window is gone before the checks, so the filter and state read below are what
            // the command itself holds.
            ToneCurveDlg dialog(command);
            dialog.show();
            dynamic_cast<QPushButton*>(dialogItem(dialog, 1))->click();
        }
        ASSERT_FALSE(command.started.empty());
        const auto* filter =
            dynamic_cast<const JQ::Pinsel::FilterToneCurve*>(command.started.back().get());
        ASSERT_NE(filter, nullptr);
        // Red is not the current curve: it comes back as held in every mode. Green is current:
        // in levels mode the window rebuilds it from its levels.
        std::vector<int> channels{0};
        if (mode != toneEditLevels) channels.push_back(1);
        for (int channel : channels) {
            const ToneCurveTable& held = channel == 0 ? root : steep;
            // Looked up by model and channel, so the check does not depend on the order of the
            // records.
            const auto it = std::ranges::find_if(filter->curves.records, [&](const auto& r) {
                return r.model == toneModelRGB && r.channel == channel;
            });
            ASSERT_NE(it, filter->curves.records.end()) << channel;
            for (int i = 0; i < 256; ++i)
                EXPECT_EQ(it->curve[size_t(i)], held[size_t(i)] * 257) << channel << " " << i;
        }
        if (mode != toneEditLevels) {
            EXPECT_EQ(command.state.pointCount[2], 3);
            EXPECT_EQ(command.state.points[2][1].x, 100.5f);
            EXPECT_EQ(command.state.points[2][1].y, 37.25f);
        }
    }
}

TEST_F(ToneCurveDlgTest, CurveModesHideTheLevels) {
    item<QRadioButton>(1586)->click();
    EXPECT_EQ(command.state.editMode, 0);
    EXPECT_TRUE(item<QPushButton>(1572)->isEnabled());
    // The level fields are emptied in the curve modes, but the level itself must survive that:
    // going back to levels shows 255 again.
    EXPECT_TRUE(item<QLineEdit>(1577)->text().isEmpty());
    EXPECT_FALSE(item<QLineEdit>(1577)->isEnabled());
    EXPECT_FALSE(item<QLineEdit>(1579)->isHidden());
    item<QRadioButton>(1585)->click();
    EXPECT_EQ(command.state.editMode, 2);
    EXPECT_EQ(item<QLineEdit>(1577)->text(), "255");
}

}  // namespace
