// Editing an adjustment layer by its kind code: the hue kinds run their window over the layer's
// filter (a preview writes into it, Cancel puts it back), inversion and grey only say that they
// have no settings.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/shell_seams.h"
#include "document/zud_doc.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/multi/fbitmap_filter_pix_blk.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "filters/records/filter_point_commands.h"
#include "filters/run/filter_window.h"
#include "filters/tone_curve/uzud_tone_curve_dlg.h"
#include "platform/controls/control_clock.h"
#include "ui/books/book_page_host.h"
#include "ui/colour/adjust/edit_adjustment_layer.h"
#include "ui/colour/colour_windows.h"
#include "ui/colour/hue/color_change_hue_one_dlg.h"
#include "ui/controls/gamma_curve_model.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/dialogs/tone_curve/tone_curve_dlg.h"
#include "ui/filter_dialogs/dialogs/tone_dialogs.h"
#include "ui/view/commands/dialog_worker.h"

namespace {

// An adjustment layer holding a filter, its plane 0 named with the kind code.
std::unique_ptr<JQ::FBitmapFilterPixBlk> adjustmentLayer(std::unique_ptr<JQ::Pinsel::Filter> f,
                                                         const char* code) {
    auto layer = std::make_unique<JQ::FBitmapFilterPixBlk>(8, 8, 1);
    // The filter sits inside an AdjustmentFilter wrapper, the nesting that hlsOf unwraps again.
    layer->setFilter(new JQ::Pinsel::AdjustmentFilter(std::move(f)), true);
    std::unique_ptr<JQ::FBitmap> plane(JQ::FBitmap::createPlane(8, 8, 1, 16, nullptr));
    plane->setName(JQ::String(code));
    // The slot first, as a new adjustment layer gets it; its own plane makes way.
    layer->appendPlane(false);
    if (JQ::FBitmap* old = layer->plane(0)) {
        // The slot is emptied before the delete, so the layer does not hold a pointer to a
        // destroyed plane.
        layer->setPlane(0, nullptr, false);
        delete old;
    }
    // release() hands the plane over to the layer; the unique_ptr no longer deletes it.
    layer->setPlane(0, plane.release(), true);
    return layer;
}

// Returns the live filter inside the layer, not a copy, so a test can read a preview through it
// while the window is still open. The layer must hold an AdjustmentFilter, as adjustmentLayer
// builds it; a filter of a class other than the one asked for makes the reference cast throw
// std::bad_cast. The reference is good only as long as the layer keeps this filter object.
template <class Filter = JQ::Pinsel::FilterHLS>
Filter& hlsOf(JQ::FBitmapFilterPixBlk& layer) {
    auto* held = dynamic_cast<JQ::Pinsel::AdjustmentFilter*>(layer.filter());
    return dynamic_cast<Filter&>(held->filter());
}

// Runs `body` on the first visible dialog of the class once the editor's window is up.
template <class Dialog>
void onEditorDialog(std::function<void(Dialog&)> body) {
    // The timer fires once an event loop runs, which is the editor's modal one, so this must be
    // called before the editor. The body is captured by copy because the timer fires after this
    // function has returned.
    QTimer::singleShot(0, [body] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(w); dialog && dialog->isVisible()) {
                body(*dialog);
                // Stops after one dialog: the body normally closes it, and the list taken before
                // that is not walked further.
                return;
            }
    });
}

// The layer's filter in its archive form, as a document stores it.
std::vector<uint8_t> storedBytes(JQ::FBitmapFilterPixBlk& layer) {
    // The archive writes into a fixed buffer of 262144 bytes; the final position then tells how
    // many were used, and the rest is cut off so that comparisons see written bytes only.
    std::vector<uint8_t> bytes(1 << 18);
    JQ::MemArc out(bytes.data(), int32_t(bytes.size()));
    layer.filter()->write(out);
    bytes.resize(size_t(out.position));
    return bytes;
}

// Where two archives part, for a readable failure; -1 when they are equal.
ptrdiff_t firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // mismatch stops at the end of the shorter archive, so equality needs both iterators at their
    // ends. For {1, 2} against {1, 2, 3} the result is 2, the length of the shorter one.
    const auto [ia, ib] = std::ranges::mismatch(a, b);
    if (ia == a.end() && ib == b.end()) return -1;
    return ia - a.begin();
}

// A curve's level settings, as the window's level edits set them.
struct CurveLevels {
    int curve;
    ToneCurveLevels levels;
};

// A tone layer as the tone-curve window stores it at OK: every curve exported from the 131-pixel
// plot in 16-bit units (values between two 8-bit levels), exact ramps for straight levels in
// levels mode, then the curves and the state into the filter. `shape` edits the plot's curves
// after the levels.
std::unique_ptr<JQ::Pinsel::Filter> toneStoredByTheWindow(
    int32_t editMode, int32_t curveIndex, std::vector<CurveLevels> levels,
    std::function<void(GammaCurveModel&)> shape = {}) {
    GammaCurveModel plot;
    plot.build(131);
    ToneCurveState state;
    state.colorModel = toneModelRGB;
    state.editMode = editMode;
    state.curveIndex = curveIndex;
    for (const auto& [curve, l] : levels) {
        // The levels go to both places: the plot bends its curve by them for the export below, and
        // the state keeps the numbers themselves.
        plot.setLevels(curve, l.gamma, l.inputBlack, l.inputWhite, l.outputBlack, l.outputWhite);
        state.levels[size_t(curve)] = l;
    }
    if (shape) shape(plot);
    std::vector<int32_t> tables(ToneCurveState::kCurveCount * 256);
    std::vector<int32_t> counts(ToneCurveState::kCurveCount);
    std::vector<CurvePoint> points(ToneCurveState::kCurveCount * ToneCurveState::kMaxPoints);
    // makeTables fills flat arrays, one block per curve: the table of curve 2 starts at 2 x 256 =
    // 512, its points at 2 x kMaxPoints.
    plot.makeTables(tables, counts, points);
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c) {
        std::copy_n(tables.begin() + c * 256, 256, state.tables[size_t(c)].begin());
        state.pointCount[size_t(c)] = counts[size_t(c)];
        // All kMaxPoints slots are copied, also those past the curve's point count.
        for (int p = 0; p < ToneCurveState::kMaxPoints; ++p) {
            const CurvePoint& at = points[size_t(c * ToneCurveState::kMaxPoints + p)];
            state.points[size_t(c)][size_t(p)] = {at.x, at.y};
        }
    }
    // Zero marks the tables as 16-bit; a state with tables of 0 to 255 sets 1 instead.
    state.tablesIn8Bit = 0;
    // Has to follow the table copy above, which would otherwise overwrite the exact ramps.
    if (editMode == toneEditLevels) state.setLevelRamps();
    auto f = std::make_unique<JQ::Pinsel::FilterToneCurve>();
    state.storeToFilter(*f);
    return f;
}

// The tone-curve window the program runs, in place of the view's wiring.
void useTheToneCurveDialog() {
    // The registration is global and stays until the test registers an empty function for the same
    // template. The dialog's yes or no is turned into the seam's OK or Cancel.
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, [](CFilterBase& command) {
        return runToneCurveDialog(dynamic_cast<UZudToneCurveDlg&>(command), nullptr)
                   ? kFilterWindowOk
                   : kFilterWindowCancel;
    });
}

// Types as a user would, with key events, so the edit's own change handling runs. Selecting
// everything first makes the new text replace the old one instead of adding to it. A missing item
// ends this helper only, not the calling test.
void typeIntoEditor(QWidget& dialog, int id, const QString& text) {
    auto* edit = dynamic_cast<QLineEdit*>(dialogItem(dialog, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(EditAdjustmentLayer, HueWindowPreviewsIntoTheLayerAndCancelRestores) {
    installColourWindows();
    // The typed edit below waits on this clock rather than on real time, so the test decides when
    // the preview happens.
    platform::ManualControlClock clock;
    auto hls = std::make_unique<JQ::Pinsel::FilterHLS>();
    hls->mode = 1;
    hls->lightness = 32767;
    hls->hue = 2500;
    auto layer = adjustmentLayer(std::move(hls), "hls1");
    int32_t previewed = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = dynamic_cast<ColorChangeHueOneDlg*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            EXPECT_EQ(dialog->working().lightness, 50);  // 49.9992 % to the nearest
            EXPECT_EQ(dialog->working().hue, 25);
            // The preview box is ticked before the edit, so that the new value is written into the
            // layer while the window is open.
            dynamic_cast<QCheckBox*>(dialogItem(*dialog, 1679))->setChecked(true);
            auto* edit = dynamic_cast<QLineEdit*>(dialogItem(*dialog, 1676));
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("10"));
            // Lets the delayed edit take effect; the layer's lightness is read only after this.
            clock.advance(300);
            // Read before reject(), which puts the old values back.
            previewed = hlsOf(*layer).lightness;
            dialog->reject();
        }
    });
    // The editor answers 2 for Cancel, 1 for OK and 0 when no settings window ran.
    EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 2);
    EXPECT_EQ(previewed, 6554);  // 10 x 65535 / 100 = 6553.5, to the nearest
    // The stored number itself must return, not one converted back from the shown percent: 50 %
    // would give 32767.5, rounded to 32768.
    EXPECT_EQ(hlsOf(*layer).lightness, 32767);
    EXPECT_EQ(hlsOf(*layer).hue, 2500);
    // The windows, the dialog runner and the colour chooser are global, so they are emptied again
    // for the tests that follow.
    for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
    setViewDialogRunner(164, {});
    setColorChooser({});
}

TEST(EditAdjustmentLayer, KindsWithoutSettingsSaySoAndChangeNothing) {
    std::vector<QString> messages;
    // With an answerer set, the texts are collected here and no message box has to be closed.
    setDialogAnswerer({.message = [&](QWidget*, const QString& text) { messages.push_back(text); },
                       .ask = nullptr});
    auto nega = adjustmentLayer(std::make_unique<JQ::Pinsel::FilterNega>(), "nega");
    auto mono = adjustmentLayer(std::make_unique<JQ::Pinsel::FilterMono>(), "mono");
    EXPECT_EQ(editAdjustmentLayer(nega.get(), nullptr), 0);
    EXPECT_EQ(editAdjustmentLayer(mono.get(), nullptr), 0);
    // An ASSERT, because the lines below index into the vector.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], QStringLiteral("階調反転には設定ﾀﾞｲｱﾛｸﾞはありません"));
    EXPECT_EQ(messages[1], QStringLiteral("ｸﾞﾚｰ化には設定ﾀﾞｲｱﾛｸﾞはありません"));
    // A code whose filter is of another class runs nothing.
    auto wrong = adjustmentLayer(std::make_unique<JQ::Pinsel::FilterNega>(), "hlsa");
    // "hlsa" names a hue kind, but the layer holds an inversion filter; the code alone is not
    // enough to open the window.
    EXPECT_EQ(editAdjustmentLayer(wrong.get(), nullptr), 0);
    EXPECT_EQ(editAdjustmentLayer(nullptr, nullptr), 0);
    // The answerer refers to the local vector, so it must go before the test returns.
    setDialogAnswerer({});
}

// The messages' own boxes: captioned with the kind's name, an OK button alone.
TEST(EditAdjustmentLayer, KindsWithoutSettingsShowCaptionedBoxes) {
    struct Row {
        const char* code;
        QString caption, text;
    };
    const Row rows[] = {
        {"nega", QStringLiteral("階調反転"), QStringLiteral("階調反転には設定ﾀﾞｲｱﾛｸﾞはありません")},
        {"mono", QStringLiteral("ｸﾞﾚｰ化"), QStringLiteral("ｸﾞﾚｰ化には設定ﾀﾞｲｱﾛｸﾞはありません")},
    };
    // No answerer is set here, so the editor shows its real box and each pass has to close it.
    for (const Row& r : rows) {
        auto layer = std::string(r.code) == "nega"
                         ? adjustmentLayer(std::make_unique<JQ::Pinsel::FilterNega>(), r.code)
                         : adjustmentLayer(std::make_unique<JQ::Pinsel::FilterMono>(), r.code);
        QString caption, text;
        QMessageBox::StandardButtons buttons;
        // The timer fires inside the box's own modal loop. Caption, text and buttons are copied
        // out there, because the box is no longer at hand once the editor has returned.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            // Ends the modal loop; without it the editor call below would not return.
            box->accept();
        });
        EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 0);
        EXPECT_EQ(caption, r.caption) << r.code;
        EXPECT_EQ(text, r.text) << r.code;
        EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok)) << r.code;
    }
}

TEST(EditAdjustmentLayer, ColourBalanceOpensOnTheStoredRangeAndCancelRestoresExactly) {
    auto balance = std::make_unique<JQ::Pinsel::FilterColorBrance3>();
    balance->mode = 1;
    balance->strengths = {255, -1, 7};  // values the percent scale cannot hold
    auto layer = adjustmentLayer(std::move(balance), "colb");
    // A reference into the layer, so the preview, and later the restored values, are read from the
    // same object.
    auto& filter = hlsOf<JQ::Pinsel::FilterColorBrance3>(*layer);
    std::vector<int32_t> shown, previewed;
    onEditorDialog<FilterColorBalanceDlg>([&](FilterColorBalanceDlg& dialog) {
        shown.assign(dialog.record().begin(), dialog.record().end());
        // Turns the preview on before the edit, so that the typed percent reaches the filter.
        dynamic_cast<QCheckBox*>(dialogItem(dialog, 3009))->click();
        typeIntoEditor(dialog, 3268, QStringLiteral("40"));
        // A copy taken while the dialog is open; reject() puts the stored amounts back.
        previewed = filter.strengths;
        dialog.reject();
    });
    EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 2);
    // 255 x 100 / 256 = 99.6 shows as 100, -1 gives -0.4 and shows as 0, and 7 gives 2.7 and shows
    // as 3. The second field is the range, the filter's mode 1.
    EXPECT_EQ(shown, (std::vector<int32_t>{3264, 1, 100, 0, 3}));  // the nearest percent
    // 40 x 256 / 100 = 102.4; the two values left as they opened keep their stored amounts.
    EXPECT_EQ(previewed, (std::vector<int32_t>{102, -1, 7}));
    EXPECT_EQ(filter.mode, 1);
    // The stored amounts come back, not the shown percents converted again: 100 % would have made
    // 256 out of 255.
    EXPECT_EQ(filter.strengths, (std::vector<int32_t>{255, -1, 7}));
}

TEST(EditAdjustmentLayer, ContrastOkWritesTheRecordAndMarksTheDocument) {
    auto contrast = std::make_unique<JQ::Pinsel::FilterBrightContrast>();
    contrast->contrast = 100;
    contrast->brightness = -128;  // the dialog's percent edits keep -50 % exact
    auto layer = adjustmentLayer(std::move(contrast), "brco");
    auto& filter = hlsOf<JQ::Pinsel::FilterBrightContrast>(*layer);
    // A copy of the menu command's shared record, taken before the editor runs, to compare with
    // afterwards.
    const std::vector<int32_t> menuRecord(CFilterContrast::staticRecord().fields.begin(),
                                          CFilterContrast::staticRecord().fields.end());
    std::vector<int32_t> shown;
    onEditorDialog<FilterContrastDlg>([&](FilterContrastDlg& dialog) {
        shown.assign(dialog.record().begin(), dialog.record().end());
        dialog.accept();
    });
    CZudDoc doc;
    // A new document starts unmodified, so a set flag further down can come only from the edit.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(editDocumentAdjustmentLayer(doc.state, *layer, nullptr), 1);
    // The record carries the layer's own units and not percents: -128 stays -128 although the edit
    // shows -50.
    EXPECT_EQ(shown, (std::vector<int32_t>{3273, 100, -128}));
    EXPECT_EQ(filter.contrast, 100);
    EXPECT_EQ(filter.brightness, -128);
    // OK marks the document even though this dialog was accepted without a change.
    EXPECT_TRUE(doc.IsModified());
    // The Filter menu's own record is not the editor's.
    EXPECT_TRUE(std::equal(menuRecord.begin(), menuRecord.end(),
                           CFilterContrast::staticRecord().fields.begin()));

    // Cancel leaves the document as it was.
    onEditorDialog<FilterContrastDlg>([](FilterContrastDlg& dialog) { dialog.reject(); });
    // A second document, because the first one is already marked as modified.
    CZudDoc other;
    EXPECT_EQ(editDocumentAdjustmentLayer(other.state, *layer, nullptr), 2);
    EXPECT_FALSE(other.IsModified());
}

TEST(EditAdjustmentLayer, ToneCurveStoresIntoTheLayerAndCancelCopiesTheFilterBack) {
    std::array<int32_t, 256> ramp{};
    // 257 stretches an 8-bit level to 16 bits (255 x 257 = 65535), so the last entry here is 65535
    // / 2 = 32767.
    for (int i = 0; i < 256; ++i) ramp[size_t(i)] = i * 257 / 2;  // a half-height curve
    auto layer =
        adjustmentLayer(std::make_unique<JQ::Pinsel::FilterToneCurve>(-1, ramp.data()), "tone");
    auto& filter = hlsOf<JQ::Pinsel::FilterToneCurve>(*layer);
    // A copy of the records, not a reference, since the preview changes the filter's own.
    const auto opening = filter.curves.records;
    // The window's part: invert the composite curve, preview it, then answer.
    std::array<int32_t, 257> previewed{};
    // Captured by reference below, so one registered function can answer Cancel on the first run
    // and OK on the second.
    int answer = kFilterWindowCancel;
    // No dialog is shown: the function registered here does the window's work on the command and
    // returns its answer at once.
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, [&](CFilterBase& command) {
        auto& tone = dynamic_cast<UZudToneCurveDlg&>(command);
        tone.state.colorModel = toneModelRGB;
        tone.state.editMode = toneEditFreehand;
        tone.state.tablesIn8Bit = 1;
        // Table 0 is the composite curve. Its 8-bit values are stretched on the way into the
        // layer: entry 0 is 255 and becomes 65535, entry 255 is 0 and stays 0.
        for (int i = 0; i < 256; ++i) tone.state.tables[0][size_t(i)] = 255 - i;
        // Writes the tables into the layer as a preview, which is why the filter can be read on
        // the next line.
        tone.apply(&tone.state.tables);
        if (!filter.curves.records.empty()) previewed = filter.curves.records.front().curve;
        return answer;
    });
    EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 2);
    EXPECT_EQ(previewed[0], 65535);
    EXPECT_EQ(previewed[255], 0);
    // The sizes are compared first, so that front() below is not called on a list that the restore
    // left different.
    ASSERT_EQ(filter.curves.records.size(), opening.size());
    EXPECT_EQ(opening.front().curve, filter.curves.records.front().curve);
    // Cancel has to take back everything the preview stored, not the curve alone.
    EXPECT_TRUE(filter.extensionData.empty());

    answer = kFilterWindowOk;
    EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 1);
    ASSERT_EQ(filter.curves.records.size(), 1u);
    EXPECT_EQ(filter.curves.records.front().curve[0], 65535);
    EXPECT_FALSE(filter.curves.records.front().data.empty()) << "the window's state with it";
    // The registered function refers to locals of this test, so it must be removed before they go
    // out of scope.
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, {});
}

// An edit of one curve stores that curve anew; the curves left as they opened keep the 16-bit
// tables the layer held, which their 8-bit form in the window cannot give back.
TEST(EditAdjustmentLayer, ToneCurveEditOfOneCurveKeepsTheOthersStoredTables) {
    // The fixture bends curves 1 and 2 and leaves the composite, curve 0, straight; the edit below
    // touches only the composite.
    auto layer = adjustmentLayer(
        toneStoredByTheWindow(toneEditLevels, 0,
                              {{1, {170, 30, 220, 10, 250}}, {2, {60, 0, 255, 40, 255}}}),
        "tone");
    auto& filter = hlsOf<JQ::Pinsel::FilterToneCurve>(*layer);
    // Returns a copy of the table, so one taken before the edit can be compared with one taken
    // after it. In the records the composite is channel -1, hence the window's curve 1 is channel
    // 0 and curve 2 is channel 1.
    const auto curveOf = [&](int32_t channel) -> std::optional<std::array<int32_t, 257>> {
        for (const JQ::Pinsel::ToneCurveChannel& r : filter.curves.records)
            if (r.model == toneModelRGB && r.channel == channel) return r.curve;
        return std::nullopt;
    };
    const auto red = curveOf(0), green = curveOf(1);
    ASSERT_TRUE(red && green);
    // An 8-bit level v is stored as v x 257, so a remainder marks a value that 8 bits cannot give
    // back: 1000 = 3 x 257 + 229. Without such values the test would pass even if the curves had
    // gone through 8 bits.
    ASSERT_TRUE(std::ranges::any_of(*red, [](int32_t v) { return v % 257 != 0; }))
        << "the fixture holds values between two 8-bit levels";
    useTheToneCurveDialog();
    onEditorDialog<ToneCurveDlg>([](ToneCurveDlg& dialog) {
        typeIntoEditor(dialog, 1577, QStringLiteral("200"));  // the composite's input white
        // Item 1 is the OK button; pressing it takes the same way as the user's click.
        dynamic_cast<QAbstractButton*>(dialogItem(dialog, 1))->click();
    });
    EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 1);
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, {});
    const auto composite = curveOf(-1);
    ASSERT_TRUE(composite.has_value());
    EXPECT_EQ((*composite)[100], 32767);  // trunc(255 / 200 x 100 x 257)
    // The input white at 200 reaches full height: 255 x 257 = 65535.
    EXPECT_EQ((*composite)[200], 65535);
    // Compares all 257 entries exactly, so a table rebuilt from its 8-bit form would fail here.
    EXPECT_EQ(curveOf(0), red);
    EXPECT_EQ(curveOf(1), green);
}

TEST(EditAdjustmentLayer, TheLayerBookReachesTheEditors) {
    // Emptied first, so that the check below can be met only by installColourWindows.
    bookPageHost().editAdjustmentLayer = nullptr;
    installColourWindows();
    EXPECT_TRUE(bool(bookPageHost().editAdjustmentLayer));
    for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
    setViewDialogRunner(164, {});
    setColorChooser({});
    bookPageHost().editAdjustmentLayer = nullptr;
}

// Open + OK with nothing changed, the user's way (the dialog's OK button), on the kinds whose
// dialog converts the layer's parameters into its own units: the layer's stored parameters come
// back byte for byte, also for values the dialogs' percent, degree and HLS scales cannot hold
// and for values out of the dialogs' ranges.
TEST(EditAdjustmentLayer, OkWithNothingChangedKeepsTheStoredParameters) {
    ensureEngineServices();  // the colour layers of "repl" archive through the tree's storage
    installColourWindows();
    const auto balance = [](int32_t mode, std::vector<int32_t> amounts) {
        auto f = std::make_unique<JQ::Pinsel::FilterColorBrance3>();
        f->mode = mode;
        f->strengths = std::move(amounts);
        return f;
    };
    const auto contrast = [](int32_t c, int32_t b) {
        auto f = std::make_unique<JQ::Pinsel::FilterBrightContrast>();
        f->contrast = c;
        f->brightness = b;
        return f;
    };
    const auto hls = [](int32_t mode, int32_t h, int32_t l, int32_t s) {
        auto f = std::make_unique<JQ::Pinsel::FilterHLS>();
        f->mode = mode;
        f->hue = h;
        f->lightness = l;
        f->saturation = s;
        return f;
    };
    // A colour passed as nullopt leaves its pointer null, which is how the rows describe a layer
    // with that colour absent.
    const auto replace = [](uint16_t value, int32_t mode, std::optional<JQ::FColor16> first,
                            std::optional<JQ::FColor16> second) {
        auto f = std::make_unique<JQ::Pinsel::FilterReplace>();
        f->value = value;
        f->tolerance = 0.25f;
        f->mode = mode;
        if (first) f->first = std::make_unique<JQ::FBitmapSimpleColor>(*first);
        if (second) f->second = std::make_unique<JQ::FBitmapSimpleColor>(*second);
        return f;
    };
    struct Row {
        const char* code;
        // A function that builds the filter, not the filter itself: each row's layer takes
        // ownership of a new one inside the loop.
        std::function<std::unique_ptr<JQ::Pinsel::Filter>()> filter;
        const char* why;
    };
    const Row rows[] = {
        {"colb",
         [&] {
             return balance(1, {255, -1, 7});
         },
         "amounts between two percents"},
        {"colb",
         [&] {
             // These amounts are whole percents: 30 % is 76.8, rounded to 77, -50 % is -128 and
             // 100 % is 256.
             return balance(0, {77, -128, 256});
         },
         "amounts the dialog stored"},
        {"colb",
         [&] {
             // 1000 / 256 is about 390 %, so the stored amounts must survive although the dialog
             // has no such values.
             return balance(2, {1000, -3000, 32});
         },
         "beyond the dialog's range"},
        {"colb",
         [&] {
             return balance(7, {10, 20, 30});
         },
         "a range the dialog has not"},
        {"brco", [&] { return contrast(101, -3); }, "units between two percents"},
        {"brco", [&] { return contrast(400, -999); }, "beyond the sliders"},
        {"hls1", [&] { return hls(1, 4550, 32767, -655); }, "hundredths and 1/65535"},
        {"hlsa", [&] { return hls(0, -17999, 1, 65535); }, "a hue past -180 by rounding"},
        {"hlsa", [&] { return hls(0, 3000, 32112, -13107); }, "values the window stored"},
        {"repl",
         [&] {
             return replace(32767, 1, JQ::FColor16(0x1234, 0x5678, 0x9ABC, 0xFFFF),
                            JQ::FColor16(0xFFFF, 0x8001, 0x0101, 0xFFFF));
         },
         "colours between two HLS triples"},
        {"repl", [&] { return replace(1, 7, JQ::FColor16(0, 0, 0, 0xFFFF), std::nullopt); },
         "an absent colour and an unknown method"},
        {"repl",
         [&] { return replace(40000, 0, JQ::FColor16(0xFFFF, 0xFFFF, 0, 0xFFFF), std::nullopt); },
         "a tolerance between two steps"},
        {"tone", [] { return std::make_unique<JQ::Pinsel::FilterToneCurve>(); },
         "the default curves"},
        {"tone",
         [] {
             std::array<int32_t, 256> half{};
             // Entry 1 is 257 / 2 = 128, which lies between the 16-bit forms of levels 0 and 1, so
             // a trip through 8 bits would change it.
             for (int i = 0; i < 256; ++i) half[size_t(i)] = i * 257 / 2;
             return std::make_unique<JQ::Pinsel::FilterToneCurve>(-1, half.data());
         },
         "16-bit curves and no stored state"},
        {"tone",
         [] {
             return toneStoredByTheWindow(
                 toneEditFreehand, 1, {{1, {170, 30, 220, 10, 250}}, {7, {60, 0, 255, 255, 0}}});
         },
         "drawn curves the window stored"},
        {"tone",
         [] {
             return toneStoredByTheWindow(toneEditPoints, 2, {}, [](GammaCurveModel& plot) {
                 ToneCurve& c = plot.curve(2);
                 c.pointCount = 3;
                 // The end point moves up to slot 2 before slot 1 takes the new middle point; the
                 // other order would lose it.
                 c.points[2] = c.points[1];
                 c.points[1] = {41.0f, 97.0f};
                 // The spline is computed from the three points before it is copied into working;
                 // copying first would take the old curve.
                 plot.updateSpline(2);
                 c.working = c.spline;
             });
         },
         "a curve through three points"},
        {"tone",
         [] {
             // In levels mode the helper also calls setLevelRamps, so the row covers the exact
             // ramp as well as the curve exported from the plot.
             return toneStoredByTheWindow(
                 toneEditLevels, 0, {{0, {100, 20, 240, 10, 250}}, {3, {230, 0, 200, 0, 255}}});
         },
         "levels, one straight and one bent"},
    };
    useTheToneCurveDialog();
    for (const Row& r : rows) {
        auto layer = adjustmentLayer(r.filter(), r.code);
        // Taken before the editor runs, as the layer is changed in place.
        const std::vector<uint8_t> before = storedBytes(*layer);
        bool pressed = false;
        QTimer::singleShot(0, [&] {
            // The dialog class differs from row to row, so the window is found as the active modal
            // one and its OK button by item number 1.
            QWidget* dialog = QApplication::activeModalWidget();
            auto* ok = dialog ? dynamic_cast<QAbstractButton*>(dialogItem(*dialog, 1)) : nullptr;
            ASSERT_NE(ok, nullptr) << r.code;
            // A click on the button, not accept(), so that whatever the dialog does on OK is part
            // of the test.
            ok->click();
            pressed = true;
        });
        EXPECT_EQ(editAdjustmentLayer(layer.get(), nullptr), 1) << r.code << ": " << r.why;
        // Shows that the answer came by way of the dialog's button.
        EXPECT_TRUE(pressed) << r.code;
        // Compares the whole archive, so fields that no dialog shows count as well; a failure
        // prints the offset of the first differing byte in place of -1.
        EXPECT_EQ(firstDifference(storedBytes(*layer), before), -1)
            << r.code << ": " << r.why << " (the byte where the archives part)";
    }
    registerFilterWindow(CFilterDialog::kToneCurveTemplate, {});
    for (int id : {159, 160, 161, 165}) registerFilterWindow(id, {});
    setViewDialogRunner(164, {});
    setColorChooser({});
}
